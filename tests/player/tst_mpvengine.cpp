// The real libmpv engine going away while it still waits inside open(), with no X server and no
// media. Also run under the sanitizers, where a waiting frame left behind fails the run as a leak.
#include "player/LibMpvEngine.h"
#include "player/MpvLibrary.h"
#include "player/MpvNames.h"

#include <QTest>
#include <clocale>

class TestMpvEngine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        std::setlocale(LC_NUMERIC, "C");
        QVERIFY(MpvLibrary::load().ok);
    }

    void engineGoneWhileOpeningLeavesNothingWaiting_data()
    {
        QTest::addColumn<bool>("withVideoOutput");
        QTest::newRow("waiting for the render context") << true;
        QTest::newRow("waiting for libmpv to take the URL") << false;
    }
    void engineGoneWhileOpeningLeavesNothingWaiting()
    {
        QFETCH(bool, withVideoOutput);
        auto engine = std::make_unique<LibMpvEngine>(
            LibMpvEngine::Options{{MpvNames::kAudioOutput, QStringLiteral("null")}});
        QVERIFY(engine->isValid());
        if (withVideoOutput)
            engine->attachVideoOutput(); // no view: the render context never comes
        QCoro::Task<> opening =
            engine->open(QStringLiteral("http://127.0.0.1:1/movie/someone/secret/1.mp4"), 0);
        QVERIFY(!opening.isReady());
        engine.reset();
        QTRY_VERIFY_WITH_TIMEOUT(opening.isReady(), 20000);
    }
};

QTEST_GUILESS_MAIN(TestMpvEngine)
#include "tst_mpvengine.moc"
