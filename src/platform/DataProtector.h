#pragma once

#include <QString>
#include <QStringView>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

// Protects secrets kept in the preferences store (the account password, stream URLs) with the
// operating system's per-user data protection. A protected value starts with a mark that names
// its scheme ("enc1:<scheme>:"); a value without the mark is plain text.
class DataProtector
{
public:
    DataProtector() = default;
    DataProtector(const DataProtector &) = delete;
    DataProtector &operator=(const DataProtector &) = delete;
    virtual ~DataProtector();

    // Resolves the key material so protect() and unprotect() answer at once. Any wait (a
    // desktop secret store) happens off the calling thread and is bounded in time; cheap after
    // the first call. protect() and unprotect() also work without it, waiting if they must.
    virtual QCoro::Task<> prepare();

    // The marked, protected form of `plain`; nothing when no protection is available.
    virtual std::optional<QString> protect(const QString &plain) = 0;

    // The plain text of a value that protect() made. A value without the mark comes back
    // unchanged; nothing when a marked value cannot be opened (another user, another machine, a
    // key that is gone, tampered data).
    virtual std::optional<QString> unprotect(const QString &stored) = 0;

    // True when `value` carries the mark of a protected value (of any scheme).
    static bool isProtected(QStringView value);

    // The scheme named by the mark, or an empty view for a plain value.
    static QStringView schemeOf(QStringView value);

    // "enc1:" + scheme + ":" + payload.
    static QString mark(QStringView scheme, QStringView payload);
    static QStringView payloadOf(QStringView value);

    // The protector of the current user on this operating system.
    static std::unique_ptr<DataProtector> createForCurrentUser();
};
