#pragma once

#include <QObject>
#include <QQmlEngine>

class QQuickItem;

// The one way a focused control is activated from a keyboard or a remote: Enter, Return and
// Select (and Space where a control asks for it) act on key-down, as a click does. Attached to
// any item:
//
//     ActivationKeys.space: true
//     ActivationKeys.onActivated: root.open()
//
// Only the item that has the keyboard focus reacts, so a key no child took does not activate
// the control around it. Held keys do not repeat the action.
class ActivationKeys : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("ActivationKeys is an attached property")
    QML_ATTACHED(ActivationKeys)
    Q_PROPERTY(bool enabled READ isEnabled WRITE setEnabled NOTIFY enabledChanged)
    Q_PROPERTY(bool space READ space WRITE setSpace NOTIFY spaceChanged)

public:
    explicit ActivationKeys(QObject *attachee);

    static ActivationKeys *qmlAttachedProperties(QObject *object);

    // Whether `key` activates; Space only when `withSpace`.
    static bool isActivationKey(int key, bool withSpace);

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool space() const { return m_space; }
    void setSpace(bool space);

Q_SIGNALS:
    void activated();
    void enabledChanged();
    void spaceChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QQuickItem *m_item = nullptr;
    bool m_enabled = true;
    bool m_space = false;
};
