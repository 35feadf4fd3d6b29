// Qt Quick tests of the interface kit, offscreen. The artwork tests load their pictures from a
// fake image server on loopback, reached from QML as the singleton ImageServer.
#include "FakePanelServer.h"
#include "screens/components/ImageNetworkFactory.h"

#include <QBuffer>
#include <QImage>
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(Velmora_ComponentsPlugin)

class ImageServer : public QObject
{
    Q_OBJECT
public:
    // "http://127.0.0.1:<port>"
    Q_INVOKABLE QString baseUrl() const { return m_server.baseUrl(); }

    // Serves a small PNG picture under `path`; every other path answers 404.
    Q_INVOKABLE void servePicture(const QString &path)
    {
        QImage picture(60, 90, QImage::Format_RGB32);
        picture.fill(QColor(0x33, 0x66, 0x99));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        FakePanelServer::Reply reply;
        reply.contentType = "image/png";
        reply.body = png;
        m_server.serve(path.toUtf8(), reply);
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
