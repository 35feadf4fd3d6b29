#pragma once

#include <QImage>
#include <functional>
#include <mutex>

// The latest picture of a libVLC player. libVLC's display thread copies each frame in; the video
// view takes the newest one when it draws. Buffers are reused while the size stays the same.
class VlcFrameStore
{
public:
    // libVLC's thread.
    void push(const unsigned char *pixels, unsigned width, unsigned height, unsigned pitch);
    // Called after every push, on libVLC's thread.
    void setListener(std::function<void()> listener);
    // The newest frame since the last call, or a null image.
    QImage takeFresh();
    QSize frameSize() const;

private:
    mutable std::mutex m_mutex;
    QImage m_back;
    QImage m_front;
    bool m_fresh = false;
    std::function<void()> m_listener;
};
