// Qt Quick tests of the profile page inside the shell's view, offscreen, over a real shell, its
// picker and a temporary store.
#include "QuickProbe.h"
#include "ShellRig.h"

#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(Velmora_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Velmora_ProfilesPlugin)
Q_IMPORT_QML_PLUGIN(Velmora_SettingsPlugin)
Q_IMPORT_QML_PLUGIN(Velmora_KitPlugin)

// What the QML tests reach: a shown shell, the store's profiles and what the page asked for.
class ProfilesFixture : public QObject
{
    Q_OBJECT
    Q_PROPERTY(MainShell *shell READ shell NOTIFY shellChanged)
    Q_PROPERTY(QString message READ message)
    Q_PROPERTY(int keyboardRequests READ keyboardRequests)
public:
    MainShell *shell() const { return m_shell.get(); }
    QString message() const { return m_rig ? m_rig->messages.text() : QString(); }
    int keyboardRequests() const { return m_rig ? m_rig->keyboard.shown : 0; }

    // A fresh shell, shown, whose store holds "Principal" and then `names`; the vendor offers
    // `avatars` avatar pictures.
    Q_INVOKABLE void reset(const QStringList &names, int avatars)
    {
        m_shell.reset();
        m_rig = std::make_unique<ShellRig>();
        for (const QString &name : names) {
            awaitTask(m_rig->profiles.createProfile(name, QString()));
            m_rig->now = m_rig->now.addMSecs(1);
        }
        QJsonArray offered;
        for (int i = 1; i <= avatars; ++i)
            offered.append(m_rig->server.baseUrl() +
                           QStringLiteral("/seed/avatar%1/200/200").arg(i));
        m_rig->catalogue.bootstrap = {{"status", "success"}, {"avatars", offered}};
        m_shell = m_rig->makeShell();
        awaitTask(m_shell->open());
        Q_EMIT shellChanged();
    }

    Q_INVOKABLE QStringList storedNames()
    {
        QStringList names;
        for (const Profile &profile : awaitTask(m_rig->profiles.loadProfiles()))
            names << profile.name;
        return names;
    }
    Q_INVOKABLE QString storedAvatar(int row)
    {
        return awaitTask(m_rig->profiles.loadProfiles()).value(row).avatarUrl;
    }
    Q_INVOKABLE QString storedActiveName()
    {
        return awaitTask(m_rig->profiles.getActiveProfile()).name;
    }

Q_SIGNALS:
    void shellChanged();

private:
    std::unique_ptr<ShellRig> m_rig;
    std::unique_ptr<MainShell> m_shell;
};

class Setup : public QObject
{
    Q_OBJECT
public Q_SLOTS:
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        qmlRegisterSingletonInstance("ProfilesTest", 1, 0, "Probe", &m_probe);
        qmlRegisterSingletonInstance("ProfilesTest", 1, 0, "Fixture", &m_fixture);
    }

private:
    QuickProbe m_probe;
    ProfilesFixture m_fixture;
};

QUICK_TEST_MAIN_WITH_SETUP(tst_profileview, Setup)
#include "tst_profileview.moc"
