// Qt Quick tests of the player screen's view, offscreen, with fake engines.
#include "FakeEngines.h"
#include "player/PlayerScreen.h"

#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(Velmora_PlayerPlugin)
Q_IMPORT_QML_PLUGIN(Velmora_ComponentsPlugin)

// Makes screens for the QML tests; each owns its fake engines.
class Screens : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE PlayerScreen *make(bool live, int listSize)
    {
        auto *factory = new FakeEngineFactory;
        QList<ContentItem> list;
        const QString kind = live ? QStringLiteral("live") : QStringLiteral("series");
        for (int i = 0; i < listSize; ++i)
            list << ContentItem(QStringLiteral("id_%1").arg(i), QStringLiteral("Entrada %1").arg(i),
                                {}, QStringLiteral("http://p/x/%1.m3u8").arg(i), kind);
        auto *screen =
            new PlayerScreen(list.value(0), QStringLiteral("p1"), list, 0, {}, factory, nullptr);
        screen->hideDelay = std::chrono::milliseconds(150);
        screen->restartHideTimer();
        screen->startPlayback();
        connect(screen, &QObject::destroyed, [factory] { delete factory; });
        QQmlEngine::setObjectOwnership(screen, QQmlEngine::JavaScriptOwnership);
        return screen;
    }
};

class Setup : public QObject
{
    Q_OBJECT
public Q_SLOTS:
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        qmlRegisterSingletonInstance("PlayerTest", 1, 0, "Screens", &m_screens);
    }

private:
    Screens m_screens;
};

QUICK_TEST_MAIN_WITH_SETUP(tst_playerscreenview, Setup)
#include "tst_playerscreenview.moc"
