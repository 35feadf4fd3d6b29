#include "screens/kit/Theme.h"

#include "screens/kit/EmbeddedFonts.h"

#include <QGuiApplication>
#include <QStyleHints>
#include <algorithm>
#include <cmath>

Theme::Theme(QObject *parent)
    : QObject(parent)
{
    // Components name the families; make sure they exist even where start-up did not run
    // (tests, the gallery).
    EmbeddedFonts::ensureLoaded();
}

QString Theme::fontFamily()
{
    return EmbeddedFonts::textFamily();
}

int Theme::doubleClickInterval()
{
    return QGuiApplication::styleHints()->mouseDoubleClickInterval();
}

QString Theme::iconFontFamily()
{
    return EmbeddedFonts::iconFamily();
}

bool Theme::compactFor(qreal windowHeight)
{
    return windowHeight < compactHeightLimit();
}

bool Theme::railCompactFor(qreal windowHeight)
{
    return windowHeight < railCompactHeightLimit();
}

int Theme::columnsFor(qreal width)
{
    if (!std::isfinite(width) || width <= 0)
        return gridMinimumColumns();
    const qreal columns = std::floor(width / gridColumnWidth());
    // Widths beyond any real screen are clamped before the conversion to int.
    if (columns > 10000)
        return 10000;
    return std::max(gridMinimumColumns(), int(columns));
}

QColor Theme::alpha(const QColor &color, qreal opacity) const
{
    QColor c = color;
    c.setAlphaF(float(std::clamp(opacity, 0.0, 1.0)));
    return c;
}
