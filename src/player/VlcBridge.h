#pragma once

#include "velmora_vlcbridge.h"

#include <QObject>
#include <QString>

// The libVLC bridge module, loaded from the executable's folder at start-up. Its events arrive
// on libVLC's threads through the registered port and are re-emitted on the UI thread.
class VlcBridge : public QObject
{
    Q_OBJECT
public:
    struct Api
    {
        decltype(&vvb_abi_version) abi_version = nullptr;
        decltype(&vvb_libvlc_version) libvlc_version = nullptr;
        decltype(&vvb_register_event_port) register_event_port = nullptr;
        decltype(&vvb_register_log_port) register_log_port = nullptr;
        decltype(&vvb_player_create) player_create = nullptr;
        decltype(&vvb_player_serial) player_serial = nullptr;
        decltype(&vvb_player_set_frame_sink) player_set_frame_sink = nullptr;
        decltype(&vvb_player_open_network) player_open_network = nullptr;
        decltype(&vvb_player_play) player_play = nullptr;
        decltype(&vvb_player_pause) player_pause = nullptr;
        decltype(&vvb_player_toggle_pause) player_toggle_pause = nullptr;
        decltype(&vvb_player_stop) player_stop = nullptr;
        decltype(&vvb_player_set_volume) player_set_volume = nullptr;
        decltype(&vvb_player_release) player_release = nullptr;
    };

    // The module's file name on this platform.
    static QString moduleFileName();

    // Loads the module from `folder` and registers the ports. On failure `error` says why.
    static bool load(const QString &folder, QString *error);
    static bool isLoaded();

    static VlcBridge *instance();
    static const Api &api();

Q_SIGNALS:
    // Delivered on the UI thread.
    void playerEvent(int playerId, unsigned serial, int event, double value);

private:
    VlcBridge() = default;
    static void onPortEvent(void *context, int playerId, unsigned serial, int event, double value);
    static void onLogMessage(void *context, int level, const char *text);
};
