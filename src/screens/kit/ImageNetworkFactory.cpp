#include "screens/kit/ImageNetworkFactory.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>

namespace {

// Qt's image loader asks for HTTP pipelining on every picture. A pipelined answer is matched to
// its request by its place on the connection alone, so when a server drops, delays or breaks
// one answer (image proxies and panels do), the pictures queued behind it can be handed to the
// wrong requests, and a card shows another item's picture; a slow answer also holds up every
// picture queued behind it. Each picture gets a connection to itself instead.
class UnpipelinedNetwork : public QNetworkAccessManager
{
public:
    using QNetworkAccessManager::QNetworkAccessManager;

protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &request,
                                 QIODevice *outgoingData) override
    {
        QNetworkRequest own = request;
        own.setAttribute(QNetworkRequest::HttpPipeliningAllowedAttribute, false);
        return QNetworkAccessManager::createRequest(op, own, outgoingData);
    }
};

} // namespace

QNetworkAccessManager *ImageNetworkFactory::create(QObject *parent)
{
    auto *network = new UnpipelinedNetwork(parent);
    network->setTransferTimeout(int(m_transferTimeout.count()));
    return network;
}
