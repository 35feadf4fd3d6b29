/*
 * Drives the sign-in screen without QML, against panel and vendor servers that run inside the
 * test. Each test builds a Rig, which wires the screen to a temporary store, and then runs its
 * tasks with awaitTask or waits for a state with QTRY macros. A sign-in passes from the screen to
 * the panel client and on to the servers, and an accepted account comes back through a callback
 * into the account store. The tests then read signals, messages, saved data and the servers'
 * request lists. Most tests accept the terms first, because without them the screen refuses before
 * any request leaves.
 */
#include "AwaitTask.h"
#include "FakePanelServer.h"
#include "StateFixture.h"
#include "catalogue/ApiService.h"
#include "catalogue/PanelClient.h"
#include "platform/HttpClient.h"
#include "platform/OnScreenKeyboard.h"
#include "screens/kit/Messages.h"
#include "screens/signin/LoginScreen.h"
#include "state/AccountStore.h"
#include "state/TermsFlag.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>
#include <mutex>

namespace {

// Visibility is set by the test and show() only counts, so a request to show the keyboard does not
// make it visible by itself.
class FakeKeyboard : public OnScreenKeyboard
{
public:
    void show() override { ++shown; }
    bool isVisible() const override { return visible; }
    int shown = 0;
    bool visible = false;
};

using Reply = FakePanelServer::Reply;

// A panel that accepts `user`/`password` and refuses anything else.
void servePanel(FakePanelServer &server, const QString &user, const QString &password)
{
    // The handler copies both strings, so it stays valid after servePanel returns, for as long as
    // the server keeps it.
    server.serve("/player_api.php", [user, password](const FakePanelServer::Request &r) {
        const QUrlQuery query(QString::fromUtf8(r.query));
        // Values are compared exactly after decoding, so stray spaces in a name or password would
        // be refused here.
        if (query.queryItemValue(QStringLiteral("username")) == user &&
            query.queryItemValue(QStringLiteral("password")) == password)
            return Reply::json(R"({"user_info":{"auth":1,"status":"Active"}})");
        // A refusal is a normal reply with auth 0, not an HTTP error, so the tests cover a panel
        // that answers and says no.
        return Reply::json(R"({"user_info":{"auth":0}})");
    });
}

} // namespace

class TestLoginScreen : public QObject
{
    Q_OBJECT

    // The screen over a temporary store, a vendor at `vendor` (no vendor when empty) and the
    // given built-in panel addresses.
    struct Rig
    {
        // The save callback goes through this because accounts is declared after panel and does
        // not exist yet when panel is built. It must not run before construction ends, and the Rig
        // must stay where it was built.
        explicit Rig(QString vendorEndpoint, QStringList builtIn)
            : panel(
                  http, [this](PanelAccount a) { return accounts.saveAccount(std::move(a)); },
                  QString())
            , vendor(http, std::move(vendorEndpoint))
            , accounts(*state.store, *state.protector)
            , terms(*state.store)
            , screen(LoginScreen::Services{panel, vendor, terms, messages, keyboard,
                                           std::move(builtIn), QString()})
        {}

        // A failed QVERIFY leaves only this helper, not the test that called it. The failure is
        // still recorded.
        void acceptTerms() { QVERIFY(awaitTask(terms.setTermsAccepted())); }
        std::optional<PanelAccount> saved() { return awaitTask(accounts.loadSavedAccount()); }

        // Declaration order matters: members are built from top to bottom and destroyed in
        // reverse. The store comes before whatever refers to it, and the screen comes last so that
        // it goes first, while its services still exist.
        StateFixture state;
        HttpClient http;
        PanelClient panel;
        ApiService vendor;
        AccountStore accounts;
        TermsFlag terms;
        Messages messages;
        FakeKeyboard keyboard;
        LoginScreen screen;
    };

    // Builds a successful vendor reply that carries a panel address and the announcement "Hola".
    // Tests look for that text to tell whether the reply has reached the screen.
    static QByteArray bootstrapProposing(const QString &serverUrl)
    {
        return QJsonDocument(QJsonObject{{"status", "success"},
                                         {"dns_found", true},
                                         {"dns_info", QJsonObject{{"server_url", serverUrl},
                                                                  {"announcement", "Hola"}}}})
            .toJson();
    }

private Q_SLOTS:
    void signsInWithTheTrimmedNameAndSavesIt()
    {
        FakePanelServer server;
        servePanel(server, QStringLiteral("ana"), QStringLiteral("clave"));
        // An empty vendor address leaves the built-in list as the only source of panels.
        Rig rig(QString(), {server.baseUrl()});
        rig.acceptTerms();
        QSignalSpy signedIn(&rig.screen, &LoginScreen::signedIn);
        // The server knows only "ana" and "clave", so this succeeds only if the spaces and the tab
        // are removed from the name and the spaces from the password.
        awaitTask(rig.screen.signInTask(QStringLiteral("  ana \t"), QStringLiteral(" clave ")));
        QCOMPARE(signedIn.size(), 1);
        QCOMPARE(rig.saved()->username, QStringLiteral("ana"));
        // The busy state must end with the task, or the screen would ignore the next sign-in.
        QVERIFY(!rig.screen.busy());
    }

    void triesTheProposedAddressFirstAndOnce()
    {
        // Both refuse; each notes when it was asked.
        std::mutex lock;
        // Declared before the servers, so the lock and the list outlive the handlers that hold
        // references to them.
        QStringList asked;
        FakePanelServer first;
        FakePanelServer second;
        // Both servers refuse on purpose: an accepted sign-in would end the search at the first
        // server and show nothing about the rest of the order.
        const auto refuseNoting = [&lock, &asked](FakePanelServer &server, const char *name) {
            server.serve("/player_api.php",
                         [&lock, &asked, name](const FakePanelServer::Request &) {
                             const std::lock_guard<std::mutex> guard(lock);
                             asked << QString::fromLatin1(name);
                             return Reply::json(R"({"user_info":{"auth":0}})");
                         });
        };
        refuseNoting(first, "first");
        refuseNoting(second, "second");
        FakePanelServer vendor;
        // The vendor proposes the second built-in server.
        vendor.serve("/api/app_bootstrap.php", Reply::json(bootstrapProposing(second.baseUrl())));
        // The built-in order is first, second, and the vendor proposes second. The expected order
        // is therefore second, first, with second not asked again when its turn in the built-in
        // list comes.
        Rig rig(vendor.baseUrl(), {first.baseUrl(), second.baseUrl()});
        rig.acceptTerms();
        // The vendor's answer must be in before the sign-in starts, otherwise the proposed address
        // would not be known yet.
        awaitTask(rig.screen.open());
        QCOMPARE(rig.screen.announcement(), QStringLiteral("Hola"));
        awaitTask(rig.screen.signInTask(QStringLiteral("ana"), QStringLiteral("clave")));
        // The comparison reads the list the handlers write, so it takes the same lock.
        const std::lock_guard<std::mutex> guard(lock);
        QCOMPARE(asked, (QStringList{"second", "first"}));
    }

    void aFailedBootstrapTriesTheBuiltInServersInOrder()
    {
        FakePanelServer first;
        FakePanelServer second;
        // Both panels accept only x/x, so ana/mala is refused by each and the search has to go
        // through the whole list.
        servePanel(first, QStringLiteral("x"), QStringLiteral("x"));
        servePanel(second, QStringLiteral("x"), QStringLiteral("x"));
        FakePanelServer vendor;
        vendor.serve("/api/app_bootstrap.php", Reply::withStatus(500));
        Rig rig(vendor.baseUrl(), {first.baseUrl(), second.baseUrl()});
        rig.acceptTerms();
        awaitTask(rig.screen.open());
        // The vendor's status 500 does not stop open() from finishing; it just leaves no
        // announcement.
        QVERIFY(rig.screen.announcement().isEmpty());

        awaitTask(rig.screen.signInTask(QStringLiteral("ana"), QStringLiteral("mala")));
        QCOMPARE(first.requestsFor("/player_api.php").size(), 1);
        QCOMPARE(second.requestsFor("/player_api.php").size(), 1);
        // A wrong password stores nothing and says so on red.
        QVERIFY(!rig.saved().has_value());
        QCOMPARE(rig.messages.text(), LoginScreen::failedMessage());
        QCOMPARE(rig.messages.variant(), Messages::Failure);
    }

    void refusesBeforeAskingAnyServer_data()
    {
        QTest::addColumn<bool>("termsAccepted");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        // Name and password are ones the server would accept, so the missing terms are the only
        // possible reason for the refusal.
        QTest::newRow("terms not accepted") << false << "ana"
                                            << "clave" << LoginScreen::termsFirstMessage();
        QTest::newRow("blank user") << true << "   "
                                    << "clave" << LoginScreen::emptyFieldsMessage();
        // A space, a tab and a space count as blank: the check looks at the trimmed text, not at
        // its length.
        QTest::newRow("blank password") << true << "ana"
                                        << " \t " << LoginScreen::emptyFieldsMessage();
    }

    void refusesBeforeAskingAnyServer()
    {
        QFETCH(bool, termsAccepted);
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, message);
        FakePanelServer server;
        servePanel(server, QStringLiteral("ana"), QStringLiteral("clave"));
        Rig rig(QString(), {server.baseUrl()});
        if (termsAccepted)
            rig.acceptTerms();
        awaitTask(rig.screen.signInTask(user, password));
        // No request of any kind may reach the server, although it is ready to accept ana/clave.
        // This is what separates a refusal by the screen from one by the panel.
        QCOMPARE(server.requests().size(), 0);
        QCOMPARE(rig.messages.text(), message);
        // These refusals use the Notice variant; a refusal by the servers uses Failure.
        QCOMPARE(rig.messages.variant(), Messages::Notice);
        // Without the terms, the notice opens, required.
        QCOMPARE(rig.screen.terms()->isOpen(), !termsAccepted);
        // With blank fields and accepted terms the dialog stays closed, so both values are simply
        // the opposite of termsAccepted.
        QCOMPARE(rig.screen.terms()->isRequired(), !termsAccepted);
    }

    void termsOpenAfterTheFirstFrameOnlyWhenNeeded()
    {
        Rig fresh(QString(), {});
        // Here open() finishes before the first frame; further down the frame comes first. The
        // terms need both the stored flag and a drawn frame, in either order.
        awaitTask(fresh.screen.open());
        QVERIFY(!fresh.screen.terms()->isOpen()); // not drawn yet
        fresh.screen.firstFrameDrawn();
        QVERIFY(fresh.screen.terms()->isOpen());
        QVERIFY(fresh.screen.terms()->isRequired());

        Rig accepted(QString(), {});
        accepted.acceptTerms();
        // With the flag already stored, a frame drawn before open() must not bring up the terms
        // either.
        accepted.screen.firstFrameDrawn();
        awaitTask(accepted.screen.open());
        QVERIFY(!accepted.screen.terms()->isOpen());
    }

    void termsDoNotWaitForASlowVendor()
    {
        // A vendor host that accepts but answers late: the required terms open at the first
        // frame all the same, and its answer still lands when it comes.
        FakePanelServer vendor;
        vendor.serve("/api/app_bootstrap.php", [](const FakePanelServer::Request &) {
            // This address is only carried in the reply. The test never signs in, so nothing
            // connects to it.
            Reply reply = Reply::json(bootstrapProposing(QStringLiteral("http://127.0.0.1:9")));
            reply.delay = std::chrono::milliseconds(3000);
            return reply;
        });
        Rig rig(vendor.baseUrl(), {});
        // The task starts at once and is kept without waiting, so the frame can be drawn while the
        // vendor's answer is still 3000 ms away.
        QCoro::Task<> opening = rig.screen.open();
        rig.screen.firstFrameDrawn();
        QTRY_VERIFY(rig.screen.terms()->isOpen());
        QVERIFY(rig.screen.terms()->isRequired());
        // The wait above may last longer than the vendor's delay, so this check is what proves
        // that the terms opened before the answer came.
        QVERIFY(rig.screen.announcement().isEmpty());
        // A QCoro task can be moved but not copied, so the kept one is handed over to be awaited.
        awaitTask(std::move(opening));
        QCOMPARE(rig.screen.announcement(), QStringLiteral("Hola"));
    }

    void aSecondSignInWhileBusyIsIgnored()
    {
        FakePanelServer server;
        server.serve("/player_api.php", [](const FakePanelServer::Request &) {
            Reply reply = Reply::json(R"({"user_info":{"auth":1}})");
            // The delay keeps the first sign-in running long enough for the second call to find
            // the screen busy.
            reply.delay = std::chrono::milliseconds(200);
            return reply;
        });
        Rig rig(QString(), {server.baseUrl()});
        rig.acceptTerms();
        QSignalSpy signedIn(&rig.screen, &LoginScreen::signedIn);
        // signIn() returns without a task to await, so the result is watched through busy() and
        // the signal.
        rig.screen.signIn(QStringLiteral("ana"), QStringLiteral("clave"));
        QTRY_VERIFY(rig.screen.busy());
        rig.screen.signIn(QStringLiteral("ana"), QStringLiteral("clave"));
        QTRY_COMPARE(signedIn.size(), 1);
        // One request shows that the second call was dropped, not queued to run after the first.
        QCOMPARE(server.requests().size(), 1);
    }

    void backHidesTheKeyboardOrAsksBeforeLeaving()
    {
        Rig rig(QString(), {});
        QSignalSpy released(&rig.screen, &LoginScreen::releaseFieldFocus);
        QSignalSpy exit(&rig.screen, &LoginScreen::exitRequested);
        rig.keyboard.visible = true;
        // Back is reported as handled in both cases. With the keyboard visible it only releases
        // the field focus and does not ask about leaving.
        QVERIFY(rig.screen.handleBack());
        QCOMPARE(released.size(), 1);
        QVERIFY(!rig.screen.exitConfirmationOpen());

        rig.keyboard.visible = false;
        QVERIFY(rig.screen.handleBack());
        QVERIFY(rig.screen.exitConfirmationOpen());
        rig.screen.answerExit(false); // "Cancelar"
        QVERIFY(!rig.screen.exitConfirmationOpen());
        QCOMPARE(exit.size(), 0);
        // The cancelled question leaves nothing behind: Back asks again, and only the answer true
        // emits exitRequested.
        rig.screen.handleBack();
        rig.screen.answerExit(true);
        QCOMPARE(exit.size(), 1);

        rig.screen.showKeyboard();
        QCOMPARE(rig.keyboard.shown, 1);
    }
};

// Runs with an event loop for the tasks and servers but without a GUI application, so no display
// is needed.
QTEST_GUILESS_MAIN(TestLoginScreen)
#include "tst_loginscreen.moc"
