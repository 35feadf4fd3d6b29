/*
 * Checks how AppSettings::load merges three sources: compiled defaults, an ini file and
 * command-line arguments, with the later source winning. Each test passes an argument list and an
 * ini path, then looks at a result whose settings are set on success and whose error text explains
 * a failure. Tests that need a file write it through ini() into the shared temporary directory;
 * the others name a file there that is not created.
 */
#include "app/AppSettings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestAppSettings : public QObject
{
    Q_OBJECT
private:
    // One directory serves all the tests of this object and is removed with it, so no test may
    // create absent.ini here without breaking the tests that rely on its absence.
    QTemporaryDir m_dir;
    // Writes to the same file name on each call and truncates it, so a second call replaces what
    // an earlier returned path pointed to. The file is closed, and thereby flushed, when the local
    // QFile goes out of scope, before load reads it.
    QString ini(const QByteArray &content)
    {
        const QString path = m_dir.filePath(QStringLiteral("velmora-player.ini"));
        QFile file(path);
        // qFatal ends the program because QVERIFY contains a plain return and so cannot be used in
        // a function that returns a value.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("cannot write ini");
        file.write(content);
        return path;
    }

private Q_SLOTS:
    void defaultsWithoutIniOrArguments()
    {
        const auto loaded = AppSettings::load({QStringLiteral("velmora-player")},
                                              m_dir.filePath(QStringLiteral("absent.ini")));
        QVERIFY(loaded.settings);
        const AppSettings defaults = AppSettings::compiledDefaults();
        QCOMPARE(loaded.settings->vendorEndpoint, defaults.vendorEndpoint);
        QCOMPARE(loaded.settings->builtInPanelServers, defaults.builtInPanelServers);
        QCOMPARE(loaded.settings->placeholderImageEndpoint,
                 QStringLiteral("https://picsum.photos"));
        QCOMPARE(loaded.settings->imageProxyEndpoint, QStringLiteral("https://wsrv.nl"));
    }

    void iniOverridesDefaultsAndArgumentsOverrideIni()
    {
        // The vendor address ends in a slash that must be gone after loading, and the panel list
        // has a blank after its comma that must not end up in the second entry.
        const QString path = ini("vendorEndpoint=https://vendor.example/\n"
                                 "builtInPanelServers=http://10.0.0.1:80, http://panel.example:80\n"
                                 "imageProxyEndpoint=https://proxy.example\n");
        auto loaded = AppSettings::load({QStringLiteral("p")}, path);
        QVERIFY2(loaded.settings, qPrintable(loaded.error));
        QCOMPARE(loaded.settings->vendorEndpoint, QStringLiteral("https://vendor.example"));
        QCOMPARE(loaded.settings->builtInPanelServers,
                 (QStringList{QStringLiteral("http://10.0.0.1:80"),
                              QStringLiteral("http://panel.example:80")}));
        QCOMPARE(loaded.settings->imageProxyEndpoint, QStringLiteral("https://proxy.example"));
        QCOMPARE(loaded.settings->placeholderImageEndpoint,
                 QStringLiteral("https://picsum.photos"));

        // Repeated --panel-server options add up in the order given, b before a, and replace the
        // ini list instead of extending it. Both the two-word form and the form with an equals
        // sign are used here.
        loaded = AppSettings::load(
            {QStringLiteral("p"), QStringLiteral("--panel-server"), QStringLiteral("http://b:80"),
             QStringLiteral("--panel-server"), QStringLiteral("http://a:80"),
             QStringLiteral("--vendor-endpoint"), QStringLiteral("http://127.0.0.1:9000"),
             QStringLiteral("--placeholder-image-endpoint=http://127.0.0.1:9000")},
            path);
        QVERIFY2(loaded.settings, qPrintable(loaded.error));
        QCOMPARE(loaded.settings->vendorEndpoint, QStringLiteral("http://127.0.0.1:9000"));
        QCOMPARE(loaded.settings->builtInPanelServers,
                 (QStringList{QStringLiteral("http://b:80"), QStringLiteral("http://a:80")}));
        QCOMPARE(loaded.settings->placeholderImageEndpoint,
                 QStringLiteral("http://127.0.0.1:9000"));
        // No argument names the image proxy, so the ini value must survive the override of the
        // others.
        QCOMPARE(loaded.settings->imageProxyEndpoint, QStringLiteral("https://proxy.example"));
    }

    void invalidValueNamesTheSetting_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("setting");
        QTest::newRow("relative vendor")
            << QStringList{QStringLiteral("--vendor-endpoint"), QStringLiteral("vendor.example")}
            << QStringLiteral("vendorEndpoint");
        QTest::newRow("ftp panel")
            << QStringList{QStringLiteral("--panel-server"), QStringLiteral("ftp://h:21")}
            << QStringLiteral("builtInPanelServers");
        QTest::newRow("file placeholder")
            << QStringList{QStringLiteral("--placeholder-image-endpoint"),
                           QStringLiteral("file:///tmp")}
            << QStringLiteral("placeholderImageEndpoint");
        // The null string is taken out by removeAll in the test, which leaves the option with
        // nothing after its equals sign.
        QTest::newRow("empty proxy")
            << QStringList{QStringLiteral("--image-proxy-endpoint="), QString()}
            << QStringLiteral("imageProxyEndpoint");
    }
    void invalidValueNamesTheSetting()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, setting);
        arguments.removeAll(QString());
        arguments.prepend(QStringLiteral("p"));
        const auto loaded =
            AppSettings::load(arguments, m_dir.filePath(QStringLiteral("absent.ini")));
        QVERIFY(!loaded.settings);
        // The message must use the setting's own name, such as vendorEndpoint, and not the
        // spelling of the command-line option.
        QVERIFY2(loaded.error.contains(setting), qPrintable(loaded.error));
    }
};

QTEST_GUILESS_MAIN(TestAppSettings)
#include "tst_appsettings.moc"
