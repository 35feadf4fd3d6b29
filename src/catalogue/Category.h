#pragma once

#include <QString>
#include <QtQmlIntegration>

// One panel category. The id "ALL" is the pseudo category for every category.
struct Category
{
    Q_GADGET
    QML_VALUE_TYPE(category)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)

public:
    QString id;   // the panel's "category_id" as text; empty when the row has none
    QString name; // the panel's "category_name"; "General" when the row has none

    friend bool operator==(const Category &, const Category &) = default;
};
