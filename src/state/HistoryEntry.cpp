/*
 * Extends the item's own JSON object in place: its closing brace is cut off, the three numbers are
 * appended and the brace is put back.
 */
#include "HistoryEntry.h"

QByteArray HistoryEntry::toJson() const
{
    QByteArray out = item.toCatalogueJson();
    Q_ASSERT(out.endsWith('}'));
    out.chop(1);
    out.append(",\"positionSeconds\":").append(QByteArray::number(positionSeconds));
    out.append(",\"durationSeconds\":").append(QByteArray::number(durationSeconds));
    out.append(",\"timestamp\":").append(QByteArray::number(timestamp));
    out.append('}');
    return out;
}
