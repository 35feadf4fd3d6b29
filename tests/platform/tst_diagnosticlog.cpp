/*
 * Checks that credentials vanish from log lines, first by calling the redaction function directly,
 * then by sending lines from a logging category through the installed message handler to a sink or
 * a file. A separate test drives LogFile alone and follows its lines across rotations. The message
 * handler belongs to the whole process, so a test that installs one puts the default back before
 * asserting, because a failed check returns from the test function at once.
 */
#include "platform/DiagnosticLog.h"
#include "platform/LogFile.h"

#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Nothing clears this list, so the count of two below holds only while a single test installs the
// sink and runs once.
QStringList captured;
void capture(const QString &line)
{
    captured << line;
}
} // namespace

class TestDiagnosticLog : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void redactsCredentials_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        // The whole query goes, including the harmless action, and the text after the space must
        // survive.
        QTest::newRow("panel query")
            << "GET "
               "http://p.example:8080/"
               "player_api.php?username=ana&password=s3cr%26t&action=get_vod_streams failed"
            << "GET http://p.example:8080/player_api.php failed";
        QTest::newRow("panel query upper case") << "http://h/PLAYER_API.PHP?username=a&password=b"
                                                << "http://h/PLAYER_API.PHP";
        QTest::newRow("live stream") << "open http://h:80/live/ana/pw/7.m3u8"
                                     << "open http://h:80/live/***/***/7.m3u8";
        QTest::newRow("movie stream") << "http://h/movie/ana/pw/12.mkv: 404"
                                      << "http://h/movie/***/***/12.mkv: 404";
        QTest::newRow("series stream") << "http://h/series/ana/p%20w/5.mp4"
                                       << "http://h/series/***/***/5.mp4";
        // With no scheme and no slash before "live", matching cannot rely on a complete URL.
        QTest::newRow("ts segment without scheme") << "Opening 'live/ana/pw/7.ts' for reading"
                                                   << "Opening 'live/***/***/7.ts' for reading";
        QTest::newRow("user info") << "http://ana:pw@h/x"
                                   << "http://h/x";
        // Outside player_api.php only the two values are masked, so a=1 stays.
        QTest::newRow("stray credential parameters")
            << "http://other/x?a=1&username=ana&password=pw"
            << "http://other/x?a=1&username=***&password=***";
        QTest::newRow("two urls in a line")
            << "http://a/live/u/p/1.ts -> http://b/player_api.php?username=u&password=p"
            << "http://a/live/***/***/1.ts -> http://b/player_api.php";
        // A "live" directory alone is no stream address: only one segment follows it, not user,
        // password and file.
        QTest::newRow("artwork path untouched") << "http://h/images/live/poster.jpg"
                                                << "http://h/images/live/poster.jpg";
        QTest::newRow("plain text untouched") << "Error obteniendo Series: timeout"
                                              << "Error obteniendo Series: timeout";
    }
    void redactsCredentials()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(DiagnosticLog::redactCredentials(input), expected);
    }

    void everyCategoryWritesThroughRedaction()
    {
        DiagnosticLog::install();
        DiagnosticLog::setSink(capture);
        qCWarning(lcPanel).noquote()
            << "Error obteniendo VOD de XUI.ONE: http://h/player_api.php?username=ana&password=pw";
        qCInfo(lcMpv).noquote() << "Opening http://h/movie/ana/pw/1.mp4";
        DiagnosticLog::setSink(nullptr);
        qInstallMessageHandler(nullptr);
        // Stops the test on a wrong count, which keeps captured[0] in range.
        QCOMPARE(captured.size(), 2);
        QVERIFY(captured[0].startsWith(
            QStringLiteral("[velmora.panel] warning: Error obteniendo VOD")));
        for (const QString &line : std::as_const(captured)) {
            QVERIFY2(!line.contains(QStringLiteral("ana")), qPrintable(line));
            QVERIFY2(!line.contains(QStringLiteral("pw")), qPrintable(line));
        }
    }

    void logFileRotatesKeepingTheNewestLines()
    {
        QTemporaryDir dir;
        // Each line is 8 + 21 characters plus a newline, 30 bytes, and a fourth would make 120.
        // Ten lines therefore fall into 00-02, 03-05, 06-08 and 09; with two older files kept, the
        // first group is dropped.
        LogFile log(dir.path(), QStringLiteral("velmora.log"), 100, 2);
        QVERIFY(log.isOpen());
        // 30-byte lines: three fit in 100 bytes, the fourth starts a new file.
        for (int i = 0; i < 10; ++i)
            log.write(QStringLiteral("line %1 ").arg(i, 2, 10, QLatin1Char('0')) +
                      QString(21, u'x'));
        // A file that cannot be opened reads as empty, so the startsWith checks fail for it.
        const auto read = [&](const QString &name) {
            QFile file(dir.filePath(name));
            return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
        };
        // The log is still open here, so written lines must reach the disk without waiting for its
        // destructor.
        QVERIFY(read("velmora.log").startsWith(QStringLiteral("line 09")));
        QVERIFY(read("velmora.log.1").startsWith(QStringLiteral("line 06")));
        QVERIFY(read("velmora.log.2").startsWith(QStringLiteral("line 03")));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("velmora.log.3"))));
        for (const char *name : {"velmora.log", "velmora.log.1", "velmora.log.2"})
            QVERIFY(QFileInfo(dir.filePath(QLatin1String(name))).size() <= 100);
    }

    void logFileGetsTheRedactedLines()
    {
        QTemporaryDir dir;
        QVERIFY(DiagnosticLog::installFile(dir.path()));
        DiagnosticLog::install();
        qCWarning(lcPanel).noquote() << "fallo en http://h/player_api.php?username=ana&password=pw";
        qInstallMessageHandler(nullptr);
        QFile file(DiagnosticLog::filePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        // Checked before the absence of credentials, which an empty file would also satisfy.
        QVERIFY2(text.contains(
                     QStringLiteral("[velmora.panel] warning: fallo en http://h/player_api.php")),
                 qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("ana")) && !text.contains(QStringLiteral("pw")),
                 qPrintable(text));
    }
};

QTEST_GUILESS_MAIN(TestDiagnosticLog)
#include "tst_diagnosticlog.moc"
