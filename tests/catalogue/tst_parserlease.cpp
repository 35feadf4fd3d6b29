#include "catalogue/CatalogueMapping.h"
#include "catalogue/PanelJson.h"
#include "catalogue/ParserLease.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A get_live_categories answer of `count` rows, ids from `first`.
QByteArray categories(int first, int count)
{
    QByteArray body = "[";
    for (int i = first; i < first + count; ++i) {
        if (i > first)
            body += ',';
        body += R"({"category_id":")" + QByteArray::number(i) + R"(","category_name":"Cat )" +
                QByteArray::number(i) + "\"}";
    }
    return body + ']';
}

// The ids the mapping reads, checked against the rows the answer was made of.
bool mapsAll(const QByteArray &body, int first, int count)
{
    const auto mapped = CatalogueMapping::mapCategories(body);
    if (!mapped || mapped.value().size() != count)
        return false;
    for (int i = 0; i < count; ++i) {
        if (mapped.value()[i].id != QString::number(first + i))
            return false;
    }
    return true;
}

} // namespace

class TestParserLease : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Answers of growing and shrinking sizes read right through the kept parser, and one read
    // while another is still open gets a parser of its own.
    void answersReadRightWhateverTheParserRead()
    {
        QVERIFY(mapsAll(categories(0, 3), 0, 3));
        QVERIFY(ParserLease::hasSpare());
        QVERIFY(mapsAll(categories(100, 20000), 100, 20000));
        QVERIFY(mapsAll(categories(7, 2), 7, 2));

        const QByteArray outer = categories(500, 50);
        PanelJson::Document open(outer);
        PanelJson::od::array rows;
        QVERIFY(!open.top(rows));
        int read = 0;
        for (auto element : rows) {
            if (read == 10)
                QVERIFY(mapsAll(categories(9000, 3000), 9000, 3000)); // while `open` reads
            PanelJson::od::object row;
            QCOMPARE(element.get_object().get(row), simdjson::SUCCESS);
            std::string_view id;
            QCOMPARE(row["category_id"].get_string().get(id), simdjson::SUCCESS);
            QCOMPARE(id, std::to_string(500 + read));
            ++read;
        }
        QCOMPARE(read, 50);
    }

    // The spare goes once no answer came for a while, and answers after that read right.
    void spareGoesAfterTheWait()
    {
        ParserLease::setIdleLifetime(std::chrono::milliseconds(100));
        QVERIFY(mapsAll(categories(0, 1000), 0, 1000));
        QVERIFY(ParserLease::hasSpare());
        QTRY_VERIFY_WITH_TIMEOUT(!ParserLease::hasSpare(), 10000);
        QVERIFY(mapsAll(categories(3, 4), 3, 4));
    }
};

QTEST_GUILESS_MAIN(TestParserLease)
#include "tst_parserlease.moc"
