/*
 * Reads the attached property through the item's QML context, which resolves "Accessible".
 */
#include "QuickProbe.h"

#include <QQmlEngine>
#include <QQmlProperty>

QString QuickProbe::accessibleName(QObject *item) const
{
    return QQmlProperty(item, QStringLiteral("Accessible.name"), qmlContext(item))
        .read()
        .toString();
}
