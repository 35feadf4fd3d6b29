#pragma once

#include "catalogue/ContentItem.h"

#include <QHash>
#include <QJsonObject>
#include <QString>
#include <optional>

class DataProtector;

// Favorite and history entries as stored. Their "streamUrl" carries the account's user name
// and password, so it is stored protected; entries stored with a plain one read as well.
class StoredItemCodec
{
public:
    enum class Reader
    {
        Lenient,
        Strict
    };

    explicit StoredItemCodec(DataProtector &protector);

    // The item of one stored entry; nothing when the entry cannot be read (not a JSON object,
    // a value of the wrong type, a protected stream URL that cannot be opened).
    std::optional<ContentItem> decode(const QString &stored, Reader reader);

    // The JSON object of a stored entry; nothing for anything else.
    static std::optional<QJsonObject> object(const QString &stored);

    // Whether a stored entry is the entry of `id`: an object whose "id" is that text, whether
    // or not the rest of it can be decoded, so that an item's old entry is always found.
    static bool holdsId(const QString &stored, const QString &id);

    // The item with its stream URL protected (an empty one stays empty); nothing when no
    // protection is available, so that nothing is written in the clear.
    std::optional<ContentItem> withProtectedStream(const ContentItem &item);

private:
    std::optional<QString> openStream(const QString &stored);

    DataProtector &m_protector;
    // Opened stream URLs by their protected form: lists are decoded again on every toggle.
    QHash<QString, QString> m_opened;
};
