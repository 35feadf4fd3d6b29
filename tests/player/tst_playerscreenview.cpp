// Qt Quick tests of the player screen's view, offscreen, with fake engines.
#include "FakeEngines.h"
#include "QuickProbe.h"
#include "player/PlayerScreen.h"

#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(Velmora_PlayerPlugin)
Q_IMPORT_QML_PLUGIN(Velmora_KitPlugin)

// Makes screens for the QML tests; each owns its fake engines.
class Screens : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE PlayerScreen *make(bool live, int listSize, int hideDelayMs = 150)
    {
        auto *factory = new FakeEngineFactory;
        QList<ContentItem> list;
        const QString kind = live ? QStringLiteral("live") : QStringLiteral("series");
        for (int i = 0; i < listSize; ++i)
            list << ContentItem(QStringLiteral("id_%1").arg(i), QStringLiteral("Entrada %1").arg(i),
                                {}, QStringLiteral("http://p/x/%1.m3u8").arg(i), kind);
        PlayerScreen::Timings timings;
        timings.hideDelay = std::chrono::milliseconds(hideDelayMs);
        auto *screen = new PlayerScreen(list.value(0), QStringLiteral("p1"), list, 0, {}, factory,
                                        nullptr, timings);
        screen->restartHideTimer();
        screen->startPlayback();
        if (!factory->mpvMade.isEmpty()) {
            FakeMpvEngine *mpv = factory->mpvMade.last();
            mpv->currentDuration = 600;
            Q_EMIT mpv->positionChanged(0);
        }
        m_factory = factory;
        connect(screen, &QObject::destroyed, [this, factory] {
            if (m_factory == factory)
                m_factory = nullptr;
            delete factory;
        });
        QQmlEngine::setObjectOwnership(screen, QQmlEngine::JavaScriptOwnership);
        return screen;
    }

    // The on-demand engine made last reports audio tracks with these titles (ids from "1"),
    // after its two pseudo-entries, as it does whenever any track's state changes.
    Q_INVOKABLE void reportAudioTracks(const QStringList &titles)
    {
        if (!m_factory || m_factory->mpvMade.isEmpty())
            return;
        TrackLists tracks;
        for (int i = 0; i < titles.size(); ++i)
            tracks.audio << TrackInfo{QString::number(i + 1), titles.at(i), {}};
        m_factory->mpvMade.last()->reportTracks(tracks);
    }

    // What the engines of the screen made last were asked since the last clearCalls().
    Q_INVOKABLE QStringList calls() const { return m_factory ? m_factory->log : QStringList(); }
    Q_INVOKABLE void clearCalls()
    {
        if (m_factory)
            m_factory->log.clear();
    }

private:
    FakeEngineFactory *m_factory = nullptr;
};

class Setup : public QObject
{
    Q_OBJECT
public Q_SLOTS:
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        qmlRegisterSingletonInstance("PlayerTest", 1, 0, "Screens", &m_screens);
        qmlRegisterSingletonInstance("PlayerTest", 1, 0, "Probe", &m_probe);
    }

private:
    Screens m_screens;
    QuickProbe m_probe;
};

QUICK_TEST_MAIN_WITH_SETUP(tst_playerscreenview, Setup)
#include "tst_playerscreenview.moc"
