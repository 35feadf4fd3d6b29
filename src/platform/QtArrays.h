#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The few places that reach into Qt's own array storage (QArrayDataPointer, QTypedArrayData) go
// through here, so a Qt upgrade that changes that storage is met in one file. Each reach saves a
// copy or a fill of a large answer that the public API cannot avoid.
namespace QtArrays {

// What can be appended without moving the array (capacity() also counts room freed at the
// front). Reading it neither detaches nor changes the array.
inline qsizetype roomAtEnd(const QByteArray &bytes)
{
    return const_cast<QByteArray &>(bytes).data_ptr().freeSpaceAtEnd();
}

// An empty array on a new allocation of `allocated` bytes, whose data starts where `place` puts
// it, given the allocation's first byte; the space before counts as room at the front.
template<typename Place> QByteArray emptyBytesPlaced(qsizetype allocated, Place place)
{
    auto [header, start] = QTypedArrayData<char>::allocate(allocated);
    Q_CHECK_PTR(start);
    char *const data = place(start);
    return QByteArray(QByteArray::DataPointer(header, data, 0));
}

// A list of `count` elements that `fill` constructs in place (placement new into each of the
// slots it is given) before the list takes them: no default construction, no copy.
template<typename T, typename Fill> QList<T> listFilledInPlace(qsizetype count, Fill fill)
{
    QArrayDataPointer<T> places(QTypedArrayData<T>::allocate(count));
    Q_CHECK_PTR(count == 0 || places.data());
    fill(places.data());
    places.size = count;
    return QList<T>(std::move(places));
}

// UTF-16 storage that many strings share: each text() is a QString over part of it.
class SharedText
{
public:
    SharedText() = default;

    // Room for `capacity` UTF-16 units; the storage is not filled.
    void allocate(qsizetype capacity)
    {
        m_block = QString::DataPointer(QTypedArrayData<char16_t>::allocate(capacity));
    }
    bool isAllocated() const
    {
        return const_cast<QString::DataPointer &>(m_block).d_ptr() != nullptr;
    }
    char16_t *data() { return m_block.data(); }
    // `size` units from `start`, sharing the storage (never copied).
    QString text(qsizetype start, qsizetype size)
    {
        m_block.d_ptr()->ref();
        return QString(QString::DataPointer(m_block.d_ptr(), m_block.data() + start, size));
    }

private:
    QString::DataPointer m_block;
};

} // namespace QtArrays
