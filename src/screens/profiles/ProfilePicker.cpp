/*
 * Runs the profile page as a small state machine: the dialog value and the manage flag decide what
 * a press means, and the handlers check them before they touch the profile store. The plain slots
 * only start a coroutine; each coroutine takes a QPointer to the picker before its first wait and
 * looks at it before using members again. Creating and deleting both end in the same reload, which
 * hands the stored list to the model. The setters emit only when a value really changes.
 */
#include "screens/profiles/ProfilePicker.h"

#include "catalogue/ApiService.h"
#include "platform/OnScreenKeyboard.h"
#include "screens/kit/Messages.h"
#include "state/ProfileService.h"

#include <QPointer>

ProfilePicker::ProfilePicker(Services services, QObject *parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_avatarChoices(ApiService::builtInAvatars(m_services.placeholderImageEndpoint))
{
    // The list is the page's: QML must never take it for its own.
    m_profiles.setParent(this);
    // The list starts with the default profile, so the page has a tile to show before the first
    // reload answers.
    m_profiles.setProfiles({m_services.profiles.defaultProfile()});
}

QCoro::Task<> ProfilePicker::open()
{
    QPointer<ProfilePicker> self(this);
    // Each visit takes its own number. If open() runs again while the first call still waits,
    // m_openings becomes 2 and the first, holding 1, leaves without setting its avatars.
    const int opening = ++m_openings;
    setDialog(NoDialog);
    setManageMode(false);
    setAvatarChoices(ApiService::builtInAvatars(m_services.placeholderImageEndpoint));
    // Made together; the store answers long before the vendor does.
    QCoro::Task<BootstrapConfig> asking = m_services.vendor.fetchBootstrapConfig();
    QCoro::Task<> reading = reloadProfiles();
    co_await std::move(reading);
    const BootstrapConfig bootstrap = co_await std::move(asking);
    if (!self || opening != m_openings)
        co_return;
    // An empty answer keeps the built-in choices set above.
    if (!bootstrap.avatars.isEmpty())
        setAvatarChoices(bootstrap.avatars);
}

void ProfilePicker::activateProfile(int row)
{
    // Dropping the task does not cancel it: a QCoro coroutine runs on to its end without its
    // handle.
    QCoro::Task<> activating = activateProfileTask(row);
}

QCoro::Task<> ProfilePicker::activateProfileTask(int row)
{
    // The page below a dialog does not react.
    if (row < 0 || row >= m_profiles.count() || m_dialog != NoDialog)
        co_return;
    // A copy, because a reload may replace the list while the store is still writing.
    const Profile profile = m_profiles.profiles().at(row);
    if (m_manageMode) {
        if (m_profiles.count() < 2) {
            m_services.messages.show(lastProfileMessage());
            co_return;
        }
        // Set before the dialog opens: profileToDelete has no signal of its own and is announced
        // by dialogChanged.
        m_profileToDelete = profile;
        setDialog(DeleteDialog);
        co_return;
    }
    QPointer<ProfilePicker> self(this);
    QCoro::Task<> storing = m_services.profiles.setActiveProfile(profile);
    co_await std::move(storing);
    if (self)
        Q_EMIT profileChosen(profile);
}

void ProfilePicker::toggleManageMode()
{
    if (m_dialog == NoDialog)
        setManageMode(!m_manageMode);
}

void ProfilePicker::openCreateDialog()
{
    if (m_dialog == NoDialog && !m_manageMode)
        setDialog(CreateDialog);
}

void ProfilePicker::closeDialog()
{
    setDialog(NoDialog);
}

void ProfilePicker::confirmDelete()
{
    QCoro::Task<> deleting = confirmDeleteTask();
}

QCoro::Task<> ProfilePicker::confirmDeleteTask()
{
    if (m_dialog != DeleteDialog)
        co_return;
    // Copied before the wait, since another tile may be put up for deletion meanwhile.
    const QString id = m_profileToDelete.id;
    // Closed at once, so a second press deletes nothing more.
    setDialog(NoDialog);
    QPointer<ProfilePicker> self(this);
    // The store announces another active profile itself when the active one goes.
    QCoro::Task<> deleting = m_services.profiles.deleteProfile(id);
    co_await std::move(deleting);
    if (!self)
        co_return;
    // The rows are read again rather than edited here, so the page shows what the store holds,
    // whatever the deletion came to.
    QCoro::Task<> reading = reloadProfiles();
    co_await std::move(reading);
}

void ProfilePicker::createProfile(const QString &name, int avatarIndex)
{
    QCoro::Task<> creating = createProfileTask(name, avatarIndex);
}

QCoro::Task<> ProfilePicker::createProfileTask(QString name, int avatarIndex)
{
    const QString trimmed = name.trimmed();
    if (m_dialog != CreateDialog || trimmed.isEmpty())
        co_return;
    // An index outside the choices falls back to the first one: with four choices, both -1 and 7
    // give choice 0. With no choices at all the URL is empty.
    const QString avatarUrl = m_avatarChoices.value(avatarIndex, m_avatarChoices.value(0));
    // Closed at once, so a second press creates nothing more.
    setDialog(NoDialog);
    QPointer<ProfilePicker> self(this);
    QCoro::Task<> creating = m_services.profiles.createProfile(trimmed, avatarUrl);
    co_await std::move(creating);
    if (!self)
        co_return;
    QCoro::Task<> reading = reloadProfiles();
    co_await std::move(reading);
}

void ProfilePicker::showKeyboard()
{
    if (m_services.keyboard)
        m_services.keyboard->show();
}

QCoro::Task<> ProfilePicker::reloadProfiles()
{
    QPointer<ProfilePicker> self(this);
    QCoro::Task<QList<Profile>> reading = m_services.profiles.loadProfiles();
    const QList<Profile> profiles = co_await std::move(reading);
    if (self)
        m_profiles.setProfiles(profiles);
}

void ProfilePicker::setManageMode(bool manageMode)
{
    if (m_manageMode == manageMode)
        return;
    m_manageMode = manageMode;
    Q_EMIT manageModeChanged();
}

void ProfilePicker::setAvatarChoices(QStringList choices)
{
    if (m_avatarChoices == choices)
        return;
    m_avatarChoices = std::move(choices);
    Q_EMIT avatarChoicesChanged();
}

void ProfilePicker::setDialog(Dialog dialog)
{
    if (m_dialog == dialog)
        return;
    m_dialog = dialog;
    Q_EMIT dialogChanged();
}
