/*
 * Creates network access managers, owned by the given parent, with the configured transfer
 * timeout.
 */
#include "ImageNetworkFactory.h"

#include <QNetworkAccessManager>

QNetworkAccessManager *ImageNetworkFactory::create(QObject *parent)
{
    auto *network = new QNetworkAccessManager(parent);
    network->setTransferTimeout(int(m_transferTimeout.count()));
    return network;
}
