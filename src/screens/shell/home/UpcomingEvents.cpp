#include "screens/shell/home/UpcomingEvents.h"

#include "catalogue/PanelClient.h"

#include <QRegularExpression>
#include <QTime>
#include <algorithm>
#include <utility>
#include <vector>

namespace {

constexpr qint64 kMinutesStarted = 10;
constexpr qint64 kMinutesAhead = 30;
constexpr int kMinutesPerDay = 24 * 60;

} // namespace

std::optional<QDateTime> parseEventTime(const QString &title, QDate today)
{
    // Without UseUnicodePropertiesOption "\b" and "\d" are ASCII, so a letter such as "é" next to
    // the time is a boundary like any other non-word character. Before am/pm any Unicode white
    // space counts (\p{Xps}): names copied from web pages carry no-break spaces.
    static const QRegularExpression pattern(
        QStringLiteral(R"(\b(\d{1,2})[:hH](\d{2})\p{Xps}*([aApP][mM])?\b)"));
    const QRegularExpressionMatch match = pattern.match(title);
    if (!match.hasMatch())
        return std::nullopt;

    int hour = match.capturedView(1).toInt();
    const int minute = match.capturedView(2).toInt();
    const QString marker = match.captured(3).toLower();
    if (marker == u"pm" && hour < 12)
        hour += 12;
    else if (marker == u"am" && hour == 12)
        hour = 0;

    // Wall-clock arithmetic, so a daylight-saving change on the day moves nothing.
    const int minutes = hour * 60 + minute;
    const QTime time(minutes % kMinutesPerDay / 60, minutes % 60);
    return QDateTime(today.addDays(minutes / kMinutesPerDay), time);
}

QList<ContentItem> upcomingEventsAmong(const QList<ContentItem> &channels, const QDateTime &now)
{
    // The clock may report in another zone; events belong to the viewer's day.
    const QDate today = now.toLocalTime().date();
    std::vector<std::pair<QDateTime, ContentItem>> kept;
    for (const ContentItem &channel : channels) {
        const std::optional<QDateTime> start = parseEventTime(channel.title(), today);
        if (!start)
            continue;
        // Truncated toward zero: 30 min 59 s ahead counts as 30, 10 min 59 s past as -10.
        const qint64 minutesAhead = now.msecsTo(*start) / 60000;
        if (minutesAhead >= -kMinutesStarted && minutesAhead <= kMinutesAhead)
            kept.emplace_back(*start, channel);
    }
    std::stable_sort(kept.begin(), kept.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });

    QList<ContentItem> events;
    events.reserve(qsizetype(kept.size()));
    for (auto &[start, channel] : kept)
        events.append(std::move(channel));
    return events;
}

QCoro::Task<QList<ContentItem>> selectUpcomingEvents(QList<Category> liveCategories,
                                                     PanelAccount account, Clock clock,
                                                     PanelClient &panel)
{
    const auto category =
        std::find_if(liveCategories.cbegin(), liveCategories.cend(),
                     [](const Category &c) { return c.name.toLower().contains(u"evento"); });
    QList<ContentItem> events;
    if (category == liveCategories.cend() || category->id.isEmpty())
        co_return events;

    QCoro::Task<QList<ContentItem>> request =
        panel.fetchLiveStreams(std::move(account), category->id);
    const QList<ContentItem> channels = co_await std::move(request);
    // Only values this frame owns are used from here on.
    const QDateTime now = clock ? clock() : QDateTime::currentDateTime();
    events = upcomingEventsAmong(channels, now);
    co_return events;
}
