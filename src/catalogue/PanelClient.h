#pragma once

#include "catalogue/CatalogueMapping.h"
#include "catalogue/Category.h"
#include "catalogue/ContentItem.h"
#include "catalogue/PanelAccount.h"
#include "catalogue/SeriesDetails.h"
#include "platform/Clock.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>
#include <chrono>
#include <functional>
#include <optional>
#include <type_traits>

class HttpClient;

// The subscriber's panel ("/player_api.php"). Every call is a GET with the account's user name
// and password in the query; every failure yields the call's empty result (an empty list or
// nothing), most with one line in the diagnostic log under a fixed prefix. Answers are decoded,
// parsed and mapped on a worker thread and come back as immutable records. Holds no state
// between calls; any number may be in flight.
class PanelClient
{
public:
    struct Timeouts
    {
        std::chrono::milliseconds categories{12000};
        std::chrono::milliseconds streams{15000};
        std::chrono::milliseconds seriesInfo{15000};
        std::chrono::milliseconds vodInfo{10000};
        std::chrono::milliseconds accountInfo{10000};
        std::chrono::milliseconds login{12000};
    };

    // Stores the account of a successful sign-in; false when the store failed.
    using SaveAccount = std::function<QCoro::Task<bool>(PanelAccount)>;

    // `clock` gives "now" for the expiry check (the local current time when empty).
    PanelClient(HttpClient &http, SaveAccount saveAccount, QString placeholderImageEndpoint,
                Clock clock = {});
    // Tests shorten the time-outs.
    PanelClient(HttpClient &http, SaveAccount saveAccount, QString placeholderImageEndpoint,
                Clock clock, Timeouts timeouts);

    QCoro::Task<QList<Category>> fetchCategories(PanelAccount account, QString action);
    QCoro::Task<QList<Category>> fetchLiveCategories(PanelAccount account);
    QCoro::Task<QList<Category>> fetchVodCategories(PanelAccount account);
    QCoro::Task<QList<Category>> fetchSeriesCategories(PanelAccount account);

    // "ALL" or an empty id asks for the whole catalogue of that kind. Ordered newestFirst.
    QCoro::Task<QList<ContentItem>> fetchLiveStreams(PanelAccount account, QString categoryId);
    QCoro::Task<QList<ContentItem>> fetchVodStreams(PanelAccount account, QString categoryId);
    QCoro::Task<QList<ContentItem>> fetchSeries(PanelAccount account, QString categoryId);
    // The same lists, or nothing when the call failed (no answer, another status than 200, an
    // answer that is not a list): for a caller that must tell a failure from an empty category.
    QCoro::Task<std::optional<QList<ContentItem>>> tryFetchLiveStreams(PanelAccount account,
                                                                       QString categoryId);
    QCoro::Task<std::optional<QList<ContentItem>>> tryFetchVodStreams(PanelAccount account,
                                                                      QString categoryId);
    QCoro::Task<std::optional<QList<ContentItem>>> tryFetchSeries(PanelAccount account,
                                                                  QString categoryId);

    // `seriesId` with or without its "series_" prefix.
    QCoro::Task<std::optional<SeriesDetails>> fetchSeriesInfo(PanelAccount account,
                                                              QString seriesId);
    // `movieId` is the panel's movie number (without "vod_"). The wide image's absolute URL.
    QCoro::Task<std::optional<QString>> fetchVodBackdrop(PanelAccount account, QString movieId);
    // Nothing when the call failed; otherwise the "user_info" object (or nothing) and, with
    // `checkExpiry`, the 0 to 3 days left before the expiry. Never logs.
    QCoro::Task<std::optional<CatalogueMapping::AccountInfo>> fetchAccountInfo(PanelAccount account,
                                                                               bool checkExpiry);
    // Signs in at `serverAddress` (one trailing "/" removed) and saves the account; nothing when
    // the panel refuses, the call fails or the account cannot be stored.
    QCoro::Task<std::optional<PanelAccount>> loginDirect(QString password, QString serverAddress,
                                                         QString username);

    // base + path with its query replaced by `params`, in order, form-encoded.
    static QUrl buildUrl(const QString &base, const QString &path,
                         const QList<QPair<QString, QString>> &params);
    // HTML form encoding of the UTF-8 text: space as "+", every byte other than letters, digits
    // and "-._~" as %XX.
    static QByteArray formEncode(const QString &value);

private:
    // Which failures of a call leave a log line. Another status than 200 never does.
    enum class Logged
    {
        Nothing,
        Malformed,   // failed requests and answers the rules cannot read
        AllFailures, // failed requests and every answer that gives no result, wrong shape too
    };

    // One call: a GET of `url` within `timeout`, its answer mapped on a worker by `map` with
    // `extra` after the body. `Result()` on any failure, logged under `logPrefix` as `logged`
    // says.
    template<typename Result, typename Mapped, typename... Params>
    QCoro::Task<Result> call(QUrl url, std::chrono::milliseconds timeout, QString logPrefix,
                             Logged logged,
                             MappingResult<Mapped> (*map)(const QByteArray &, Params...),
                             std::decay_t<Params>... extra);

    using ListMapper = MappingResult<QList<ContentItem>> (*)(const QByteArray &,
                                                             const MappingContext &);
    // `Result` is the list, or the optional list that tells a failure.
    template<typename Result>
    QCoro::Task<Result> fetchStreamList(PanelAccount account, QString action, QString categoryId,
                                        ListMapper mapper, QString logPrefix);
    QUrl panelUrl(const QString &base, const PanelAccount &credentials,
                  QList<QPair<QString, QString>> extra) const;
    QUrl panelUrl(const PanelAccount &account, QList<QPair<QString, QString>> extra) const;

    HttpClient &m_http;
    SaveAccount m_saveAccount;
    QString m_placeholderImageEndpoint;
    Clock m_clock;
    Timeouts m_timeouts;
};
