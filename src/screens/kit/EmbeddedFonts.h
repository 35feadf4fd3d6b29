#pragma once

#include <QString>

// The fonts the interface is drawn with travel inside the program (Roboto for text, Material
// Icons for icons by ligature name), so the look does not depend on what the machine has.
namespace EmbeddedFonts {

// Registers every embedded font with the application's font database. Safe to call more than
// once; only the first call does the work. Needs a QGuiApplication.
void ensureLoaded();

// Family names as the font files declare them.
inline QString textFamily()
{
    return QStringLiteral("Roboto");
}
inline QString iconFamily()
{
    return QStringLiteral("Material Icons");
}

} // namespace EmbeddedFonts
