/*
 * Checks how a message is shown, replaced and ended. Each test builds its own Messages object, so
 * serial numbers and signal counts start afresh. Showing a message sets text, variant and duration
 * and starts a child timer; the timer or a dismissal ends it. No test waits for real time to pass.
 */
#include "screens/kit/Messages.h"

#include <QSignalSpy>
#include <QTest>

class TestMessages : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void variantSetsTheTime_data()
    {
        QTest::addColumn<int>("variant");
        QTest::addColumn<int>("duration");
        QTest::newRow("notice") << int(Messages::Notice) << 4000;
        QTest::newRow("sign-in failure") << int(Messages::Failure) << 4000;
        QTest::newRow("announcement") << int(Messages::Announcement) << 6000;
    }
    void variantSetsTheTime()
    {
        QFETCH(int, variant);
        QFETCH(int, duration);
        Messages messages;
        messages.show(QStringLiteral("Hola"), Messages::Variant(variant));
        QVERIFY(messages.isShowing());
        QCOMPARE(messages.text(), QStringLiteral("Hola"));
        QCOMPARE(int(messages.variant()), variant);
        QCOMPARE(messages.duration(), duration);
        // The countdown is already running here, so up to a second may have gone: for 4000 any
        // value above 3000 passes.
        QVERIFY(messages.remainingTime() > duration - 1000);
    }

    void aNewMessageReplacesTheOneShown()
    {
        Messages messages;
        QSignalSpy changed(&messages, &Messages::messageChanged);
        QSignalSpy showing(&messages, &Messages::showingChanged);
        messages.show(QStringLiteral("Bienvenido"), Messages::Announcement);
        messages.show(QStringLiteral("Credenciales incorrectas o cuenta expirada."),
                      Messages::Failure);
        QCOMPARE(changed.count(), 2);
        // The display never went off between the two messages, so showingChanged fires once while
        // messageChanged fires twice.
        QCOMPARE(showing.count(), 1);
        QCOMPARE(messages.text(), QStringLiteral("Credenciales incorrectas o cuenta expirada."));
        QCOMPARE(messages.variant(), Messages::Failure);
        // The replacement runs on its own time, not what was left of the announcement's.
        QCOMPARE(messages.duration(), 4000);
        QVERIFY(messages.remainingTime() <= 4000);
        QCOMPARE(messages.serial(), 2);

        // The same text again still counts as a new message.
        messages.show(messages.text(), Messages::Failure);
        QCOMPARE(messages.serial(), 3);
    }

    void hidesWhenItsTimeIsUp()
    {
        Messages messages;
        messages.show(QStringLiteral("PIN Incorrecto"));
        // Created after show(), so it counts only the change to hidden.
        QSignalSpy showing(&messages, &Messages::showingChanged);
        // Time is not waited out here: the timer that ends the message is fired directly.
        auto *timer = messages.findChild<QTimer *>();
        QVERIFY(timer);
        QVERIFY(timer->isActive());
        // Emitting the signal by hand bypasses the timer event in which Qt stops a single-shot
        // timer. The inactive timer checked below therefore shows that the message's own handler
        // stops it.
        QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
        QCOMPARE(showing.count(), 1);
        QVERIFY(!messages.isShowing());
        QCOMPARE(messages.remainingTime(), -1);
        QVERIFY(!timer->isActive());
    }

    void dismissEndsItEarly()
    {
        Messages messages;
        messages.show(QStringLiteral("Historial limpiado correctamente."));
        messages.dismiss();
        QVERIFY(!messages.isShowing());
        // Dismissing when nothing is shown must leave the state as it is.
        messages.dismiss();
        QVERIFY(!messages.isShowing());
    }
};

QTEST_GUILESS_MAIN(TestMessages)
#include "tst_messages.moc"
