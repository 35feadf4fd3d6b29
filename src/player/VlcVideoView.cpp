/*
 * Shows the newest frame of a libVLC engine as a texture in the Qt Quick scene. setEngine() takes
 * the engine's frame store and registers a listener that asks for a repaint; the repaint reaches
 * updatePaintNode(), which takes the fresh frame, if there is one, and places it by the fill mode.
 * detach() undoes that link when the engine changes, is disposed or the view goes away.
 */
#include "VlcVideoView.h"

#include "ItemLink.h"
#include "LibVlcEngine.h"
#include "VlcFrameStore.h"

#include <QQuickWindow>
#include <QSGSimpleRectNode>
#include <QSGSimpleTextureNode>

VlcVideoView::VlcVideoView(QQuickItem *parent)
    : QQuickItem(parent)
    , m_link(std::make_shared<ItemLink>(this))
{
    setFlag(ItemHasContents, true);
}

VlcVideoView::~VlcVideoView()
{
    // A push may already have copied the listener before detach() removes it, so the link is
    // cleared first for such a late call.
    m_link->clear();
    detach();
}

PlaybackEngine *VlcVideoView::engine() const
{
    return m_engine;
}

void VlcVideoView::detach()
{
    if (m_frames)
        m_frames->setListener({});
    m_frames.reset();
    if (m_engine)
        disconnect(m_engine, nullptr, this, nullptr);
    m_engine = nullptr;
}

void VlcVideoView::setEngine(PlaybackEngine *engine)
{
    // Null and engines of another type both become null here, which leaves the view with nothing
    // to draw.
    auto *real = qobject_cast<LibVlcEngine *>(engine);
    if (real == m_engine)
        return;
    detach();
    m_engine = real;
    if (m_engine) {
        m_frames = m_engine->frames();
        // Runs on libVLC's thread and can outlast the view, so it holds the shared link and not
        // `this`.
        m_frames->setListener([link = m_link] { link->postUpdate(); });
        connect(m_engine, &LibVlcEngine::disposed, this, [this] {
            detach();
            update();
        });
    }
    if (m_hasPicture) {
        m_hasPicture = false;
        Q_EMIT hasPictureChanged();
    }
    Q_EMIT engineChanged();
    update();
}

void VlcVideoView::setFillMode(FillMode mode)
{
    if (mode == m_fillMode)
        return;
    m_fillMode = mode;
    Q_EMIT fillModeChanged();
    update();
}

QRectF VlcVideoView::placement(const QRectF &bounds, const QSizeF &picture, FillMode mode)
{
    if (mode == Fill || picture.isEmpty())
        return bounds;
    QSizeF size = picture.scaled(bounds.size(), mode == Contain ? Qt::KeepAspectRatio
                                                                : Qt::KeepAspectRatioByExpanding);
    QRectF rect(QPointF(0, 0), size);
    rect.moveCenter(bounds.center());
    return rect;
}

QSGNode *VlcVideoView::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    auto *node = static_cast<QSGSimpleTextureNode *>(old);
    if (!m_frames) {
        delete node;
        m_pictureSize = {};
        return nullptr;
    }
    const QImage frame = m_frames->takeFresh();
    if (!frame.isNull()) {
        if (!node) {
            node = new QSGSimpleTextureNode;
            // The node then frees the old texture whenever setTexture() replaces it, and the last
            // one with itself.
            node->setOwnsTexture(true);
            node->setFiltering(QSGTexture::Linear);
        }
        node->setTexture(window()->createTextureFromImage(frame));
        m_pictureSize = frame.size();
        if (!m_hasPicture) {
            m_hasPicture = true;
            // This runs on the scene graph's render thread, so the signal is queued to the item's
            // own thread.
            QMetaObject::invokeMethod(this, &VlcVideoView::hasPictureChanged, Qt::QueuedConnection);
        }
    }
    if (!node)
        return nullptr;
    // Cover crops: draw only the part of the picture inside the item.
    const QRectF bounds = boundingRect();
    const QRectF target = placement(bounds, m_pictureSize, m_fillMode);
    const QRectF visible = target.intersected(bounds);
    // Picture pixels per item unit. A 1920x1080 picture covering a 400x400 item gets a target
    // about 711 wide starting near x = -156; the scale is 2.7, so the source rectangle starts at x
    // = 420 and is 1080x1080.
    const QSizeF scale(m_pictureSize.width() / target.width(),
                       m_pictureSize.height() / target.height());
    node->setRect(visible);
    node->setSourceRect(QRectF((visible.x() - target.x()) * scale.width(),
                               (visible.y() - target.y()) * scale.height(),
                               visible.width() * scale.width(), visible.height() * scale.height()));
    return node;
}
