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
    };

    // The module's file name on this platform.
    static QString moduleFileName();

    // Loads the module from `folder` and registers the event port. On failure `error` says why.
    static bool load(const QString &folder, QString *error);

    static VlcBridge *instance();
    static const Api &api();

Q_SIGNALS:
    // Delivered on the UI thread.
    void playerEvent(int playerId, int event, double value);

private:
    VlcBridge() = default;
    static void onPortEvent(void *context, int playerId, int event, double value);
};
