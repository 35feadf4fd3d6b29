/*
 * Builds what a main shell needs around one fake server, so tests can drive it without a real
 * panel. A test fills the catalogue and saves an account if it needs one, then makes the shell and
 * opens it. Requests travel through the real clients to the loopback server, whose handlers read
 * the catalogue at the time of each request. What the shell opens is only recorded. Services,
 * handlers and shells refer back to the rig, so it must stay in place and outlive them.
 */
#pragma once

#include "AwaitTask.h"
#include "FakePanelServer.h"
#include "StateFixture.h"
#include "catalogue/ApiService.h"
#include "catalogue/PanelClient.h"
#include "platform/HttpClient.h"
#include "platform/OnScreenKeyboard.h"
#include "screens/kit/Messages.h"
#include "screens/shell/MainShell.h"
#include "state/AccountStore.h"
#include "state/FavoritesService.h"
#include "state/HistoryService.h"
#include "state/ParentalControl.h"
#include "state/ProfileService.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>
#include <functional>
#include <memory>

// A main shell over real services: a temporary store, the panel and vendor played by one fake
// server on loopback, a clock that reads a fixed time and openers that record what they open.
class ShellRig
{
public:
    // One call of an opener. Series details come with no list, so their items stay empty and their
    // index is 0.
    struct Opened
    {
        QString screen; // "player" or "series"
        ContentItem item;
        QString profileId;
        QList<ContentItem> items;
        int index = 0;
    };

    // What the panel answers, by action; tests change it before a load.
    struct Catalogue
    {
        QJsonArray vodCategories;
        QJsonArray seriesCategories;
        QJsonArray liveCategories;
        // A category with no entry here gets an empty list, not an error.
        QHash<QString, QJsonArray> vodStreams;  // by category id
        QHash<QString, QJsonArray> series;      // by category id
        QHash<QString, QJsonArray> liveStreams; // by category id; "" for every channel
        QJsonObject userInfo;
        // With a value other than 200 the account request gets that bare status, and userInfo is
        // not sent.
        int accountInfoStatus = 200;
        // Failing by default, so the avatar choices stay the built-in ones unless a test offers
        // others.
        QJsonObject bootstrap{{"status", "fail"}};
        // Applies to movie streams only; series and live channels are not delayed.
        QString slowCategory; // its streams answer 300 ms late
        // get_series_info by "series_id"; a series not listed gets a bare cover.
        QHash<QString, QJsonValue> seriesInfo;
        // By action: a failure given instead of the answer.
        QHash<QString, FakePanelServer::Reply> faults;
    };

    // A fixed local time, so results do not depend on when the tests run.
    static inline const QDateTime kNow = QDateTime(QDate(2026, 5, 4), QTime(20, 40));

    // Members are built in the order they are declared below, not in the order of this list. The
    // panel's callback uses the account store, which is built after the panel; this works because
    // the callback runs only later, when there is an account to save.
    ShellRig()
        : panel(
              http, [this](PanelAccount a) { return accounts.saveAccount(std::move(a)); },
              server.baseUrl(), [this] { return now; })
        , vendor(http, server.baseUrl())
        , accounts(*state.store, *state.protector)
        , profiles(*state.store, server.baseUrl(), [this] { return now; })
        , history(*state.store, *state.protector, [this] { return now; })
        , favorites(*state.store, *state.protector)
        , parental(*state.store, ParentalControl::DigestCost::minimum())
    {
        // The handlers look at the catalogue on each request, so a test can change it between two
        // loads.
        server.serve("/player_api.php",
                     [this](const FakePanelServer::Request &r) { return answer(r); });
        server.serve("/api/app_bootstrap.php", [this](const FakePanelServer::Request &) {
            return FakePanelServer::Reply::json(QJsonDocument(catalogue.bootstrap).toJson());
        });
    }

    PanelAccount account() const
    {
        PanelAccount a;
        a.serverUrl = server.baseUrl();
        a.username = QStringLiteral("U");
        a.password = QStringLiteral("P");
        return a;
    }

    // A failed QVERIFY leaves only this helper: the test is marked as failed, but its remaining
    // lines still run.
    void saveAccount() { QVERIFY(awaitTask(accounts.saveAccount(account()))); }

    // Each call gives a new shell over the same services, so a second one sees what the first has
    // stored. The clock is passed as a function that reads the rig's time, so moving it also
    // reaches shells already made.
    std::unique_ptr<MainShell> makeShell()
    {
        MainShell::Services services{panel,     vendor,           accounts,
                                     profiles,  history,          favorites,
                                     parental,  messages,         [this] { return now; },
                                     QString(), server.baseUrl(), &keyboard};
        MainShell::Openers openers;
        openers.player = [this](ContentItem item, QString profileId, QList<ContentItem> items,
                                int index) {
            return play(std::move(item), std::move(profileId), std::move(items), index);
        };
        openers.seriesDetails = [this](ContentItem item, PanelAccount, QString profileId) {
            return record(QStringLiteral("series"), std::move(item), std::move(profileId), {}, 0);
        };
        // One millisecond for each, so tests do not sit through the shell's normal waits.
        MainShell::Pace pace{std::chrono::milliseconds(1), std::chrono::milliseconds(1)};
        return std::make_unique<MainShell>(services, std::move(openers), pace);
    }

    // The action of each panel request so far, in arrival order.
    QStringList actions() const
    {
        QStringList out;
        for (const FakePanelServer::Request &r : server.requestsFor("/player_api.php"))
            out << QUrlQuery(QString::fromUtf8(r.query)).queryItemValue(QStringLiteral("action"));
        return out;
    }

    // Without a name one is made from the id: 9 gives "Película 9".
    static QJsonObject movie(int id, double rating, const QString &name = {})
    {
        return {{"stream_id", id},
                {"name", name.isEmpty() ? QStringLiteral("Película %1").arg(id) : name},
                {"rating", rating},
                {"container_extension", "mp4"}};
    }
    static QJsonObject show(int id, double rating)
    {
        return {
            {"series_id", id}, {"name", QStringLiteral("Serie %1").arg(id)}, {"rating", rating}};
    }
    static QJsonObject channel(int id, const QString &name)
    {
        return {{"stream_id", id}, {"name", name}};
    }
    // The id is text here, while streams and series carry numeric ids.
    static QJsonObject category(const QString &id, const QString &name)
    {
        return {{"category_id", id}, {"category_name", name}};
    }

    // Counts what the shell's pages ask of the on-screen keyboard.
    class CountingKeyboard : public OnScreenKeyboard
    {
    public:
        void show() override { ++shown; }
        // Never visible, so each request for the keyboard reaches show() and is counted.
        bool isVisible() const override { return false; }
        int shown = 0;
    };

    // Runs after every opener, before it returns: a player that records a position, say.
    std::function<void(const Opened &)> whileOpen;
    // The index of its list the player ends on (zapping); -1: the one it opened.
    int playerEndsOn = -1;

    // The clock that the services and shells read. It moves only when a test changes it, so a test
    // that needs different times has to advance it.
    QDateTime now = kNow;
    Catalogue catalogue;
    QList<Opened> opened;

    // The order from here down matters. The store and the server come before the clients and
    // services built on them, and destruction runs the other way round.
    StateFixture state;
    FakePanelServer server;
    HttpClient http;
    PanelClient panel;
    ApiService vendor;
    AccountStore accounts;
    ProfileService profiles;
    HistoryService history;
    FavoritesService favorites;
    ParentalControl parental;
    Messages messages;
    CountingKeyboard keyboard;

private:
    // Parameters are taken by value so that the coroutine owns them and does not depend on the
    // caller's variables.
    QCoro::Task<> record(QString screen, ContentItem item, QString profileId,
                         QList<ContentItem> items, int index)
    {
        opened.append(Opened{std::move(screen), std::move(item), std::move(profileId),
                             std::move(items), index});
        // Calling an empty std::function would throw, and most tests set none.
        if (whileOpen)
            whileOpen(opened.last());
        co_return;
    }

    QCoro::Task<int> play(ContentItem item, QString profileId, QList<ContentItem> items, int index)
    {
        QCoro::Task<> recording = record(QStringLiteral("player"), std::move(item),
                                         std::move(profileId), std::move(items), index);
        // The recording, with whileOpen inside it, ends before the final index is read. A
        // whileOpen function can therefore still set playerEndsOn for this very call.
        co_await std::move(recording);
        // Opened at index 2, the player reports 2 while playerEndsOn is -1, and 0 when it is set
        // to 0.
        const int endedOn = playerEndsOn < 0 ? index : playerEndsOn;
        co_return endedOn;
    }

    // Plays the panel for one request. A fault set for the action wins over the catalogue, then
    // the request without an action is answered as the account request, and the rest go by the
    // action's name.
    FakePanelServer::Reply answer(const FakePanelServer::Request &request) const
    {
        const QUrlQuery query(QString::fromUtf8(request.query));
        const QString action = query.queryItemValue(QStringLiteral("action"));
        const QString categoryId = query.queryItemValue(QStringLiteral("category_id"));
        if (catalogue.faults.contains(action))
            return catalogue.faults.value(action);
        // Generic because QJsonDocument has separate constructors for arrays and objects; the type
        // of the value picks the right one.
        const auto json = [](const auto &value) {
            return FakePanelServer::Reply::json(
                QJsonDocument(value).toJson(QJsonDocument::Compact));
        };
        if (action.isEmpty()) {
            if (catalogue.accountInfoStatus != 200)
                return FakePanelServer::Reply::withStatus(catalogue.accountInfoStatus);
            return json(QJsonObject{{"user_info", catalogue.userInfo}});
        }
        if (action == u"get_vod_categories")
            return json(catalogue.vodCategories);
        if (action == u"get_series_categories")
            return json(catalogue.seriesCategories);
        if (action == u"get_live_categories")
            return json(catalogue.liveCategories);
        if (action == u"get_vod_streams") {
            FakePanelServer::Reply reply = json(catalogue.vodStreams.value(categoryId));
            // slowCategory is empty by default, and so is the id of a request without a category.
            // Without the first test such requests would all be delayed.
            if (!categoryId.isEmpty() && categoryId == catalogue.slowCategory)
                reply.delay = std::chrono::milliseconds(300);
            return reply;
        }
        if (action == u"get_series")
            return json(catalogue.series.value(categoryId));
        if (action == u"get_live_streams")
            return json(catalogue.liveStreams.value(categoryId));
        // Works for any id without setup, and the picture name carries the id: 9 gives wide9.jpg,
        // so a test can tell whose details arrived.
        if (action == u"get_vod_info") {
            const QString id = query.queryItemValue(QStringLiteral("vod_id"));
            return json(QJsonObject{
                {"info",
                 QJsonObject{{"backdrop_path", QJsonArray{"http://img/wide" + id + ".jpg"}}}}});
        }
        if (action == u"get_series_info") {
            const QString id = query.queryItemValue(QStringLiteral("series_id"));
            if (!catalogue.seriesInfo.contains(id))
                return json(QJsonObject{{"info", QJsonObject{{"cover", "http://img/serie.jpg"}}}});
            const QJsonValue info = catalogue.seriesInfo.value(id);
            // An array must be sent as an array: toObject() on it would give an empty object and
            // lose the form the test asked for.
            return info.isArray() ? json(info.toArray()) : json(info.toObject());
        }
        // An action not handled above fails visibly instead of looking like an empty answer.
        return FakePanelServer::Reply::withStatus(404);
    }
};
