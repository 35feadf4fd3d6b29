#include "platform/DiagnosticLog.h"

#include <QStringList>
#include <QTest>

namespace {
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
        QTest::newRow("ts segment without scheme") << "Opening 'live/ana/pw/7.ts' for reading"
                                                   << "Opening 'live/***/***/7.ts' for reading";
        QTest::newRow("user info") << "http://ana:pw@h/x"
                                   << "http://h/x";
        QTest::newRow("stray credential parameters")
            << "http://other/x?a=1&username=ana&password=pw"
            << "http://other/x?a=1&username=***&password=***";
        QTest::newRow("two urls in a line")
            << "http://a/live/u/p/1.ts -> http://b/player_api.php?username=u&password=p"
            << "http://a/live/***/***/1.ts -> http://b/player_api.php";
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
        QCOMPARE(captured.size(), 2);
        QVERIFY(captured[0].startsWith(
            QStringLiteral("[velmora.panel] warning: Error obteniendo VOD")));
        for (const QString &line : std::as_const(captured)) {
            QVERIFY2(!line.contains(QStringLiteral("ana")), qPrintable(line));
            QVERIFY2(!line.contains(QStringLiteral("pw")), qPrintable(line));
        }
    }
};

QTEST_GUILESS_MAIN(TestDiagnosticLog)
#include "tst_diagnosticlog.moc"
