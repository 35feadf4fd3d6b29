/*
 * Checks how interleaveSponsorSlides() mixes two lists of slides into one. Each row gives two
 * counts; numbered slides are built from them, interleaved, and flattened by ids() to a single
 * line that is compared with the expected order.
 */
#include "screens/shell/home/SponsorSlides.h"

#include <QStringList>
#include <QTest>

namespace {

// Slides named F1..Fn or S1..Sn, so a whole carousel reads as one line.
QList<FeaturedSlide> slides(const char *prefix, int count)
{
    QList<FeaturedSlide> list;
    for (int i = 1; i <= count; ++i) {
        FeaturedSlide slide;
        slide.id = QString::fromLatin1(prefix) + QString::number(i);
        slide.isSponsor = *prefix == 'S';
        list.append(slide);
    }
    return list;
}

QString ids(const QList<FeaturedSlide> &list)
{
    QStringList names;
    for (const FeaturedSlide &slide : list)
        names.append(slide.id);
    return names.join(u' ');
}

} // namespace

class TestSponsorSlides : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void interleaves_data()
    {
        QTest::addColumn<int>("featured");
        QTest::addColumn<int>("sponsors");
        QTest::addColumn<QString>("carousel");
        // Ten featured slides over two sponsors give a step of 10 / 2 = 5 slides before each
        // sponsor; in the next row 10 / 3 rounds down to 3, which leaves F10 over for the end.
        QTest::newRow("10 and 2") << 10 << 2 << "F1 F2 F3 F4 F5 S1 F6 F7 F8 F9 F10 S2";
        QTest::newRow("10 and 3") << 10 << 3 << "F1 F2 F3 S1 F4 F5 F6 S2 F7 F8 F9 S3 F10";
        QTest::newRow("2 and 5: step at least 1, the rest at the end")
            << 2 << 5 << "F1 S1 F2 S2 S3 S4 S5";
        QTest::newRow("as many of each") << 3 << 3 << "F1 S1 F2 S2 F3 S3";
        QTest::newRow("no sponsors") << 8 << 0 << "F1 F2 F3 F4 F5 F6 F7 F8";
        QTest::newRow("no featured") << 0 << 2 << "S1 S2";
        QTest::newRow("neither") << 0 << 0 << "";
    }

    void interleaves()
    {
        QFETCH(int, featured);
        QFETCH(int, sponsors);
        QFETCH(QString, carousel);
        // Sponsors go in first and featured slides second, the reverse of the column order.
        QCOMPARE(ids(interleaveSponsorSlides(slides("S", sponsors), slides("F", featured))),
                 carousel);
    }
};

QTEST_GUILESS_MAIN(TestSponsorSlides)
#include "tst_sponsorslides.moc"
