/*
 * Registers the .ttf files under :/fonts with Qt's font database once per process, logging a
 * warning when none is found or one fails.
 */
#include "screens/kit/EmbeddedFonts.h"

#include "platform/DiagnosticLog.h"

#include <QDir>
#include <QFontDatabase>

namespace EmbeddedFonts {

void ensureLoaded()
{
    static bool loaded = false;
    if (loaded)
        return;
    // Set before the work, so later calls do not retry a failed load.
    loaded = true;
    const QDir fonts(QStringLiteral(":/fonts"));
    const QStringList files = fonts.entryList({QStringLiteral("*.ttf")}, QDir::Files);
    if (files.isEmpty())
        qCWarning(lcUi) << "no embedded fonts found";
    for (const QString &file : files) {
        if (QFontDatabase::addApplicationFont(fonts.filePath(file)) < 0)
            qCWarning(lcUi) << "font not loaded:" << file;
    }
}

} // namespace EmbeddedFonts
