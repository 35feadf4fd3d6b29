/*
 * Supplies the interface's design values as static functions, which a QML singleton offers again
 * as properties. The properties are CONSTANT and have no change signals, so a value that must vary
 * while the program runs does not fit this scheme as it stands. Rules that depend on a size take
 * it as an argument: QML calls an invokable with the current height or width, and that forwards to
 * the static function that compares it with the limits kept here. The object itself stores
 * nothing.
 */
#pragma once

#include <QColor>
#include <QObject>
#include <QQmlEngine>

// The look every screen shares: the palette, the type scale, the layout rules (compact layout,
// grid columns) and the icon font. One instance per QML engine; the rules are also static so
// C++ code and tests use the same numbers.
class Theme : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    // Colours that carry meaning.
    Q_PROPERTY(QColor accent READ accent CONSTANT)
    Q_PROPERTY(QColor background READ background CONSTANT)
    Q_PROPERTY(QColor rail READ rail CONSTANT)
    Q_PROPERTY(QColor dialog READ dialog CONSTANT)
    Q_PROPERTY(QColor announcement READ announcement CONSTANT)
    Q_PROPERTY(QColor failure READ failure CONSTANT)
    Q_PROPERTY(QColor notice READ notice CONSTANT)
    Q_PROPERTY(QColor amber READ amber CONSTANT)
    Q_PROPERTY(QColor amberBadge READ amberBadge CONSTANT)
    Q_PROPERTY(QColor success READ success CONSTANT)
    Q_PROPERTY(QColor info READ info CONSTANT)
    Q_PROPERTY(QColor focusRing READ focusRing CONSTANT)

    // White at the opacities the screens use: text levels first, then surfaces.
    Q_PROPERTY(QColor text READ text CONSTANT)
    Q_PROPERTY(QColor textSecondary READ textSecondary CONSTANT)
    Q_PROPERTY(QColor textHint READ textHint CONSTANT)
    Q_PROPERTY(QColor iconPlaceholder READ iconPlaceholder CONSTANT)
    Q_PROPERTY(QColor white24 READ white24 CONSTANT)
    Q_PROPERTY(QColor white12 READ white12 CONSTANT)
    Q_PROPERTY(QColor white10 READ white10 CONSTANT)
    Q_PROPERTY(QColor white8 READ white8 CONSTANT)
    Q_PROPERTY(QColor white6 READ white6 CONSTANT)
    Q_PROPERTY(QColor scrim READ scrim CONSTANT)
    Q_PROPERTY(QColor badgeBackground READ badgeBackground CONSTANT)
    Q_PROPERTY(QColor white40 READ white40 CONSTANT)
    // Black behind text laid over a picture: a message, a subtitle line.
    Q_PROPERTY(QColor shade READ shade CONSTANT)
    Q_PROPERTY(QColor subtitleBackdrop READ subtitleBackdrop CONSTANT)

    // Type.
    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)
    Q_PROPERTY(QString iconFontFamily READ iconFontFamily CONSTANT)
    Q_PROPERTY(int fontCaption READ fontCaption CONSTANT)
    Q_PROPERTY(int fontBadge READ fontBadge CONSTANT)
    Q_PROPERTY(int fontSmall READ fontSmall CONSTANT)
    Q_PROPERTY(int fontBody READ fontBody CONSTANT)
    Q_PROPERTY(int fontBodyLarge READ fontBodyLarge CONSTANT)
    Q_PROPERTY(int fontTitle READ fontTitle CONSTANT)
    Q_PROPERTY(int fontHeadline READ fontHeadline CONSTANT)
    Q_PROPERTY(int fontDisplay READ fontDisplay CONSTANT)
    Q_PROPERTY(int fontSubtitle READ fontSubtitle CONSTANT)

    // Space between and around things, and corner radii.
    Q_PROPERTY(int spacingXSmall READ spacingXSmall CONSTANT)
    Q_PROPERTY(int spacingSmall READ spacingSmall CONSTANT)
    Q_PROPERTY(int spacingMedium READ spacingMedium CONSTANT)
    Q_PROPERTY(int spacingLarge READ spacingLarge CONSTANT)
    Q_PROPERTY(int spacingXLarge READ spacingXLarge CONSTANT)
    Q_PROPERTY(int radiusSmall READ radiusSmall CONSTANT)
    Q_PROPERTY(int radiusMedium READ radiusMedium CONSTANT)
    Q_PROPERTY(int radiusLarge READ radiusLarge CONSTANT)
    Q_PROPERTY(int radiusXLarge READ radiusXLarge CONSTANT)

    // Layout rules.
    Q_PROPERTY(int compactHeightLimit READ compactHeightLimit CONSTANT)
    Q_PROPERTY(int railCompactHeightLimit READ railCompactHeightLimit CONSTANT)
    Q_PROPERTY(int gridColumnWidth READ gridColumnWidth CONSTANT)
    Q_PROPERTY(int gridMinimumColumns READ gridMinimumColumns CONSTANT)
    Q_PROPERTY(int gridGap READ gridGap CONSTANT)
    Q_PROPERTY(qreal posterCellAspect READ posterCellAspect CONSTANT)

    // Motion.
    Q_PROPERTY(int focusAnimation READ focusAnimation CONSTANT)
    Q_PROPERTY(int panelAnimation READ panelAnimation CONSTANT)
    // The platform's: a single click that may become a double click waits this long.
    Q_PROPERTY(int doubleClickInterval READ doubleClickInterval CONSTANT)

public:
    // Registers the embedded fonts as well, so the family names below resolve once an instance
    // exists. That needs a QGuiApplication.
    explicit Theme(QObject *parent = nullptr);

    static QColor accent() { return QColor(0xE5, 0x09, 0x14); }
    // The three dark greys get lighter in steps, 0x0F, 0x14 and 0x18, which sets the rail off from
    // the page and a dialog off from both. Changing one alone can make two surfaces merge.
    static QColor background() { return QColor(0x0F, 0x0F, 0x0F); }
    static QColor rail() { return QColor(0x14, 0x14, 0x14); }
    static QColor dialog() { return QColor(0x18, 0x18, 0x18); }
    // A more saturated red than failure(), so that the two kinds of message can be told apart.
    static QColor announcement() { return QColor(0xD5, 0x00, 0x00); }
    static QColor failure() { return QColor(0xC6, 0x28, 0x28); }
    static QColor notice() { return QColor(0x32, 0x32, 0x32); }
    static QColor amber() { return QColor(0xFF, 0xC1, 0x07); }
    static QColor amberBadge() { return QColor(0xFF, 0xA0, 0x00); }
    static QColor success() { return QColor(0x4C, 0xAF, 0x50); }
    static QColor info() { return QColor(0x21, 0x96, 0xF3); }
    // Fully opaque white, the strongest contrast available against the dark surfaces above.
    static QColor focusRing() { return QColor(Qt::white); }

    static QColor text() { return QColor(Qt::white); }
    // Translucent rather than a fixed grey, so the shade follows whatever lies beneath. Over
    // background() the 70 % white comes out near 183 per channel: 0.7 * 255 + 0.3 * 15.
    static QColor textSecondary() { return white(0.70); }
    static QColor textHint() { return white(0.54); }
    static QColor iconPlaceholder() { return white(0.38); }
    static QColor white24() { return white(0.24); }
    static QColor white12() { return white(0.12); }
    static QColor white10() { return white(0.10); }
    static QColor white8() { return white(0.08); }
    static QColor white6() { return white(0.06); }
    // Black with only its alpha set: 0.54 is about 138 of 255, so a little under half of what lies
    // beneath shows through.
    static QColor scrim() { return QColor::fromRgbF(0, 0, 0, 0.54f); }
    static QColor badgeBackground() { return QColor::fromRgbF(0, 0, 0, 0.78f); }
    static QColor white40() { return white(0.40); }
    static QColor shade() { return QColor::fromRgbF(0, 0, 0, 0.7f); }
    // Two thirds is an alpha of 170 of 255, slightly lighter than shade(), which has about 179.
    static QColor subtitleBackdrop() { return QColor::fromRgbF(0, 0, 0, 2.0f / 3.0f); }

    // The two family names come from EmbeddedFonts, so they are defined in the source file and
    // this header does not depend on it.
    static QString fontFamily();
    static QString iconFontFamily();
    // The type scale rises from 10 to 32. These are bare numbers; the code that sets the font
    // decides the unit.
    static int fontCaption() { return 10; }
    static int fontBadge() { return 11; }
    static int fontSmall() { return 12; }
    static int fontBody() { return 14; }
    static int fontBodyLarge() { return 16; }
    static int fontTitle() { return 18; }
    static int fontHeadline() { return 22; }
    static int fontDisplay() { return 28; }
    static int fontSubtitle() { return 32; }

    // Spacings and radii are all multiples of 4, which keeps edges aligned when different steps
    // are combined. A new step should keep to that.
    static int spacingXSmall() { return 4; }
    static int spacingSmall() { return 8; }
    static int spacingMedium() { return 12; }
    static int spacingLarge() { return 16; }
    static int spacingXLarge() { return 24; }
    static int radiusSmall() { return 4; }
    static int radiusMedium() { return 8; }
    static int radiusLarge() { return 12; }
    static int radiusXLarge() { return 16; }

    // The limit itself is not compact: 449 is, 450 is not. The rail's limit is higher, so at a
    // height of 470 the rail is already compact while the pages still use their full layout.
    static int compactHeightLimit() { return 450; }
    static int railCompactHeightLimit() { return 500; }
    // columnsFor() divides by this without taking gridGap() into account. A width of 800 gives
    // 7.27, so 7 columns; 300 gives 2, which is raised to the minimum of 4. Zero, negative and
    // non-finite widths also give 4, and results above 10000 are cut to 10000.
    static int gridColumnWidth() { return 110; }
    static int gridMinimumColumns() { return 4; }
    static int gridGap() { return 10; }
    static qreal posterCellAspect() { return 0.65; }

    static int focusAnimation() { return 140; }
    static int panelAnimation() { return 200; }
    // Asked from Qt's style hints on each C++ call, unlike the fixed numbers around it.
    static int doubleClickInterval();

    // Pages use their compact variant below a logical window height of 450.
    static bool compactFor(qreal windowHeight);
    // The side rail has its own threshold: below 500.
    static bool railCompactFor(qreal windowHeight);
    // Grid columns: the width divided by 110, rounded down, never fewer than 4.
    static int columnsFor(qreal width);

    // The height is passed in rather than looked up, so a QML binding that calls this is evaluated
    // again whenever the height it passes changes.
    Q_INVOKABLE bool isCompact(qreal windowHeight) const { return compactFor(windowHeight); }
    Q_INVOKABLE bool isRailCompact(qreal windowHeight) const
    {
        return railCompactFor(windowHeight);
    }
    // Never returns less than 4, so a view may divide its width by the result even before it has
    // been laid out.
    Q_INVOKABLE int gridColumns(qreal width) const { return columnsFor(width); }
    // A colour with its alpha replaced, for the many "white at N %" shades.
    Q_INVOKABLE QColor alpha(const QColor &color, qreal opacity) const;

private:
    // Expects an opacity from 0 to 1 and does not clamp it, whereas alpha() does;
    // QColor::fromRgbF() yields an invalid colour for an alpha outside that range.
    static QColor white(qreal opacity) { return QColor::fromRgbF(1, 1, 1, float(opacity)); }
};
