// Qt Quick tests of the interface kit, offscreen. The artwork tests load their pictures from a
// fake image server on loopback, reached from QML as the singleton ImageServer.
#include "FakePanelServer.h"
#include "screens/kit/ImageNetworkFactory.h"

#include <QBuffer>
#include <QImage>
#include <QQmlEngine>
#include <QUrl>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(Velmora_KitPlugin)

class ImageServer : public QObject
{
    Q_OBJECT
public:
    // "http://127.0.0.1:<port>"
    Q_INVOKABLE QString baseUrl() const { return m_server.baseUrl(); }

    // Serves a small PNG picture of one colour under `path`, `delayMs` after it is asked for;
    // every other path answers 404.
    Q_INVOKABLE void servePicture(const QString &path,
                                  const QColor &color = QColor(0x33, 0x66, 0x99), int delayMs = 0)
    {
        FakePanelServer::Reply reply = picture(color);
        reply.delay = std::chrono::milliseconds(delayMs);
        m_server.serve(path.toUtf8(), reply);
    }

    // Answers 404 under `path`, `delayMs` after it is asked for.
    Q_INVOKABLE void serveMissing(const QString &path, int delayMs)
    {
        FakePanelServer::Reply reply = FakePanelServer::Reply::withStatus(404);
        reply.delay = std::chrono::milliseconds(delayMs);
        m_server.serve(path.toUtf8(), reply);
    }

    // Under `path`, `delayMs` later: the headers of a picture of `color` and half of it, then
    // the connection closes.
    Q_INVOKABLE void serveDropped(const QString &path, const QColor &color, int delayMs)
    {
        FakePanelServer::Reply reply = picture(color);
        reply.declaredLength = reply.body.size();
        reply.body.truncate(reply.body.size() / 2);
        reply.hangUp = true;
        reply.delay = std::chrono::milliseconds(delayMs);
        m_server.serve(path.toUtf8(), reply);
    }

    // An image proxy under `path` that answers every request, `delayMs` later, with a picture
    // in the colour of the seed its "default" names (see seedColor()).
    Q_INVOKABLE void serveSeededProxy(const QString &path, int delayMs)
    {
        m_server.serve(path.toUtf8(), [delayMs](const FakePanelServer::Request &request) {
            const QString query = QUrl::fromPercentEncoding(request.query);
            const qsizetype seed = query.indexOf(QLatin1String("/seed/"));
            FakePanelServer::Reply reply =
                picture(seedColor(seed < 0 ? QString() : query.mid(seed + 6).section(u'/', 0, 0)));
            reply.delay = std::chrono::milliseconds(delayMs);
            return reply;
        });
    }

    Q_INVOKABLE static QColor seedColor(const QString &seed)
    {
        return QColor::fromHsv(int(qHash(seed) % 360), 255, 255);
    }

    // Accepts a request under `path` and never answers it.
    Q_INVOKABLE void serveSilence(const QString &path)
    {
        FakePanelServer::Reply reply;
        reply.delay = std::chrono::minutes(10);
        m_server.serve(path.toUtf8(), reply);
    }

    // Every request so far as its path and query were sent ("/p/a%20b.jpg", "/proxy/?url=…").
    Q_INVOKABLE QStringList requests() const
    {
        QStringList out;
        for (const FakePanelServer::Request &r : m_server.requests()) {
            QString line = QString::fromLatin1(r.path);
            if (!r.query.isEmpty())
                line += QLatin1Char('?') + QString::fromLatin1(r.query);
            out << line;
        }
        return out;
    }

    Q_INVOKABLE void clear() { m_server.clearRequests(); }

private:
    static FakePanelServer::Reply picture(const QColor &color)
    {
        QImage image(60, 90, QImage::Format_RGB32);
        image.fill(color);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        FakePanelServer::Reply reply;
        reply.contentType = "image/png";
        reply.body = png;
        return reply;
    }

    FakePanelServer m_server;
};

class Setup : public QObject
{
    Q_OBJECT
public Q_SLOTS:
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        engine->setNetworkAccessManagerFactory(&m_network);
        static bool registered = false;
        if (!registered) {
            registered = true;
            qmlRegisterSingletonInstance("Velmora.TestSupport", 1, 0, "ImageServer", &m_server);
        }
    }

private:
    ImageServer m_server;
    // Short, so a picture that never comes fails within the test's patience.
    ImageNetworkFactory m_network{std::chrono::milliseconds(500)};
};

QUICK_TEST_MAIN_WITH_SETUP(components, Setup)

#include "tst_components.moc"
