/*
 * Encrypts text with libsodium's secretbox and marks the result with the scheme of the key that
 * sealed it. protect() prefers the secret service key and falls back to the machine key, while
 * unprotect() picks the key by the scheme in the stored value and never tries the other. Each key
 * is resolved on first need and then cached, a failure included, for the life of the object.
 * Awaiting prepare() first keeps that first need from blocking on the lookup.
 */
#include "SodiumDataProtector.h"

#include "DiagnosticLog.h"
#include "SecretServiceKey.h"

#include <QFile>
#include <qcoro/qcorofuture.h>
#include <sodium.h>
#include <unistd.h>

namespace {

constexpr auto kSecretServiceTimeout = std::chrono::seconds(3);

QByteArray readMachineId(const QStringList &files)
{
    // Unreadable and blank files are passed over. Trimming drops the trailing newline, which would
    // otherwise become part of the derived key.
    for (const QString &path : files) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray id = file.read(4096).trimmed();
        if (!id.isEmpty())
            return id;
    }
    return {};
}

// The box is the nonce followed by tag and ciphertext: with a 24-byte nonce and a 16-byte tag, a
// 5-byte message makes 45 bytes, or 60 base64 characters. The key must be
// crypto_secretbox_KEYBYTES long, as libsodium reads that many bytes without being told a length.
std::optional<QString> seal(const QByteArray &key, QStringView scheme, const QString &plain)
{
    const QByteArray message = plain.toUtf8();
    QByteArray box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + message.size(),
                   Qt::Uninitialized);
    auto *nonce = reinterpret_cast<unsigned char *>(box.data());
    // Each value needs its own nonce, since repeating one under the same key breaks the
    // encryption. Sealing the same text twice therefore gives different results.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    if (crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                              reinterpret_cast<const unsigned char *>(message.constData()),
                              quint64(message.size()), nonce,
                              reinterpret_cast<const unsigned char *>(key.constData())) != 0)
        return std::nullopt;
    return DataProtector::mark(scheme, QString::fromLatin1(box.toBase64()));
}

std::optional<QString> open(const QByteArray &key, QStringView payload)
{
    const auto decoded = QByteArray::fromBase64Encoding(
        payload.toLatin1(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    const QByteArray &box = *decoded;
    // Has to precede the size arithmetic below, which would go negative for a shorter box. A box
    // of exactly 40 bytes is accepted and can open to an empty text.
    if (box.size() < qsizetype(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES))
        return std::nullopt;
    const auto *nonce = reinterpret_cast<const unsigned char *>(box.constData());
    const qsizetype sealedSize = box.size() - qsizetype(crypto_secretbox_NONCEBYTES);
    QByteArray message(sealedSize - qsizetype(crypto_secretbox_MACBYTES), Qt::Uninitialized);
    // The tag is verified before anything is decrypted, so a wrong key or an altered box gives
    // nullopt rather than garbled text.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(message.data()),
                                   nonce + crypto_secretbox_NONCEBYTES, quint64(sealedSize), nonce,
                                   reinterpret_cast<const unsigned char *>(key.constData())) != 0)
        return std::nullopt;
    return QString::fromUtf8(message);
}

} // namespace

SodiumDataProtector::SodiumDataProtector(Options options)
    : m_options(std::move(options))
{
    // A result of 1 means that libsodium was already initialised, so only a negative one is a
    // failure.
    if (sodium_init() < 0)
        qCCritical(lcPlatform) << "libsodium could not be initialised";
}

SodiumDataProtector::~SodiumDataProtector()
{
    for (auto *key : {&m_secretServiceKey, &m_machineKey}) {
        if (*key && **key)
            sodium_memzero((***key).data(), size_t((***key).size()));
    }
}

SodiumDataProtector::Options SodiumDataProtector::currentUserOptions()
{
    Options options;
    options.machineIdFiles = {QStringLiteral("/etc/machine-id"),
                              QStringLiteral("/var/lib/dbus/machine-id")};
    options.userId = QByteArray::number(uint(getuid()));
    options.secretServiceLookup = [] { return SecretServiceKey::fetch(kSecretServiceTimeout); };
    return options;
}

QCoro::Task<> SodiumDataProtector::prepare()
{
    if (m_secretServiceKey || !m_options.secretServiceLookup)
        co_return;
    // A lookup already under way is reused, so repeated calls do not ask the service again.
    if (!m_lookup)
        m_lookup = m_options.secretServiceLookup();
    // Only the future is touched after the wait; the key is taken from it on first use.
    QFuture<std::optional<QByteArray>> lookup = *m_lookup;
    co_await lookup;
}

const std::optional<QByteArray> &SodiumDataProtector::secretServiceKey()
{
    if (!m_secretServiceKey) {
        if (!m_options.secretServiceLookup) {
            // Set but empty is the cached answer "no key"; the next call returns it without
            // another attempt.
            m_secretServiceKey.emplace(std::nullopt);
        } else {
            if (!m_lookup)
                m_lookup = m_options.secretServiceLookup();
            // Bounded: the lookup finishes within its own time limit.
            m_lookup->waitForFinished();
            // A future can finish without a result, for instance when it was cancelled, and
            // result() may not be called then.
            m_secretServiceKey.emplace(m_lookup->resultCount() > 0 ? m_lookup->result()
                                                                   : std::nullopt);
            m_lookup.reset();
        }
    }
    return *m_secretServiceKey;
}

const std::optional<QByteArray> &SodiumDataProtector::machineKey()
{
    if (!m_machineKey) {
        const QByteArray machineId = readMachineId(m_options.machineIdFiles);
        if (machineId.isEmpty()) {
            qCWarning(lcPlatform) << "no machine id: values cannot be protected without a "
                                     "secret service";
            m_machineKey.emplace(std::nullopt);
        } else {
            // The zero bytes keep the fields apart: machine id "a1" with user "23" and "a12" with
            // user "3" give different input. Changing any part of it yields another key and makes
            // values sealed under machineScheme() unreadable.
            const QByteArray input = QByteArrayLiteral("velmora-player data key v1") + '\0' +
                                     machineId + '\0' + m_options.userId;
            QByteArray key(crypto_secretbox_KEYBYTES, Qt::Uninitialized);
            // An unkeyed hash sized to the key length. The same input gives the same key in every
            // run, so this key is never stored.
            crypto_generichash(reinterpret_cast<unsigned char *>(key.data()), size_t(key.size()),
                               reinterpret_cast<const unsigned char *>(input.constData()),
                               quint64(input.size()), nullptr, 0);
            m_machineKey.emplace(std::move(key));
        }
    }
    return *m_machineKey;
}

std::optional<QString> SodiumDataProtector::protect(const QString &plain)
{
    // The machine key stands in only for a missing key; if seal() itself fails, that failure is
    // returned.
    if (const auto &key = secretServiceKey())
        return seal(*key, secretServiceScheme(), plain);
    if (const auto &key = machineKey())
        return seal(*key, machineScheme(), plain);
    return std::nullopt;
}

std::optional<QString> SodiumDataProtector::unprotect(const QString &stored)
{
    if (!isProtected(stored))
        return stored;
    const QStringView scheme = schemeOf(stored);
    const std::optional<QByteArray> *key = nullptr;
    if (scheme == secretServiceScheme())
        key = &secretServiceKey();
    else if (scheme == machineScheme())
        key = &machineKey();
    // The first test catches an unknown scheme, the second a known scheme whose key could not be
    // had.
    if (!key || !*key)
        return std::nullopt;
    return open(**key, payloadOf(stored));
}
