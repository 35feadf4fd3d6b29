/*
 * Fetches a 32-byte data key from the desktop's secret service by letting two detached threads
 * race: one does the blocking lookup or creation, the other waits out the time limit. Both hold
 * the same shared state and end in its finish(), where the first to arrive settles the future and
 * the second is ignored. The key travels as base64 text and its length is checked on the way in. A
 * new key is stored and then read back before it is returned.
 */
#include "SecretServiceKey.h"

#include "DiagnosticLog.h"

#include <QFile>
#include <QFutureInterface>
#include <condition_variable>
#include <libsecret/secret.h>
#include <memory>
#include <mutex>
#include <sodium.h>
#include <thread>

namespace SecretServiceKey {
namespace {

// Length of the raw key; its base64 text is 44 characters long.
constexpr int kKeyBytes = 32;

const SecretSchema *schema()
{
    // Built once on first use, which C++ makes thread-safe for a local static. Zeroing the struct
    // leaves a null name after the one attribute, and that ends the list for libsecret.
    static const SecretSchema value = [] {
        SecretSchema s{};
        s.name = "app.velmora.Player.DataKey";
        s.flags = SECRET_SCHEMA_NONE;
        s.attributes[0].name = "purpose";
        s.attributes[0].type = SECRET_SCHEMA_ATTRIBUTE_STRING;
        return s;
    }();
    return &value;
}

std::optional<QByteArray> decodeKey(const gchar *text)
{
    // Decoding skips invalid characters instead of failing, so the length check is what rejects
    // damaged text: 40 characters left of 44 give 30 bytes and are refused.
    const QByteArray key = QByteArray::fromBase64(QByteArray(text));
    if (key.size() != kKeyBytes)
        return std::nullopt;
    return key;
}

// nullopt + *failed: the service could not be asked; nullopt alone: it holds no key.
std::optional<QByteArray> lookup(GCancellable *cancellable, bool *failed)
{
    GError *error = nullptr;
    // Blocks until the service answers or the cancellable is triggered. A null text without an
    // error means that no item matches.
    gchar *text = secret_password_lookup_sync(schema(), cancellable, &error, "purpose",
                                              "preferences", nullptr);
    if (error) {
        qCDebug(lcPlatform) << "secret service unavailable:" << error->message;
        g_error_free(error);
        *failed = true;
        return std::nullopt;
    }
    *failed = false;
    if (!text)
        return std::nullopt;
    std::optional<QByteArray> key = decodeKey(text);
    secret_password_free(text);
    if (!key) {
        // Never replace a stored key we cannot read: values made with it would be lost.
        qCWarning(lcPlatform) << "secret service holds a malformed data key; not used";
        *failed = true;
    }
    return key;
}

std::optional<QByteArray> lookupOrCreate(GCancellable *cancellable)
{
    bool failed = false;
    if (std::optional<QByteArray> key = lookup(cancellable, &failed))
        return key;
    // Only a plain "no such item" leads to a new key; storing one after a failure could replace a
    // key that exists but could not be read.
    if (failed)
        return std::nullopt;

    unsigned char fresh[kKeyBytes];
    randombytes_buf(fresh, sizeof fresh);
    const QByteArray encoded =
        QByteArray(reinterpret_cast<const char *>(fresh), kKeyBytes).toBase64();
    sodium_memzero(fresh, sizeof fresh);
    GError *error = nullptr;
    const gboolean stored = secret_password_store_sync(
        schema(), SECRET_COLLECTION_DEFAULT, "Velmora Player data key", encoded.constData(),
        cancellable, &error, "purpose", "preferences", nullptr);
    if (!stored || error) {
        qCDebug(lcPlatform) << "secret service refused the data key:"
                            << (error ? error->message : "unknown error");
        if (error)
            g_error_free(error);
        return std::nullopt;
    }
    // Read it back: if another process stored its own key meanwhile, both use the one kept.
    return lookup(cancellable, &failed);
}

struct Lookup
{
    std::mutex mutex;
    std::condition_variable settled;
    bool done = false;
    QFutureInterface<std::optional<QByteArray>> result;
    GCancellable *cancellable = g_cancellable_new();

    ~Lookup() { g_object_unref(cancellable); }

    // The flag is claimed under the mutex but the result is reported outside it, so nothing that
    // reacts to the future runs with the lock held. With a limit of 3 seconds, a key arriving
    // after 3.1 is dropped.
    void finish(const std::optional<QByteArray> &key)
    {
        {
            std::lock_guard lock(mutex);
            if (done)
                return;
            done = true;
        }
        result.reportResult(key);
        result.reportFinished();
        settled.notify_all();
    }
};

} // namespace

bool sessionBusConfigured()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFile::exists(QString::fromLocal8Bit(runtime + "/bus"));
}

QFuture<std::optional<QByteArray>> fetch(std::chrono::milliseconds timeout)
{
    auto state = std::make_shared<Lookup>();
    // Marks the future as running before it is handed out; otherwise waiting on it would return at
    // once.
    state->result.reportStarted();
    if (!sessionBusConfigured()) {
        state->finish(std::nullopt);
        return state->result.future();
    }
    // Detached threads: a call stuck in the bus must neither block the caller nor the exit.
    std::thread([state] { state->finish(lookupOrCreate(state->cancellable)); }).detach();
    std::thread([state, timeout] {
        std::unique_lock lock(state->mutex);
        // The predicate also covers a lookup that settled before this thread began to wait.
        if (state->settled.wait_for(lock, timeout, [&] { return state->done; }))
            return;
        // finish() takes the same non-recursive mutex, so holding it here would deadlock.
        lock.unlock();
        qCDebug(lcPlatform) << "secret service did not answer in time";
        g_cancellable_cancel(state->cancellable);
        state->finish(std::nullopt);
    }).detach();
    return state->result.future();
}

} // namespace SecretServiceKey
