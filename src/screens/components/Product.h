#pragma once

#include "platform/ProductInfo.h"

#include <QObject>
#include <QQmlEngine>

// The product's name and version for the views (ProductInfo's, read once per engine).
class Product : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString version READ version CONSTANT)

public:
    using QObject::QObject;

    static QString name() { return ProductInfo::name(); }
    static QString version() { return ProductInfo::version(); }
};
