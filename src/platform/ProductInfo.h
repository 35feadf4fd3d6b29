#pragma once

#include <QString>

// The product's name and version as the build's project() gives them: the one place they are
// written (the build generates the definitions). The window title spells the name with a
// capital M, as the product's own artwork does.
namespace ProductInfo {

QString name();
QString title();
QString version();

} // namespace ProductInfo
