#pragma once

#include <QQmlNetworkAccessManagerFactory>
#include <chrono>

// The network a QML engine loads pictures through. Every transfer has a total time-out, so a
// server that accepts and never answers ends in an error, and the card moves on to its next
// picture instead of staying grey. Requests are never pipelined: each answer arrives on a
// connection that carries no other picture's answer. Called by the engine's loader threads:
// create() keeps no state of its own.
class ImageNetworkFactory : public QQmlNetworkAccessManagerFactory
{
public:
    static constexpr std::chrono::milliseconds kTransferTimeout{15000};

    explicit ImageNetworkFactory(std::chrono::milliseconds transferTimeout = kTransferTimeout)
        : m_transferTimeout(transferTimeout)
    {}

    QNetworkAccessManager *create(QObject *parent) override;

private:
    const std::chrono::milliseconds m_transferTimeout;
};
