#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QRectF>

class QQuickItem;

// Arrow-key focus movement between separate rows, grids, chip bars and buttons: the nearest
// focusable item (one that takes focus on Tab) in the key's direction gets the focus. Lists and
// grids move within themselves first; this only runs for keys they left unhandled, at their
// edges. A page routes its unhandled arrow keys here:
//
//     Keys.onPressed: event => event.accepted = FocusNavigation.move(page, event.key)
class FocusNavigation : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit FocusNavigation(QObject *parent = nullptr);

    // Moves the focus from the window's focused item to the best candidate inside `scope` in
    // the direction of `key` (Qt.Key_Left, Right, Up or Down). False when there is none (or the
    // key is not an arrow), so the key can go on to other handlers.
    Q_INVOKABLE bool move(QQuickItem *scope, int key);

    // Like move(), but to the best candidate inside `targets` wherever the focus is now: for
    // screens whose rows are separate groups (Down from a top bar goes to the next row, not to
    // whatever lies nearest).
    Q_INVOKABLE bool moveInto(QQuickItem *targets, int key);

    // The candidate move() would choose from `from`, or nullptr.
    static QQuickItem *nextInDirection(QQuickItem *scope, QQuickItem *from, int key);

    // Gives `item` the keyboard focus the way key navigation does, makes it the current item of
    // the list or grid it belongs to and scrolls its flickable ancestors to show it.
    Q_INVOKABLE static void focusItem(QQuickItem *item);
};
