#pragma once

#include "AwaitTask.h"
#include "platform/SodiumDataProtector.h"
#include "state/PreferencesStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtConcurrent/QtConcurrentRun>
#include <memory>

// A fresh store in a temporary folder and a real protector keyed by a test machine id.
class StateFixture
{
public:
    StateFixture()
    {
        QFile id(m_dir.filePath(QStringLiteral("machine-id")));
        if (id.open(QIODevice::WriteOnly))
            id.write("fedcba9876543210fedcba9876543210\n");
        protector = makeProtector(true);
        reopen();
    }

    QString storePath() const { return m_dir.filePath(QStringLiteral("preferences.json")); }
    QString folder() const { return m_dir.path(); }

    // A new store object over the same file, as a new run of the player would have.
    void reopen()
    {
        store.reset();
        store = std::make_unique<PreferencesStore>(storePath());
    }

    // withKey false: no machine id and no secret store, so nothing can be protected.
    std::unique_ptr<SodiumDataProtector> makeProtector(bool withKey) const
    {
        SodiumDataProtector::Options options;
        options.machineIdFiles = {withKey ? m_dir.filePath(QStringLiteral("machine-id"))
                                          : m_dir.filePath(QStringLiteral("none"))};
        options.userId = "1000";
        return std::make_unique<SodiumDataProtector>(options);
    }

    // The stored list under `key`, straight from the file.
    QStringList storedList(const QString &key) const
    {
        QFile file(storePath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const auto values = PreferencesStore::parse(file.readAll());
        if (!values || !values->contains(key))
            return {};
        const auto *list = std::get_if<QStringList>(&*values->constFind(key));
        return list ? *list : QStringList();
    }

    void put(const QString &key, const PreferencesStore::Value &value)
    {
        QVERIFY(awaitTask(store->open()));
        std::visit([&](const auto &v) { putValue(key, v); }, value);
    }

    std::unique_ptr<SodiumDataProtector> protector;
    std::unique_ptr<PreferencesStore> store;

private:
    void putValue(const QString &key, const QString &v)
    {
        QVERIFY(awaitTask(store->writeText(key, v)));
    }
    void putValue(const QString &key, bool v) { QVERIFY(awaitTask(store->writeFlag(key, v))); }
    void putValue(const QString &key, const QStringList &v)
    {
        QVERIFY(awaitTask(store->writeTextList(key, v)));
    }
    void putValue(const QString &, const QJsonValue &) { QFAIL("not used"); }

    QTemporaryDir m_dir;
};
