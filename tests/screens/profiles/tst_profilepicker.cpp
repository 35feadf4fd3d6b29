// The profile page's rules over a temporary store, with the vendor played by a fake server on
// loopback; choosing and deleting go through a real main shell.
#include "ShellRig.h"
#include "screens/profiles/ProfilePicker.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Keeps the model's row order, so comparing with a list of names checks the order too.
QStringList namesOf(const ProfileListModel &model)
{
    QStringList names;
    for (const Profile &profile : model.profiles())
        names << profile.name;
    return names;
}

// Reads the store itself, not the picker's model, so a test can tell a change that was saved from
// one that only reached the page.
QStringList storedNames(ShellRig &rig)
{
    QStringList names;
    for (const Profile &profile : awaitTask(rig.profiles.loadProfiles()))
        names << profile.name;
    return names;
}

} // namespace

// Tests of the page alone use Page and await the picker's tasks. Tests in which a choice or a
// deletion must reach the rest of the application build a shell from the rig and use the shell's
// own picker.
class TestProfilePicker : public QObject
{
    Q_OBJECT

    // A picker of its own (no shell) that records what it announces.
    struct Page
    {
        // The picker is given the rig's own services, so the rig has to be declared before the
        // page and outlive it. The lambda holds this page's address, which is why a Page has to
        // stay where it was built.
        explicit Page(ShellRig &rig)
            : picker(ProfilePicker::Services{rig.profiles, rig.vendor, rig.messages, &rig.keyboard,
                                             rig.server.baseUrl()})
        {
            QObject::connect(&picker, &ProfilePicker::profileChosen, &picker,
                             [this](const Profile &p) { selected.append(p); });
        }

        // Declared before the picker, so it is destroyed after it and the connected lambda never
        // writes to a dead list.
        QList<Profile> selected;
        ProfilePicker picker;
    };

    // Writes straight to the store, past any picker, so an open page learns of these profiles at
    // its next open(). The rig's clock stands still by itself: without the added millisecond two
    // profiles made in a row would get the same id.
    static void createProfiles(ShellRig &rig, const QStringList &names)
    {
        for (const QString &name : names) {
            awaitTask(rig.profiles.createProfile(name, QString()));
            // Ids are creation times in milliseconds.
            rig.now = rig.now.addMSecs(1);
        }
    }

private Q_SLOTS:
    // Each row is the answer to the second visit. Only a successful answer with a non-empty list
    // replaces the built-in pictures; an empty list and a failure both leave them.
    void avatarChoicesComeFromTheVendorWhenItOffersAny_data()
    {
        QTest::addColumn<QJsonObject>("bootstrap");
        QTest::addColumn<bool>("fromVendor");
        QTest::newRow("vendor avatars")
            << QJsonObject{{"status", "success"},
                           {"avatars", QJsonArray{"http://a/1", "http://a/2"}}}
            << true;
        QTest::newRow("an answer without avatars")
            << QJsonObject{{"status", "success"}, {"avatars", QJsonArray{}}} << false;
        QTest::newRow("a failed answer") << QJsonObject{{"status", "fail"}} << false;
    }

    void avatarChoicesComeFromTheVendorWhenItOffersAny()
    {
        QFETCH(QJsonObject, bootstrap);
        QFETCH(bool, fromVendor);
        ShellRig rig;
        Page page(rig);
        const QString base = rig.server.baseUrl();
        const QStringList builtIn{base + "/seed/av1/200/200", base + "/seed/av2/200/200",
                                  base + "/seed/av3/200/200", base + "/seed/av4/200/200"};
        // The built-in choices are there before the first open(), so the page has pictures without
        // any answer.
        QCOMPARE(page.picker.avatarChoices(), builtIn);

        // A visit that got the vendor's avatars, then one with this answer: each visit starts
        // from the built-in four.
        rig.catalogue.bootstrap = {{"status", "success"}, {"avatars", QJsonArray{"http://old/1"}}};
        awaitTask(page.picker.open());
        QCOMPARE(page.picker.avatarChoices(), QStringList{"http://old/1"});
        rig.catalogue.bootstrap = bootstrap;
        awaitTask(page.picker.open());
        // If the picker kept its previous list, the two rows without vendor avatars would still
        // show the single old picture here instead of the four built-in ones.
        const QStringList expected = fromVendor ? QStringList{"http://a/1", "http://a/2"} : builtIn;
        QCOMPARE(page.picker.avatarChoices(), expected);

        // Asked without a DNS key.
        const QList<FakePanelServer::Request> asked =
            rig.server.requestsFor("/api/app_bootstrap.php");
        // One request for each of the two visits: the first answer is not reused for the second.
        QCOMPARE(asked.size(), 2);
        const QUrlQuery query(QString::fromUtf8(asked.last().query));
        // An absent "dns" item and an empty one both read as empty, so either passes.
        QVERIFY(query.queryItemValue(QStringLiteral("dns")).isEmpty());
    }

    void eachVisitStartsInNormalModeWithTheStoredProfiles()
    {
        ShellRig rig;
        Page page(rig);
        awaitTask(page.picker.open());
        // A store to which nothing was added still yields one profile, "Principal", with a fixed
        // id rather than one made from the clock.
        QCOMPARE(namesOf(*page.picker.profiles()), QStringList{"Principal"});
        QCOMPARE(page.picker.profiles()->profiles().first().id, QStringLiteral("default_1"));

        page.picker.toggleManageMode();
        QVERIFY(page.picker.manageMode());
        // The add tile is not there in manage mode: nothing opens the create dialog.
        page.picker.openCreateDialog();
        QCOMPARE(page.picker.dialog(), ProfilePicker::NoDialog);
        page.picker.toggleManageMode(); // "Listo"
        page.picker.openCreateDialog();
        QCOMPARE(page.picker.dialog(), ProfilePicker::CreateDialog);
        page.picker.closeDialog();
        // Leaves the page in manage mode on purpose, so the next open() has a mode to reset.
        page.picker.toggleManageMode();

        // Meanwhile another profile reaches the store.
        createProfiles(rig, {QStringLiteral("Ana")});
        awaitTask(page.picker.open());
        QVERIFY(!page.picker.manageMode());
        QCOMPARE(page.picker.dialog(), ProfilePicker::NoDialog);
        // "Ana" was written to the store behind the picker's back; open() reads the list again and
        // puts her after the first profile.
        QCOMPARE(namesOf(*page.picker.profiles()), (QStringList{"Principal", "Ana"}));
        // Opening the page, toggling the mode and using the dialog must not count as choosing a
        // profile.
        QVERIFY(page.selected.isEmpty());
    }

    void theOnlyProfileIsNeverOfferedForDeletion()
    {
        ShellRig rig;
        Page page(rig);
        awaitTask(page.picker.open());
        page.picker.toggleManageMode();
        // In manage mode activating a row asks to delete it instead of choosing it. With one
        // profile left the request ends in a message and no dialog opens.
        awaitTask(page.picker.activateProfileTask(0));
        QCOMPARE(rig.messages.text(), ProfilePicker::lastProfileMessage());
        // Compared with the literal as well, since the check above would pass whatever text the
        // function returned.
        QCOMPARE(rig.messages.text(), QStringLiteral("No puedes eliminar el único perfil activo."));
        QCOMPARE(rig.messages.duration(), 4000);
        QCOMPARE(page.picker.dialog(), ProfilePicker::NoDialog);
        QVERIFY(page.selected.isEmpty());
        QCOMPARE(namesOf(*page.picker.profiles()), QStringList{"Principal"});
    }

    // The first column is what goes into the name field, the second the name expected in the
    // store. Trimming comes before the emptiness test, so three blanks count as no name.
    void savingANewProfile_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("created"); // empty: nothing is created
        QTest::newRow("a name") << QStringLiteral("Eva") << QStringLiteral("Eva");
        QTest::newRow("blanks around it are trimmed")
            << QStringLiteral("  Luis Ángel \t") << QStringLiteral("Luis Ángel");
        QTest::newRow("blanks only") << QStringLiteral("   ") << QString();
        QTest::newRow("nothing") << QString() << QString();
    }

    void savingANewProfile()
    {
        QFETCH(QString, typed);
        QFETCH(QString, created);
        ShellRig rig;
        createProfiles(rig, {QStringLiteral("Ana")});
        Page page(rig);
        awaitTask(page.picker.open());
        // Taken before the creation, to show afterwards that adding a profile does not switch to
        // it.
        const Profile activeBefore = awaitTask(rig.profiles.getActiveProfile());

        page.picker.openCreateDialog();
        // The second argument is an index into avatarChoices(). The rig's vendor fails by default,
        // so the choices are the built-in four and index 2 is the third of them, av3.
        awaitTask(page.picker.createProfileTask(typed, 2));
        // A refused name leaves the dialog open for another try, and neither the store nor the
        // model gains a row: both still hold two profiles.
        if (created.isEmpty()) {
            QCOMPARE(page.picker.dialog(), ProfilePicker::CreateDialog);
            QCOMPARE(storedNames(rig), (QStringList{"Principal", "Ana"}));
            QCOMPARE(page.picker.profiles()->count(), 2);
            return;
        }
        QCOMPARE(page.picker.dialog(), ProfilePicker::NoDialog);
        QCOMPARE(namesOf(*page.picker.profiles()), (QStringList{"Principal", "Ana", created}));
        QCOMPARE(page.picker.profiles()->profiles().last().avatarUrl,
                 page.picker.avatarChoices().at(2));
        QCOMPARE(storedNames(rig), (QStringList{"Principal", "Ana", created}));
        // Neither chosen nor made active: the page stays.
        QVERIFY(page.selected.isEmpty());
        QCOMPARE(awaitTask(rig.profiles.getActiveProfile()), activeBefore);
        // The dialog is closed, so a second press creates nothing more.
        awaitTask(page.picker.createProfileTask(typed, 2));
        QCOMPARE(storedNames(rig).size(), 3);
    }

    // Only "Ana" gets history, and she is not the active profile at the start. The one film on the
    // home page at the end can therefore only come from switching to her.
    void choosingAProfileTakesTheShellHomeWithItsHistory()
    {
        ShellRig rig;
        createProfiles(rig, {QStringLiteral("Ana")});
        const Profile ana = awaitTask(rig.profiles.loadProfiles()).last();
        const ContentItem film(QStringLiteral("vod_9"), QStringLiteral("Nueve"), {}, {},
                               QStringLiteral("movie"));
        QVERIFY(awaitTask(rig.history.saveProgress(film, 600, 6000, ana.id)));
        // Declared after the rig, so the shell is destroyed before the services it uses.
        auto shell = rig.makeShell();
        awaitTask(shell->open());
        ProfilePicker &picker = *shell->profilePicker();

        shell->selectPage(MainShell::ProfilesPage);
        // selectPage() returns nothing to await, so the event loop has to run until the page has
        // loaded its list.
        QTRY_COMPARE(picker.profiles()->count(), 2);
        QCOMPARE(shell->selectedPage(), int(MainShell::ProfilesPage));
        // Row 1 is "Ana": the default profile comes first, then the created ones in order. Outside
        // manage mode this chooses the profile, which stores it as active and takes the shell
        // home.
        awaitTask(picker.activateProfileTask(1));
        QCOMPARE(awaitTask(rig.profiles.getActiveProfile()), ana);
        QCOMPARE(shell->activeProfile(), ana);
        QCOMPARE(shell->selectedPage(), int(MainShell::HomePage));
        QTRY_COMPARE(shell->home()->continueWatching()->count(), 1);
        QCOMPARE(shell->home()->continueWatching()->get(0).id(), QStringLiteral("vod_9"));
    }

    // Rows are 0 "Principal", 1 "Ana" and 2 "Eva". Deleting row 2 leaves the active profile alone;
    // deleting row 1 removes the active one, and "Principal" takes over.
    void deletingAProfile_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<QString>("activeAfter");
        // "Ana" is active and has watched something; "Principal" has not.
        QTest::newRow("another profile") << 2 << QStringList{"Principal", "Ana"} << "Ana";
        QTest::newRow("the active profile") << 1 << QStringList{"Principal", "Eva"} << "Principal";
    }

    void deletingAProfile()
    {
        QFETCH(int, row);
        QFETCH(QStringList, left);
        QFETCH(QString, activeAfter);
        ShellRig rig;
        createProfiles(rig, {QStringLiteral("Ana"), QStringLiteral("Eva")});
        const Profile ana = awaitTask(rig.profiles.loadProfiles()).at(1);
        const ContentItem film(QStringLiteral("vod_9"), QStringLiteral("Nueve"), {}, {},
                               QStringLiteral("movie"));
        QVERIFY(awaitTask(rig.history.saveProgress(film, 600, 6000, ana.id)));
        // Made active before the shell opens, so that the shell starts on "Ana" and shows her
        // film.
        awaitTask(rig.profiles.setActiveProfile(ana));
        auto shell = rig.makeShell();
        awaitTask(shell->open());
        QCOMPARE(shell->home()->continueWatching()->count(), 1);
        ProfilePicker &picker = *shell->profilePicker();
        shell->selectPage(MainShell::ProfilesPage);
        QTRY_COMPARE(picker.profiles()->count(), 3);
        picker.toggleManageMode();

        // Asked first; "Cancelar" deletes nothing.
        awaitTask(picker.activateProfileTask(row));
        QCOMPARE(picker.dialog(), ProfilePicker::DeleteDialog);
        QCOMPARE(picker.profileToDelete().name, namesOf(*picker.profiles()).at(row));
        picker.closeDialog();
        QCOMPARE(storedNames(rig).size(), 3);

        // Cancelling closed the dialog, so the row has to be activated again before the deletion
        // can be confirmed.
        awaitTask(picker.activateProfileTask(row));
        awaitTask(picker.confirmDeleteTask());
        QCOMPARE(picker.dialog(), ProfilePicker::NoDialog);
        QCOMPARE(namesOf(*picker.profiles()), left);
        QCOMPARE(storedNames(rig), left);
        // Deleting leaves the page where it was and still in manage mode, so another profile can
        // be removed straight away.
        QVERIFY(picker.manageMode());
        QCOMPARE(shell->selectedPage(), int(MainShell::ProfilesPage));
        // The shell follows the stored active profile at once, with that profile's history.
        QCOMPARE(awaitTask(rig.profiles.getActiveProfile()).name, activeAfter);
        QTRY_COMPARE(shell->activeProfile().name, activeAfter);
        // "Ana" keeps her single entry when another profile goes. When she is deleted the count
        // must fall to 0, because "Principal" has watched nothing.
        QTRY_COMPARE(shell->home()->continueWatching()->count(), activeAfter == u"Ana" ? 1 : 0);
    }
};

// Needs an application object for the event loop that the server, the client and the tasks run on,
// but no window system.
QTEST_GUILESS_MAIN(TestProfilePicker)
#include "tst_profilepicker.moc"
