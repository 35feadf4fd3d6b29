#pragma once

#include <QStringView>
#include <optional>

// How the panel's texts are read as numbers. Both readers ignore white space around the text
// and accept a leading sign.
namespace PanelText {

// The decimal integer value of a text (64-bit); nullopt when it is not one.
std::optional<qint64> integerOf(QStringView text);
std::optional<qint64> integerOf(std::string_view text);

// The decimal real value of a text ("8.5", "7", "1e3", ".5"); nullopt when it is not a finite
// decimal number (hex, "inf" and "nan" are not).
std::optional<double> numberOf(QStringView text);
std::optional<double> numberOf(std::string_view text);

} // namespace PanelText
