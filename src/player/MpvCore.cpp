/*
 * Creates a libmpv core under shared ownership and destroys it when the last owner goes.
 */
#include "MpvCore.h"

std::shared_ptr<MpvCore> MpvCore::create()
{
    if (!MpvLibrary::load().ok)
        return nullptr;
    mpv_handle *handle = api().create();
    if (!handle)
        return nullptr;
    return std::shared_ptr<MpvCore>(new MpvCore(handle));
}

MpvCore::~MpvCore()
{
    api().terminate_destroy(m_handle);
}
