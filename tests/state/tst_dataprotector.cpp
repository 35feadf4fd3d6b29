/*
 * Checks that a string sealed by a protector opens again only with the key that sealed it, and
 * that a missing or mute secret store leaves the machine key in use. The earlier tests use a
 * temporary machine-id file and canned lookups; the later ones point the real lookup at absent,
 * silent and empty session buses. A sealed value is "enc1:", a scheme name, a colon and a payload,
 * and the tests build and damage values by that layout. initTestCase() must run first, because
 * options() hands out the path of the file it writes.
 */
#include "AwaitTask.h"
#include "platform/DataProtector.h"
#include "platform/SecretServiceKey.h"
#include "platform/SodiumDataProtector.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QtConcurrent/QtConcurrentRun>

using namespace std::chrono_literals;

namespace {

// A lookup that answers at once, as a desktop secret store holding `key` would.
SodiumDataProtector::KeyLookup answering(std::optional<QByteArray> key)
{
    // The key is captured by value, so the lookup stays valid after this function returns and can
    // be called more than once.
    return [key] { return QtFuture::makeReadyFuture(key); };
}

} // namespace

class TestDataProtector : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_machineId;

    SodiumDataProtector::Options options(QByteArray user = "1000",
                                         SodiumDataProtector::KeyLookup lookup = {}) const
    {
        // The first path never exists, so a protector built from these options has to pass over an
        // unreadable file and take the second one.
        return {{m_dir.filePath(QStringLiteral("missing")), m_machineId}, user, std::move(lookup)};
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_machineId = m_dir.filePath(QStringLiteral("machine-id"));
        QFile file(m_machineId);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The closing newline imitates a real machine-id file. The text reaches the disk when
        // `file` is destroyed at the end of this function.
        file.write("0123456789abcdef0123456789abcdef\n");
    }

    void machineKeyProtectsAndOpens()
    {
        SodiumDataProtector protector(options());
        const QString secret =
            QStringLiteral("http://panel.test:8080/movie/ana/s3cr%C3%A9t/12.mkv ñ");
        const auto sealed = protector.protect(secret);
        QVERIFY(sealed);
        QVERIFY(!sealed->contains(QStringLiteral("s3cr")));
        QVERIFY(DataProtector::isProtected(*sealed));
        QCOMPARE(DataProtector::schemeOf(*sealed), SodiumDataProtector::machineScheme());
        // Fresh nonce every time; both open.
        QVERIFY(protector.protect(secret) != sealed);
        QCOMPARE(protector.unprotect(*sealed), secret);
        // Another run of the same user on the same machine opens it too.
        SodiumDataProtector later(options());
        QCOMPARE(later.unprotect(*sealed), secret);
        // An empty string must give a sealed value too: a nullopt from protect() could not be
        // dereferenced here.
        QCOMPARE(later.unprotect(*protector.protect(QString())), QString());
        // Another user of the machine cannot.
        SodiumDataProtector otherUser(options("1001"));
        // The machine id is the same and only the user differs, 1001 against 1000, so the user
        // must be part of what makes the key.
        QCOMPARE(otherUser.unprotect(*sealed), std::nullopt);
    }

    void valuesWithoutTheMarkArePlain_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("password") << QStringLiteral("hunter2");
        QTest::newRow("empty") << QString();
        // These three rows start with the mark but lack a complete lower-case scheme name closed
        // by a colon, which is not enough to count as sealed.
        QTest::newRow("mark alone") << QStringLiteral("enc1:");
        QTest::newRow("no scheme end") << QStringLiteral("enc1:sodium-mid");
        QTest::newRow("scheme not lower case") << QStringLiteral("enc1:Sodium:abc");
        QTest::newRow("url") << QStringLiteral("http://h/live/u/p/1.ts");
    }

    void valuesWithoutTheMarkArePlain()
    {
        QFETCH(QString, value);
        SodiumDataProtector protector(options());
        QVERIFY(!DataProtector::isProtected(value));
        // A value without the mark comes back unchanged instead of as nullopt, so text stored in
        // plain form stays readable.
        QCOMPARE(protector.unprotect(value), value);
    }

    void damagedOrForeignValuesDoNotOpen_data()
    {
        QTest::addColumn<QString>("value");
        SodiumDataProtector protector(options());
        const QString sealed = *protector.protect(QStringLiteral("secret"));
        QString flipped = sealed;
        // Inside the nonce: the last characters may carry only padding bits.
        const qsizetype at = flipped.indexOf(u':', 5) + 10;
        // The second colon of "enc1:sodium-mid:" is at index 15, so `at` is 25, the tenth payload
        // character. Whatever stands there is swapped for a different base64 letter, so the value
        // still decodes and has to be refused by authentication.
        flipped[at] = flipped[at] == u'A' ? u'B' : u'A';
        QTest::newRow("tampered") << flipped;
        QTest::newRow("truncated") << sealed.left(sealed.size() - 8);
        QTest::newRow("not base64") << QStringLiteral("enc1:sodium-mid:@@@@");
        // AAAA decodes to three bytes, fewer than a nonce alone takes.
        QTest::newRow("too short") << QStringLiteral("enc1:sodium-mid:AAAA");
        QTest::newRow("other system") << QStringLiteral("enc1:dpapi:AQAAANCMnd8BFdERjHoAwE");
        // The prefix "enc1:sodium-mid:" is 16 characters long, so mid(16) is the bare payload. It
        // is relabelled with the other scheme, whose key options() cannot supply because its
        // lookup is empty.
        QTest::newRow("secret store key absent")
            << QStringLiteral("enc1:sodium-ss:") + sealed.mid(16);
    }

    void damagedOrForeignValuesDoNotOpen()
    {
        QFETCH(QString, value);
        SodiumDataProtector protector(options());
        // Damaged values still count as protected. That is why unprotect() must answer nullopt
        // here and not hand the sealed text back as if it were plain.
        QVERIFY(DataProtector::isProtected(value));
        QCOMPARE(protector.unprotect(value), std::nullopt);
    }

    void secretStoreKeyIsPreferredAndNamed()
    {
        const QByteArray key(32, '\x5a');
        SodiumDataProtector withStore(options("1000", answering(key)));
        // This protector is prepared before use, while the two below are used straight away; their
        // lookups are already finished, so the outcome must be the same.
        awaitTask(withStore.prepare());
        const QString sealed = *withStore.protect(QStringLiteral("pw"));
        QCOMPARE(DataProtector::schemeOf(sealed), SodiumDataProtector::secretServiceScheme());

        // A run where the secret store does not answer falls back to the machine key; each value
        // opens while its own key can be had.
        SodiumDataProtector without(options("1000", answering(std::nullopt)));
        QCOMPARE(without.unprotect(sealed), std::nullopt);
        const QString fallback = *without.protect(QStringLiteral("pw2"));
        QCOMPARE(DataProtector::schemeOf(fallback), SodiumDataProtector::machineScheme());
        SodiumDataProtector storeBack(options("1000", answering(key)));
        QCOMPARE(storeBack.unprotect(sealed), QStringLiteral("pw"));
        // The scheme written in the value picks the key, so having the store key again does not
        // shut out values sealed under the machine key.
        QCOMPARE(storeBack.unprotect(fallback), QStringLiteral("pw2"));
    }

    void withoutAnyKeyNothingIsProtected()
    {
        SodiumDataProtector protector(
            {{m_dir.filePath(QStringLiteral("missing"))}, "1000", answering(std::nullopt)});
        // With no key at all protect() refuses with nullopt; it does not return the text unsealed.
        QCOMPARE(protector.protect(QStringLiteral("pw")), std::nullopt);
        QCOMPARE(protector.unprotect(QStringLiteral("plain")), QStringLiteral("plain"));
    }

    // The real Secret Service lookup must give up quietly, and in bounded time, whatever the bus
    // does. Each case sets the bus address the bus library will read.
    void secretServiceLookupGivesUp_data()
    {
        QTest::addColumn<QByteArray>("address");
        QTest::addColumn<QString>("runtimeDir");
        // Bus libraries may fall back to a socket named "bus" in XDG_RUNTIME_DIR, so this row
        // points that at the temporary directory instead of the user's own session.
        QTest::newRow("no bus configured") << QByteArray() << m_dir.path();
        QTest::newRow("nothing listening")
            << QByteArray("unix:path=") + QFile::encodeName(m_dir.filePath(QStringLiteral("none")))
            << QString();
        QTest::newRow("garbage address") << QByteArray("this is no address") << QString();
    }

    void secretServiceLookupGivesUp()
    {
        QFETCH(QByteArray, address);
        QFETCH(QString, runtimeDir);
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir));
        // Only the presence of an address counts here: the garbage one is "configured" as well,
        // and its failure shows up in the fetch.
        QCOMPARE(SecretServiceKey::sessionBusConfigured(), !address.isEmpty());
        QFuture<std::optional<QByteArray>> lookup = SecretServiceKey::fetch(10s);
        lookup.waitForFinished();
        QCOMPARE(lookup.result(), std::nullopt);
    }

    void silentBusIsGivenUpAfterTheTimeLimit()
    {
        // Accepts the connection and never says a word.
        QLocalServer server;
        // The access option has to be set before listen(), which creates the socket with it.
        server.setSocketOptions(QLocalServer::UserAccessOption);
        QVERIFY(server.listen(m_dir.filePath(QStringLiteral("silent"))));
        qputenv("DBUS_SESSION_BUS_ADDRESS",
                "unix:path=" + QFile::encodeName(server.fullServerName()));
        QElapsedTimer clock;
        clock.start();
        // waitForFinished() blocks this thread, so `server` handles no events meanwhile. The
        // connection succeeds through the socket's listen queue and then gets no reply, which
        // leaves the time limit as the only way out.
        QFuture<std::optional<QByteArray>> lookup = SecretServiceKey::fetch(300ms);
        lookup.waitForFinished();
        QCOMPARE(lookup.result(), std::nullopt);
        // Hang guard, not a speed goal: the limit was 0.3 s.
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
    }

    void busWithoutSecretServiceFallsBackToTheMachineKey()
    {
        QProcess bus;
        const QString socket = m_dir.filePath(QStringLiteral("bus"));
        // --nofork keeps the daemon as the direct child, so terminate() reaches it.
        // --print-address=1 writes the address to standard output, which also tells the test that
        // the bus is ready.
        bus.start(QStringLiteral("dbus-daemon"),
                  {QStringLiteral("--session"), QStringLiteral("--nofork"),
                   QStringLiteral("--nopidfile"), QStringLiteral("--address=unix:path=") + socket,
                   QStringLiteral("--print-address=1")});
        if (!bus.waitForStarted(5000))
            QSKIP("dbus-daemon is not available");
        QVERIFY(bus.waitForReadyRead(5000));
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus.readLine().trimmed());

        QFuture<std::optional<QByteArray>> lookup = SecretServiceKey::fetch(10s);
        lookup.waitForFinished();
        // This bus answers, but nobody on it offers the Secret Service, so the lookup ends without
        // a key.
        QCOMPARE(lookup.result(), std::nullopt);

        SodiumDataProtector::Options real = SodiumDataProtector::currentUserOptions();
        // Only the machine-id path is replaced, so the result does not depend on the host's own
        // file; the other options stay as they are for the current user.
        real.machineIdFiles = {m_machineId};
        SodiumDataProtector protector(real);
        awaitTask(protector.prepare());
        const auto sealed = protector.protect(QStringLiteral("pw"));
        QVERIFY(sealed);
        QCOMPARE(DataProtector::schemeOf(*sealed), SodiumDataProtector::machineScheme());
        bus.terminate();
        // Waiting here keeps the QProcess from being destroyed while its child still runs.
        bus.waitForFinished(5000);
    }
};

QTEST_GUILESS_MAIN(TestDataProtector)
#include "tst_dataprotector.moc"
