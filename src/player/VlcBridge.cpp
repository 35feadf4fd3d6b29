/*
 * Loads the libVLC bridge module at run time, gathers its C functions into one table, and turns
 * its callbacks into a Qt signal and log lines. load() fills a local table and copies it to g_api
 * only after the symbols, the ABI version and both port registrations have passed, so api() hands
 * out null pointers until load() has returned true. Player events go from onPortEvent() through
 * the event queue to playerEvent().
 */
#include "VlcBridge.h"

#include "platform/DiagnosticLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QMetaObject>

namespace {

VlcBridge::Api g_api;
bool g_loaded = false;

template<typename F>
void resolve(QLibrary &library, const char *name, F &target, QStringList &missing)
{
    // F is deduced from the table's field, whose type comes from the module's header through
    // decltype. The cast cannot verify the exported function's real signature, so load() compares
    // ABI versions before it calls anything else.
    target = reinterpret_cast<F>(library.resolve(name));
    // Collecting the name instead of stopping lets load() list all the missing exports in one
    // error.
    if (!target)
        missing << QString::fromLatin1(name);
}

} // namespace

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
        // The first caller may be on another thread, and queued calls run on the thread the object
        // belongs to, hence the move. The application object must already exist, because its
        // thread is read here.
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

bool VlcBridge::isLoaded()
{
    return g_loaded;
}

bool VlcBridge::load(const QString &folder, QString *error)
{
    // Once loaded, a further call ignores `folder` and leaves `error` untouched.
    if (g_loaded)
        return true;
    const QString path = QDir(folder).filePath(moduleFileName());
    auto *library = new QLibrary(path);
    if (!library->load()) {
        *error = QStringLiteral("the libVLC bridge could not be loaded from %1: %2")
                     .arg(QDir::toNativeSeparators(path), library->errorString());
        delete library;
        return false;
    }
    Api api;
    QStringList missing;
    resolve(*library, "vvb_abi_version", api.abi_version, missing);
    resolve(*library, "vvb_libvlc_version", api.libvlc_version, missing);
    resolve(*library, "vvb_register_event_port", api.register_event_port, missing);
    resolve(*library, "vvb_register_log_port", api.register_log_port, missing);
    resolve(*library, "vvb_player_create", api.player_create, missing);
    resolve(*library, "vvb_player_serial", api.player_serial, missing);
    resolve(*library, "vvb_player_set_frame_sink", api.player_set_frame_sink, missing);
    resolve(*library, "vvb_player_open_network", api.player_open_network, missing);
    resolve(*library, "vvb_player_play", api.player_play, missing);
    resolve(*library, "vvb_player_pause", api.player_pause, missing);
    resolve(*library, "vvb_player_toggle_pause", api.player_toggle_pause, missing);
    resolve(*library, "vvb_player_stop", api.player_stop, missing);
    resolve(*library, "vvb_player_set_volume", api.player_set_volume, missing);
    resolve(*library, "vvb_player_release", api.player_release, missing);
    if (!missing.isEmpty()) {
        *error = QStringLiteral("the libVLC bridge at %1 lacks %2")
                     .arg(QDir::toNativeSeparators(path), missing.join(QStringLiteral(", ")));
        return false;
    }
    if (api.abi_version() != VVB_ABI_VERSION) {
        *error = QStringLiteral("the libVLC bridge at %1 speaks version %2, expected %3")
                     .arg(QDir::toNativeSeparators(path))
                     .arg(api.abi_version())
                     .arg(VVB_ABI_VERSION);
        return false;
    }
    // The bridge object comes back as the `context` of onPortEvent(), while onLogMessage() ignores
    // its own, so null will do there. Events can arrive as soon as the port is registered, before
    // g_loaded is set.
    if (api.register_event_port(&VlcBridge::onPortEvent, instance()) != 0 ||
        api.register_log_port(&VlcBridge::onLogMessage, nullptr) != 0) {
        *error = QStringLiteral("the libVLC bridge refused the event port");
        return false;
    }
    g_api = api;
    g_loaded = true;
    qCInfo(lcVlc).noquote() << "libVLC bridge loaded, libVLC" << api.libvlc_version();
    return true;
}

void VlcBridge::onPortEvent(void *context, int playerId, unsigned serial, int event, double value)
{
    auto *bridge = static_cast<VlcBridge *>(context);
    // The values are captured by copy because the lambda runs later, when the event loop of the
    // bridge's thread reaches it; the calling thread only posts and returns.
    QMetaObject::invokeMethod(
        bridge,
        [bridge, playerId, serial, event, value] {
            Q_EMIT bridge->playerEvent(playerId, serial, event, value);
        },
        Qt::QueuedConnection);
}

// Levels below VVB_LOG_ERROR are all labelled as warnings.
void VlcBridge::onLogMessage(void *, int level, const char *text)
{
    // Redacted by the log's single writing point like every other line.
    // libVLC reports every decoder it tries and drops as an error; these stay at debug level
    // (QT_LOGGING_RULES="velmora.vlc.debug=true" shows them).
    qCDebug(lcVlc).noquote() << (level >= VVB_LOG_ERROR ? "error:" : "warning:")
                             << QString::fromUtf8(text);
}
