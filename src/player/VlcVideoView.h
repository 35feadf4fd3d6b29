#pragma once

#include <QPointer>
#include <QQuickItem>
#include <memory>

class ItemLink;
class LibVlcEngine;
class PlaybackEngine;
class VlcFrameStore;

// Draws the pictures of a libVLC engine, scaled into the item by the fill mode.
class VlcVideoView : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PlaybackEngine *engine READ engine WRITE setEngine NOTIFY engineChanged)
    Q_PROPERTY(FillMode fillMode READ fillMode WRITE setFillMode NOTIFY fillModeChanged)
    Q_PROPERTY(bool hasPicture READ hasPicture NOTIFY hasPictureChanged)
public:
    enum FillMode
    {
        Contain,
        Cover,
        Fill
    };
    Q_ENUM(FillMode)

    explicit VlcVideoView(QQuickItem *parent = nullptr);
    ~VlcVideoView() override;

    PlaybackEngine *engine() const;
    void setEngine(PlaybackEngine *engine);
    FillMode fillMode() const { return m_fillMode; }
    void setFillMode(FillMode mode);
    bool hasPicture() const { return m_hasPicture; }

    // Where a picture of `picture` size lands inside `bounds` for a fill mode.
    static QRectF placement(const QRectF &bounds, const QSizeF &picture, FillMode mode);

Q_SIGNALS:
    void engineChanged();
    void fillModeChanged();
    void hasPictureChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;

private:
    void detach();

    QPointer<LibVlcEngine> m_engine;
    std::shared_ptr<VlcFrameStore> m_frames;
    std::shared_ptr<ItemLink> m_link;
    FillMode m_fillMode = Contain;
    bool m_hasPicture = false;
    QSize m_pictureSize;
};
