#pragma once

#include <QPointer>
#include <QQuickFramebufferObject>
#include <memory>

class ItemLink;
class LibMpvEngine;
class MpvCore;
class PlaybackEngine;

// Draws a libmpv engine's picture through libmpv's render API. The renderer shares the core with
// the engine and frees its render context on the render thread; whichever goes last shuts the core
// down. While the engine plays (its core runs: not paused, waiting for data, failed or ended),
// the view keeps the display awake.
class MpvVideoView : public QQuickFramebufferObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PlaybackEngine *engine READ engine WRITE setEngine NOTIFY engineChanged)
    // 0 contain, 1 cover, 2 fill.
    Q_PROPERTY(int fillMode READ fillMode WRITE setFillMode NOTIFY fillModeChanged)
    // The subtitle line to draw over the picture.
    Q_PROPERTY(QString subtitleText READ subtitleText NOTIFY subtitleTextChanged)
public:
    explicit MpvVideoView(QQuickItem *parent = nullptr);
    ~MpvVideoView() override;

    PlaybackEngine *engine() const;
    void setEngine(PlaybackEngine *engine);
    int fillMode() const { return m_fillMode; }
    void setFillMode(int mode);
    QString subtitleText() const { return m_subtitleText; }

    Renderer *createRenderer() const override;
    // The core of the attached engine, for the renderer; null once the engine is disposed.
    std::shared_ptr<MpvCore> core() const;

    // The renderer reports here (UI thread) once libmpv can draw.
    void onRenderContextReady();

Q_SIGNALS:
    void engineChanged();
    void fillModeChanged();
    void subtitleTextChanged();

private:
    void setHoldingWakeLock(bool hold);

    QPointer<LibMpvEngine> m_engine;
    std::shared_ptr<ItemLink> m_link;
    bool m_holdingWakeLock = false;
    int m_fillMode = 0;
    QString m_subtitleText;
};
