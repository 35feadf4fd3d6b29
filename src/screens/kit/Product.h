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
    // The name as the window title and the loading view spell it.
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString version READ version CONSTANT)

public:
    using QObject::QObject;

    static QString name() { return ProductInfo::name(); }
    static QString title() { return ProductInfo::title(); }
    static QString version() { return ProductInfo::version(); }
};
