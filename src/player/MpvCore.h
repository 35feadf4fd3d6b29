#pragma once

#include "MpvLibrary.h"

#include <memory>

// Owns one libmpv core. The engine and the video renderer share it, so the core outlives the
// render context whichever of them goes last.
class MpvCore
{
public:
    // Null when libmpv is not loaded or refuses to create a core.
    static std::shared_ptr<MpvCore> create();
    ~MpvCore();
    MpvCore(const MpvCore &) = delete;
    MpvCore &operator=(const MpvCore &) = delete;

    mpv_handle *handle() const { return m_handle; }
    static const MpvApi &api() { return MpvLibrary::api(); }

private:
    explicit MpvCore(mpv_handle *handle)
        : m_handle(handle)
    {}
    mpv_handle *m_handle;
};
