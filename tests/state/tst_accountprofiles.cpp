/*
 * Checks how the account, the terms flag and the viewer profiles are kept in the preferences
 * store. Each test gets a new temporary store, acts through AccountStore, TermsFlag or
 * ProfileService, and then compares both what the service returns and the raw text under its key.
 * Reopening the store between writing and reading shows that a value really was saved. Several
 * tests put a folder where the store file should be, so that opening fails and the error paths
 * run.
 */
#include "StateFixture.h"
#include "state/AccountStore.h"
#include "state/ProfileService.h"
#include "state/TermsFlag.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString kEndpoint = QStringLiteral("http://images.test");
// These keys name data already saved on users' devices, so the tests spell them out: a changed key
// in the code would lose that data and fail here.
const QString kProfilesKey = QStringLiteral("velmora_profiles_v1");
const QString kActiveKey = QStringLiteral("velmora_active_profile_v1");
const QString kAccountKey = QStringLiteral("velmora_xtream_account_direct");

// Every field set here differs from an empty account, so a field lost on the way to the store and
// back shows up in the comparison. The quote in the password needs escaping in JSON and the ö
// needs correct UTF-8.
PanelAccount account()
{
    PanelAccount a;
    a.serverUrl = QStringLiteral("http://panel.test:8080");
    a.username = QStringLiteral("ana");
    a.password = QStringLiteral("p\"ass wörd");
    a.status = QStringLiteral("Active");
    a.expDate = QDateTime(QDate(2025, 3, 1), QTime(13, 45));
    a.isTrial = true;
    a.activeCons = 1;
    a.maxCons = 2;
    return a;
}

// Keeps the order of the list, so comparing names also checks the order of the profiles.
QStringList names(const QList<Profile> &profiles)
{
    QStringList out;
    for (const Profile &p : profiles)
        out.append(p.name);
    return out;
}

} // namespace

class TestAccountProfiles : public QObject
{
    Q_OBJECT

    std::unique_ptr<StateFixture> f;
    // The service's clock in milliseconds. It stands still unless a test advances it, which makes
    // the ids of new profiles predictable.
    qint64 m_now = 1700000000000;

    ProfileService profiles()
    {
        // The clock reads m_now at each call, so a change to it reaches a service that already
        // exists. The service also refers to the current store, so call this after reopen(), not
        // before.
        return ProfileService(*f->store, kEndpoint,
                              [this] { return QDateTime::fromMSecsSinceEpoch(m_now); });
    }

private Q_SLOTS:
    void init() { f = std::make_unique<StateFixture>(); }
    void cleanup() { f.reset(); }

    void accountRoundTripWithProtectedPassword()
    {
        AccountStore accounts(*f->store, *f->protector);
        // An empty store gives no account, not an account with empty fields.
        QCOMPARE(awaitTask(accounts.loadSavedAccount()), std::nullopt);
        QVERIFY(awaitTask(accounts.saveAccount(account())));
        const QString stored = *f->store->readText(kAccountKey);
        // The part with ö is searched for because JSON would escape the quote, so looking for the
        // whole password could miss it in plain text.
        QVERIFY(!stored.contains(QStringLiteral("wörd")));
        // Checked on the raw text because the order of the fields matters here: QJsonObject sorts
        // its keys, so going through it would lose the order.
        QVERIFY(stored.startsWith(QStringLiteral("{\"serverUrl\":\"http://panel.test:8080\",")));
        f->reopen();
        AccountStore later(*f->store, *f->protector);
        // The whole account is compared after reopening, so the password must come back exactly as
        // it was before protection.
        QCOMPARE(awaitTask(later.loadSavedAccount()), account());
    }

    void plainPasswordIsReadAndProtectedOnTheNextSave()
    {
        PanelAccount plain = account();
        // toJson() writes the password as it is, which gives a stored account with an unprotected
        // password.
        f->put(kAccountKey, QString::fromUtf8(plain.toJson()));
        AccountStore accounts(*f->store, *f->protector);
        const auto loaded = awaitTask(accounts.loadSavedAccount());
        QVERIFY(loaded);
        QCOMPARE(loaded->password, plain.password);
        // Loading alone is not shown to convert anything; the protected form is checked after this
        // save.
        QVERIFY(awaitTask(accounts.saveAccount(*loaded)));
        const QJsonObject stored =
            QJsonDocument::fromJson(f->store->readText(kAccountKey)->toUtf8()).object();
        QVERIFY(DataProtector::isProtected(stored.value(QLatin1String("password")).toString()));
    }

    void unreadableAccountIsNoAccount_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("not JSON") << QStringLiteral("{serverUrl");
        QTest::newRow("not an object") << QStringLiteral("[]");
        // isTrial is text instead of a boolean. One field of the wrong type rejects the whole
        // account.
        QTest::newRow("wrong type") << QStringLiteral("{\"serverUrl\":\"h\",\"isTrial\":\"1\"}");
        // A password that cannot be recovered also means no account, so the caller never gets one
        // with a missing or garbled password.
        QTest::newRow("password of another key")
            << QStringLiteral("{\"serverUrl\":\"h\",\"password\":\"enc1:sodium-mid:"
                              "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA\"}");
    }

    void unreadableAccountIsNoAccount()
    {
        QFETCH(QString, stored);
        f->put(kAccountKey, stored);
        AccountStore accounts(*f->store, *f->protector);
        QCOMPARE(awaitTask(accounts.loadSavedAccount()), std::nullopt);
    }

    void logoutRemovesOnlyTheAccount()
    {
        AccountStore accounts(*f->store, *f->protector);
        QVERIFY(awaitTask(accounts.saveAccount(account())));
        // Unrelated entries, a list and a flag, that must survive the logout; with the account
        // gone exactly these two keys remain.
        f->put(QStringLiteral("velmora_favorites"), QStringList{QStringLiteral("{}")});
        f->put(QStringLiteral("terms_accepted"), true);
        QVERIFY(awaitTask(accounts.clearSavedAccount()));
        QCOMPARE(awaitTask(accounts.loadSavedAccount()), std::nullopt);
        QCOMPARE(f->store->allKeys().size(), 2);
    }

    void accountFailures()
    {
        // No key to protect with: the password is never written in the clear.
        auto unprotected = f->makeProtector(false);
        // The store itself works here, so the failure comes only from the protector. Saving must
        // then write nothing at all, not even the account without its password.
        AccountStore accounts(*f->store, *unprotected);
        QVERIFY(!awaitTask(accounts.saveAccount(account())));
        QVERIFY(!f->store->contains(kAccountKey));
        // A store that cannot open reports it.
        QVERIFY(QDir().mkpath(f->storePath()));
        f->reopen();
        AccountStore broken(*f->store, *f->protector);
        // Saving and clearing report the failure through their result, while loading cannot tell
        // it apart from having no account.
        QVERIFY(!awaitTask(broken.saveAccount(account())));
        QVERIFY(!awaitTask(broken.clearSavedAccount()));
        QCOMPARE(awaitTask(broken.loadSavedAccount()), std::nullopt);
    }

    void termsFlag()
    {
        TermsFlag terms(*f->store);
        QVERIFY(!awaitTask(terms.isTermsAccepted()));
        QVERIFY(!QFile::exists(f->storePath())); // reading writes nothing
        QVERIFY(awaitTask(terms.setTermsAccepted()));
        f->reopen();
        TermsFlag later(*f->store);
        QVERIFY(awaitTask(later.isTermsAccepted()));
        // The text "true" is not the boolean true. A value of the wrong type counts as not
        // accepted, so the user is asked again.
        f->put(QStringLiteral("terms_accepted"), QStringLiteral("true"));
        QVERIFY(!awaitTask(later.isTermsAccepted()));
    }

    void freshStoreHasTheDefaultProfileAndWritesNothing()
    {
        ProfileService service = profiles();
        // The avatar address is built from the endpoint given to the service, followed by
        // /seed/avatar1/200/200.
        const Profile expected{QStringLiteral("default_1"), QStringLiteral("Principal"),
                               QStringLiteral("http://images.test/seed/avatar1/200/200")};
        QCOMPARE(awaitTask(service.loadProfiles()), QList<Profile>{expected});
        QCOMPARE(awaitTask(service.getActiveProfile()), expected);
        // The default profile is made up on reading. Nothing is stored until a real change needs
        // it.
        QVERIFY(!QFile::exists(f->storePath()));
    }

    void firstProfileWritesTheDefaultToo()
    {
        ProfileService service = profiles();
        awaitTask(
            service.createProfile(QStringLiteral("  Ana "), QStringLiteral("http://a/1.png")));
        const QList<Profile> list = awaitTask(service.loadProfiles());
        // The default existed only in memory until now. Without being written along with Ana, it
        // would vanish as soon as the list held a stored entry. The spaces around the name are
        // gone as well.
        QCOMPARE(names(list), QStringList({QStringLiteral("Principal"), QStringLiteral("Ana")}));
        // The id is the clock's value in milliseconds as text.
        QCOMPARE(list[1].id, QStringLiteral("1700000000000"));
        QCOMPARE(
            f->storedList(kProfilesKey)[1],
            QStringLiteral(
                "{\"id\":\"1700000000000\",\"name\":\"Ana\",\"avatarUrl\":\"http://a/1.png\"}"));
        // Created within the same millisecond: still a distinct id (and so its own history).
        awaitTask(service.createProfile(QStringLiteral("Luis"), QString()));
        // The clock has not moved, so 1700000000000 is already taken by Ana and the next free
        // number is used.
        QCOMPARE(awaitTask(service.loadProfiles())[2].id, QStringLiteral("1700000000001"));
        // Blank names create nothing; the active profile never changed.
        awaitTask(service.createProfile(QStringLiteral("   "), QString()));
        QCOMPARE(awaitTask(service.loadProfiles()).size(), 3);
        // Creating a profile does not switch to it.
        QCOMPARE(awaitTask(service.getActiveProfile()).id, QStringLiteral("default_1"));
    }

    void deletingProfiles()
    {
        ProfileService service = profiles();
        // One profile: nothing to delete, even when the id matches.
        awaitTask(service.deleteProfile(QStringLiteral("default_1")));
        QVERIFY(!QFile::exists(f->storePath()));

        awaitTask(service.createProfile(QStringLiteral("Ana"), QString()));
        ++m_now;
        awaitTask(service.createProfile(QStringLiteral("Luis"), QString()));
        QList<Profile> list = awaitTask(service.loadProfiles());
        // The list is Principal, Ana, Luis, so index 2 makes Luis active and index 1 below deletes
        // Ana.
        awaitTask(service.setActiveProfile(list[2]));
        // Another profile goes: the active one stays.
        awaitTask(service.deleteProfile(list[1].id));
        QCOMPARE(awaitTask(service.getActiveProfile()), list[2]);
        // The active one goes: the first remaining becomes active.
        awaitTask(service.deleteProfile(list[2].id));
        // Only Principal is left, so it takes over. Without this step the active profile would be
        // one that is no longer in the list.
        QCOMPARE(awaitTask(service.getActiveProfile()).id, QStringLiteral("default_1"));
        QCOMPARE(names(awaitTask(service.loadProfiles())),
                 QStringList{QStringLiteral("Principal")});
        // Back to one profile, this time from a stored list: the rule about the last one holds
        // here too.
        awaitTask(service.deleteProfile(QStringLiteral("default_1")));
        QCOMPARE(awaitTask(service.loadProfiles()).size(), 1);
    }

    void profileDecoding_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("name"); // empty: unreadable
        QTest::newRow("no name") << QStringLiteral("{\"id\":\"7\",\"avatarUrl\":\"a\"}")
                                 << QStringLiteral("Perfil");
        // Null is treated like a missing field: the name becomes "Perfil" and the avatar gets a
        // value that is not empty.
        QTest::newRow("nulls") << QStringLiteral("{\"id\":null,\"name\":null,\"avatarUrl\":null}")
                               << QStringLiteral("Perfil");
        // A number is neither missing nor text, so the entry is rejected instead of getting the
        // default name.
        QTest::newRow("number name") << QStringLiteral("{\"id\":\"7\",\"name\":5}") << QString();
        QTest::newRow("not JSON") << QStringLiteral("Ana") << QString();
    }

    void profileDecoding()
    {
        QFETCH(QString, stored);
        QFETCH(QString, name);
        const QString other = QStringLiteral("{\"id\":\"9\",\"name\":\"Eva\",\"avatarUrl\":\"e\"}");
        // The readable second entry shows that one bad entry does not take the rest of the list
        // with it.
        f->put(kProfilesKey, QStringList{stored, other});
        // The same text is stored as the active profile, so both readers are checked against the
        // same rules.
        f->put(kActiveKey, stored);
        ProfileService service = profiles();
        const QList<Profile> list = awaitTask(service.loadProfiles());
        const Profile active = awaitTask(service.getActiveProfile());
        if (!name.isEmpty()) {
            QCOMPARE(names(list), QStringList({name, QStringLiteral("Eva")}));
            QCOMPARE(active.name, name);
            QCOMPARE(list[0].avatarUrl.isEmpty(), false);
            return;
        }
        QCOMPARE(names(list), QStringList{QStringLiteral("Eva")});
        // An unreadable active profile falls back to the default one, although Eva is the only
        // entry in the list.
        QCOMPARE(active.id, QStringLiteral("default_1"));
        // Adding a profile keeps the entry it could not read, exactly as stored.
        awaitTask(
            service.addProfile(Profile{QStringLiteral("10"), QStringLiteral("Leo"), QString()}));
        // The order is kept and the new entry goes last. Rewriting the list from the decoded
        // profiles alone would drop the unreadable entry for good.
        QCOMPARE(
            f->storedList(kProfilesKey),
            QStringList(
                {stored, other,
                 QString::fromUtf8(
                     Profile{QStringLiteral("10"), QStringLiteral("Leo"), QString()}.toJson())}));
    }

    void profileStoreFailuresAreSwallowed()
    {
        QVERIFY(QDir().mkpath(f->storePath()));
        f->reopen();
        ProfileService service = profiles();
        // These calls give no result to check. The test is that each one finishes despite the
        // failed store, and that reading afterwards still gives the default profile.
        awaitTask(service.createProfile(QStringLiteral("Ana"), QString()));
        awaitTask(
            service.setActiveProfile(Profile{QStringLiteral("1"), QStringLiteral("x"), QString()}));
        awaitTask(service.deleteProfile(QStringLiteral("default_1")));
        QCOMPARE(names(awaitTask(service.loadProfiles())),
                 QStringList{QStringLiteral("Principal")});
        QCOMPARE(awaitTask(service.getActiveProfile()).id, QStringLiteral("default_1"));
    }
};

// The services need an event loop for their tasks but no window, so the test runs without a GUI
// application.
QTEST_GUILESS_MAIN(TestAccountProfiles)
#include "tst_accountprofiles.moc"
