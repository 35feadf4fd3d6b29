#pragma once

#include <QObject>
#include <QString>

// What Qt Quick tests ask of their items, registered by a test's setup as a QML singleton.
class QuickProbe : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // What a screen reader says for an item: how keys-only tests find controls.
    Q_INVOKABLE QString accessibleName(QObject *item) const;
};
