// The real libmpv engine and the real watch history: an item opened with a resume position
// starts there, closing the player records where it was left, and so does playing on; a stream
// that never played leaves the stored position alone.
#include "MediaServer.h"
#include "StateFixture.h"
#include "player/EngineFactory.h"
#include "player/MpvLibrary.h"
#include "player/MpvNames.h"
#include "player/PlaybackEngines.h"
#include "state/HistoryService.h"

#include <QTest>
#include <clocale>
#include <vector>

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
        MediaServer server(QStringLiteral(MEDIA_DIR), QStringLiteral(MEDIA_DIR "/live.ts"), 6.0);
        StateFixture state;
        HistoryService history(*state.store, *state.protector);
        std::vector<QCoro::Task<bool>> saves;

        const ContentItem movie = ContentItem(QStringLiteral("vod_42"), QStringLiteral("Larga"), {},
                                              server.baseUrl() + QStringLiteral("/media/long.mp4"),
                                              QStringLiteral("movie"))
                                      .withLastPosition(95);
        NativeEngineFactory factory({{{MpvNames::kAudioOutput, QStringLiteral("null")}}, {}});
        PlaybackEngines engines(
            &factory, QStringLiteral("p1"),
            [&](const ContentItem &item, double position, double duration, const QString &profile) {
                saves.push_back(history.saveProgress(item, position, duration, profile));
            });
        engines.start(movie, false);
        QTRY_VERIFY_WITH_TIMEOUT(engines.mpv() && engines.mpv()->position() >= 96.0, 20000);
        QVERIFY(engines.mpv()->position() < 110.0);
        engines.release();

        QCOMPARE(saves.size(), size_t(1));
        QVERIFY(awaitTask(std::move(saves[0])));
        const std::optional<QList<ContentItem>> stored =
            awaitTask(history.loadHistory(QStringLiteral("p1")));
        QVERIFY(stored && stored->size() == 1);
        QCOMPARE(stored->at(0).id(), QStringLiteral("vod_42"));
        QVERIFY2(stored->at(0).lastPosition() >= 96 && stored->at(0).lastPosition() < 110,
                 qPrintable(QString::number(stored->at(0).lastPosition())));
    }

    // While the movie plays, its position reaches the history without the player closing: what a
    // crash or a power cut would leave behind.
    void thePositionIsStoredWhileTheMoviePlays()
    {
        MediaServer server(QStringLiteral(MEDIA_DIR), QStringLiteral(MEDIA_DIR "/live.ts"), 6.0);
        StateFixture state;
        HistoryService history(*state.store, *state.protector);
        std::vector<QCoro::Task<bool>> saves;

        const ContentItem movie = ContentItem(QStringLiteral("vod_42"), QStringLiteral("Larga"), {},
                                              server.baseUrl() + QStringLiteral("/media/long.mp4"),
                                              QStringLiteral("movie"))
                                      .withLastPosition(95);
        NativeEngineFactory factory({{{MpvNames::kAudioOutput, QStringLiteral("null")}}, {}});
        PlaybackEngines engines(
            &factory, QStringLiteral("p1"),
            [&](const ContentItem &item, double position, double duration, const QString &profile) {
                saves.push_back(history.saveProgress(item, position, duration, profile));
            });
        engines.progressInterval = std::chrono::milliseconds(200);
        engines.start(movie, false);
        QTRY_VERIFY_WITH_TIMEOUT(!saves.empty(), 20000);
        QVERIFY(awaitTask(std::move(saves[0])));
        const std::optional<QList<ContentItem>> stored =
            awaitTask(history.loadHistory(QStringLiteral("p1")));
        QVERIFY(stored && stored->size() == 1);
        QCOMPARE(stored->at(0).id(), QStringLiteral("vod_42"));
        QVERIFY2(stored->at(0).lastPosition() >= 95 && stored->at(0).lastPosition() < 110,
                 qPrintable(QString::number(stored->at(0).lastPosition())));
        engines.release();
        for (QCoro::Task<bool> &save : saves) {
            if (save.isReady())
                continue;
            awaitTask(std::move(save));
        }
    }

    void aStreamThatNeverPlayedKeepsTheStoredPosition()
    {
        MediaServer server(QStringLiteral(MEDIA_DIR), QStringLiteral(MEDIA_DIR "/live.ts"), 6.0);
        StateFixture state;
        HistoryService history(*state.store, *state.protector);
        std::vector<QCoro::Task<bool>> saves;

        const ContentItem watched =
            ContentItem(QStringLiteral("vod_42"), QStringLiteral("Larga"), {},
                        server.baseUrl() + "/media/long.mp4", QStringLiteral("movie"));
        QVERIFY(awaitTask(history.saveProgress(watched, 1500, 5400, QStringLiteral("p1"))));

        // The panel fails the stream this time.
        const ContentItem failing =
            ContentItem(watched.id(), watched.title(), {}, server.baseUrl() + "/media/missing.mp4",
                        QStringLiteral("movie"))
                .withLastPosition(1500);
        NativeEngineFactory factory({{{MpvNames::kAudioOutput, QStringLiteral("null")}}, {}});
        PlaybackEngines engines(
            &factory, QStringLiteral("p1"),
            [&](const ContentItem &item, double position, double duration, const QString &profile) {
                saves.push_back(history.saveProgress(item, position, duration, profile));
            });
        engines.start(failing, false);
        QTRY_VERIFY_WITH_TIMEOUT(engines.playbackFailed(), 20000);
        engines.release();

        QVERIFY(saves.empty());
        const std::optional<QList<ContentItem>> stored =
            awaitTask(history.loadHistory(QStringLiteral("p1")));
        QVERIFY(stored && stored->size() == 1);
        QCOMPARE(stored->at(0).lastPosition(), 1500);
    }
};

QTEST_GUILESS_MAIN(TestProgress)
#include "tst_progress.moc"
