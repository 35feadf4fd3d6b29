/*
 * Hands frames from the thread that pushes them to the one that draws, through two images swapped
 * under one mutex.
 */
#include "VlcFrameStore.h"

#include <cstring>

void VlcFrameStore::push(const unsigned char *pixels, unsigned width, unsigned height,
                         unsigned pitch)
{
    const QSize size{int(width), int(height)};
    std::function<void()> listener;
    {
        const std::lock_guard lock(m_mutex);
        // A back buffer still shared with a frame being drawn would detach on write anyway.
        if (m_back.size() != size || !m_back.isDetached())
            m_back = QImage(size, QImage::Format_RGB32);
        // Four bytes per pixel, so 1920 pixels copy 7680 bytes; source rows start `pitch` bytes
        // apart, and any padding is skipped.
        const size_t rowBytes = size_t(width) * 4;
        for (unsigned y = 0; y < height; ++y)
            std::memcpy(m_back.scanLine(int(y)), pixels + size_t(y) * pitch, rowBytes);
        std::swap(m_back, m_front);
        m_fresh = true;
        // Copied under the lock but called after it, so a listener may call takeFresh() without
        // deadlocking on the mutex.
        listener = m_listener;
    }
    if (listener)
        listener();
}

void VlcFrameStore::setListener(std::function<void()> listener)
{
    const std::lock_guard lock(m_mutex);
    m_listener = std::move(listener);
}

QImage VlcFrameStore::takeFresh()
{
    const std::lock_guard lock(m_mutex);
    if (!m_fresh)
        return {};
    m_fresh = false;
    return m_front;
}

QSize VlcFrameStore::frameSize() const
{
    const std::lock_guard lock(m_mutex);
    return m_front.size();
}
