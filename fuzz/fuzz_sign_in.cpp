// The sign-in and account answers.
#include "FuzzInput.h"
#include "catalogue/CatalogueMapping.h"

#include <QTimeZone>

// Each input is mapped as a sign-in answer and as account information, in both its plain and its
// padded form, and the process traps when a check fails. An accepted account must also survive
// being saved and read back.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const FuzzInput input(data, size, CatalogueMapping::bodyPadding);
    const QString password = QStringLiteral("pass");
    const QString server = QStringLiteral("http://panel:80");
    const QString user = QStringLiteral("user");

    const auto account = CatalogueMapping::mapSignIn(input.padded, password, server, user);
    const auto copied = CatalogueMapping::mapSignIn(input.plain, password, server, user);
    FUZZ_REQUIRE(account.ok() == copied.ok());
    // Success without an account is also a valid outcome, so the account is tested before it is
    // used.
    if (account.ok() && account.value()) {
        FUZZ_REQUIRE(copied.value() == account.value());
        FUZZ_REQUIRE(account.value()->password == password);
        // The saved form of any signed-in account reads back as the same account.
        const auto saved = PanelAccount::fromJson(account.value()->toJson());
        FUZZ_REQUIRE(saved.has_value());
        FUZZ_REQUIRE(saved->status == account.value()->status);
        FUZZ_REQUIRE(saved->maxCons == account.value()->maxCons);
        FUZZ_REQUIRE(saved->hasExpiry() == account.value()->hasExpiry());
    }

    // A fixed time keeps the result dependent on the input alone, so a crashing input can be
    // replayed on another day.
    const QDateTime now(QDate(2025, 3, 1), QTime(12, 0), QTimeZone::utc());
    const auto info = CatalogueMapping::mapAccountInfo(input.padded, true, now);
    FUZZ_REQUIRE(info.ok() == CatalogueMapping::mapAccountInfo(input.plain, true, now).ok());
    if (info.ok() && info.value().expiryWarningDays) {
        FUZZ_REQUIRE(info.value().details.has_value());
        // A warning is optional, but needs account details and must lie from 0 to 3 days: 3
        // passes, -1 and 4 trap.
        FUZZ_REQUIRE(*info.value().expiryWarningDays >= 0 && *info.value().expiryWarningDays <= 3);
    }
    return 0;
}
