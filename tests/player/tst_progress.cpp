// The real libmpv engine and the real watch history: an item opened with a resume position
// starts there, closing the player records where it was left, and so does playing on; a stream
// that never played leaves the stored position alone.
#include "MediaServer.h"
#include "StateFixture.h"
#include "player/EngineFactory.h"
#include "player/MpvLibrary.h"
#include "player/MpvNames.h"
#include "player/PlaybackSession.h"
#include "state/HistoryService.h"

#include <QTest>
#include <clocale>
#include <vector>

// The media server, a temporary history and the real engines, whose every recorded position is
// saved to that history.
struct ProgressRig
{
    MediaServer server{QStringLiteral(MEDIA_DIR), QStringLiteral(MEDIA_DIR "/live.ts"), 6.0};
    StateFixture state;
    HistoryService history{*state.store, *state.protector};
    std::vector<QCoro::Task<bool>> saves;
    NativeEngineFactory factory{{{{MpvNames::kAudioOutput, QStringLiteral("null")}}, {}}};
    PlaybackSession session;

    explicit ProgressRig(PlaybackSession::Timings timings = {})
        : session(
              &factory, QStringLiteral("p1"),
              [this](const ContentItem &item, double position, double duration,
                     const QString &profile) {
                  saves.push_back(history.saveProgress(item, position, duration, profile));
              },
              timings)
    {}

    // The long clip as movie "vod_42", served from `path`.
    ContentItem movie(const QString &path = QStringLiteral("/media/long.mp4")) const
    {
        return ContentItem(QStringLiteral("vod_42"), QStringLiteral("Larga"), {},
                           server.baseUrl() + path, QStringLiteral("movie"));
    }

    // The one position the history holds for "p1".
    qint64 storedPosition()
    {
        const std::optional<QList<ContentItem>> stored =
            awaitTask(history.loadHistory(QStringLiteral("p1")));
        if (!stored || stored->size() != 1 || stored->at(0).id() != u"vod_42")
            return -1;
        return stored->at(0).lastPosition();
    }
};

class TestProgress : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        std::setlocale(LC_NUMERIC, "C");
        QVERIFY(MpvLibrary::load().ok);
    }

    void resumesAndRecordsWhereTheMovieWasLeft()
    {
        ProgressRig rig;
        rig.session.start(rig.movie().withLastPosition(95), false);
        QTRY_VERIFY_WITH_TIMEOUT(rig.session.engine() && rig.session.position() >= 96.0, 20000);
        QVERIFY(rig.session.position() < 110.0);
        rig.session.release();

        QCOMPARE(rig.saves.size(), size_t(1));
        QVERIFY(awaitTask(std::move(rig.saves[0])));
        const qint64 stored = rig.storedPosition();
        QVERIFY2(stored >= 96 && stored < 110, qPrintable(QString::number(stored)));
    }

    // While the movie plays, its position reaches the history without the player closing: what a
    // crash or a power cut would leave behind.
    void thePositionIsStoredWhileTheMoviePlays()
    {
        PlaybackSession::Timings timings;
        timings.progressInterval = std::chrono::milliseconds(200);
        ProgressRig rig(timings);
        rig.session.start(rig.movie().withLastPosition(95), false);
        QTRY_VERIFY_WITH_TIMEOUT(!rig.saves.empty(), 20000);
        QVERIFY(awaitTask(std::move(rig.saves[0])));
        const qint64 stored = rig.storedPosition();
        QVERIFY2(stored >= 95 && stored < 110, qPrintable(QString::number(stored)));
        rig.session.release();
        for (QCoro::Task<bool> &save : rig.saves) {
            if (save.isReady())
                continue;
            awaitTask(std::move(save));
        }
    }

    void aStreamThatNeverPlayedKeepsTheStoredPosition()
    {
        ProgressRig rig;
        QVERIFY(awaitTask(rig.history.saveProgress(rig.movie(), 1500, 5400, QStringLiteral("p1"))));

        // The panel fails the stream this time.
        rig.session.start(rig.movie(QStringLiteral("/media/missing.mp4")).withLastPosition(1500),
                          false);
        QTRY_VERIFY_WITH_TIMEOUT(rig.session.playbackFailed(), 20000);
        rig.session.release();

        QVERIFY(rig.saves.empty());
        QCOMPARE(rig.storedPosition(), 1500);
    }
};

QTEST_GUILESS_MAIN(TestProgress)
#include "tst_progress.moc"
