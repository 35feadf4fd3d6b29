/*
 * Draws an engine's video into a Qt Quick item, split between the view on the UI thread and a
 * renderer on the render thread. The view only calls update(); the next synchronize() then
 * compares cores and rebuilds the render context when the core has changed. In the other direction
 * the renderer reaches the view through the shared ItemLink, for redraws and for the news that
 * libmpv can draw. The view also follows the engine's running state to hold or drop the display
 * wake lock.
 */
#include "MpvVideoView.h"

#include "ItemLink.h"
#include "LibMpvEngine.h"
#include "platform/DiagnosticLog.h"
#include "platform/DisplayWakeLock.h"

#include <QMetaObject>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QQuickOpenGLUtils>
#include <QQuickWindow>
#include <mpv/render_gl.h>

namespace {

// libmpv looks up its OpenGL functions through this. It answers from whichever context is current
// on the calling thread, so one must be current while the render context is created; without one
// it returns null.
void *procAddress(void *, const char *name)
{
    QOpenGLContext *context = QOpenGLContext::currentContext();
    return context ? reinterpret_cast<void *>(context->getProcAddress(name)) : nullptr;
}

class MpvRenderer : public QQuickFramebufferObject::Renderer
{
public:
    explicit MpvRenderer(std::shared_ptr<ItemLink> link)
        : m_link(std::move(link))
    {}

    // Freed in the body, while m_link still exists: the update callback holds a bare pointer to
    // it.
    ~MpvRenderer() override { releaseContext(); }

    // The UI thread is blocked here, so the view can be read.
    void synchronize(QQuickFramebufferObject *item) override
    {
        std::shared_ptr<MpvCore> core = static_cast<MpvVideoView *>(item)->core();
        if (core == m_core)
            return;
        releaseContext();
        m_core = std::move(core);
        if (m_core)
            createContext();
    }

    // Qt Quick takes ownership of the returned framebuffer and asks for another when the size
    // changes.
    QOpenGLFramebufferObject *createFramebufferObject(const QSize &size) override
    {
        return new QOpenGLFramebufferObject(size);
    }

    void render() override
    {
        if (!m_context)
            return;
        QOpenGLFramebufferObject *fbo = framebufferObject();
        // The final 0 is the internal format, which libmpv takes as unknown.
        mpv_opengl_fbo target{int(fbo->handle()), fbo->width(), fbo->height(), 0};
        int flipY = 0;
        mpv_render_param params[] = {{MPV_RENDER_PARAM_OPENGL_FBO, &target},
                                     {MPV_RENDER_PARAM_FLIP_Y, &flipY},
                                     {MPV_RENDER_PARAM_INVALID, nullptr}};
        MpvCore::api().render_context_render(m_context, params);
        // libmpv leaves OpenGL state changed, which would disturb what Qt Quick draws next.
        QQuickOpenGLUtils::resetOpenGLState();
    }

private:
    // On the render thread, as libmpv requires; the core may be shut down right after.
    void releaseContext()
    {
        // The context goes before the core reference: dropping the last reference first could end
        // the core under a live context.
        if (m_context)
            MpvCore::api().render_context_free(m_context);
        m_context = nullptr;
        m_core.reset();
    }

    void createContext()
    {
        mpv_opengl_init_params gl{procAddress, nullptr};
        const char *apiType = MPV_RENDER_API_TYPE_OPENGL;
        mpv_render_param params[] = {{MPV_RENDER_PARAM_API_TYPE, const_cast<char *>(apiType)},
                                     {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &gl},
                                     {MPV_RENDER_PARAM_INVALID, nullptr}};
        if (const int error =
                MpvCore::api().render_context_create(&m_context, m_core->handle(), params);
            error < 0) {
            // m_core stays set, so synchronize() sees the same core next time and does not try
            // again on each frame.
            qCWarning(lcMpv) << "render context not created:" << MpvCore::api().error_string(error);
            m_context = nullptr;
            return;
        }
        // libmpv may call this from any of its threads, so it does no drawing and only posts an
        // update.
        MpvCore::api().render_context_set_update_callback(
            m_context, [](void *link) { static_cast<ItemLink *>(link)->postUpdate(); },
            m_link.get());
        m_link->post(
            [](QQuickItem *view) { static_cast<MpvVideoView *>(view)->onRenderContextReady(); });
    }

    std::shared_ptr<MpvCore> m_core;
    std::shared_ptr<ItemLink> m_link;
    mpv_render_context *m_context = nullptr;
};

} // namespace

MpvVideoView::MpvVideoView(QQuickItem *parent)
    : QQuickFramebufferObject(parent)
    , m_link(std::make_shared<ItemLink>(this))
{
    // libmpv draws upright into the framebuffer.
    setMirrorVertically(false);
}

MpvVideoView::~MpvVideoView()
{
    // The renderer shares this link and can outlive the view, so the link is cleared before
    // anything else goes.
    m_link->clear();
    setHoldingWakeLock(false);
}

PlaybackEngine *MpvVideoView::engine() const
{
    return m_engine;
}

// An engine of another type casts to null and so counts as detaching. The old engine's connections
// and wake lock go first, so that it can no longer affect the view.
void MpvVideoView::setEngine(PlaybackEngine *engine)
{
    auto *real = qobject_cast<LibMpvEngine *>(engine);
    if (real == m_engine)
        return;
    if (m_engine)
        disconnect(m_engine, nullptr, this, nullptr);
    setHoldingWakeLock(false);
    m_engine = real;
    if (m_engine) {
        m_engine->attachVideoOutput();
        // Not "pause" alone: a stream that failed to open is unpaused and shows nothing.
        connect(m_engine, &LibMpvEngine::runningChanged, this, &MpvVideoView::setHoldingWakeLock);
        connect(m_engine, &LibMpvEngine::coreReleased, this, [this] {
            setHoldingWakeLock(false);
            // core() is now null, so the redraw makes synchronize() free the context and let go of
            // its share of the core.
            update();
        });
        // QPointer is already null when destroyed is emitted, so core() gives null here too.
        connect(m_engine, &QObject::destroyed, this, [this] {
            setHoldingWakeLock(false);
            update();
        });
        connect(m_engine, &LibMpvEngine::subtitleTextChanged, this, [this](const QString &text) {
            m_subtitleText = text;
            Q_EMIT subtitleTextChanged();
        });
        // The engine may arrive after the mode was set or while already running; later signals
        // would not report either.
        m_engine->setFit(m_fillMode);
        setHoldingWakeLock(m_engine->running());
    }
    // The old engine's last line must not stay over the new picture.
    if (!m_subtitleText.isEmpty()) {
        m_subtitleText.clear();
        Q_EMIT subtitleTextChanged();
    }
    Q_EMIT engineChanged();
    update();
}

void MpvVideoView::setFillMode(int mode)
{
    if (mode == m_fillMode)
        return;
    m_fillMode = mode;
    if (m_engine)
        m_engine->setFit(mode);
    Q_EMIT fillModeChanged();
}

// Passes the link and not the view; the core follows at the first synchronize().
QQuickFramebufferObject::Renderer *MpvVideoView::createRenderer() const
{
    return new MpvRenderer(m_link);
}

std::shared_ptr<MpvCore> MpvVideoView::core() const
{
    return m_engine ? m_engine->core() : nullptr;
}

void MpvVideoView::onRenderContextReady()
{
    // This call was posted, so the engine may have gone in the meantime.
    if (m_engine)
        m_engine->markRenderContextReady();
}

// Repeated values are dropped, so this view has at most one acquire() outstanding and each
// release() matches one.
void MpvVideoView::setHoldingWakeLock(bool hold)
{
    if (hold == m_holdingWakeLock)
        return;
    m_holdingWakeLock = hold;
    if (hold)
        DisplayWakeLock::shared().acquire();
    else
        DisplayWakeLock::shared().release();
}
