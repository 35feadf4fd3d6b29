#pragma once

#include <QByteArray>
#include <QHash>
#include <QTcpServer>

// A tiny HTTP server on 127.0.0.1 for the gallery's pictures: the paths it was given answer
// 200 with their PNG, everything else (the "image proxy" among them) answers 404.
class GalleryImageServer : public QTcpServer
{
    Q_OBJECT
public:
    explicit GalleryImageServer(QObject *parent = nullptr);

    bool start();
    QString baseUrl() const;
    void addPicture(const QByteArray &path, const QByteArray &png);

protected:
    void incomingConnection(qintptr socketDescriptor) override;

private:
    QHash<QByteArray, QByteArray> m_pictures;
};
