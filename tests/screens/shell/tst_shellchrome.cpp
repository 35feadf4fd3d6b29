// Qt Quick tests of the shell's chrome (rail, loading view, dialogs), offscreen.
#include "QuickProbe.h"

#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(Velmora_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Velmora_KitPlugin)

class Setup : public QObject
{
    Q_OBJECT
public Q_SLOTS:
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        qmlRegisterSingletonInstance("ChromeTest", 1, 0, "Probe", &m_probe);
    }

private:
    QuickProbe m_probe;
};

QUICK_TEST_MAIN_WITH_SETUP(tst_shellchrome, Setup)
#include "tst_shellchrome.moc"
