/*
 * Finds the focusable item nearest to the focused one in an arrow key's direction by comparing
 * rectangles in scene coordinates. A move collects the candidates under a scope, scores each
 * against the starting rectangle and picks the lowest score. The winner then gets the focus,
 * becomes current in the lists around it and is scrolled into view. No state is kept between
 * calls, so each key press works from the layout as it is at that moment.
 */
#include "screens/kit/FocusNavigation.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <cmath>
#include <limits>

namespace {

bool isArrow(int key)
{
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

// Candidates can have different parents, so their own x and y are not comparable; scene
// coordinates are.
QRectF sceneRect(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// Strict: an item is not its own ancestor, and a null item has none.
bool isAncestorOf(const QQuickItem *ancestor, const QQuickItem *item)
{
    for (const QQuickItem *p = item ? item->parentItem() : nullptr; p; p = p->parentItem()) {
        if (p == ancestor)
            return true;
    }
    return false;
}

// Depth first, parent before children, starting with the item itself, so the scope can be a
// candidate too. opacity() is the item's own value, not the inherited one; stopping at a
// see-through parent is what keeps its children out.
void collect(QQuickItem *item, QList<QQuickItem *> &out)
{
    // Hidden, disabled and see-through subtrees are skipped whole.
    if (!item->isVisible() || !item->isEnabled() || item->opacity() <= 0)
        return;
    // An item without area has no usable rectangle to score, but its children are still visited
    // below.
    if (item->activeFocusOnTab() && item->width() > 0 && item->height() > 0)
        out.append(item);
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children)
        collect(child, out);
}

// Gap between [a0, a1] and [b0, b1]; 0 when they overlap.
qreal intervalGap(qreal a0, qreal a1, qreal b0, qreal b1)
{
    // For [0, 100] and [120, 220] the gap is 20. Intervals that merely touch fall through to 0.
    if (b1 < a0)
        return a0 - b1;
    if (b0 > a1)
        return b0 - a1;
    return 0;
}

// Lower is better; infinity when `to` does not lie in the direction at all.
qreal score(const QRectF &from, const QRectF &to, int key)
{
    // Example for Right, from a 100 by 100 item at (0, 0): an item of that size at (170, 0) scores
    // 70. One at (110, 120) is nearer but out of line: 10 along, 20 across and a centre offset of
    // 120 give 10 + 60 + 12 = 82, so the first one wins.
    const QPointF fc = from.center();
    const QPointF tc = to.center();
    qreal along = 0;
    qreal across = 0;
    qreal centreOffset = 0;
    switch (key) {
    case Qt::Key_Right:
        // The candidate's centre must lie further right and its left edge must not start before
        // the origin's centre, so slight overlap is accepted but a wide item spanning the origin
        // is not. The other directions mirror this test.
        if (tc.x() <= fc.x() || to.left() < from.center().x())
            return std::numeric_limits<qreal>::infinity();
        // Overlap along the direction counts as distance 0 instead of lowering the score.
        along = std::max<qreal>(0, to.left() - from.right());
        across = intervalGap(from.top(), from.bottom(), to.top(), to.bottom());
        centreOffset = std::abs(tc.y() - fc.y());
        break;
    case Qt::Key_Left:
        if (tc.x() >= fc.x() || to.right() > from.center().x())
            return std::numeric_limits<qreal>::infinity();
        along = std::max<qreal>(0, from.left() - to.right());
        across = intervalGap(from.top(), from.bottom(), to.top(), to.bottom());
        centreOffset = std::abs(tc.y() - fc.y());
        break;
    case Qt::Key_Down:
        if (tc.y() <= fc.y() || to.top() < from.center().y())
            return std::numeric_limits<qreal>::infinity();
        along = std::max<qreal>(0, to.top() - from.bottom());
        across = intervalGap(from.left(), from.right(), to.left(), to.right());
        centreOffset = std::abs(tc.x() - fc.x());
        break;
    case Qt::Key_Up:
        if (tc.y() >= fc.y() || to.bottom() > from.center().y())
            return std::numeric_limits<qreal>::infinity();
        along = std::max<qreal>(0, from.top() - to.bottom());
        across = intervalGap(from.left(), from.right(), to.left(), to.right());
        centreOffset = std::abs(tc.x() - fc.x());
        break;
    default:
        return std::numeric_limits<qreal>::infinity();
    }
    // Staying in line matters more than distance; among items in line the closest centre wins.
    return along + 3 * across + 0.1 * centreOffset;
}

// Matched by class name, since the type is not in Qt's public C++ headers. ListView and GridView
// both derive from it.
bool isItemView(const QQuickItem *item)
{
    return item->inherits("QQuickItemView");
}

// Also true for item views, which derive from Flickable; scrollIntoView() therefore has to exclude
// them itself.
bool isFlickable(const QQuickItem *item)
{
    return item->inherits("QQuickFlickable");
}

// Climbs through all ancestors, so with a list nested in another list both get the right current
// item.
void makeCurrentInViews(QQuickItem *item)
{
    for (QQuickItem *p = item->parentItem(); p; p = p->parentItem()) {
        if (!isItemView(p))
            continue;
        const QVariant content = p->property("contentItem");
        auto *contentItem = content.value<QQuickItem *>();
        if (!contentItem)
            continue;
        // indexAt() expects content coordinates, not those of the visible area, hence the mapping
        // to the content item.
        const QPointF centre =
            item->mapToItem(contentItem, QPointF(item->width() / 2, item->height() / 2));
        // Stays -1 when the call fails or the centre lies over no delegate; the current index is
        // then left alone.
        int index = -1;
        QMetaObject::invokeMethod(p, "indexAt", Q_RETURN_ARG(int, index), Q_ARG(qreal, centre.x()),
                                  Q_ARG(qreal, centre.y()));
        if (index >= 0)
            p->setProperty("currentIndex", index);
    }
}

// Works from the innermost flickable outwards. The item's rectangle is mapped anew for each one,
// so an outer flickable sees the position that the inner scrolling produced.
void scrollIntoView(QQuickItem *item)
{
    for (QQuickItem *p = item->parentItem(); p; p = p->parentItem()) {
        // Lists and grids keep their current item in view themselves.
        if (!isFlickable(p) || isItemView(p))
            continue;
        auto *contentItem = p->property("contentItem").value<QQuickItem *>();
        if (!contentItem)
            continue;
        const QRectF r =
            item->mapRectToItem(contentItem, QRectF(0, 0, item->width(), item->height()));
        const qreal viewW = p->width();
        const qreal viewH = p->height();
        qreal x = p->property("contentX").toReal();
        qreal y = p->property("contentY").toReal();
        const qreal originX = p->property("originX").toReal();
        const qreal originY = p->property("originY").toReal();
        // Never below the origin, even when the content is smaller than the view; std::clamp needs
        // its lower bound not to exceed the upper one.
        const qreal maxX =
            std::max(originX, originX + p->property("contentWidth").toReal() - viewW);
        const qreal maxY =
            std::max(originY, originY + p->property("contentHeight").toReal() - viewH);
        // Moves only as far as needed: in a view 300 wide at x 0, an item from 250 to 350 gives x
        // 50. The left edge is tested last so that it wins when the item is wider than the view:
        // from 100 to 500, x becomes 200 and then 100.
        if (r.right() > x + viewW)
            x = r.right() - viewW;
        if (r.left() < x)
            x = r.left();
        if (r.bottom() > y + viewH)
            y = r.bottom() - viewH;
        if (r.top() < y)
            y = r.top();
        p->setProperty("contentX", std::clamp(x, originX, maxX));
        p->setProperty("contentY", std::clamp(y, originY, maxY));
    }
}

} // namespace

FocusNavigation::FocusNavigation(QObject *parent)
    : QObject(parent)
{}

QQuickItem *FocusNavigation::nextInDirection(QQuickItem *scope, QQuickItem *from, int key)
{
    if (!scope || !from || !isArrow(key))
        return nullptr;
    QList<QQuickItem *> candidates;
    collect(scope, candidates);
    const QRectF origin = sceneRect(from);
    QQuickItem *best = nullptr;
    qreal bestScore = std::numeric_limits<qreal>::infinity();
    for (QQuickItem *candidate : std::as_const(candidates)) {
        // The rectangles of nested items overlap, so an item's own containers and contents are no
        // sensible targets and are left out.
        if (candidate == from || isAncestorOf(candidate, from) || isAncestorOf(from, candidate))
            continue;
        const qreal s = score(origin, sceneRect(candidate), key);
        // Strictly less: on a tie the item collected first stays, and an infinite score can never
        // be chosen, so the result is null when nothing lies in the direction.
        if (s < bestScore) {
            bestScore = s;
            best = candidate;
        }
    }
    return best;
}

void FocusNavigation::focusItem(QQuickItem *item)
{
    if (!item)
        return;
    // A tab reason, so controls that only show keyboard focus (visualFocus) show it.
    item->forceActiveFocus(Qt::TabFocusReason);
    makeCurrentInViews(item);
    scrollIntoView(item);
}

bool FocusNavigation::move(QQuickItem *scope, int key)
{
    if (!scope || !scope->window())
        return false;
    QQuickItem *from = scope->window()->activeFocusItem();
    // Focus outside the scope is not this scope's to move. moveInto() leaves this test out on
    // purpose, as its targets usually do not hold the focus.
    if (!from || (from != scope && !isAncestorOf(scope, from)))
        return false;
    QQuickItem *next = nextInDirection(scope, from, key);
    if (!next)
        return false;
    focusItem(next);
    return true;
}

bool FocusNavigation::moveInto(QQuickItem *targets, int key)
{
    if (!targets || !targets->window())
        return false;
    // With no focused item in the window the start is null, nextInDirection() returns null and the
    // key stays unhandled.
    QQuickItem *next = nextInDirection(targets, targets->window()->activeFocusItem(), key);
    if (!next)
        return false;
    focusItem(next);
    return true;
}
