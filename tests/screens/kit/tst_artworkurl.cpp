#include "screens/kit/Artwork.h"
#include "screens/kit/ImageNetworkFactory.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>
#include <memory>

class TestArtworkUrl : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void ladder_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("seed");
        QTest::addColumn<int>("shape");
        QTest::addColumn<int>("attempt");
        QTest::addColumn<QString>("expected");

        const QString padded = QStringLiteral("  http://img.example/p/a.jpg \t");
        // Only the url value is encoded. The default address stays raw and ends in seed, width and
        // height, 300 by 450 for a poster.
        const QString proxied = QStringLiteral("https://proxy.example/?url="
                                               "http%3A%2F%2Fimg.example%2Fp%2Fa.jpg"
                                               "&default=https://ph.example/seed/vod_123/300/450");
        QTest::newRow("rung 0: trimmed source")
            << padded << "vod_123" << int(Artwork::Poster) << 0 << "http://img.example/p/a.jpg";
        QTest::newRow("rung 1: http retried over https")
            << padded << "vod_123" << int(Artwork::Poster) << 1 << "https://img.example/p/a.jpg";
        QTest::newRow("rung 2: proxy, colons and slashes encoded")
            << padded << "vod_123" << int(Artwork::Poster) << 2 << proxied;
        // An attempt number past the last rung must repeat the proxy address, so 5 gives the same
        // result as 2.
        QTest::newRow("rung 3 and above stay on the proxy")
            << padded << "vod_123" << int(Artwork::Poster) << 5 << proxied;
        QTest::newRow("rung 1 of an https source is the proxy")
            << "https://img.example/x.png"
            << "live_7" << int(Artwork::Poster) << 1
            << "https://proxy.example/?url=https%3A%2F%2Fimg.example%2Fx.png"
               "&default=https://ph.example/seed/live_7/300/450";
        QTest::newRow("only a leading http:// is replaced")
            << "http://a.example/?next=http://b"
            << "vod_1" << int(Artwork::Poster) << 1 << "https://a.example/?next=http://b";
        // The scheme match is case-sensitive, so this source skips the https rung, and its
        // capitals survive inside the encoded url.
        QTest::newRow("HTTP in capitals is not plain http://")
            << "HTTP://a.example/x"
            << "vod_1" << int(Artwork::Poster) << 1
            << "https://proxy.example/?url=HTTP%3A%2F%2Fa.example%2Fx"
               "&default=https://ph.example/seed/vod_1/300/450";
        QTest::newRow("slide: its own seed and size")
            << "http://img.example/b.jpg"
            << "mv_vod_123" << int(Artwork::Slide) << 2
            << "https://proxy.example/?url=http%3A%2F%2Fimg.example%2Fb.jpg"
               "&default=https://ph.example/seed/mv_vod_123/1280/720";
        QTest::newRow("empty source: rung 0 is empty")
            << ""
            << "vod_9" << int(Artwork::Poster) << 0 << "";
        // Three spaces trim to nothing, yet the url parameter stays in place with no value,
        // followed by the default.
        QTest::newRow("empty source reaches the proxy with an empty url")
            << "   "
            << "vod_9" << int(Artwork::Poster) << 1
            << "https://proxy.example/?url=&default=https://ph.example/seed/vod_9/300/450";
        // The ñ becomes its two UTF-8 bytes, %C3%B1, and the space %20. Encoding & and # matters
        // most: left raw, they would end the url parameter or start a fragment of the proxy's own
        // address.
        QTest::newRow("component encoding: unreserved kept, the rest encoded as UTF-8")
            << "http://h/Año Nuevo?a=1&b=2#x!~*'()-_."
            << "sr_series_4" << int(Artwork::Slide) << 2
            << "https://proxy.example/?url="
               "http%3A%2F%2Fh%2FA%C3%B1o%20Nuevo%3Fa%3D1%26b%3D2%23x!~*'()-_."
               "&default=https://ph.example/seed/sr_series_4/1280/720";
        QTest::newRow("seed goes in without encoding")
            << "x"
            << "ad_1 2" << int(Artwork::Slide) << 1
            << "https://proxy.example/?url=x&default=https://ph.example/seed/ad_1 2/1280/720";
    }
    void ladder()
    {
        QFETCH(QString, source);
        QFETCH(QString, seed);
        QFETCH(int, shape);
        QFETCH(int, attempt);
        QFETCH(QString, expected);
        // The table carries the shape as an int, hence the cast back to the enum. Both endpoints
        // are passed without a trailing slash.
        QCOMPARE(Artwork::artworkUrl(source, seed, Artwork::Shape(shape), attempt,
                                     QStringLiteral("https://proxy.example"),
                                     QStringLiteral("https://ph.example")),
                 expected);
    }

    void endpointsComeFromTheInstance()
    {
        Artwork artwork;
        artwork.setImageProxyEndpoint(QStringLiteral("http://127.0.0.1:9/p"));
        artwork.setPlaceholderImageEndpoint(QStringLiteral("http://127.0.0.1:9/ph"));
        // The endpoints have paths of their own, /p and /ph, which must be kept in front of what
        // is appended.
        QCOMPARE(artwork.url(QStringLiteral("a"), QStringLiteral("vod_1"), Artwork::Poster, 2),
                 QStringLiteral("http://127.0.0.1:9/p/?url=a&default=http://127.0.0.1:9/ph/seed/"
                                "vod_1/300/450"));
    }

    void ratingText_data()
    {
        QTest::addColumn<double>("rating");
        QTest::addColumn<QString>("expected");
        QTest::newRow("rounded to one decimal") << 7.46 << "7.5";
        QTest::newRow("rounded down") << 7.44 << "7.4";
        QTest::newRow("whole number keeps its decimal") << 8.0 << "8.0";
        QTest::newRow("ten") << 10.0 << "10.0";
        QTest::newRow("small") << 0.04 << "0.0";
        // NaN must give a plain zero rating instead of the text "nan".
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << "0.0";
    }
    void ratingText()
    {
        QFETCH(double, rating);
        QFETCH(QString, expected);
        QCOMPARE(Artwork::ratingText(rating), expected);
    }

    // Qt's image loader asks for pipelining on every picture; the pictures' network must not
    // grant it, or one broken answer can be taken for the pictures queued behind it.
    void picturesAreNeverPipelined()
    {
        ImageNetworkFactory factory;
        // The manager has no parent, so this pointer is its sole owner. The reply is declared
        // later and thus destroyed first, before the manager that is its parent.
        std::unique_ptr<QNetworkAccessManager> network(factory.create(nullptr));
        QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:9/poster.jpg")));
        request.setAttribute(QNetworkRequest::HttpPipeliningAllowedAttribute, true);
        std::unique_ptr<QNetworkReply> reply(network->get(request));
        // The reply holds the request as the manager issued it, while the local request still says
        // true. Comparing with an explicit false also rejects an attribute that was merely left
        // unset.
        QCOMPARE(reply->request().attribute(QNetworkRequest::HttpPipeliningAllowedAttribute),
                 QVariant(false));
        QCOMPARE(network->transferTimeout(), int(ImageNetworkFactory::kTransferTimeout.count()));
        reply->abort();
    }
};

QTEST_GUILESS_MAIN(TestArtworkUrl)
#include "tst_artworkurl.moc"
