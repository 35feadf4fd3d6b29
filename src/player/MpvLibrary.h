#pragma once

#include <QString>
#include <QStringList>
#include <mpv/client.h>
#include <mpv/render.h>

// libmpv, loaded at run time. The headers give the types; the functions are resolved from the
// first library that loads: LIBMPV_LIBRARY_PATH when it names a loadable library, else the
// platform's usual names in order.
struct MpvApi
{
    decltype(&mpv_client_api_version) client_api_version = nullptr;
    decltype(&mpv_create) create = nullptr;
    decltype(&mpv_initialize) initialize = nullptr;
    decltype(&mpv_terminate_destroy) terminate_destroy = nullptr;
    decltype(&mpv_set_option_string) set_option_string = nullptr;
    decltype(&mpv_set_property) set_property = nullptr;
    decltype(&mpv_set_property_string) set_property_string = nullptr;
    decltype(&mpv_get_property) get_property = nullptr;
    decltype(&mpv_get_property_string) get_property_string = nullptr;
    decltype(&mpv_observe_property) observe_property = nullptr;
    decltype(&mpv_command) command = nullptr;
    decltype(&mpv_command_async) command_async = nullptr;
    decltype(&mpv_request_log_messages) request_log_messages = nullptr;
    decltype(&mpv_wait_event) wait_event = nullptr;
    decltype(&mpv_set_wakeup_callback) set_wakeup_callback = nullptr;
    decltype(&mpv_free) free = nullptr;
    decltype(&mpv_free_node_contents) free_node_contents = nullptr;
    decltype(&mpv_error_string) error_string = nullptr;
    decltype(&mpv_render_context_create) render_context_create = nullptr;
    decltype(&mpv_render_context_set_update_callback) render_context_set_update_callback = nullptr;
    decltype(&mpv_render_context_update) render_context_update = nullptr;
    decltype(&mpv_render_context_render) render_context_render = nullptr;
    decltype(&mpv_render_context_report_swap) render_context_report_swap = nullptr;
    decltype(&mpv_render_context_free) render_context_free = nullptr;
};

class MpvLibrary
{
public:
    struct LoadResult
    {
        bool ok = false;
        QString loadedFrom;
        // Every attempt with its error, for the explanation block.
        QStringList attempts;
    };

    // The names tried after LIBMPV_LIBRARY_PATH, in order, for this platform.
    static QStringList candidateNames();

    // Loads and initialises libmpv once; later calls return the first result.
    static LoadResult load();

    // The resolved functions; valid only after a successful load().
    static const MpvApi &api();

    // The block written to the diagnostic log when no library could be loaded.
    static QString explanation(const LoadResult &result);
};
