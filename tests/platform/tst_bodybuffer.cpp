#include "platform/BodyBuffer.h"

#include <QTest>

namespace {

constexpr qsizetype kPadding = 64;
constexpr qsizetype kMiB = 1024 * 1024;
constexpr qsizetype kChunk = 128 * 1024; // as the network delivers them

// Bytes that differ from one position to the next, so a block copied out of order shows.
QByteArray pattern(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char('a' + (i * 7 + i / 4096) % 26);
    return bytes;
}

QByteArray received(BodyBuffer &buffer, const QByteArray &body, qsizetype chunk)
{
    for (qsizetype at = 0; at < body.size(); at += chunk)
        buffer.append(body.constData() + at, std::min(chunk, body.size() - at));
    return buffer.take();
}

} // namespace

class TestBodyBuffer : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Whatever the declared length says (right, too short as for a compressed answer, too long
    // as from a server that stops early, or absent), the body comes back whole, with the padding
    // after it and never more room than doubling what arrived would leave; a large one starts on
    // a large-page boundary.
    void bodiesComeBackWhole_data()
    {
        QTest::addColumn<qsizetype>("size");
        QTest::addColumn<qsizetype>("chunk");
        QTest::addColumn<qint64>("declared");
        QTest::newRow("nothing") << qsizetype(0) << qsizetype(1) << qint64(-1);
        QTest::newRow("small, no length") << qsizetype(700) << qsizetype(100) << qint64(-1);
        QTest::newRow("small, declared") << qsizetype(700) << qsizetype(700) << qint64(700);
        QTest::newRow("first block exactly")
            << 64 * 1024 - kPadding << qsizetype(4096) << qint64(-1);
        QTest::newRow("large, no length") << 21 * kMiB + 3 << kChunk << qint64(-1);
        QTest::newRow("large, declared") << 21 * kMiB + 3 << kChunk << qint64(21 * kMiB + 3);
        QTest::newRow("large, odd chunks")
            << 21 * kMiB + 3 << qsizetype(99991) << qint64(21 * kMiB + 3);
        QTest::newRow("declared shorter") << 21 * kMiB << kChunk << qint64(5 * kMiB);
        QTest::newRow("declared longer") << 9 * kMiB << kChunk << qint64(17 * kMiB);
        QTest::newRow("declared far longer") << 3 * kMiB << kChunk << (qint64(1) << 30);
    }

    void bodiesComeBackWhole()
    {
        QFETCH(qsizetype, size);
        QFETCH(qsizetype, chunk);
        QFETCH(qint64, declared);
        const QByteArray body = pattern(size);
        BodyBuffer buffer(kPadding);
        buffer.expect(declared);
        QByteArray whole = received(buffer, body, chunk);
        QCOMPARE(whole.size(), body.size());
        QVERIFY(whole == body);
        QCOMPARE(buffer.size(), 0);
        const qsizetype room = whole.data_ptr().freeSpaceAtEnd();
        QVERIFY2(room >= kPadding, qPrintable(QString::number(room)));
        QVERIFY2(room <= std::max(size, qsizetype(64 * 1024)) + kPadding,
                 qPrintable(QString::number(room)));
        if (size >= 2 * kMiB)
            QCOMPARE(quintptr(whole.constData()) % quintptr(2 * kMiB), quintptr(0));
    }

    // A large body is an ordinary array afterwards: it grows, shrinks from the front and is
    // shared and changed like any other.
    void aLargeBodyIsAnOrdinaryArray()
    {
        const QByteArray body = pattern(5 * kMiB);
        BodyBuffer buffer(kPadding);
        buffer.expect(body.size());
        QByteArray whole = received(buffer, body, 64 * 1024);
        const QByteArray shared = whole;
        whole.append(pattern(3 * kMiB));
        whole.prepend("head");
        whole.remove(0, 10);
        QCOMPARE(shared, body);
        QCOMPARE(whole, (QByteArray("head") + body + pattern(3 * kMiB)).mid(10));
    }

    // The buffer serves the next body once the last was taken.
    void takingLeavesItEmpty()
    {
        BodyBuffer buffer(kPadding);
        buffer.expect(3 * kMiB);
        QCOMPARE(received(buffer, pattern(3 * kMiB), kChunk), pattern(3 * kMiB));
        buffer.expect(-1);
        QCOMPARE(received(buffer, QByteArray("{}"), 1), QByteArray("{}"));
    }
};

QTEST_APPLESS_MAIN(TestBodyBuffer)
#include "tst_bodybuffer.moc"
