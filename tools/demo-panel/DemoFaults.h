#pragma once

#include <QString>
#include <QStringList>
#include <chrono>
#include <map>
#include <optional>

// The faults a real provider produces, chosen per kind of request ("--fault KIND=MODE"), so the
// player can be tried against a panel that misbehaves.
//
// Kinds: "account" (player_api.php without an action: sign-in and account information),
// "categories", "streams" (the three lists), "series-info", "vod-info", "vendor" (/api/...),
// "images" (placeholders, catalogue artwork, the image proxy), "media" (live channels, movies,
// episodes), and "all" for every request without a fault of its own.
//
// Modes: "slow[:SECONDS]" answers only after that long (20 s by default, above the player's
// longest request time-out of 15 s); "error[:CODE]" answers with that status (500 by default);
// "badjson" answers 200 with JSON cut off halfway; "html" answers 200 with a web page instead;
// "drop" sends the headers and half of the answer, then closes the connection.
//
// Read-only once the options are parsed, so the server's threads share one instance.
class DemoFaults
{
public:
    enum class Mode
    {
        Slow,
        Error,
        BadJson,
        Html,
        Drop,
    };

    struct Fault
    {
        Mode mode = Mode::Error;
        int status = 500;                         // Error only
        std::chrono::seconds delay{kSlowDefault}; // Slow only
        friend bool operator==(const Fault &, const Fault &) = default;
    };

    static constexpr std::chrono::seconds kSlowDefault{20};

    static QStringList kinds();
    // The kind of a player_api.php request with this action; empty for an action the panel does
    // not know.
    static QString kindOfAction(const QString &action);

    // Adds one "KIND=MODE"; a later fault for the same kind replaces the earlier one. False, with
    // the reason in `error`, when the text is not one.
    bool add(const QString &option, QString *error);

    // The fault for a request of `kind`: its own, else the one set for "all".
    std::optional<Fault> find(const QString &kind) const;
    bool isEmpty() const { return m_faults.empty(); }
    // "KIND=MODE" with its argument spelt out, one per fault, in the order of the kinds.
    QStringList describe() const;

private:
    std::map<QString, Fault> m_faults;
};
