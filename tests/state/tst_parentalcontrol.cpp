/*
 * Checks that a four-digit PIN and a list of blocked category ids survive in the preferences
 * store, and that a category asks for the PIN only when both are present. Every control is built
 * through control(), which waits for the saved state to load before the test goes on. After
 * f->reopen() the tests build a new control, so what it answers comes from what was saved and not
 * from the memory of the earlier one. The last test puts a folder in the place of the store file
 * to make saving fail.
 */
#include "StateFixture.h"
#include "state/ParentalControl.h"

#include <QSignalSpy>

namespace {
// The tests plant and read the PIN under this literal key, so a changed key in the class fails
// here instead of silently losing PINs that are already saved.
const QString kPinKey = QStringLiteral("velmora_parental_pin");
const QString kBlockedKey = QStringLiteral("velmora_blocked_cats");
} // namespace

class TestParentalControl : public QObject
{
    Q_OBJECT

    std::unique_ptr<StateFixture> f;

    // Needs the fixture made by init(). The result is a local of the test, so it is gone before
    // cleanup() frees the store it was built on.
    std::unique_ptr<ParentalControl> control()
    {
        // Argon2id is slow by design; the lowest cost keeps the many PIN checks quick.
        auto c =
            std::make_unique<ParentalControl>(*f->store, ParentalControl::DigestCost::minimum());
        // Without this wait, isPinSet() and requiresPin() could be asked before the saved state is
        // in memory.
        awaitTask(c->loadParentalState());
        return c;
    }

private Q_SLOTS:
    // Qt Test calls this before every data row too, so a PIN accepted in one row of pinFormat()
    // cannot make the next row find a stored key.
    void init() { f = std::make_unique<StateFixture>(); }
    void cleanup() { f.reset(); }

    void pinFormat_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("four digits") << QStringLiteral("1234") << true;
        // Handled as a number this would shrink to 7; the PIN has to stay text.
        QTest::newRow("leading zero") << QStringLiteral("0007") << true;
        QTest::newRow("letter") << QStringLiteral("12a4") << false;
        QTest::newRow("three digits") << QStringLiteral("123") << false;
        QTest::newRow("five digits") << QStringLiteral("12345") << false;
        // QChar::isDigit() accepts these four characters, so a check built on it would let them
        // through. Only 0 to 9 count.
        QTest::newRow("other digits") << QStringLiteral("١٢٣٤") << false;
        QTest::newRow("blank") << QStringLiteral("    ") << false;
    }

    void pinFormat()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        auto parental = control();
        const ParentalControl::PinResult result = awaitTask(parental->setParentalPin(typed));
        QCOMPARE(result.accepted, accepted);
        QCOMPARE(result.message,
                 accepted ? QStringLiteral("PIN establecido. Selecciona las categorías a bloquear.")
                          : QStringLiteral("El PIN debe tener 4 dígitos."));
        // Memory and store must agree: a refused PIN neither becomes active nor leaves a key
        // behind.
        QCOMPARE(parental->isPinSet(), accepted);
        QCOMPARE(f->store->contains(kPinKey), accepted);
    }

    void pinIsStoredAsDigestAndChecked()
    {
        auto parental = control();
        QVERIFY(awaitTask(parental->setParentalPin(QStringLiteral("0420"))).accepted);
        // readText() gives an optional; the accepted result above is what makes dereferencing it
        // valid.
        const QString stored = *f->store->readText(kPinKey);
        QVERIFY(stored.startsWith(QStringLiteral("$argon2id$")));
        QVERIFY(!stored.contains(QStringLiteral("0420")));
        f->reopen();
        auto later = control();
        QVERIFY(later->isPinSet());
        QVERIFY(awaitTask(later->checkPin(QStringLiteral("0420"))));
        QVERIFY(!awaitTask(later->checkPin(QStringLiteral("0421"))));
        // "0420" and "420" are equal as numbers, so this fails if the check ever drops leading
        // zeros.
        QVERIFY(!awaitTask(later->checkPin(QStringLiteral("420"))));
        QVERIFY(!awaitTask(later->checkPin(QString())));
    }

    // A PIN saved as plain text still works, and the first correct entry replaces it with a
    // digest.
    void clearTextPinIsUpgradedOnFirstMatch()
    {
        f->put(kPinKey, QStringLiteral("1234"));
        auto parental = control();
        // A wrong PIN must leave the stored text alone: hashing "1235" here would lock the user
        // out with "1234".
        QVERIFY(!awaitTask(parental->checkPin(QStringLiteral("1235"))));
        QCOMPARE(f->store->readText(kPinKey), QStringLiteral("1234"));
        QVERIFY(awaitTask(parental->checkPin(QStringLiteral("1234"))));
        const QString upgraded = *f->store->readText(kPinKey);
        QVERIFY(upgraded.startsWith(QStringLiteral("$argon2id$")));
        // The same object has to compare with the new digest now, not with the text it loaded at
        // the start.
        QVERIFY(awaitTask(parental->checkPin(QStringLiteral("1234"))));
        f->reopen();
        QVERIFY(control()->isPinSet());
        // A digest made again would get another salt and so another text; equality shows that
        // loading does not rewrite it.
        QCOMPARE(f->store->readText(kPinKey), upgraded);
    }

    void blockedCategoriesAndEnforcement()
    {
        auto parental = control();
        QSignalSpy changed(parental.get(), &ParentalControl::stateChanged);
        // Blocked ids without a PIN ask for nothing.
        QCOMPARE(awaitTask(parental->saveBlockedCategories(
                     {QStringLiteral("12"), QStringLiteral("7"), QStringLiteral("12")})),
                 QStringLiteral("Categorías bloqueadas actualizadas."));
        // The repeated "12" is dropped and the order of first appearance stays: 12, 7, 12 becomes
        // 12, 7.
        QCOMPARE(parental->blockedCategories(),
                 QStringList({QStringLiteral("12"), QStringLiteral("7")}));
        QVERIFY(!parental->requiresPin(QStringLiteral("12")));
        QVERIFY(awaitTask(parental->setParentalPin(QStringLiteral("1111"))).accepted);
        QVERIFY(parental->requiresPin(QStringLiteral("12")));
        QVERIFY(!parental->requiresPin(QStringLiteral("8")));
        // One signal at least for the saved list and one for the new PIN; the exact number is left
        // open.
        QVERIFY(changed.size() >= 2);

        f->reopen();
        auto later = control();
        QVERIFY(later->requiresPin(QStringLiteral("7")));

        QCOMPARE(awaitTask(later->clearParentalControl()),
                 QStringLiteral("Control Parental desactivado."));
        QVERIFY(!later->requiresPin(QStringLiteral("7")));
        QVERIFY(later->blockedCategories().isEmpty());
        f->reopen();
        // No control has loaded anything since the reopen, and an empty key list from a store that
        // is not open would prove nothing.
        QVERIFY(awaitTask(f->store->open()));
        QVERIFY(f->store->allKeys().isEmpty());
        QVERIFY(!control()->isPinSet());
    }

    void storeFailuresAreReportedAndChangeNothing()
    {
        // The temporary control is gone after this line; the next one has to find the PIN in the
        // store.
        QVERIFY(awaitTask(control()->setParentalPin(QStringLiteral("2468"))).accepted);
        auto before = control();
        QCOMPARE(awaitTask(before->saveBlockedCategories({QStringLiteral("3")})),
                 QStringLiteral("Categorías bloqueadas actualizadas."));

        // A folder where the file should be: every write fails from now on.
        QVERIFY(QFile::remove(f->storePath()));
        QVERIFY(QDir().mkpath(f->storePath()));
        QCOMPARE(awaitTask(before->saveBlockedCategories({QStringLiteral("4")})),
                 QStringLiteral("No se pudieron guardar las categorías."));
        // A failed save keeps the earlier list in force: 3 still asks for the PIN and 4 does not.
        QVERIFY(before->requiresPin(QStringLiteral("3")));
        QVERIFY(!before->requiresPin(QStringLiteral("4")));

        f->reopen();
        auto parental = control();
        const ParentalControl::PinResult pin =
            awaitTask(parental->setParentalPin(QStringLiteral("1357")));
        QVERIFY(!pin.accepted);
        QCOMPARE(pin.message, QStringLiteral("No se pudo guardar el PIN."));
        // The earlier PIN went with the removed file, and the refused one must not be active in
        // memory only.
        QVERIFY(!parental->isPinSet());
    }
};

// awaitTask() needs an event loop but no display. The moc include below is required because the
// Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestParentalControl)
#include "tst_parentalcontrol.moc"
