/*
 * Keeps typed values in a hash in memory and mirrors them to one JSON file through a pool with a
 * single thread. open() starts the load there, and loadFinished() installs the values and wakes
 * the callers. Setters refuse until that has succeeded; after it, each changes the hash and calls
 * commit(), which numbers the change and starts a write if none is running. writeFinished()
 * records how far the disk has come, starts the next write if newer changes exist, then wakes
 * those waiting in persisted().
 */
#include "PreferencesStore.h"

#include "platform/DiagnosticLog.h"
#include "platform/DurableFile.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>

namespace {

const QString kFormatKey = QStringLiteral("format");
const QString kFormatName = QStringLiteral("velmora-preferences");
const QString kVersionKey = QStringLiteral("version");
const QString kValuesKey = QStringLiteral("values");

// A temporary file younger than this may belong to another instance writing right now.
constexpr std::chrono::hours kStaleTemporaryAge{1};

// Text, flags and raw QJsonValue entries convert directly; only a QStringList has to be turned
// into an array first.
QJsonValue toJson(const PreferencesStore::Value &value)
{
    return std::visit(
        [](const auto &v) -> QJsonValue {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, QStringList>)
                return QJsonArray::fromStringList(v);
            else
                return QJsonValue(v);
        },
        value);
}

// Counterpart of toJson(). Numbers, null, objects and mixed arrays stay raw, so the typed readers
// answer nothing for them while serialize() still writes them back.
PreferencesStore::Value fromJson(const QJsonValue &json)
{
    if (json.isString())
        return json.toString();
    if (json.isBool())
        return json.toBool();
    if (json.isArray()) {
        const QJsonArray array = json.toArray();
        QStringList list;
        list.reserve(array.size());
        for (const QJsonValue &element : array) {
            // One element that is not text keeps the whole array raw: ["a", 1] must not shrink to
            // ["a"] at the next write. An empty array becomes an empty list.
            if (!element.isString())
                return json;
            list.append(element.toString());
        }
        return list;
    }
    return json;
}

QString asidePath(const QString &path, const QDateTime &now)
{
    const QString base = path + QStringLiteral(".corrupt-") +
                         now.toUTC().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // A second file set aside within the same second gets the ending -2, the next -3, so an
    // earlier copy is never the rename target.
    QString candidate = base;
    for (int n = 2; QFile::exists(candidate); ++n)
        candidate = base + QLatin1Char('-') + QString::number(n);
    return candidate;
}

} // namespace

PreferencesStore::PreferencesStore(QString filePath, Clock clock, QObject *parent)
    : QObject(parent)
    , m_filePath(std::move(filePath))
    , m_clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTimeUtc(); }))
{
    // One disk worker: writes reach the file in the order they were made.
    m_disk.setMaxThreadCount(1);
    // Both watchers report through the event loop of this object's thread, so the handlers can
    // change members without a lock.
    connect(&m_loadWatcher, &QFutureWatcherBase::finished, this, &PreferencesStore::loadFinished);
    connect(&m_writeWatcher, &QFutureWatcherBase::finished, this, &PreferencesStore::writeFinished);
}

PreferencesStore::~PreferencesStore()
{
    // After this wait the last write is over, but its finished signal may not have been delivered.
    // m_writing is then still true and m_durable out of date, so the result is taken from the
    // future itself. Example: m_durable 4, write of revision 5 succeeded, m_revision 7 gives
    // onDisk 5, and the state is written once more, here on the calling thread.
    m_disk.waitForDone();
    quint64 onDisk = m_durable;
    if (m_writing) {
        const WriteResult last = m_writeWatcher.future().result();
        if (last.ok)
            onDisk = last.revision;
    }
    if (m_state == State::Open && m_revision > onDisk) {
        QString error;
        if (!DurableFile::replace(m_filePath, serialize(m_values), &error))
            qCWarning(lcStore).noquote() << "preferences not saved at exit:" << error;
    }
}

QString PreferencesStore::defaultFilePath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("preferences.json"));
}

QCoro::Task<bool> PreferencesStore::open()
{
    if (m_state == State::Open)
        co_return true;
    // Only a caller that finds the store Closed starts a load; one that finds it Loading just
    // joins the waiters. The result comes through the event loop, so it cannot arrive before this
    // caller is waiting.
    if (m_state == State::Closed) {
        m_state = State::Loading;
        m_loadWatcher.setFuture(
            QtConcurrent::run(&m_disk, &PreferencesStore::load, m_filePath, m_clock()));
    }
    auto awaited = co_await m_openWaiters.wait();
    co_return awaited;
}

// Runs on the disk worker, so it is static, works on copies of the path and time, and hands
// everything back in the result.
PreferencesStore::LoadResult PreferencesStore::load(const QString &path, const QDateTime &now)
{
    DurableFile::removeStaleTemporaries(path, kStaleTemporaryAge);
    QFile file(path);
    // A missing file is an ordinary first start: success with no values.
    if (!file.exists())
        return {true, {}, {}};
    if (!file.open(QIODevice::ReadOnly))
        return {false, {}, QStringLiteral("cannot read %1: %2").arg(path, file.errorString())};
    const QByteArray content = file.readAll();
    // readAll() cannot report a failure itself. Without this check a partly read file would look
    // unparsable and be moved aside.
    if (file.error() != QFileDevice::NoError)
        return {false, {}, QStringLiteral("cannot read %1: %2").arg(path, file.errorString())};
    // Closed before the rename below, which some platforms refuse for an open file.
    file.close();

    if (std::optional<Values> values = parse(content))
        return {true, std::move(*values), {}};

    // Never let a bad read turn into an overwrite: keep the file before anything new is written.
    const QString aside = asidePath(path, now);
    // Failing here leaves the store Closed, so no setter can start a write over the file that
    // could not be moved.
    if (!QFile::rename(path, aside))
        return {false, {}, QStringLiteral("cannot keep unreadable %1 aside").arg(path)};
    qCWarning(lcStore).noquote() << "preferences file could not be parsed; kept as" << aside;
    return {true, {}, {}};
}

void PreferencesStore::loadFinished()
{
    // Values and state are in place before the waiters wake, because they may read or set values
    // straight away.
    LoadResult result = m_loadWatcher.result();
    if (result.ok) {
        m_values = std::move(result.values);
        m_state = State::Open;
        m_lastError.clear();
    } else {
        m_state = State::Closed;
        m_lastError = result.error;
        qCWarning(lcStore).noquote() << "preferences not loaded:" << result.error;
    }
    m_openWaiters.resume(0, result.ok);
}

std::optional<QString> PreferencesStore::readText(const QString &key) const
{
    const auto it = m_values.constFind(key);
    if (it == m_values.cend() || !std::holds_alternative<QString>(*it))
        return std::nullopt;
    return std::get<QString>(*it);
}

std::optional<bool> PreferencesStore::readFlag(const QString &key) const
{
    const auto it = m_values.constFind(key);
    if (it == m_values.cend() || !std::holds_alternative<bool>(*it))
        return std::nullopt;
    return std::get<bool>(*it);
}

std::optional<QStringList> PreferencesStore::readTextList(const QString &key) const
{
    const auto it = m_values.constFind(key);
    if (it == m_values.cend() || !std::holds_alternative<QStringList>(*it))
        return std::nullopt;
    return std::get<QStringList>(*it);
}

// Ticket 0 can mean refusal because commit() raises the revision first, so real tickets start at
// 1. Setting an equal value still counts as a change and is written.
quint64 PreferencesStore::setText(const QString &key, const QString &value)
{
    if (!isOpen())
        return 0;
    m_values.insert(key, value);
    return commit();
}

quint64 PreferencesStore::setFlag(const QString &key, bool value)
{
    if (!isOpen())
        return 0;
    m_values.insert(key, value);
    return commit();
}

quint64 PreferencesStore::setTextList(const QString &key, const QStringList &value)
{
    if (!isOpen())
        return 0;
    m_values.insert(key, value);
    return commit();
}

// Removing an absent key also takes a revision, so the caller gets a ticket it can wait on like
// any other.
quint64 PreferencesStore::unset(const QString &key)
{
    if (!isOpen())
        return 0;
    m_values.remove(key);
    return commit();
}

QCoro::Task<bool> PreferencesStore::writeText(QString key, QString value)
{
    auto awaited = co_await persisted(setText(key, value));
    co_return awaited;
}

QCoro::Task<bool> PreferencesStore::writeFlag(QString key, bool value)
{
    auto awaited = co_await persisted(setFlag(key, value));
    co_return awaited;
}

QCoro::Task<bool> PreferencesStore::writeTextList(QString key, QStringList value)
{
    auto awaited = co_await persisted(setTextList(key, value));
    co_return awaited;
}

QCoro::Task<bool> PreferencesStore::removeKey(QString key)
{
    auto awaited = co_await persisted(unset(key));
    co_return awaited;
}

QCoro::Task<bool> PreferencesStore::persisted(quint64 ticket)
{
    if (ticket == 0)
        co_return false;
    // The durable test must come before the settled one, since a durable revision is settled too.
    // With m_durable 4 and m_settled 6, ticket 4 answers true, 5 and 6 answer false, and 7 waits.
    // If revision 7 then succeeds, ticket 5 answers true as well, because each write holds the
    // whole state.
    if (ticket <= m_durable)
        co_return true;
    if (ticket <= m_settled)
        co_return false;
    auto awaited = co_await m_writeWaiters.wait(ticket);
    co_return awaited;
}

quint64 PreferencesStore::commit()
{
    ++m_revision;
    // Changes made during a write only raise the revision. If 6, 7 and 8 arrive while 5 is being
    // written, one further write carries all three.
    if (!m_writing)
        startWrite();
    return m_revision;
}

void PreferencesStore::startWrite()
{
    m_writing = true;
    // The worker gets its own copy of the whole state (implicitly shared, so this is cheap);
    // every change made meanwhile goes into the next write.
    m_writeWatcher.setFuture(
        QtConcurrent::run(&m_disk, [path = m_filePath, values = m_values, revision = m_revision] {
            // The result carries the revision that was copied, as m_revision may have moved on by
            // the time the write ends.
            WriteResult result{revision, false, {}};
            result.ok = DurableFile::replace(path, serialize(values), &result.error);
            return result;
        }));
}

void PreferencesStore::writeFinished()
{
    const WriteResult result = m_writeWatcher.result();
    m_writing = false;
    // A failed write settles its revision too, so persisted() can answer false instead of waiting.
    // It is not repeated by itself; the next change brings the new write.
    m_settled = result.revision;
    if (result.ok)
        m_durable = result.revision;
    else
        qCWarning(lcStore).noquote() << "preferences not saved:" << result.error;
    // Start the next write before waking anyone, so that what they do next queues behind it.
    if (m_revision > m_settled)
        startWrite();
    m_writeWaiters.resume(result.revision, result.ok);
}

QByteArray PreferencesStore::serialize(const Values &values)
{
    // QJsonObject keeps its keys sorted, so equal values give the same bytes whatever the order of
    // the hash.
    QJsonObject object;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        object.insert(it.key(), toJson(it.value()));
    QJsonObject root;
    root.insert(kFormatKey, kFormatName);
    root.insert(kVersionKey, 1);
    root.insert(kValuesKey, object);
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

std::optional<PreferencesStore::Values> PreferencesStore::parse(const QByteArray &content)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(content, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject root = document.object();
    // Valid JSON without the expected format name or a values object is refused like broken JSON,
    // which makes load() set the file aside. An empty values object is accepted and gives an empty
    // hash.
    if (root.value(kFormatKey).toString() != kFormatName || !root.value(kValuesKey).isObject())
        return std::nullopt;
    const QJsonObject object = root.value(kValuesKey).toObject();
    Values values;
    values.reserve(object.size());
    for (auto it = object.constBegin(); it != object.constEnd(); ++it)
        values.insert(it.key(), fromJson(it.value()));
    return values;
}
