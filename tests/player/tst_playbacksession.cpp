/*
 * Runs PlaybackSession against the fake engines and checks what it asks of them, what state it
 * shows and what progress it records. A test starts an item, fires engine events by hand, then
 * compares the factory's log, the session's getters and the entries collected by the recording
 * callback. Many checks compare the whole log, so the order and number of commands matter as much
 * as their content; tests clear the log first when only the later commands count. The session's
 * delays are cut to milliseconds, and the event loop has to run for them to pass.
 */
#include "FakeEngines.h"
#include "platform/DiagnosticLog.h"
#include "player/PlaybackSession.h"
#include "player/TrackChoice.h"

#include <QCoro/QCoroTask>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// An on-demand item; the default resume of 0 means it starts at its beginning.
ContentItem movie(qint64 resume = 0,
                  const QString &url = QStringLiteral("http://p/movie/u/pw/1.mp4"))
{
    return ContentItem(QStringLiteral("vod_1"), QStringLiteral("Uno"), {}, url,
                       QStringLiteral("movie"))
        .withLastPosition(resume);
}

// A live item whose URL ends in .m3u8, so that a log line shows whether the session rewrote it to
// .ts or passed it on as it is.
ContentItem channel(const QString &url = QStringLiteral("http://p/live/u/pw/7.m3u8"))
{
    return ContentItem(QStringLiteral("live_7"), QStringLiteral("Siete"), {}, url,
                       QStringLiteral("live"));
}

// An empty language or title leaves the optional unset, so the track reads as having none rather
// than an empty one.
TrackInfo track(const QString &id, const QString &language, const QString &title = {})
{
    TrackInfo t{id, {}, {}};
    if (!language.isEmpty())
        t.language = language;
    if (!title.isEmpty())
        t.title = title;
    return t;
}

TrackLists lists(QList<TrackInfo> audio, QList<TrackInfo> subtitle = {})
{
    TrackLists l;
    // Appended, so any entries a newly made TrackLists already holds stay in front of the test's
    // own.
    l.audio += audio;
    l.subtitle += subtitle;
    return l;
}

// At file level because the sink is a plain function, with no test object to write to. A test
// clears it before it starts capturing.
QStringList captured;
void capture(const QString &line)
{
    captured << line;
}

// How long a stream must play to count as steady. Both init() and the "steady" event use it, so
// the wait always follows the limit.
constexpr std::chrono::milliseconds kSteadyPlay{200};

// One call of the session's recording callback, kept as plain values so a test can compare them
// after the item and the engine are gone.
struct Recorded
{
    QString id;
    double position;
    double duration;
    QString profile;
};

} // namespace

class TestPlaybackSession : public QObject
{
    Q_OBJECT

    FakeEngineFactory factory;
    QList<Recorded> recorded;
    // Declared last so that it is destroyed first: it holds a pointer to the factory, and its
    // callback writes to the list above.
    std::unique_ptr<PlaybackSession> session;

private Q_SLOTS:
    // Qt Test runs this before every test function and every data row, so each one begins with a
    // new session and an empty log.
    void init()
    {
        factory.log.clear();
        factory.mpvMade.clear();
        factory.vlcMade.clear();
        factory.failingProperty.clear();
        recorded.clear();
        // Short enough for a test to wait them out, yet nothing timed can happen between two
        // statements that do not run the event loop.
        PlaybackSession::Timings timings;
        timings.noAudioDelay = 20ms;
        timings.steadyPlay = kSteadyPlay;
        timings.progressInterval = 20ms;
        session = std::make_unique<PlaybackSession>(
            &factory, QStringLiteral("p1"),
            [this](const ContentItem &item, double position, double duration,
                   const QString &profile) {
                // The callback receives the item itself; only its id is kept, as that is what the
                // checks look at.
                recorded.append({item.id(), position, duration, profile});
            },
            timings);
    }
    // Runs after a failed test too, so the old session is gone before init() clears the lists it
    // shares.
    void cleanup() { session.reset(); }

    void liveTsUrl_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("expected");
        QTest::newRow("m3u8") << "http://h/live/u/p/1234.m3u8"
                              << "http://h/live/u/p/1234.ts";
        QTest::newRow("upper-case M3U8") << "http://h/live/u/p/1234.M3U8"
                                         << "http://h/live/u/p/1234.ts";
        QTest::newRow("no extension") << "http://h/live/u/p/1234"
                                      << "http://h/live/u/p/1234.ts";
        // Already a .ts address in another case: it stays exactly as it was, with no second
        // extension.
        QTest::newRow("upper-case TS") << "http://h/live/u/p/1234.TS"
                                       << "http://h/live/u/p/1234.TS";
        // The extension is looked for at the very end of the string. Here the end is "token=1", so
        // nothing is replaced and .ts is appended after the query.
        QTest::newRow("query after the extension") << "http://h/live/u/p/1234.m3u8?token=1"
                                                   << "http://h/live/u/p/1234.m3u8?token=1.ts";
    }
    void liveTsUrl()
    {
        QFETCH(QString, url);
        QFETCH(QString, expected);
        QCOMPARE(PlaybackSession::liveTsUrl(url), expected);
    }

    void liveStartsInLibVlcWithTsAndMutedVolume()
    {
        QCoro::waitFor(session->start(channel(), true));
        // Exactly two lines: no property is set on the live engine, and the volume follows the
        // open. Muted means volume 0, not a separate command.
        QCOMPARE(factory.log, (QStringList{"vlc open http://p/live/u/pw/7.ts", "vlc volume 0"}));
        QCOMPARE(session->engine(), factory.vlcMade.last().data());
        QVERIFY(factory.mpvMade.isEmpty());
        QCOMPARE(session->surface(), PlaybackEngine::FrameSurface);
        // The fake has opened the URL but reported nothing, so the session must still count as
        // loading.
        QVERIFY(session->loading());
    }

    void liveLoadingFollowsPlayingAndBuffering()
    {
        QCoro::waitFor(session->start(channel(), false));
        FakeVlcEngine *vlc = factory.vlcMade.last();
        // This reports both playing and the start of the stream, which together end the first
        // loading phase.
        vlc->report(true);
        QVERIFY(!session->loading());
        // Waiting for data in mid-stream turns loading on again, without the stream having stopped
        // or failed.
        vlc->buffering(true);
        QVERIFY(session->loading());
        vlc->buffering(false);
        QVERIFY(!session->loading());
    }

    void movieStartsWithItsPropertiesThenResumes()
    {
        QCoro::waitFor(
            session->start(movie(95, QStringLiteral("http://p/movie/u/pw/1.m3u8")), true));
        // The comparison fixes the order: the properties come before the open, so they are in
        // force for the file, and the volume comes last. The resume point of 95 travels with the
        // open instead of a later seek, and the .m3u8 of a movie is not rewritten as a channel's
        // would be.
        QCOMPARE(factory.log,
                 (QStringList{"mpv set cache-secs=0", "mpv set cache-pause=no",
                              "mpv set index=fast", "mpv set demuxer-lavf-probesize=65536",
                              "mpv open http://p/movie/u/pw/1.m3u8 at 95", "mpv volume 0"}));
        QCOMPARE(session->surface(), PlaybackEngine::RenderedSurface);
    }

    void movieAtZeroIsNotSought()
    {
        QCoro::waitFor(session->start(movie(0), false));
        QVERIFY(!factory.log.join(u'|').contains(QStringLiteral("seek")));
        // The match is on whole entries. The fake would add " at ..." for a start above zero, so
        // this line proves that the start was 0.
        QVERIFY(factory.log.contains(QStringLiteral("mpv open http://p/movie/u/pw/1.mp4")));
        QVERIFY(factory.log.contains(QStringLiteral("mpv volume 100")));
    }

    void aRefusedPropertyLogsOnceAndSkipsTheRest()
    {
        // The second property of the sequence, so that one is accepted before it and others are
        // left to skip after it.
        factory.failingProperty = QStringLiteral("cache-pause");
        captured.clear();
        DiagnosticLog::install();
        DiagnosticLog::setSink(capture);
        QCoro::waitFor(session->start(movie(), false));
        DiagnosticLog::setSink(nullptr);
        // Gives messages back to Qt's default handler. This and the sink are undone before the
        // checks, since a failing check returns at once and would leave them installed for the
        // tests that follow.
        qInstallMessageHandler(nullptr);
        QCOMPARE(captured.size(), 1);
        QVERIFY(captured[0].contains(
            QStringLiteral("VelMora: Aviso al configurar motor nativo: property unavailable")));
        QVERIFY(!factory.log.contains(QStringLiteral("mpv set index=fast")));
        // A refused property is no reason to give up: the movie is opened all the same.
        QVERIFY(factory.log.contains(QStringLiteral("mpv open http://p/movie/u/pw/1.mp4")));
    }

    void releaseRecordsProgressOnlyForOnDemandItems()
    {
        QCoro::waitFor(session->start(movie(), false));
        // Without this the stream would not count as played, and the release would record nothing.
        factory.mpvMade.last()->plays();
        // Set without a signal, so the recorded 1200.6 can only come from asking the engine, and
        // before it is stopped and disposed.
        factory.mpvMade.last()->currentPosition = 1200.6;
        factory.mpvMade.last()->currentDuration = 2700;
        session->release();
        QCOMPARE(recorded.size(), 1);
        QCOMPARE(recorded[0].id, QStringLiteral("vod_1"));
        QCOMPARE(recorded[0].position, 1200.6);
        QCOMPARE(recorded[0].duration, 2700.0);
        QCOMPARE(recorded[0].profile, QStringLiteral("p1"));
        // The engine is stopped first and disposed after; these are the last commands it gets.
        QCOMPARE(factory.log.mid(factory.log.size() - 2), (QStringList{"mpv stop", "mpv dispose"}));
        QVERIFY(!session->engine());
        // The weak pointer has gone null, so release() destroyed the engine and did not merely let
        // go of it.
        QVERIFY(factory.mpvMade.last().isNull());

        QCoro::waitFor(session->start(channel(), false));
        session->release();
        QCOMPARE(recorded.size(), 1);
        QCOMPARE(factory.log.mid(factory.log.size() - 2), (QStringList{"vlc stop", "vlc dispose"}));
    }

    // A movie whose stream never played (the panel failed it, or the viewer left while it
    // loaded) reached no position: the one stored for it must stay.
    void releaseRecordsNothingForAStreamThatNeverPlayed()
    {
        // Two ways of never playing: this start fails, and the next one is released while it still
        // loads. The stored 600 must survive both.
        QCoro::waitFor(session->start(movie(600), false));
        factory.mpvMade.last()->fail();
        session->release();
        QCoro::waitFor(session->start(movie(600), false));
        session->release();
        QVERIFY(recorded.isEmpty());

        // Once it played, a failure later on still records where it stopped.
        QCoro::waitFor(session->start(movie(600), false));
        factory.mpvMade.last()->plays();
        factory.mpvMade.last()->currentPosition = 640;
        // The fake keeps its position of 640 after failing. The failure and the release together
        // leave just one entry, and the event loop does not run in between, so no timed one can
        // add to it.
        factory.mpvMade.last()->fail();
        session->release();
        QCOMPARE(recorded.size(), 1);
        QCOMPARE(recorded[0].position, 640.0);
    }

    void startReleasesTheOtherEngineFirst()
    {
        QCoro::waitFor(session->start(channel(), false));
        QCoro::waitFor(session->start(movie(), false));
        QCOMPARE(session->engine(), factory.mpvMade.last().data());
        // The factory still lists the live engine, but the pointer is null: starting the movie
        // destroyed it.
        QVERIFY(factory.vlcMade.last().isNull());
        // The old engine is disposed before the new one gets its first command, so the two are
        // never in use together.
        QVERIFY(factory.log.indexOf(QStringLiteral("vlc dispose")) <
                factory.log.indexOf(QStringLiteral("mpv set cache-secs=0")));
    }

    void muteTouchesOnlyTheEngineInUse()
    {
        QCoro::waitFor(session->start(movie(), false));
        factory.log.clear();
        session->applyMute(true);
        // The whole log is compared, so a command to any other engine would fail this as well.
        QCOMPARE(factory.log, QStringList{"mpv volume 0"});

        // A live channel reached inside the running libmpv engine is muted there.
        session->openInRunningEngine(channel());
        // Cleared after the move, so that the line of the open does not count against the mute.
        factory.log.clear();
        session->applyMute(false);
        QCOMPARE(factory.log, QStringList{"mpv volume 100"});
    }

    void liveChannelInRunningMpvEngineShowsItsPictureAndChecksAudio()
    {
        QCoro::waitFor(session->start(movie(), false));
        factory.log.clear();
        QVERIFY(session->openInRunningEngine(channel()));
        // The URL is opened unchanged, and the picture drawn is libmpv's.
        QCOMPARE(factory.log, QStringList{"mpv open http://p/live/u/pw/7.m3u8"});
        // The same engine as before the move: the channel does not go to a live engine of its own,
        // though start() would have made one for it.
        QCOMPARE(session->engine(), factory.mpvMade.last().data());
        QCOMPARE(session->surface(), PlaybackEngine::RenderedSurface);
        // The fake lists no audio track, so the check that runs after noAudioDelay raises the
        // flag. The macro keeps the event loop running until then.
        QTRY_VERIFY(session->noAudio());
    }

    void noAudioCheckStaysQuietWithAnAudioTrack()
    {
        QCoro::waitFor(session->start(movie(), false));
        // Set silently and before the move: the check has to read the engine's lists when its
        // delay is over, as no report ever tells it of this track.
        factory.mpvMade.last()->currentTracks =
            lists({track(QStringLiteral("1"), QStringLiteral("spa"))});
        session->openInRunningEngine(channel());
        // Three times the 20 ms delay, so the check has had its turn before the flag is read.
        QTest::qWait(60);
        QVERIFY(!session->noAudio());
    }

    void trackReportsRunTheChoiceForOnDemandItems()
    {
        QCoro::waitFor(session->start(movie(), false));
        FakeMpvEngine *mpv = factory.mpvMade.last();
        QSignalSpy redraws(session.get(), &PlaybackSession::tracksChanged);
        factory.log.clear();
        mpv->reportTracks(lists({track(QStringLiteral("1"), QStringLiteral("eng")),
                                 track(QStringLiteral("2"), QStringLiteral("spa"))},
                                {track(QStringLiteral("1"), QStringLiteral("spa"))}));
        // The Spanish track 2 is preferred to the English one listed first. With Spanish audio
        // found, subtitles are turned off although a Spanish one exists.
        QCOMPARE(factory.log, (QStringList{"mpv aid 2", "mpv sid no"}));
        // One notification for the report, even though the rule changed two selections in answer
        // to it.
        QCOMPARE(redraws.size(), 1);
    }

    // The automatic rule keeps off a kind the viewer chose, for as long as the item plays: the
    // engine reports its lists again after every change, its own or the viewer's.
    void theViewersTrackChoiceHoldsForTheItem_data()
    {
        QTest::addColumn<bool>("audioChosen");
        QTest::addColumn<bool>("subtitleChosen");
        QTest::addColumn<QStringList>("ruled"); // what the rule does on the next report
        QTest::newRow("nothing chosen") << false << false << QStringList{"mpv aid 2", "mpv sid no"};
        // The rule still decides on subtitles from the lists. A Spanish audio track is there, so
        // it asks for none, even while the viewer listens in English.
        QTest::newRow("audio chosen") << true << false << QStringList{"mpv sid no"};
        QTest::newRow("subtitles chosen") << false << true << QStringList{"mpv aid 2"};
        QTest::newRow("both chosen") << true << true << QStringList();
    }
    // Each row puts the engine on tracks the rule would not pick, sends the same lists again and
    // looks at which of the two the rule changes back.
    void theViewersTrackChoiceHoldsForTheItem()
    {
        QFETCH(bool, audioChosen);
        QFETCH(bool, subtitleChosen);
        QFETCH(QStringList, ruled);
        QCoro::waitFor(session->start(movie(), false));
        FakeMpvEngine *mpv = factory.mpvMade.last();
        const TrackInfo english = track(QStringLiteral("1"), QStringLiteral("eng"));
        const TrackInfo spanishSubtitles = track(QStringLiteral("3"), QStringLiteral("spa"));
        const TrackLists tracks =
            lists({english, track(QStringLiteral("2"), QStringLiteral("spa"))}, {spanishSubtitles});
        // The first report lets the rule make its own choice, so whatever the viewer picks next
        // goes against it.
        mpv->reportTracks(tracks);

        // English audio and Spanish subtitles, by the viewer or by the engine itself.
        if (audioChosen)
            session->chooseTrack(true, english);
        else
            mpv->audio = english;
        // The first argument tells the kinds apart: true is audio, false is subtitles. Going
        // through the session is what marks a choice as the viewer's; writing the fake's field, as
        // below, does not.
        if (subtitleChosen)
            session->chooseTrack(false, spanishSubtitles);
        else
            mpv->subtitle = spanishSubtitles;
        // Drops the lines chooseTrack() caused, leaving only what the rule does on the next
        // report.
        factory.log.clear();
        mpv->reportTracks(tracks);
        QCOMPARE(factory.log, ruled);

        // The next item is the rule's again.
        session->openInRunningEngine(movie(0, QStringLiteral("http://p/movie/u/pw/2.mp4")));
        // Puts the engine back on tracks the rule objects to. Were 2 and "no" still selected, the
        // rule would have nothing to change and the log would stay empty whether it ran or not.
        mpv->audio = english;
        mpv->subtitle = spanishSubtitles;
        factory.log.clear();
        mpv->reportTracks(tracks);
        QCOMPARE(factory.log, (QStringList{"mpv aid 2", "mpv sid no"}));
    }

    // Where an on-demand item is reached is recorded while it plays, as it pauses and at its
    // end, not only when the player closes: a crash or a power cut loses little.
    void progressIsRecordedAsTheItemPlays()
    {
        QCoro::waitFor(session->start(movie(600), false));
        FakeMpvEngine *mpv = factory.mpvMade.last();
        mpv->currentDuration = 2700;
        // Not played yet: the position stored for it stays.
        QTest::qWait(100);
        // Five recording intervals have gone by, so it is the missing stream start that keeps the
        // list empty, not a lack of time.
        QVERIFY(recorded.isEmpty());

        mpv->plays();
        // The event loop has not run since plays(), so the first timed entry already reads 640.
        mpv->currentPosition = 640;
        // Two entries show that recording repeats, rather than happening once when the stream
        // starts.
        QTRY_VERIFY(recorded.size() >= 2);
        for (const Recorded &r : std::as_const(recorded)) {
            QCOMPARE(r.id, QStringLiteral("vod_1"));
            QCOMPARE(r.position, 640.0);
            QCOMPARE(r.duration, 2700.0);
            QCOMPARE(r.profile, QStringLiteral("p1"));
        }

        // Moved before the pause is reported, because the pause records at once: the entry must
        // show 655 and not the 640 of the last interval.
        mpv->currentPosition = 655;
        mpv->report(false); // paused
        // Counted straight after the report, with no event loop in between, so the count includes
        // the entry made by the pause itself.
        const qsizetype whenPaused = recorded.size();
        QCOMPARE(recorded.last().position, 655.0);
        QTest::qWait(100);
        QCOMPARE(recorded.size(), whenPaused); // nothing moves while paused

        mpv->report(true);
        mpv->currentPosition = 2700;
        mpv->end();
        // The end is recorded as it is reported, without waiting for the next interval.
        QCOMPARE(recorded.last().position, 2700.0);
        QVERIFY(session->ended());
        // Moving back from the end makes the item unfinished again, so the ended state must clear.
        session->seekBy(-10);
        QVERIFY(!session->ended());
    }

    // Events, in order, from the engine playing the item: "plays", "fails" or "ends", or "steady"
    // for a stream that keeps playing a while.
    void streamFailures_data()
    {
        QTest::addColumn<bool>("live");
        QTest::addColumn<QStringList>("events");
        // How often the URL is opened, the first start included: 2 means one reopen.
        QTest::addColumn<int>("opens");
        QTest::addColumn<bool>("failed");
        // Only a channel that has played is reopened; one that fails on its first open is given up
        // at once.
        QTest::newRow("channel that cannot be opened") << true << QStringList{"fails"} << 1 << true;
        QTest::newRow("channel that drops is reopened")
            << true << QStringList{"plays", "fails"} << 2 << false;
        QTest::newRow("channel whose stream ends is reopened")
            << true << QStringList{"plays", "ends"} << 2 << false;
        // The reopen is tried once. The second failure comes before the stream has played again,
        // so the item fails after two opens.
        QTest::newRow("channel that cannot be reopened")
            << true << QStringList{"plays", "fails", "fails"} << 2 << true;
        // Playing steadily gives the channel a new reopen: the failure leads to open 2, and the
        // end after the steady spell to open 3. Without "steady" the same events would stop at 2
        // and fail, as in the row below.
        QTest::newRow("channel that plays steadily after a reopen may drop again")
            << true << QStringList{"plays", "fails", "plays", "steady", "ends"} << 3 << false;
        // An answer that is no stream (a web page) plays for an instant each time it is opened.
        QTest::newRow("channel that drops at once after a reopen")
            << true << QStringList{"plays", "ends", "plays", "ends"} << 2 << true;
        QTest::newRow("movie that cannot be opened") << false << QStringList{"fails"} << 1 << true;
        QTest::newRow("movie that breaks off is not reopened")
            << false << QStringList{"plays", "fails"} << 1 << true;
        // For a movie the end is a normal finish, neither a failure nor a reason to reopen,
        // whereas a channel's end counts as a drop.
        QTest::newRow("movie that reaches its end")
            << false << QStringList{"plays", "ends"} << 1 << false;
    }
    void streamFailures()
    {
        QFETCH(bool, live);
        QFETCH(QStringList, events);
        QFETCH(int, opens);
        QFETCH(bool, failed);
        QCoro::waitFor(session->start(live ? channel() : movie(), false));
        for (const QString &event : std::as_const(events)) {
            if (event == u"steady") {
                // Twice the limit, 400 ms, so the session's own timing has surely passed it.
                QTest::qWait(int(kSteadyPlay.count()) * 2);
                continue;
            }
            // Picks the engine by what the factory made: for a movie no live engine exists, and
            // value(0) on the empty list gives a null pointer instead of failing.
            if (FakeVlcEngine *vlc = factory.vlcMade.value(0)) {
                if (event == u"plays")
                    vlc->report(true);
                else
                    event == u"fails" ? vlc->fail() : vlc->end();
            } else {
                FakeMpvEngine *mpv = factory.mpvMade.last();
                if (event == u"plays")
                    mpv->plays();
                else
                    event == u"fails" ? mpv->fail() : mpv->end();
            }
        }
        const QString open = live ? QStringLiteral("vlc open http://p/live/u/pw/7.ts")
                                  : QStringLiteral("mpv open http://p/movie/u/pw/1.mp4");
        // Whole entries are counted, so every reopen must use the same rewritten .ts address as
        // the first open.
        QCOMPARE(factory.log.count(open), opens);
        QCOMPARE(session->playbackFailed(), failed);
        // The indicator turns while a dropped channel is reopened, and stops once it failed.
        QCOMPARE(session->loading(), opens > 1 && !failed);
        // However often the stream is opened again, it is in the one engine made at the start.
        QCOMPARE(factory.mpvMade.size() + factory.vlcMade.size(), 1);
    }

    // One notification per change, however many of the four properties it touches; none without
    // a change.
    void streamStateNotifiesOncePerChange()
    {
        QCoro::waitFor(session->start(channel(), false));
        FakeVlcEngine *vlc = factory.vlcMade.last();
        // Set up after the start, so the notifications of the start itself are not counted.
        QSignalSpy changed(session.get(), &PlaybackSession::streamStateChanged);
        vlc->report(true); // plays: loading ends
        QCOMPARE(changed.size(), 1);
        // Loading had already ended with the line above, so this report changes nothing and must
        // stay silent.
        vlc->buffering(false);
        QCOMPARE(changed.size(), 1);
        vlc->fail(); // dropped: opened again, loading
        vlc->fail(); // cannot be reopened: loading ends as the failure shows
        // One for the drop, which turns loading on, and one for the final failure, which turns
        // loading off and the failure on together: 1 + 2 = 3.
        QCOMPARE(changed.size(), 3);
        QVERIFY(!session->loading() && session->playbackFailed());
        vlc->fail(); // nothing new
        QCOMPARE(changed.size(), 3);
        // A move clears the failure and starts loading again.
        session->openInRunningEngine(channel(QStringLiteral("http://p/live/u/pw/8.m3u8")));
        // Clearing the failure and turning loading on touch two properties but make a single
        // notification.
        QCOMPARE(changed.size(), 4);
        QVERIFY(session->loading() && !session->playbackFailed());
    }

    void qualityLabel_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("label");
        QTest::newRow("576") << 576 << "SD";
        QTest::newRow("720") << 720 << "HD";
        // With the next row this marks the border: one line short of 1080 is still HD.
        QTest::newRow("1079") << 1079 << "HD";
        QTest::newRow("1080") << 1080 << "FHD";
        QTest::newRow("2160") << 2160 << "4K UHD";
        QTest::newRow("0 keeps the label") << 0 << "HD";
    }
    void qualityLabel()
    {
        QFETCH(int, height);
        QFETCH(QString, label);
        QCoro::waitFor(session->start(movie(), false));
        // Gives the session the label "HD" first, so that the row with height 0 can show an
        // unknown height leaving it alone; the other rows replace it.
        Q_EMIT factory.mpvMade.last()->videoParamsChanged(VideoParams{720});
        Q_EMIT factory.mpvMade.last()->videoParamsChanged(VideoParams{height});
        QCOMPARE(session->qualityLabel(), label);
    }

    void trackChoice_data()
    {
        QTest::addColumn<TrackLists>("tracks");
        QTest::addColumn<QString>("audio");    // id chosen, or "-" when unchanged
        QTest::addColumn<QString>("subtitle"); // id chosen, or "-" when unchanged
        // Neither track carries a language here, so only the title can lead to the second one.
        QTest::newRow("latino by title wins over the order")
            << lists({track(QStringLiteral("1"), {}, QStringLiteral("English")),
                      track(QStringLiteral("2"), {}, QStringLiteral("Español Latino"))})
            << "2"
            << "no";
        // The titles are empty this time, so the language code alone decides.
        QTest::newRow("spa code in pass 2")
            << lists({track(QStringLiteral("1"), QStringLiteral("eng")),
                      track(QStringLiteral("2"), QStringLiteral("spa"))})
            << "2"
            << "no";
        // With no Spanish audio the rule falls back to English and turns on the Spanish subtitles,
        // id 5.
        QTest::newRow("english with spanish subtitles")
            << lists({track(QStringLiteral("1"), QStringLiteral("eng")),
                      track(QStringLiteral("2"), QStringLiteral("fre"))},
                     {track(QStringLiteral("5"), QStringLiteral("spa"))})
            << "1"
            << "5";
        // Neither Spanish nor English is on offer, so both selections stay as the engine has them;
        // subtitles are not turned off either.
        QTest::newRow("nothing to choose")
            << lists({track(QStringLiteral("1"), QStringLiteral("fre"))}) << "-"
            << "-";
        // A code is matched by the letters it contains, so "ces" is handled like Spanish audio:
        // track 3 is picked and subtitles go off.
        QTest::newRow("ces contains es")
            << lists({track(QStringLiteral("3"), QStringLiteral("ces"))}) << "3"
            << "no";
    }
    void trackChoice()
    {
        QFETCH(TrackLists, tracks);
        QFETCH(QString, audio);
        QFETCH(QString, subtitle);
        // Starting from automatic on both sides means that any real pick differs from the current
        // selection and so appears in the result.
        const TrackChoice choice =
            TrackChoice::choose(tracks, TrackInfo::autoTrack(), TrackInfo::autoTrack());
        // An unset choice means "leave as it is" and is written as "-", which keeps it apart from
        // the id "no", a request to turn the kind off.
        QCOMPARE(choice.audio ? choice.audio->id : QStringLiteral("-"), audio);
        QCOMPARE(choice.subtitle ? choice.subtitle->id : QStringLiteral("-"), subtitle);
    }

    void chosenAudioAlreadySelectedIsLeftAlone()
    {
        const TrackLists tracks = lists({track(QStringLiteral("2"), QStringLiteral("spa"))});
        // Track 2 and no subtitles are what the rule wants and what is already selected, so it
        // returns nothing. The engine reports its lists after every change, so asking again for
        // the same tracks could set off one report after another.
        const TrackChoice choice = TrackChoice::choose(
            tracks, track(QStringLiteral("2"), QStringLiteral("spa")), TrackInfo::noTrack());
        QVERIFY(!choice.audio);
        QVERIFY(!choice.subtitle);
    }
};

// The timers need an event loop but nothing is drawn, so the tests run without a display.
QTEST_GUILESS_MAIN(TestPlaybackSession)
#include "tst_playbacksession.moc"
