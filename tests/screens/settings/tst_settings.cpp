/*
 * Checks the settings panel, first its static functions and then whole actions. The static tests
 * turn a raw user_info object into account details and compare the texts made from them, with no
 * server or shell. The others build a shell from a rig, call the panel's tasks and look at its
 * state, its signals and the last message shown. Those that need the panel's account answer save
 * an account before opening the shell.
 */
#include "ShellRig.h"
#include "screens/settings/SettingsPanel.h"

#include <QSignalSpy>
#include <QTest>

namespace {

using Row = SettingsPanel::AccountRow;

// Noon UTC, 31 December 2025.
constexpr qint64 kNoonNewYearsEve = 1767182400;

// Returns the marker when no row has the label, so a missing row is not mistaken for a row whose
// value is empty.
QString valueOf(const QList<Row> &rows, const QString &label)
{
    for (const Row &row : rows)
        if (row.label == label)
            return row.value;
    return QStringLiteral("(no row)");
}

} // namespace

class TestSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Pins which field is used and which forms are read. The order is exp_date, expiration,
    // created_at; a null, an empty text or the text "null" passes the turn to the next field. When
    // no date can be read the result is empty.
    void expiryDate_data()
    {
        QTest::addColumn<QJsonObject>("userInfo");
        QTest::addColumn<QString>("expected");
        const QJsonValue seconds{double(kNoonNewYearsEve)};
        // The same instant a thousand times larger must give the same day, so milliseconds have to
        // be told from seconds. A double holds this value exactly.
        const QJsonValue millis{double(kNoonNewYearsEve) * 1000};
        QTest::newRow("seconds as a number") << QJsonObject{{"exp_date", seconds}} << "31/12/2025";
        QTest::newRow("seconds as text")
            << QJsonObject{{"exp_date", QString::number(kNoonNewYearsEve)}} << "31/12/2025";
        QTest::newRow("milliseconds") << QJsonObject{{"exp_date", millis}} << "31/12/2025";
        // Dates written as text keep their written day in each zone. Converted from UTC at +11
        // hours, 23:30 on the 4th would become the 5th; in the next row 01:00 at -11 hours would
        // become the 3rd. Both must stay on the 4th.
        QTest::newRow("ISO with a space")
            << QJsonObject{{"exp_date", "2026-03-04 23:30:00"}} << "04/03/2026";
        QTest::newRow("ISO with a T")
            << QJsonObject{{"exp_date", "2026-03-04T01:00:00Z"}} << "04/03/2026";
        QTest::newRow("a date alone") << QJsonObject{{"exp_date", "2026-03-04"}} << "04/03/2026";
        QTest::newRow("null date, no expiration, created_at text")
            << QJsonObject{{"exp_date", QJsonValue()}, {"created_at", "2024-01-09 10:00:00"}}
            << "09/01/2024";
        QTest::newRow("\"null\" and empty texts fall through")
            << QJsonObject{{"exp_date", "null"}, {"expiration", ""}, {"created_at", seconds}}
            << "31/12/2025";
        QTest::newRow("expiration before created_at")
            << QJsonObject{{"expiration", "2027-07-01"}, {"created_at", "2020-01-01"}}
            << "01/07/2027";
        QTest::newRow("no date at all") << QJsonObject{{"username", "u"}} << "";
        QTest::newRow("unreadable text") << QJsonObject{{"exp_date", "pronto"}} << "";
        // Day and month take two digits but the year is written as a plain number, so 0999 comes
        // out as 999.
        QTest::newRow("year not padded") << QJsonObject{{"exp_date", "0999-02-03"}} << "03/02/999";
    }
    void expiryDate()
    {
        QFETCH(QJsonObject, userInfo);
        QFETCH(QString, expected);
        // Noon UTC stays on its day anywhere within eleven hours of UTC.
        for (int hours : {-11, -5, 0, 1, 11}) {
            // The zone is built from an offset in seconds, so the result does not depend on the
            // machine's zone. At -11 hours noon becomes 01:00 and at +11 it becomes 23:00, both
            // still 31 December; +12 would already be 1 January.
            const QTimeZone zone(hours * 3600);
            QCOMPARE(
                SettingsPanel::expiryDateOf(AccountDetails::fromUserInfo(userInfo).expiry, zone),
                expected);
        }
    }

    // Labels, order, values and tones are all compared, so a changed text or a swapped row fails.
    void accountRows_data()
    {
        QTest::addColumn<QJsonObject>("userInfo");
        QTest::addColumn<QList<Row>>("rows");
        using T = SettingsPanel::Tone;
        // Missing fields have their own defaults: an empty user name, an active status, no expiry
        // and no connection limit. The device count falls back to this device.
        QTest::newRow("bare answer")
            << QJsonObject{}
            << QList<Row>{{"Usuario:", "", T::Plain},
                          {"Estado:", "Activa", T::Good},
                          {"Expiración:", "Ilimitada", T::Good},
                          {"Conexiones:", "Ilimitado", T::Plain},
                          {"Dispositivos:", "1 (Este dispositivo)", T::Plain}};
        // A status that was sent is shown word for word, and "Expired" gets the bad tone. A known
        // expiry date is plain, unlike the unlimited one. The numeric user name becomes the text
        // "4521".
        QTest::newRow("full answer, numbers in decimal")
            << QJsonObject{{"username", 4521},
                           {"status", "Expired"},
                           {"exp_date", double(kNoonNewYearsEve)},
                           {"max_connections", 3},
                           {"active_cons", 2}}
            << QList<Row>{{"Usuario:", "4521", T::Plain},
                          {"Estado:", "Expired", T::Bad},
                          {"Expiración:", "31/12/2025", T::Plain},
                          {"Conexiones:", "3", T::Plain},
                          {"Dispositivos:", "2", T::Plain}};
    }
    void accountRows()
    {
        QFETCH(QJsonObject, userInfo);
        QFETCH(QList<Row>, rows);
        // The zone is fixed to UTC so that the expiry date does not change with the machine
        // running the test.
        QCOMPARE(
            SettingsPanel::accountRowsOf(AccountDetails::fromUserInfo(userInfo), QTimeZone::utc()),
            rows);
    }

    // Zero as a number or as text, an empty text, the text "null" and a real null all mean that
    // nothing useful was reported. The device in use is then counted, so the row never says 0.
    void devicesCountThisOneWhenNoneAreReported()
    {
        for (const QJsonValue &value :
             {QJsonValue(0), QJsonValue("0"), QJsonValue(""), QJsonValue("null"), QJsonValue()}) {
            const QList<Row> rows = SettingsPanel::accountRowsOf(
                AccountDetails::fromUserInfo({{"active_cons", value}}));
            QCOMPARE(valueOf(rows, "Dispositivos:"), QStringLiteral("1 (Este dispositivo)"));
        }
    }

    void accountSectionFollowsTheRequest()
    {
        ShellRig rig;
        rig.saveAccount();
        // Makes the account request fail while the server itself stays reachable.
        rig.catalogue.accountInfoStatus = 500;
        auto shell = rig.makeShell();
        SettingsPanel *settings = shell->settings();
        // The section is in its loading state even before open() starts the request.
        QCOMPARE(settings->accountState(), AccountStatus::Loading);
        awaitTask(shell->open());
        // A failed request says so instead of spinning for ever.
        QCOMPARE(settings->accountState(), AccountStatus::Failed);
        QVERIFY(settings->accountRows().isEmpty());

        rig.catalogue.accountInfoStatus = 200;
        rig.catalogue.userInfo = QJsonObject{{"username", "U"}, {"status", "Active"}};
        // The answer may come before the call returns when the machine is busy: the states are
        // recorded as they pass.
        QList<AccountStatus::State> states;
        // Connected after the failure, so the list holds only what the retry passes through.
        connect(settings, &SettingsPanel::accountChanged, this,
                [&] { states.append(settings->accountState()); });
        settings->retryAccountInfo();
        // retryAccountInfo() gives no task to await, so the test runs the event loop until the
        // answer has arrived.
        QTRY_COMPARE(settings->accountState(), AccountStatus::Shown);
        // An exact comparison: one change to loading and one to shown, with no repeated signal and
        // no return to the failed state.
        QCOMPARE(states,
                 (QList<AccountStatus::State>{AccountStatus::Loading, AccountStatus::Shown}));
        QCOMPARE(settings->accountRows().size(), 5);
        QCOMPARE(settings->accountRows().first().toMap().value("value").toString(),
                 QStringLiteral("U"));
    }

    // A PIN is exactly four digits and is handled as text. Treated as a number, "0123" would lose
    // its zero and be left with three digits.
    void pinCreation_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("a letter") << "12a4" << false;
        QTest::newRow("three digits") << "123" << false;
        QTest::newRow("leading zero") << "0123" << true;
    }
    void pinCreation()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        ShellRig rig;
        auto shell = rig.makeShell();
        SettingsPanel *settings = shell->settings();
        // Created before the PIN is typed, because the task itself asks for the dialog.
        QSignalSpy dialog(settings, &SettingsPanel::blockCategoriesRequested);
        awaitTask(settings->createPinTask(typed));
        QCOMPARE(settings->pinSet(), accepted);
        // Accepted: the blocking dialog opens at once, without asking the new PIN.
        QCOMPARE(dialog.count(), accepted ? 1 : 0);
        QCOMPARE(rig.messages.text(), accepted ? QStringLiteral("PIN establecido. Selecciona las "
                                                                "categorías a bloquear.")
                                               : QStringLiteral("El PIN debe tener 4 dígitos."));
    }

    void guardedActionsNeedTheRightPin()
    {
        ShellRig rig;
        auto shell = rig.makeShell();
        SettingsPanel *settings = shell->settings();
        awaitTask(settings->createPinTask(QStringLiteral("2468")));
        awaitTask(settings->saveBlockedCategoriesTask({QStringLiteral("7")}));
        QCOMPARE(rig.messages.text(), QStringLiteral("Categorías bloqueadas actualizadas."));
        // Created only now, since creating the PIN has already asked for the dialog once and would
        // spoil the counts below.
        QSignalSpy dialog(settings, &SettingsPanel::blockCategoriesRequested);

        // A wrong PIN must stop both actions: no dialog is asked for and the PIN stays set.
        for (auto action : {SettingsPanel::ModifyCategories, SettingsPanel::RemovePin}) {
            awaitTask(settings->submitPinTask(action, QStringLiteral("1111")));
            QCOMPARE(rig.messages.text(), QStringLiteral("PIN Incorrecto"));
        }
        QCOMPARE(dialog.count(), 0);
        QVERIFY(settings->pinSet());

        awaitTask(settings->submitPinTask(SettingsPanel::ModifyCategories, "2468"));
        QCOMPARE(dialog.count(), 1);
        QCOMPARE(settings->blockedCategories(), QStringList{"7"});

        // Removing the PIN also empties the list of blocked categories, so "7" does not stay
        // blocked with no PIN left to unblock it.
        awaitTask(settings->submitPinTask(SettingsPanel::RemovePin, "2468"));
        QVERIFY(!settings->pinSet());
        QVERIFY(settings->blockedCategories().isEmpty());
        QCOMPARE(rig.messages.text(), QStringLiteral("Control Parental desactivado."));
    }

    void historyResetClearsEveryProfile()
    {
        ShellRig rig;
        rig.saveAccount();
        auto shell = rig.makeShell();
        awaitTask(shell->open());
        const ContentItem film(QStringLiteral("vod_5"), QStringLiteral("Película"), QString(),
                               QStringLiteral("http://s/5.mp4"), QStringLiteral("movie"));
        const QString active = shell->activeProfile().id;
        // "otro" is only an id under which history is saved, not the active profile. It shows that
        // the reset reaches beyond the profile in use.
        for (const QString &profile : {active, QStringLiteral("otro")})
            QVERIFY(awaitTask(rig.history.saveProgress(film, 600, 6000, profile)));
        // The film was saved after the shell had loaded its home page. Choosing the same profile
        // again makes the page read the history anew.
        awaitTask(shell->chooseProfile(shell->activeProfile()));
        QCOMPARE(shell->home()->continueWatching()->count(), 1);

        awaitTask(shell->settings()->resetHistoryTask());
        // The home page follows the reset by itself, possibly after the task has finished, hence
        // the wait.
        QTRY_COMPARE(shell->home()->continueWatching()->count(), 0);
        // The home page shows just the active profile, so both histories are also read back from
        // the store.
        for (const QString &profile : {active, QStringLiteral("otro")})
            QVERIFY(awaitTask(rig.history.loadHistory(profile))->isEmpty());
        QCOMPARE(rig.messages.text(), QStringLiteral("Historial limpiado correctamente."));
    }

    void sectionSurvivesLeavingThePage()
    {
        ShellRig rig;
        auto shell = rig.makeShell();
        shell->settings()->setSection(2);
        // A page that starts no request without an account, so nothing is left waiting.
        shell->selectPage(MainShell::LivePage);
        shell->selectPage(MainShell::SettingsPage);
        // Going to another page and back must not put the panel on its first section again.
        QCOMPARE(shell->settings()->section(), 2);
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
