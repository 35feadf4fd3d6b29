#include "DurableFile.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace DurableFile {

// The temporary name is the target's name with this suffix and a random part.
QString temporaryInfix()
{
    return QStringLiteral(".tmp-");
}

void removeStaleTemporaries(const QString &path, std::chrono::seconds age)
{
    const QFileInfo target(path);
    const QDir folder = target.absoluteDir();
    const QString pattern = target.fileName() + temporaryInfix() + QLatin1Char('*');
    const QDateTime limit = QDateTime::currentDateTimeUtc().addSecs(-age.count());
    const QFileInfoList leftovers = folder.entryInfoList({pattern}, QDir::Files | QDir::Hidden);
    for (const QFileInfo &file : leftovers) {
        if (file.lastModified().toUTC() < limit)
            QFile::remove(file.absoluteFilePath());
    }
}

} // namespace DurableFile
