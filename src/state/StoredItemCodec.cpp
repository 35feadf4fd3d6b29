/*
 * Converts between stored JSON entries and content items whose stream URL is protected at rest.
 * decode() parses the text, replaces a protected URL with its plain form and lets the chosen
 * reader build the item; withProtectedStream() prepares an item for writing. Opened URLs are
 * remembered in memory, so decoding the same entry again need not unprotect it.
 */
#include "StoredItemCodec.h"

#include "catalogue/StoredJson.h"
#include "platform/DataProtector.h"

namespace {
constexpr qsizetype kOpenedCacheLimit = 4096;
}

StoredItemCodec::StoredItemCodec(DataProtector &protector)
    : m_protector(protector)
{}

std::optional<QJsonObject> StoredItemCodec::object(const QString &stored)
{
    return StoredJson::parseObject(stored.toUtf8());
}

bool StoredItemCodec::holdsId(const QString &stored, const QString &id)
{
    // A text without escapes holds its id literally: most entries are ruled out unparsed.
    if (!stored.contains(u'\\') && !stored.contains(id))
        return false;
    const std::optional<QJsonObject> entry = object(stored);
    // An unparsable entry yields a null value, which fails the string test. A numeric id 5 does
    // not match "5" either.
    const QJsonValue value = entry ? entry->value(QLatin1String("id")) : QJsonValue();
    return value.isString() && value.toString() == id;
}

// Failures are not remembered, so the next decode tries again.
std::optional<QString> StoredItemCodec::openStream(const QString &stored)
{
    if (!DataProtector::isProtected(stored))
        return stored;
    if (const auto it = m_opened.constFind(stored); it != m_opened.cend())
        return *it;
    std::optional<QString> plain = m_protector.unprotect(stored);
    if (plain) {
        // Once 4096 URLs are held, the whole cache is emptied before the next goes in, which
        // bounds its size.
        if (m_opened.size() >= kOpenedCacheLimit)
            m_opened.clear();
        m_opened.insert(stored, *plain);
    }
    return plain;
}

std::optional<ContentItem> StoredItemCodec::decode(const QString &stored, Reader reader)
{
    std::optional<QJsonObject> entry = object(stored);
    if (!entry)
        return std::nullopt;
    const auto stream = entry->constFind(QLatin1String("streamUrl"));
    // A missing or non-text URL is left as it is for the reader to judge.
    if (stream != entry->constEnd() && stream->isString()) {
        const std::optional<QString> plain = openStream(stream->toString());
        if (!plain)
            return std::nullopt;
        entry->insert(QLatin1String("streamUrl"), *plain);
    }
    return reader == Reader::Lenient ? ContentItem::readLenient(*entry)
                                     : ContentItem::readStrict(*entry);
}

std::optional<ContentItem> StoredItemCodec::withProtectedStream(const ContentItem &item)
{
    QString stream;
    if (!item.streamUrl().isEmpty()) {
        std::optional<QString> sealed = m_protector.protect(item.streamUrl());
        if (!sealed)
            return std::nullopt;
        stream = *sealed;
    }
    return ContentItem(item.id(), item.title(), item.posterUrl(), stream, item.category(),
                       item.backdropUrl(), item.rating());
}
