/*
 * Finds a usable libmpv at run time and fills one process-wide table of function pointers from it.
 * load() walks the candidate names, and each goes through the same gate: it must load, export
 * every function in the table and create a core. The first to pass fills g_api, which api() hands
 * out by reference, so load() has to succeed before a pointer from that table is called. The
 * outcome, good or bad, is cached in g_result, and the reasons gathered on the way feed
 * explanation().
 */
#include "MpvLibrary.h"

#include "platform/DiagnosticLog.h"

#include <QLibrary>
#include <QStringBuilder>

namespace {

// The pointers stay null until a candidate has passed every check; a rejected one never writes
// here.
MpvApi g_api;
// Empty until load() has run once. A failure is stored too, so it is not retried in this process.
std::optional<MpvLibrary::LoadResult> g_result;
// The library in use, kept loaded (and reachable) for the life of the process.
QLibrary *g_library = nullptr;

// F is deduced from the target field, so the untyped address is cast to the signature the libmpv
// header declares. A name that is not found leaves target null and is added to missing.
template<typename F>
bool resolve(QLibrary &library, const char *name, F &target, QStringList &missing)
{
    target = reinterpret_cast<F>(library.resolve(name));
    if (!target)
        missing << QString::fromLatin1(name);
    return target != nullptr;
}

// Goes on after a failed lookup, so missing ends up naming every absent function and not just the
// first. Success is judged by that list alone, so the caller must pass it in empty.
bool resolveAll(QLibrary &library, MpvApi &api, QStringList &missing)
{
    resolve(library, "mpv_client_api_version", api.client_api_version, missing);
    resolve(library, "mpv_create", api.create, missing);
    resolve(library, "mpv_initialize", api.initialize, missing);
    resolve(library, "mpv_terminate_destroy", api.terminate_destroy, missing);
    resolve(library, "mpv_set_option_string", api.set_option_string, missing);
    resolve(library, "mpv_set_property", api.set_property, missing);
    resolve(library, "mpv_set_property_string", api.set_property_string, missing);
    resolve(library, "mpv_get_property", api.get_property, missing);
    resolve(library, "mpv_get_property_string", api.get_property_string, missing);
    resolve(library, "mpv_observe_property", api.observe_property, missing);
    resolve(library, "mpv_command", api.command, missing);
    resolve(library, "mpv_command_async", api.command_async, missing);
    resolve(library, "mpv_request_log_messages", api.request_log_messages, missing);
    resolve(library, "mpv_wait_event", api.wait_event, missing);
    resolve(library, "mpv_set_wakeup_callback", api.set_wakeup_callback, missing);
    resolve(library, "mpv_free", api.free, missing);
    resolve(library, "mpv_free_node_contents", api.free_node_contents, missing);
    resolve(library, "mpv_error_string", api.error_string, missing);
    resolve(library, "mpv_render_context_create", api.render_context_create, missing);
    resolve(library, "mpv_render_context_set_update_callback",
            api.render_context_set_update_callback, missing);
    resolve(library, "mpv_render_context_update", api.render_context_update, missing);
    resolve(library, "mpv_render_context_render", api.render_context_render, missing);
    resolve(library, "mpv_render_context_report_swap", api.render_context_report_swap, missing);
    resolve(library, "mpv_render_context_free", api.render_context_free, missing);
    return missing.isEmpty();
}

// Loads one candidate and checks that a core can be created with it. On failure the reason is
// appended to the attempts and nothing is kept.
bool tryCandidate(const QString &name, MpvLibrary::LoadResult &result)
{
    // Kept loaded for the life of the process.
    auto *library = new QLibrary(name);
    // Binds symbols while loading, so a library with unresolved ones fails in load() with an error
    // text, not at some later call.
    library->setLoadHints(QLibrary::ResolveAllSymbolsHint);
    if (!library->load()) {
        result.attempts << name % QStringLiteral(": ") % library->errorString();
        delete library;
        return false;
    }
    MpvApi api;
    QStringList missing;
    if (!resolveAll(*library, api, missing)) {
        result.attempts << name % QStringLiteral(": missing functions ") %
                               missing.join(QStringLiteral(", "));
        // Deleting a QLibrary does not unload it, hence the explicit unload() first.
        library->unload();
        delete library;
        return false;
    }
    const unsigned long version = api.client_api_version();
    // A core that cannot be created (for instance under a decimal-comma LC_NUMERIC) is no
    // better than no library at all.
    mpv_handle *probe = api.create();
    if (!probe) {
        result.attempts << name % QStringLiteral(": mpv_create() failed");
        library->unload();
        delete library;
        return false;
    }
    api.terminate_destroy(probe);
    g_api = api;
    result.ok = true;
    result.loadedFrom = library->fileName();
    g_library = library;
    // The version holds the major number above the low 16 bits and the minor number in them:
    // 131075 (0x20003) gives 131075 >> 16 = 2 and 131075 & 0xffff = 3, logged as 2.3.
    qCInfo(lcMpv).noquote() << QStringLiteral("libmpv loaded from %1, client API %2.%3")
                                   .arg(result.loadedFrom)
                                   .arg(version >> 16)
                                   .arg(version & 0xffff);
    return true;
}

} // namespace

QStringList MpvLibrary::candidateNames()
{
#ifdef Q_OS_WIN
    return {QStringLiteral("libmpv-2.dll"), QStringLiteral("mpv-2.dll"),
            QStringLiteral("mpv-1.dll")};
#elif defined(Q_OS_MACOS)
    return {QStringLiteral("libmpv.2.dylib"), QStringLiteral("libmpv.1.dylib")};
#else
    return {QStringLiteral("libmpv.so.2"), QStringLiteral("libmpv.so.1")};
#endif
}

MpvLibrary::LoadResult MpvLibrary::load()
{
    if (g_result)
        return *g_result;
    LoadResult result;
    const QString fromEnvironment = qEnvironmentVariable("LIBMPV_LIBRARY_PATH");
    // A path that fails here is not final: its reason stays in the attempts and the platform's
    // names follow.
    if (!fromEnvironment.isEmpty() && tryCandidate(fromEnvironment, result)) {
        g_result = result;
        return result;
    }
    for (const QString &name : candidateNames()) {
        if (tryCandidate(name, result))
            break;
    }
    g_result = result;
    return result;
}

const MpvApi &MpvLibrary::api()
{
    return g_api;
}

// Does not look at result.ok, and attempts can be filled after a success too, so this is meant for
// a failed result. An attempt becomes a line such as "  - libmpv.so.2: mpv_create() failed".
QString MpvLibrary::explanation(const LoadResult &result)
{
    QString text = QStringLiteral("libmpv could not be loaded, so nothing can be played.\n"
                                  "Tried, in this order:\n");
    for (const QString &attempt : result.attempts)
        text += QStringLiteral("  - ") % attempt % u'\n';
    text += QStringLiteral(
        "To fix it:\n"
        "  - Debian or Ubuntu: sudo apt-get install libmpv2\n"
        "  - Windows: place libmpv-2.dll (from an mpv development build) beside the executable\n"
        "  - or set LIBMPV_LIBRARY_PATH to the full path of a libmpv library, for example\n"
        "    LIBMPV_LIBRARY_PATH=/opt/mpv/lib/libmpv.so.2");
    return text;
}
