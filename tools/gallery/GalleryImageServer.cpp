/*
 * Answers HTTP requests for PNG pictures held in memory, one request per connection. Pictures are
 * stored by path and looked up once a request's headers are complete. The work is done in socket
 * signals, so the owner's event loop has to run for answers to go out.
 */
#include "GalleryImageServer.h"

#include <QTcpSocket>

GalleryImageServer::GalleryImageServer(QObject *parent)
    : QTcpServer(parent)
{}

bool GalleryImageServer::start()
{
    // Port 0 lets the system pick a free one, so baseUrl() is only useful after this has
    // succeeded.
    return listen(QHostAddress::LocalHost, 0);
}

QString GalleryImageServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(serverPort());
}

void GalleryImageServer::addPicture(const QByteArray &path, const QByteArray &png)
{
    m_pictures.insert(path, png);
}

void GalleryImageServer::incomingConnection(qintptr socketDescriptor)
{
    auto *socket = new QTcpSocket(this);
    socket->setSocketDescriptor(socketDescriptor);
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
        // Not HTTP (a TLS hello from an https:// attempt): hang up so it fails at once.
        const QByteArray start = socket->peek(1);
        // A TLS hello starts with byte 0x16, while HTTP methods start with a capital letter.
        // Peeking leaves the byte in place for the parsing below.
        if (!start.isEmpty() && !(start.at(0) >= 'A' && start.at(0) <= 'Z')) {
            socket->abort();
            return;
        }
        // Only the request line matters; the headers end the request.
        if (!socket->canReadLine() || !socket->peek(65536).contains("\r\n\r\n"))
            return;
        // The checks above only peek, so a request that arrives in pieces is still whole here.
        // "GET /art/a.png?w=300 HTTP/1.1" is looked up as "/art/a.png".
        const QList<QByteArray> requestLine = socket->readLine().trimmed().split(' ');
        socket->readAll();
        QByteArray path = requestLine.value(1);
        const int query = path.indexOf('?');
        if (query >= 0)
            path.truncate(query);
        const auto picture = m_pictures.constFind(path);
        QByteArray answer;
        if (picture != m_pictures.cend()) {
            answer = "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: " +
                     QByteArray::number(picture->size()) + "\r\nConnection: close\r\n\r\n" +
                     *picture;
        } else {
            answer = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        }
        socket->write(answer);
        // Closes only after the pending bytes are written, so a large picture is not cut off.
        socket->disconnectFromHost();
    });
}
