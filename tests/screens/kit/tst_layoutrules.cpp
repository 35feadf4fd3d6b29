/*
 * Pins the numeric layout rules of the theme: how many grid columns fit a width, and below which
 * heights the pages and the rail turn compact. The rows sit on and around each step, so a changed
 * limit or a swapped comparison fails by name.
 */
#include "screens/kit/Theme.h"

#include <QTest>
#include <limits>

class TestLayoutRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void gridColumns_data()
    {
        QTest::addColumn<qreal>("width");
        QTest::addColumn<int>("columns");
        // The rows fit one column per full 110 of width, rounded down, with a minimum of 4: 1000 /
        // 110 is 9.09, giving 9, and 659.9 / 110 is just under 6, giving 5.
        QTest::newRow("1000 wide") << 1000.0 << 9;
        QTest::newRow("400 wide: at least 4") << 400.0 << 4;
        QTest::newRow("439 wide") << 439.0 << 4;
        QTest::newRow("440 wide") << 440.0 << 4;
        QTest::newRow("550 wide") << 550.0 << 5;
        QTest::newRow("just below a step") << 659.9 << 5;
        QTest::newRow("1920 wide") << 1920.0 << 17;
        QTest::newRow("not laid out yet") << 0.0 << 4;
        QTest::newRow("negative") << -50.0 << 4;
        // NaN and infinity have no valid conversion to int, so both must fall back to the minimum.
        QTest::newRow("not a number") << std::numeric_limits<qreal>::quiet_NaN() << 4;
        QTest::newRow("infinite") << std::numeric_limits<qreal>::infinity() << 4;
    }
    void gridColumns()
    {
        QFETCH(qreal, width);
        QFETCH(int, columns);
        QCOMPARE(Theme::columnsFor(width), columns);
    }

    void compactLayout_data()
    {
        QTest::addColumn<qreal>("height");
        QTest::addColumn<bool>("pages");
        QTest::addColumn<bool>("rail");
        QTest::newRow("720 high") << 720.0 << false << false;
        QTest::newRow("480 high: only the rail") << 480.0 << false << true;
        QTest::newRow("500 high") << 500.0 << false << false;
        // Heights are compared as fractions: rounding 499.5 to 500 first would lose the compact
        // rail. The pages switch lower, below 450, so 450 itself compacts only the rail.
        QTest::newRow("499.5 high") << 499.5 << false << true;
        QTest::newRow("450 high") << 450.0 << false << true;
        QTest::newRow("449 high") << 449.0 << true << true;
    }
    void compactLayout()
    {
        QFETCH(qreal, height);
        QFETCH(bool, pages);
        QFETCH(bool, rail);
        QCOMPARE(Theme::compactFor(height), pages);
        QCOMPARE(Theme::railCompactFor(height), rail);
    }
};

QTEST_GUILESS_MAIN(TestLayoutRules)
#include "tst_layoutrules.moc"
