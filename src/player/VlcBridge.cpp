#include "VlcBridge.h"

#include "platform/DiagnosticLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QMetaObject>

namespace {
VlcBridge::Api g_api;
}

QString VlcBridge::moduleFileName()
{
#ifdef Q_OS_WIN
    return QStringLiteral("velmora-vlcbridge.dll");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("libvelmora-vlcbridge.dylib");
#else
    return QStringLiteral("libvelmora-vlcbridge.so");
#endif
}

VlcBridge *VlcBridge::instance()
{
    // Lives as long as the process: libVLC may report until the very end.
    static VlcBridge *bridge = [] {
        auto *b = new VlcBridge;
        b->moveToThread(QCoreApplication::instance()->thread());
        return b;
    }();
    return bridge;
}

const VlcBridge::Api &VlcBridge::api()
{
    return g_api;
}

bool VlcBridge::load(const QString &folder, QString *error)
{
    const QString path = QDir(folder).filePath(moduleFileName());
    auto *library = new QLibrary(path);
    if (!library->load()) {
        *error = QStringLiteral("the libVLC bridge could not be loaded from %1: %2")
                     .arg(QDir::toNativeSeparators(path), library->errorString());
        delete library;
        return false;
    }
    Api api;
    api.abi_version =
        reinterpret_cast<decltype(api.abi_version)>(library->resolve("vvb_abi_version"));
    api.libvlc_version =
        reinterpret_cast<decltype(api.libvlc_version)>(library->resolve("vvb_libvlc_version"));
    api.register_event_port = reinterpret_cast<decltype(api.register_event_port)>(
        library->resolve("vvb_register_event_port"));
    if (!api.abi_version || !api.libvlc_version || !api.register_event_port) {
        *error = QStringLiteral("the libVLC bridge at %1 lacks its functions")
                     .arg(QDir::toNativeSeparators(path));
        return false;
    }
    if (api.abi_version() != VVB_ABI_VERSION) {
        *error = QStringLiteral("the libVLC bridge at %1 speaks version %2, expected %3")
                     .arg(QDir::toNativeSeparators(path))
                     .arg(api.abi_version())
                     .arg(VVB_ABI_VERSION);
        return false;
    }
    if (api.register_event_port(&VlcBridge::onPortEvent, instance()) != 0) {
        *error = QStringLiteral("the libVLC bridge refused the event port");
        return false;
    }
    g_api = api;
    qCInfo(lcVlc).noquote() << "libVLC bridge loaded, libVLC" << api.libvlc_version();
    return true;
}

void VlcBridge::onPortEvent(void *context, int playerId, int event, double value)
{
    auto *bridge = static_cast<VlcBridge *>(context);
    QMetaObject::invokeMethod(
        bridge,
        [bridge, playerId, event, value] { Q_EMIT bridge->playerEvent(playerId, event, value); },
        Qt::QueuedConnection);
}
