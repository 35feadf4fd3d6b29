// Qt Quick tests of the settings page and its dialogs, offscreen, over a real shell on a fake
// panel and a temporary store.
#include "QuickProbe.h"
#include "ShellRig.h"

#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

// These modules are linked in statically. The imports keep their plugins in the program; without
// them the QML engine could not find the modules at run time.
Q_IMPORT_QML_PLUGIN(Velmora_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Velmora_SignInPlugin)
Q_IMPORT_QML_PLUGIN(Velmora_ProfilesPlugin)
Q_IMPORT_QML_PLUGIN(Velmora_SettingsPlugin)
Q_IMPORT_QML_PLUGIN(Velmora_KitPlugin)

// A shown shell with a saved account whose panel lists two live categories and one movie
// category, and the history of one film.
class SettingsFixture : public QObject
{
    Q_OBJECT
    Q_PROPERTY(SettingsPanel *settings READ settings NOTIFY reset)
    Q_PROPERTY(QString message READ message)
public:
    // Null until start() has run, so QML has to call start() before it touches the panel.
    SettingsPanel *settings() const { return m_shell ? m_shell->settings() : nullptr; }
    QString message() const { return m_rig ? m_rig->messages.text() : QString(); }

    // Gives each QML test a new store, server and shell. The old shell goes first because it uses
    // the old rig's services. The catalogue and the account must be ready before open(), which
    // loads from them; the film is saved afterwards because it needs the id of the active profile.
    Q_INVOKABLE void start()
    {
        m_shell.reset();
        m_rig = std::make_unique<ShellRig>();
        auto &c = m_rig->catalogue;
        c.liveCategories = {ShellRig::category(QStringLiteral("1"), QStringLiteral("Noticias")),
                            ShellRig::category(QStringLiteral("2"), QStringLiteral("Deportes"))};
        c.vodCategories = {ShellRig::category(QStringLiteral("10"), QStringLiteral("Estrenos"))};
        c.userInfo = QJsonObject{{"username", "U"}, {"status", "Active"}};
        m_rig->saveAccount();
        m_shell = m_rig->makeShell();
        awaitTask(m_shell->open());
        const ContentItem film(QStringLiteral("vod_5"), QStringLiteral("Película"), QString(),
                               QStringLiteral("http://s/5.mp4"), QStringLiteral("movie"));
        awaitTask(m_rig->history.saveProgress(film, 600, 6000, m_shell->activeProfile().id));
        // Tells QML bindings to fetch the new panel, as the old pointer died with the old shell.
        Q_EMIT reset();
    }

    // Reads the store again on each call, for the active profile only. A load that yields no value
    // counts as 0, like an empty history.
    Q_INVOKABLE int historySize() const
    {
        return int(awaitTask(m_rig->history.loadHistory(m_shell->activeProfile().id))
                       .value_or(QList<ContentItem>())
                       .size());
    }

Q_SIGNALS:
    void reset();

private:
    // Declared before the shell, so on destruction the shell goes first and its services are still
    // alive.
    std::unique_ptr<ShellRig> m_rig;
    std::unique_ptr<MainShell> m_shell;
};

class Setup : public QObject
{
    Q_OBJECT
public Q_SLOTS:
    // Qt Quick Test finds this slot by its name. The imports and singletons have to be registered
    // here, before the QML test files that import SettingsTest 1.0 are loaded.
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        qmlRegisterSingletonInstance("SettingsTest", 1, 0, "Probe", &m_probe);
        qmlRegisterSingletonInstance("SettingsTest", 1, 0, "Fixture", &m_fixture);
    }

private:
    // Members of Setup, because registering an instance does not hand its ownership to the engine.
    QuickProbe m_probe;
    SettingsFixture m_fixture;
};

QUICK_TEST_MAIN_WITH_SETUP(tst_settingsview, Setup)
#include "tst_settingsview.moc"
