/* A libmpv whose every function resolves but whose mpv_create() fails, as the real one does
 * when it cannot set up a core. Only the two functions the loader calls do anything. */
#include <stddef.h>

unsigned long mpv_client_api_version(void)
{
    return 2ul << 16;
}

void *mpv_create(void)
{
    return NULL;
}

/* Never called: present so that the loader gets as far as creating a core. */
void mpv_initialize(void) {}
void mpv_terminate_destroy(void) {}
void mpv_set_option_string(void) {}
void mpv_set_property(void) {}
void mpv_set_property_string(void) {}
void mpv_get_property(void) {}
void mpv_get_property_string(void) {}
void mpv_observe_property(void) {}
void mpv_command(void) {}
void mpv_command_async(void) {}
void mpv_request_log_messages(void) {}
void mpv_wait_event(void) {}
void mpv_set_wakeup_callback(void) {}
void mpv_free(void) {}
void mpv_free_node_contents(void) {}
void mpv_error_string(void) {}
void mpv_render_context_create(void) {}
void mpv_render_context_set_update_callback(void) {}
void mpv_render_context_update(void) {}
void mpv_render_context_render(void) {}
void mpv_render_context_report_swap(void) {}
void mpv_render_context_free(void) {}
