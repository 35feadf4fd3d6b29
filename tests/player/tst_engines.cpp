// The real engines on generated media served over loopback, on an X server.
#include "MediaServer.h"
#include "platform/DiagnosticLog.h"
#include "platform/DisplayWakeLock.h"
#include "player/EngineFactory.h"
#include "player/LibMpvEngine.h"
#include "player/LibVlcEngine.h"
#include "player/MpvLibrary.h"
#include "player/MpvNames.h"
#include "player/MpvVideoView.h"
#include "player/PlaybackSession.h"
#include "player/TrackChoice.h"
#include "player/VlcBridge.h"
#include "player/VlcVideoView.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <clocale>
#include <limits>
#include <memory>

namespace {

QStringList captured;
void capture(const QString &line)
{
    captured << line;
}

// No sound card here: a silent output keeps the chosen tracks (without one libmpv drops "aid").
const LibMpvEngine::Options silentMpv{{MpvNames::kAudioOutput, QStringLiteral("null")}};
const QStringList silentVlc{QStringLiteral("--aout=adummy")};

bool hasColour(const QImage &image)
{
    for (int y = 0; y < image.height(); y += 16) {
        for (int x = 0; x < image.width(); x += 16) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() + c.green() + c.blue() > 150)
                return true;
        }
    }
    return false;
}

// A window of `size` showing one video view that fills it.
template<typename View> View *showView(QQuickWindow &window, QSize size)
{
    window.resize(size);
    auto *view = new View(window.contentItem());
    view->setSize(QSizeF(size));
    window.show();
    return view;
}

} // namespace

class TestEngines : public QObject
{
    Q_OBJECT
    std::unique_ptr<MediaServer> m_server;

    QString movieUrl() const { return m_server->baseUrl() + QStringLiteral("/media/movie.mp4"); }
    QString liveUrl(int channel) const
    {
        return m_server->baseUrl() + QStringLiteral("/live/user/pass/%1.ts").arg(channel);
    }

private Q_SLOTS:
    void initTestCase()
    {
        std::setlocale(LC_NUMERIC, "C");
        QVERIFY(MpvLibrary::load().ok);
        QString error;
        QVERIFY2(VlcBridge::load(QStringLiteral(BRIDGE_DIR), &error), qPrintable(error));
        m_server = std::make_unique<MediaServer>(QStringLiteral(MEDIA_DIR),
                                                 QStringLiteral(MEDIA_DIR "/live.ts"), 6.0);
    }

    // Repeated: an early track switch used to stall playback in a fraction of the runs.
    void mpvSettlesOnSpanishAudioWithoutSubtitles_data()
    {
        QTest::addColumn<int>("round");
        for (int round = 1; round <= 4; ++round)
            QTest::addRow("round %d", round) << round;
    }
    void mpvSettlesOnSpanishAudioWithoutSubtitles()
    {
        LibMpvEngine engine(silentMpv);
        QVERIFY(engine.isValid());
        // The player's rule, applied on every track report as the screen does.
        connect(
            &engine, &PlaybackEngine::tracksChanged, &engine, [&engine](const TrackLists &tracks) {
                const TrackChoice choice =
                    TrackChoice::choose(tracks, engine.selectedAudio(), engine.selectedSubtitle());
                if (choice.audio)
                    engine.setAudioTrack(*choice.audio);
                if (choice.subtitle)
                    engine.setSubtitleTrack(*choice.subtitle);
            });
        engine.open(movieUrl(), 0);

        QTRY_COMPARE_WITH_TIMEOUT(engine.tracks().audio.size(), 4, 15000);
        const TrackLists tracks = engine.tracks();
        QCOMPARE(tracks.audio[0].id, QStringLiteral("auto"));
        QCOMPARE(tracks.audio[1].id, QStringLiteral("no"));
        QCOMPARE(tracks.audio[2].language, std::optional<QString>(QStringLiteral("eng")));
        QCOMPARE(tracks.audio[3].language, std::optional<QString>(QStringLiteral("spa")));
        QCOMPARE(tracks.subtitle.size(), 3);

        QTRY_COMPARE_WITH_TIMEOUT(engine.selectedAudio().language,
                                  std::optional<QString>(QStringLiteral("spa")), 15000);
        QCOMPARE(engine.selectedSubtitle().id, QStringLiteral("no"));
        // Switching tracks must not stall playback.
        const double before = engine.position();
        QTRY_VERIFY_WITH_TIMEOUT(engine.position() > before + 1.0, 15000);
        QVERIFY(engine.playing());
    }

    // The player's factory hands each engine a core made beforehand on another thread: every one
    // carries the options and plays.
    void mpvEnginesOnSpareCoresPlay()
    {
        NativeEngineFactory factory({silentMpv, silentVlc, true});
        for (int round = 0; round < 3; ++round) {
            std::unique_ptr<PlaybackEngine> made = factory.createOnDemandEngine();
            auto *engine = qobject_cast<LibMpvEngine *>(made.get());
            QVERIFY(engine && engine->isValid());
            char *output = MpvCore::api().get_property_string(engine->core()->handle(), "ao");
            QCOMPARE(QByteArray(output), QByteArray("null"));
            MpvCore::api().free(output);
            QCoro::waitFor(engine->open(movieUrl(), 0));
            QTRY_VERIFY_WITH_TIMEOUT(engine->position() > 1.0, 15000);
            engine->dispose();
        }
    }

    void mpvPictureHeightGivesTheQualityLabel()
    {
        LibMpvEngine engine(silentMpv);
        // Without a video view the picture is decoded and dropped, which still reports its size.
        QCOMPARE(QCoro::waitFor(engine.setOption(MpvNames::kVideoId, QStringLiteral("auto"))),
                 std::nullopt);
        QSignalSpy params(&engine, &PlaybackEngine::videoParamsChanged);
        engine.open(movieUrl(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(
            !params.isEmpty() && params.last().at(0).value<VideoParams>().height, 15000);
        QCOMPARE(qualityLabelForHeight(params.last().at(0).value<VideoParams>().height),
                 QStringLiteral("HD"));
    }

    void mpvSeeksToAResumePosition()
    {
        LibMpvEngine engine(silentMpv);
        QCoro::waitFor(engine.open(movieUrl(), 0));
        engine.seek(95);
        QTRY_VERIFY_WITH_TIMEOUT(engine.position() >= 95.0, 15000);
        QVERIFY(engine.position() < 105.0);
        QCOMPARE(qRound(engine.duration()), 120);
    }

    // A resumed stream starts where it was left, its beginning never played; the next file of
    // the same engine starts at its own beginning.
    void mpvOpensAtAResumePosition()
    {
        LibMpvEngine engine(silentMpv);
        QList<double> positions;
        connect(&engine, &PlaybackEngine::positionChanged, this,
                [&positions](double seconds) { positions << seconds; });
        QCoro::waitFor(engine.open(movieUrl(), 95));
        QTRY_VERIFY_WITH_TIMEOUT(engine.position() >= 96.0, 15000);
        for (double seconds : std::as_const(positions))
            QVERIFY2(seconds == 0 || seconds >= 94.9, // 0: no position yet
                     qPrintable(QString::number(seconds)));

        QCoro::waitFor(engine.open(movieUrl(), 0));
        QTRY_VERIFY_WITH_TIMEOUT(engine.position() > 0 && engine.position() < 10.0, 15000);
    }

    void mpvRefusedPropertyReportsItsError()
    {
        LibMpvEngine engine(silentMpv);
        const auto error = QCoro::waitFor(
            engine.setOption(QStringLiteral("no-such-property"), QStringLiteral("1")));
        QVERIFY(error.has_value());
        QVERIFY(error->contains(QStringLiteral("no-such-property")));
    }

    void mpvViewDrawsThePicture()
    {
        QQuickWindow window;
        auto *view = showView<MpvVideoView>(window, QSize(640, 360));
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        auto engine = std::make_unique<LibMpvEngine>(silentMpv);
        view->setEngine(engine.get());
        engine->open(movieUrl(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(engine->position() > 1.0, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(hasColour(window.grabWindow()), 10000);

        // The view going first, then the engine: the core outlives its render context.
        delete view;
        QTest::qWait(100);
        engine.reset();
    }

    void mpvEngineGoingBeforeItsViewIsSafe()
    {
        for (int round = 0; round < 3; ++round) {
            QQuickWindow window;
            auto *view = showView<MpvVideoView>(window, QSize(320, 180));
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            auto engine = std::make_unique<LibMpvEngine>(silentMpv);
            view->setEngine(engine.get());
            engine->open(movieUrl(), 0);
            QTRY_VERIFY_WITH_TIMEOUT(engine->position() > 0.5, 15000);
            engine->dispose();
            engine.reset();
            QTest::qWait(50);
        }
    }

    // A playlist from a panel must not make the player read a local file.
    void mpvRefusesLocalFilesNamedByAPlaylist()
    {

        LibMpvEngine engine(silentMpv);
        QSignalSpy failed(&engine, &PlaybackEngine::errorOccurred);
        engine.open(m_server->baseUrl() + QStringLiteral("/media/local.m3u8"), 0);
        QTest::qWait(3000);
        QVERIFY(engine.position() <= 0.0);
        QCOMPARE(engine.tracks().video.size(), 2); // only the pseudo-entries: nothing was read

        bool found = false;
        bool resolverOff = false;
        for (const auto &[name, value] : LibMpvEngine::instanceOptions()) {
            // No external program ever receives a stream URL.
            if (name == MpvNames::kYtdl)
                resolverOff = value == u"no";
            if (name == MpvNames::kDemuxerLavfOptions) {
                found = true;
                QVERIFY(value.contains(
                    QStringLiteral("protocol_whitelist=[udp,rtp,tcp,tls,data,http,https,crypto]")));
            }
        }
        QVERIFY(found);
        QVERIFY(resolverOff);
    }

    // Stream URLs carry the account's credentials; the engines' own messages about them must not.
    void engineMessagesAreRedacted()
    {
        captured.clear();
        QLoggingCategory::setFilterRules(QStringLiteral("velmora.vlc.debug=true"));
        DiagnosticLog::install();
        DiagnosticLog::setSink(capture);
        {
            LibMpvEngine mpv(silentMpv);
            mpv.open(QStringLiteral("http://127.0.0.1:1/movie/secretuser/secretpass/1.mp4"), 0);
            LibVlcEngine vlc(silentVlc);
            vlc.open(QStringLiteral("http://127.0.0.1:1/live/secretuser/secretpass/1.ts"), 0);
            QTRY_VERIFY_WITH_TIMEOUT(
                captured.join(u'\n').contains(QStringLiteral("velmora.vlc")) &&
                    captured.join(u'\n').contains(QStringLiteral("velmora.mpv")),
                15000);
            QTest::qWait(500);
        }
        DiagnosticLog::setSink(nullptr);
        qInstallMessageHandler(nullptr);
        QLoggingCategory::setFilterRules(QString());
        const QString all = captured.join(u'\n');
        QVERIFY2(!all.contains(QStringLiteral("secretuser")) &&
                     !all.contains(QStringLiteral("secretpass")),
                 qPrintable(all));
    }

    // A stream the server does not have: the player says so instead of loading for ever.
    void aStreamThatCannotBeOpenedIsReported_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("kind");
        QTest::newRow("live channel in libVLC") << "/live/user/pass/missing"
                                                << "live";
        QTest::newRow("movie in libmpv") << "/media/missing.mp4"
                                         << "movie";
    }
    void aStreamThatCannotBeOpenedIsReported()
    {
        QFETCH(QString, path);
        QFETCH(QString, kind);
        const ContentItem item(QStringLiteral("x_1"), QStringLiteral("X"), {},
                               m_server->baseUrl() + path, kind);
        NativeEngineFactory factory({silentMpv, silentVlc});
        PlaybackSession engines(&factory, QStringLiteral("p1"), {});
        engines.start(item, false);
        QTRY_VERIFY_WITH_TIMEOUT(engines.playbackFailed(), 15000);
        QVERIFY(!engines.loading());
    }

    // Zapping away from a dead stream: its error, still on its way, is not the new stream's.
    void anErrorOfTheStreamLeftBehindIsDropped_data()
    {
        QTest::addColumn<bool>("live");
        QTest::newRow("libVLC") << true;
        QTest::newRow("libmpv") << false;
    }
    void anErrorOfTheStreamLeftBehindIsDropped()
    {
        QFETCH(bool, live);
        const QString dead = m_server->baseUrl() + QStringLiteral("/media/missing.ts");
        const QString good = live ? liveUrl(1) : movieUrl();
        std::unique_ptr<PlaybackEngine> mpv;
        std::unique_ptr<PlaybackEngine> vlc;
        if (live)
            vlc = std::make_unique<LibVlcEngine>(silentVlc);
        else
            mpv = std::make_unique<LibMpvEngine>(silentMpv);
        int errors = 0;
        if (live)
            connect(vlc.get(), &PlaybackEngine::errorOccurred, this, [&errors] { ++errors; });
        else
            connect(mpv.get(), &PlaybackEngine::errorOccurred, this, [&errors] { ++errors; });
        const auto open = [&](const QString &url) {
            if (live)
                vlc->open(url, 0);
            else
                mpv->open(url, 0);
        };

        open(dead);
        // The dead stream fails meanwhile; its report waits in the event queue.
        QThread::msleep(1500);
        open(good);
        QTRY_VERIFY_WITH_TIMEOUT(live ? vlc->playing() : mpv->position() > 1.0, 15000);
        QTest::qWait(200);
        QCOMPARE(errors, 0);

        // The stream opened last still reports its own failure.
        open(dead);
        QTRY_COMPARE_WITH_TIMEOUT(errors, 1, 15000);
    }

    // The loading indicator: on while the stream waits for data ("paused-for-cache"), off once
    // the core runs again ("core-idle").
    void mpvBufferingFollowsTheCacheAndTheCore()
    {
        LibMpvEngine engine(silentMpv);
        QList<bool> reports;
        connect(&engine, &PlaybackEngine::bufferingChanged, this,
                [&reports](bool buffering) { reports << buffering; });
        // Sent at half its pace, the six-second stream runs dry again and again.
        const qint64 halfPace = QFileInfo(QStringLiteral(MEDIA_DIR "/live.ts")).size() / 12;
        engine.open(m_server->baseUrl() + QStringLiteral("/slow/%1/live.ts").arg(halfPace), 0);
        // Played, ran dry, played again.
        const auto ranDryAndResumed = [&reports] {
            const qsizetype played = reports.indexOf(false);
            const qsizetype dry = played < 0 ? -1 : reports.indexOf(true, played);
            return dry >= 0 && reports.indexOf(false, dry) >= 0;
        };
        QTRY_VERIFY_WITH_TIMEOUT(ranDryAndResumed(), 15000);
    }

    // Through the engine layer and the view, as the player screen has them: loading until the
    // picture runs, and the display kept awake while it plays, not while paused, failed or closed.
    void mpvViewKeepsTheDisplayAwakeOnlyWhilePlaying()
    {
        QQuickWindow window;
        auto *view = showView<MpvVideoView>(window, QSize(320, 180));
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const int before = DisplayWakeLock::shared().count();
        const auto held = [before] { return DisplayWakeLock::shared().count() - before; };

        const ContentItem movie(QStringLiteral("vod_1"), QStringLiteral("Uno"), {}, movieUrl(),
                                QStringLiteral("movie"));
        NativeEngineFactory factory({silentMpv, silentVlc});
        PlaybackSession engines(&factory, QStringLiteral("p1"), {});
        // What the view's binding does in the player.
        connect(&engines, &PlaybackSession::engineChanged, view,
                [view, &engines] { view->setEngine(engines.engine()); });
        engines.start(movie, false);
        QVERIFY(engines.loading());
        QTRY_VERIFY_WITH_TIMEOUT(!engines.loading() && engines.position() > 0.5, 15000);
        QCOMPARE(held(), 1);

        engines.pause();
        QTRY_COMPARE_WITH_TIMEOUT(held(), 0, 5000);
        QVERIFY(!engines.loading()); // a pause is not loading
        engines.play();
        QTRY_COMPARE_WITH_TIMEOUT(held(), 1, 5000);
        QVERIFY(!engines.loading());
        engines.release();
        QCOMPARE(held(), 0);

        const ContentItem missing(QStringLiteral("vod_2"), QStringLiteral("Dos"), {},
                                  m_server->baseUrl() + QStringLiteral("/media/missing.mp4"),
                                  QStringLiteral("movie"));
        engines.start(missing, false);
        QTRY_VERIFY_WITH_TIMEOUT(engines.playbackFailed(), 15000);
        QCOMPARE(held(), 0);
        engines.release();
        delete view;
    }

    void vlcBufferingPercent_data()
    {
        QTest::addColumn<double>("percent");
        QTest::addColumn<bool>("buffering");
        QTest::newRow("99.9") << 99.9 << true;
        QTest::newRow("100") << 100.0 << false;
        QTest::newRow("not a number counts as complete")
            << std::numeric_limits<double>::quiet_NaN() << false;
    }
    void vlcBufferingPercent()
    {
        QFETCH(double, percent);
        QFETCH(bool, buffering);
        QCOMPARE(LibVlcEngine::isBuffering(percent), buffering);
    }

    void vlcPlaysALiveChannelAndZapsInOneEngine()
    {
        QQuickWindow window;
        auto *view = showView<VlcVideoView>(window, QSize(640, 360));
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        LibVlcEngine engine(silentVlc);
        QVERIFY(engine.isValid());
        view->setEngine(&engine);
        QSignalSpy playing(&engine, &PlaybackEngine::playingChanged);
        engine.open(liveUrl(1), 0);
        QTRY_VERIFY_WITH_TIMEOUT(engine.playing(), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(view->hasPicture(), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(hasColour(window.grabWindow()), 10000);

        const int requestsBefore = m_server->liveRequests();
        playing.clear();
        engine.open(liveUrl(2), 0);
        QTRY_VERIFY_WITH_TIMEOUT(playing.contains(QVariantList{true}), 15000);
        QVERIFY(m_server->liveRequests() > requestsBefore);

        engine.stop();
        QTRY_VERIFY_WITH_TIMEOUT(!engine.playing(), 10000);
        engine.dispose();
        QVERIFY(!view->hasPicture() || view->engine() == nullptr);
    }
};

QTEST_MAIN(TestEngines)
#include "tst_engines.moc"
