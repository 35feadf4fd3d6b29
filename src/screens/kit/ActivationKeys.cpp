/*
 * Filters the key events of one item and turns an accepted press into the activated signal. An
 * event that fails a check in eventFilter goes on to the item as usual; one that passes them all
 * is consumed, whether or not it emits.
 */
#include "screens/kit/ActivationKeys.h"

#include "platform/DiagnosticLog.h"

#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>

ActivationKeys::ActivationKeys(QObject *attachee)
    : QObject(attachee)
    , m_item(qobject_cast<QQuickItem *>(attachee))
{
    // For an attachee that is not an item no filter is installed, so m_item stays null without
    // being used.
    if (m_item)
        m_item->installEventFilter(this);
    else
        qCWarning(lcUi) << "ActivationKeys needs an Item, not" << attachee;
}

ActivationKeys *ActivationKeys::qmlAttachedProperties(QObject *object)
{
    // The attachee becomes the parent, so this object is deleted with it.
    return new ActivationKeys(object);
}

bool ActivationKeys::isActivationKey(int key, bool withSpace)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Select:
        return true;
    case Qt::Key_Space:
        return withSpace;
    default:
        return false;
    }
}

void ActivationKeys::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    Q_EMIT enabledChanged();
}

void ActivationKeys::setSpace(bool space)
{
    if (space == m_space)
        return;
    m_space = space;
    Q_EMIT spaceChanged();
}

bool ActivationKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_item || !m_enabled || !m_item->isEnabled())
        return false;
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    // Enter on the number pad carries KeypadModifier, so that one is allowed; Ctrl+Enter or
    // Shift+Enter passes through.
    if (key->modifiers() & ~(Qt::KeypadModifier))
        return false;
    if (!isActivationKey(key->key(), m_space))
        return false;
    // A key that bubbled up from a focused child is not ours.
    QQuickWindow *window = m_item->window();
    if (!window || window->activeFocusItem() != m_item)
        return false;
    key->accept();
    // Auto-repeated presses are consumed without a signal.
    if (type == QEvent::KeyPress && !key->isAutoRepeat())
        Q_EMIT activated();
    // The release is swallowed too, so a button does not click a second time on it.
    return true;
}
