#pragma once

#include "catalogue/AccountDetails.h"
#include "catalogue/Category.h"
#include "catalogue/ContentItem.h"
#include "catalogue/MappingContext.h"
#include "catalogue/MappingResult.h"
#include "catalogue/PanelAccount.h"
#include "catalogue/SeriesDetails.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <optional>

// The rules that turn panel answers into records. Pure functions of the answer body (UTF-8
// JSON) and the context, safe to run on a worker thread; they do no input or output. Long list
// answers (from 256 KiB) have their records built with the help of threads of the global pool
// that are free at the time; the calling thread returns with every record built.
//
// Each entry point fails with WrongShape when the answer is valid-looking JSON of another
// top-level type (nothing to log) and with Malformed when it is not JSON or holds an element or
// sub-value the rules cannot read (worth a log line). Every row of a list becomes exactly one
// record. Parsing is on demand: every value the rules read is checked, while values under keys
// they never read are only skipped over, so such a value does not fail the answer.
//
// A UTF-8 byte-order mark before the JSON is skipped. Values nested deeper than any real answer
// are malformed where they are converted whole (account information).
//
// The body is parsed in place when it has at least `bodyPadding` bytes of spare capacity after
// its end (QByteArray::reserve(size + bodyPadding)), and copied once otherwise.
namespace CatalogueMapping {

extern const qsizetype bodyPadding;

// Artwork rule of the list rows, on an already trimmed raw text: http(s) URLs as they are, a
// path made absolute on serverUrl, `fallback` for an empty text.
QString resolveArtworkUrl(const QString &raw, const QString &serverUrl, const QString &fallback);

// The 300 by 450 placeholder picture for a seed.
QString placeholderArtwork(const QString &placeholderImageEndpoint, const QString &seed);

// get_live_streams, get_vod_streams, get_series: one ContentItem per row, newestFirst.
MappingResult<QList<ContentItem>> mapLiveStreams(const QByteArray &body,
                                                 const MappingContext &context);
MappingResult<QList<ContentItem>> mapVodStreams(const QByteArray &body,
                                                const MappingContext &context);
MappingResult<QList<ContentItem>> mapSeriesList(const QByteArray &body,
                                                const MappingContext &context);

// get_live_categories, get_vod_categories, get_series_categories, in the panel's order.
MappingResult<QList<Category>> mapCategories(const QByteArray &body);

// get_series_info (an object). An object with none of "info", "episodes" and "seasons" is no
// series (a refused account, an unknown id): WrongShape.
MappingResult<SeriesDetails> mapSeriesInfo(const QByteArray &body, const MappingContext &context);

// get_vod_info (an object): the movie's wide image, nothing when it has none (no "info", an
// empty list as "info" — the usual answer for an unknown movie — or no usable image).
MappingResult<std::optional<QString>> mapVodBackdrop(const QByteArray &body,
                                                     const QString &serverUrl);

// The sign-in answer (an object): the account when "user_info" is present and its "auth" is
// the number 1 or its "status" the text "Active"; nothing otherwise. `serverUrl` is the address
// tried, already without its trailing "/".
MappingResult<std::optional<PanelAccount>> mapSignIn(const QByteArray &body,
                                                     const QString &password,
                                                     const QString &serverUrl,
                                                     const QString &username);

struct AccountInfo
{
    std::optional<AccountDetails> details; // nothing when the answer has no "user_info"
    std::optional<int> expiryWarningDays;  // 0 to 3 days left, only when asked for
};

// The account answer (an object) of fetchAccountInfo; with `checkExpiry`, the days left until
// the account's expiry when they are 0 to 3.
MappingResult<AccountInfo> mapAccountInfo(const QByteArray &body, bool checkExpiry,
                                          const QDateTime &now);

} // namespace CatalogueMapping
