#pragma once

#include <QByteArray>
#include <QStringView>

// Helpers for the compact JSON texts we write by hand (QJsonDocument neither keeps key order
// nor writes 9.0 for a real).
namespace JsonText {

// Appends `text` as a JSON string literal (quotes included), UTF-8.
void appendString(QByteArray &out, QStringView text);

// Appends a JSON number that always reads back as a real: 9 is written 9.0. Non-finite values
// have no JSON form and are written 0.0.
void appendReal(QByteArray &out, double value);

} // namespace JsonText
