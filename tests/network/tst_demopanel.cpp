// The demo panel's answers read back through the real clients into the records the screens use.

#include "AwaitTask.h"
#include "catalogue/ApiService.h"
#include "catalogue/PanelClient.h"
#include "platform/HttpClient.h"

#include <QCoroTask>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

class TestDemoPanel : public QObject
{
    Q_OBJECT

    QProcess m_panel;
    QString m_base;
    HttpClient m_http;
    QList<PanelAccount> m_saved;

    PanelClient client()
    {
        return PanelClient(
            m_http,
            [this](PanelAccount account) -> QCoro::Task<bool> {
                m_saved.append(account);
                co_return true;
            },
            m_base);
    }

    PanelAccount signIn()
    {
        PanelClient panel = client();
        const auto account = awaitTask(panel.loginDirect("demo", m_base + "/", "demo"));
        return account.value_or(PanelAccount());
    }

    // The status and first bytes of a media URL (Range asks for a part).
    QPair<int, QByteArray> head(const QString &url, const QByteArray &range = QByteArray())
    {
        QNetworkAccessManager manager;
        QNetworkRequest request{QUrl(url)};
        if (!range.isEmpty())
            request.setRawHeader("Range", range);
        QNetworkReply *reply = manager.get(request);
        QByteArray bytes;
        QEventLoop loop;
        QObject::connect(reply, &QIODevice::readyRead, &loop, [&] {
            bytes += reply->readAll();
            if (bytes.size() >= 188 * 8)
                loop.quit();
        });
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        reply->abort();
        delete reply;
        return {status, bytes};
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_panel.start(QStringLiteral(DEMO_PANEL), {QStringLiteral("--port"), QStringLiteral("0")});
        QVERIFY(m_panel.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(m_panel.canReadLine(), 20000);
        m_base = QString::fromUtf8(m_panel.readLine()).trimmed();
        QVERIFY2(m_base.startsWith(QLatin1String("http://127.0.0.1:")), qPrintable(m_base));
    }

    void cleanupTestCase()
    {
        m_panel.terminate();
        m_panel.waitForFinished(5000);
    }

    void bootstrapPointsAtThePanel()
    {
        ApiService api(m_http, m_base);
        const BootstrapConfig config =
            awaitTask(api.fetchBootstrapConfig(ApiService::dnsEntryName));
        QVERIFY(config.dnsFound);
        QCOMPARE(config.dnsInfo.value_or(QJsonObject()).value("server_url").toString(), m_base);
        QVERIFY(!config.dnsInfo->value("announcement").toString().isEmpty());
        QCOMPARE(config.banners.size(), 2);
        QCOMPARE(config.banners.at(0).id, QStringLiteral("ad_12"));
        QCOMPARE(config.banners.at(0).title, QStringLiteral("Patrocinado"));
        QCOMPARE(config.avatars.size(), 4);

        const BootstrapConfig anonymous = awaitTask(api.fetchBootstrapConfig());
        QVERIFY(!anonymous.dnsFound);
        QCOMPARE(anonymous.avatars.size(), 4);
    }

    void signsInOnlyWithTheDemoCredentials()
    {
        PanelClient panel = client();
        // A wrong password stores nothing.
        const qsizetype savedBefore = m_saved.size();
        QVERIFY(!awaitTask(panel.loginDirect("wrong", m_base, "demo")).has_value());
        QCOMPARE(m_saved.size(), savedBefore);
        const PanelAccount account = signIn();
        QCOMPARE(account.serverUrl, m_base);
        QCOMPARE(account.status, QStringLiteral("Active"));
        QVERIFY(account.expDate > QDateTime::currentDateTime().addDays(28));
        QCOMPARE(account.maxCons, 2);
        QVERIFY(!m_saved.isEmpty());

        const auto info = awaitTask(panel.fetchAccountInfo(account, true));
        QVERIFY(info && info->details);
        QVERIFY(!info->expiryWarningDays); // weeks ahead
    }

    void catalogueReadsBack()
    {
        PanelClient panel = client();
        const PanelAccount account = signIn();

        const auto live = awaitTask(panel.fetchLiveCategories(account));
        QCOMPARE(live.size(), 5);
        QCOMPARE(awaitTask(panel.fetchVodCategories(account)).size(), 5);
        QCOMPARE(awaitTask(panel.fetchSeriesCategories(account)).size(), 3);

        const auto channels = awaitTask(panel.fetchLiveStreams(account, "ALL"));
        QCOMPARE(channels.size(), 40);
        for (const ContentItem &channel : channels) {
            QCOMPARE(channel.category(), QStringLiteral("live"));
            QVERIFY(!channel.posterUrl().isEmpty());
            QVERIFY(channel.streamUrl().contains(QLatin1String("/live/demo/demo/")));
        }

        // The events category: every channel name carries a start time.
        auto events = std::find_if(live.cbegin(), live.cend(), [](const Category &c) {
            return c.name.toLower().contains(QLatin1String("evento"));
        });
        QVERIFY(events != live.cend());
        const auto eventChannels = awaitTask(panel.fetchLiveStreams(account, events->id));
        QCOMPARE(eventChannels.size(), 8);
        static const QRegularExpression time(
            QStringLiteral(R"(\b(\d{1,2})[:hH](\d{2})\s*([aApP][mM])?\b)"));
        for (const ContentItem &channel : eventChannels)
            QVERIFY2(time.match(channel.title()).hasMatch(), qPrintable(channel.title()));

        const auto movies = awaitTask(panel.fetchVodStreams(account, "ALL"));
        QCOMPARE(movies.size(), 60);
        QCOMPARE(movies.first().id(), QStringLiteral("vod_1060")); // newest first
        for (const ContentItem &movie : movies) {
            QVERIFY(!movie.posterUrl().isEmpty());
            QVERIFY(movie.streamUrl().startsWith(m_base + "/movie/demo/demo/"));
        }
        QVERIFY(std::any_of(movies.cbegin(), movies.cend(),
                            [](const ContentItem &m) { return qFuzzyCompare(m.rating(), 8.4); }));

        const auto series = awaitTask(panel.fetchSeries(account, "ALL"));
        QCOMPARE(series.size(), 12);
        for (const ContentItem &show : series) {
            const auto details = awaitTask(panel.fetchSeriesInfo(account, show.id()));
            QVERIFY2(details.has_value(), qPrintable(show.id()));
            QVERIFY(!details->seasons.isEmpty());
            for (int season : details->seasons) {
                const auto episodes = details->episodesBySeason.value(season);
                QVERIFY(!episodes.isEmpty());
                for (qsizetype i = 1; i < episodes.size(); ++i)
                    QVERIFY(episodes.at(i - 1).episodeNum <= episodes.at(i).episodeNum);
                QVERIFY(episodes.first().streamUrl.startsWith(m_base + "/series/demo/demo/"));
            }
        }

        int backdrops = 0;
        for (int id = 1001; id <= 1005; ++id)
            backdrops +=
                awaitTask(panel.fetchVodBackdrop(account, QString::number(id))).has_value();
        QCOMPARE(backdrops, 4); // one of five movies has no wide image
    }

    void mediaPlaysFromTheCatalogueUrls()
    {
        const auto movie = head(m_base + "/movie/demo/demo/1001.mp4", "bytes=100-199");
        QCOMPARE(movie.first, 206);
        QCOMPARE(movie.second.size(), 100);

        const auto live = head(m_base + "/live/demo/demo/101.ts");
        QCOMPARE(live.first, 200);
        QVERIFY(live.second.size() >= 188 * 8);
        for (int i = 0; i < 8; ++i)
            QCOMPARE(live.second.at(i * 188), char(0x47));

        QCOMPARE(head(m_base + "/movie/demo/wrong/1001.mp4").first, 403);
        QCOMPARE(head(m_base + "/api/intro.mp4", "bytes=0-9").first, 206);
    }

    void imageProxyFetchesLoopbackOnly()
    {
        const QString fallback = QUrl::toPercentEncoding(m_base + "/seed/x/300/450");
        QCOMPARE(head(m_base + "/?url=" + QUrl::toPercentEncoding(m_base + "/seed/y/10/10") +
                      "&default=" + fallback)
                     .first,
                 200);
        QCOMPARE(head(m_base + "/?url=" + QUrl::toPercentEncoding(m_base + "/broken/a.jpg") +
                      "&default=" + fallback)
                     .first,
                 200);
        QCOMPARE(head(m_base + "/?url=" + QUrl::toPercentEncoding("http://192.0.2.1/a.jpg") +
                      "&default=" + QUrl::toPercentEncoding("http://192.0.2.1/b.jpg"))
                     .first,
                 404);
    }
};

QTEST_GUILESS_MAIN(TestDemoPanel)
#include "tst_demopanel.moc"
