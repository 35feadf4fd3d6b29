#pragma once

#include "KeyLocks.h"
#include "ResumeList.h"
#include "platform/Clock.h"

#include <QDateTime>
#include <QFutureWatcher>
#include <QHash>
#include <QJsonValue>
#include <QObject>
#include <QStringList>
#include <QThreadPool>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>
#include <variant>

// The player's only persistent state: one per-user JSON document holding texts, booleans and
// lists of texts by key. Values live in memory; a write changes memory at once and completes
// when the whole new state is on disk. Files are replaced whole (temporary file, flush, rename),
// one state after another, so the file is never torn and a completed write is never lost.
// Used from the user-interface thread only; disk work runs on a worker of its own.
class PreferencesStore : public QObject
{
    Q_OBJECT
public:
    explicit PreferencesStore(QString filePath, Clock clock = {}, QObject *parent = nullptr);
    // Waits for the write in flight and persists whatever changed after it.
    ~PreferencesStore() override;

    // preferences.json in the user's application data folder.
    static QString defaultFilePath();

    const QString &filePath() const { return m_filePath; }

    // Loads the file once; every caller, also one that asks while the load runs, shares that
    // load. False when it failed (lastError() says why); the next call tries again. A file that
    // cannot be parsed is renamed aside with a time stamp and the store starts empty.
    QCoro::Task<bool> open();
    bool isOpen() const { return m_state == State::Open; }
    QString lastError() const { return m_lastError; }

    // The value in memory; nothing when the key is absent or holds another type.
    std::optional<QString> readText(const QString &key) const;
    std::optional<bool> readFlag(const QString &key) const;
    std::optional<QStringList> readTextList(const QString &key) const;
    bool contains(const QString &key) const { return m_values.contains(key); }
    QStringList allKeys() const { return m_values.keys(); }

    // Change memory at once; complete (true) when the change is on disk. False when the store
    // is not open or the write failed; memory keeps the change and a later write carries it.
    QCoro::Task<bool> writeText(QString key, QString value);
    QCoro::Task<bool> writeFlag(QString key, bool value);
    QCoro::Task<bool> writeTextList(QString key, QStringList value);
    QCoro::Task<bool> removeKey(QString key);

    // The same in two steps, for callers that must release a key lock before the disk wait:
    // set*() changes memory and returns a ticket (0 when the store is not open), persisted()
    // completes when the state holding that change is on disk.
    quint64 setText(const QString &key, const QString &value);
    quint64 setFlag(const QString &key, bool value);
    quint64 setTextList(const QString &key, const QStringList &value);
    quint64 unset(const QString &key);
    QCoro::Task<bool> persisted(quint64 ticket);

    // Serialises read-modify-write operations on one key: hold the guard from the read to the
    // set*() call.
    KeyLocks::Awaiter lockKey(const QString &key) { return m_locks.lock(key); }

    // Values of a type the player does not write (from another version) are kept as they are.
    using Value = std::variant<QString, bool, QStringList, QJsonValue>;
    using Values = QHash<QString, Value>;

    // The file format, for tools and tests.
    static QByteArray serialize(const Values &values);
    static std::optional<Values> parse(const QByteArray &content);

private:
    enum class State
    {
        Closed,
        Loading,
        Open
    };

    struct LoadResult
    {
        bool ok = false;
        Values values;
        QString error;
    };
    struct WriteResult
    {
        quint64 revision = 0;
        bool ok = false;
        QString error;
    };

    static LoadResult load(const QString &path, const QDateTime &now);
    void loadFinished();
    quint64 commit();
    void startWrite();
    void writeFinished();

    QString m_filePath;
    Clock m_clock;
    State m_state = State::Closed;
    QString m_lastError;
    Values m_values;
    KeyLocks m_locks;

    quint64 m_revision = 0; // last change made in memory
    quint64 m_settled = 0;  // last revision whose write has finished, well or not
    quint64 m_durable = 0;  // last revision known to be on disk
    bool m_writing = false;

    ResumeList<bool> m_openWaiters;
    ResumeList<bool> m_writeWaiters;
    QThreadPool m_disk;
    QFutureWatcher<LoadResult> m_loadWatcher;
    QFutureWatcher<WriteResult> m_writeWatcher;
};
