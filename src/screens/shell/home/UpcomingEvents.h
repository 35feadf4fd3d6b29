#pragma once

#include "catalogue/Category.h"
#include "catalogue/ContentItem.h"
#include "catalogue/PanelAccount.h"
#include "platform/Clock.h"

#include <QCoroTask>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

class PanelClient;

// Event channels carry their start time in their name ("Partido 20:45"). The home page's first
// rail lists those that start within the next half hour or started a few minutes ago.

// The first time in `title` ("21:00", "9:30pm", "21h30", "12:15 AM") as a local date-time on
// `today`, seconds 0; values past their range carry over (25:10 is 01:10 the next day, 10:75 is
// 11:15). Nothing when the title holds no time. Pure; any thread.
std::optional<QDateTime> parseEventTime(const QString &title, QDate today);

// The channels whose time, placed on the local day of `now`, is from 10 minutes before `now` to
// 30 minutes after it, counted in whole minutes truncated toward zero; earliest first, equal
// times in no promised order. Channels without a time are left out. Pure; any thread.
QList<ContentItem> upcomingEventsAmong(const QList<ContentItem> &channels, const QDateTime &now);

// upcomingEventsAmong the channels of the first live category whose name contains "evento" in
// any case, with `clock` read once when they have arrived (the local current time when empty).
// No request when there is no such category or its id is empty; a failing request gives an empty
// list (the panel client logs it). UI thread; `panel` must outlive the task.
QCoro::Task<QList<ContentItem>> selectUpcomingEvents(QList<Category> liveCategories,
                                                     PanelAccount account, Clock clock,
                                                     PanelClient &panel);
