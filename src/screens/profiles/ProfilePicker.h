#pragma once

#include "screens/profiles/ProfileListModel.h"
#include "state/Profile.h"

#include <QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QStringList>

class ApiService;
class Messages;
class OnScreenKeyboard;
class ProfileService;

// The "Perfiles" page of the main shell: the viewer profiles as avatars to choose from, a manage
// mode in which they delete instead, and a dialog that creates new ones. Not a screen of its own:
// the shell owns it, opens it each time its page is shown and listens for a chosen profile.
// ProfilePickerView.qml draws it.
//
// The dialogs are state here, so the rules about them (a blank name keeps the create dialog
// open, the last profile is never offered for deletion) hold whoever draws the page.
class ProfilePicker : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the main shell")
    Q_PROPERTY(ProfileListModel *profiles READ profiles CONSTANT)
    Q_PROPERTY(bool manageMode READ manageMode NOTIFY manageModeChanged)
    Q_PROPERTY(QStringList avatarChoices READ avatarChoices NOTIFY avatarChoicesChanged)
    Q_PROPERTY(Dialog dialog READ dialog NOTIFY dialogChanged)
    // The profile the delete question is about.
    Q_PROPERTY(Profile profileToDelete READ profileToDelete NOTIFY dialogChanged)

public:
    enum Dialog
    {
        NoDialog,
        DeleteDialog,
        CreateDialog,
    };
    Q_ENUM(Dialog)

    struct Services
    {
        ProfileService &profiles;
        ApiService &vendor;
        Messages &messages;
        // Asked for by the name field on Enter or Select; none: nothing is asked.
        OnScreenKeyboard *keyboard = nullptr;
        // Where the four built-in avatar choices come from.
        QString placeholderImageEndpoint;
    };

    explicit ProfilePicker(Services services, QObject *parent = nullptr);

    static QString lastProfileMessage()
    {
        return QStringLiteral("No puedes eliminar el único perfil activo.");
    }

    // Each time the page is shown: normal mode, no dialog, the stored profiles read afresh, and
    // the vendor's avatars (when it offers any) in place of the built-in ones.
    QCoro::Task<> open();

    // A profile tile: chooses it, or in manage mode asks whether to delete it.
    Q_INVOKABLE void activateProfile(int row);
    QCoro::Task<> activateProfileTask(int row);
    // The manage button.
    Q_INVOKABLE void toggleManageMode();
    // The add tile, outside manage mode.
    Q_INVOKABLE void openCreateDialog();
    // "Cancelar" of either dialog, or a click outside the delete question.
    Q_INVOKABLE void closeDialog();
    // "Eliminar": deletes the profile asked about and reads the profiles again; manage mode stays.
    Q_INVOKABLE void confirmDelete();
    QCoro::Task<> confirmDeleteTask();
    // "Guardar": a profile named `name` (trimmed) with the avatar choice at `avatarIndex`. A name
    // of blanks does nothing and the dialog stays open; otherwise the dialog closes, and the new
    // profile ends the row. The active profile does not change.
    Q_INVOKABLE void createProfile(const QString &name, int avatarIndex);
    QCoro::Task<> createProfileTask(QString name, int avatarIndex);
    // Enter or Select on the name field.
    Q_INVOKABLE void showKeyboard();

    ProfileListModel *profiles() { return &m_profiles; }
    bool manageMode() const { return m_manageMode; }
    QStringList avatarChoices() const { return m_avatarChoices; }
    Dialog dialog() const { return m_dialog; }
    Profile profileToDelete() const { return m_profileToDelete; }

Q_SIGNALS:
    void manageModeChanged();
    void avatarChoicesChanged();
    void dialogChanged();
    // The chosen profile is stored as the active one.
    void profileChosen(const Profile &profile);

private:
    QCoro::Task<> reloadProfiles();
    void setManageMode(bool manageMode);
    void setAvatarChoices(QStringList choices);
    void setDialog(Dialog dialog);

    Services m_services;
    ProfileListModel m_profiles;
    bool m_manageMode = false;
    QStringList m_avatarChoices;
    Dialog m_dialog = NoDialog;
    Profile m_profileToDelete;
    // Counts the openings, so a vendor answer for an earlier visit is dropped.
    int m_openings = 0;
};
