#pragma once

#include "DataProtector.h"

#include <QByteArray>
#include <QFuture>
#include <QStringList>
#include <functional>

// Data protection where the operating system has none of its own: libsodium's secretbox under a
// per-user key. The key is held by the desktop's Secret Service when one answers; otherwise it is
// derived from the machine id and the user id. Each protected value names the key it was made
// with, so values of both kinds stay readable while their key can be had.
class SodiumDataProtector : public DataProtector
{
public:
    // Finds (or creates) the key in the desktop's secret store. The future must finish within a
    // bounded time; an empty result means no key could be had.
    using KeyLookup = std::function<QFuture<std::optional<QByteArray>>()>;

    struct Options
    {
        QStringList machineIdFiles; // the first readable, non-empty one is used
        QByteArray userId;
        KeyLookup secretServiceLookup; // empty: there is no desktop secret store
    };

    explicit SodiumDataProtector(Options options);
    ~SodiumDataProtector() override;

    // The machine id files of the system, the real user id and the Secret Service.
    static Options currentUserOptions();

    QCoro::Task<> prepare() override;
    std::optional<QString> protect(const QString &plain) override;
    std::optional<QString> unprotect(const QString &stored) override;

    static constexpr QStringView secretServiceScheme() { return u"sodium-ss"; }
    static constexpr QStringView machineScheme() { return u"sodium-mid"; }

private:
    const std::optional<QByteArray> &secretServiceKey();
    const std::optional<QByteArray> &machineKey();

    Options m_options;
    std::optional<QFuture<std::optional<QByteArray>>> m_lookup;
    std::optional<std::optional<QByteArray>> m_secretServiceKey; // outer: resolved yet
    std::optional<std::optional<QByteArray>> m_machineKey;
};
