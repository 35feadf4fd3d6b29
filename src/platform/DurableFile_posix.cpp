/*
 * Writes the new content to a randomly named file in the target's folder, flushes and closes it,
 * renames it over the target and then flushes the folder. Once the temporary file exists, a
 * failure up to and including the rename removes it. fail() builds its text from errno, so errno
 * has to survive the clean-up calls.
 */
#include "DurableFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace DurableFile {

QString temporaryInfix();

namespace {

bool fail(QString *error, const QString &what)
{
    if (error)
        *error = what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

bool writeAll(int fd, const QByteArray &content)
{
    const char *data = content.constData();
    qsizetype left = content.size();
    // write() may take less than it was given: of 10,000 bytes with 4,096 taken, 5,904 go into the
    // next round. Empty content skips the loop and succeeds.
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

} // namespace

bool replace(const QString &path, const QByteArray &content, QString *error)
{
    const QFileInfo target(path);
    const QString folder = target.absolutePath();
    if (!QDir().mkpath(folder))
        return fail(error, QStringLiteral("cannot create ") + folder);

    // rename() works only within one file system, hence the same folder. O_EXCL below refuses a
    // name that is already taken.
    const QString temporary = target.absoluteFilePath() + temporaryInfix() +
                              QString::number(QRandomGenerator::global()->generate64(), 16);
    const QByteArray temporaryName = QFile::encodeName(temporary);
    // Only the user may read the store: it holds the saved account.
    const int fd = ::open(temporaryName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return fail(error, QStringLiteral("cannot create ") + temporary);
    if (!writeAll(fd, content) || ::fsync(fd) != 0) {
        // close() and unlink() may overwrite errno.
        const int saved = errno;
        ::close(fd);
        ::unlink(temporaryName.constData());
        errno = saved;
        return fail(error, QStringLiteral("cannot write ") + temporary);
    }
    // A close can still report a failed write, so the rename waits for its result.
    if (::close(fd) != 0) {
        const int saved = errno;
        ::unlink(temporaryName.constData());
        errno = saved;
        return fail(error, QStringLiteral("cannot write ") + temporary);
    }
    if (::rename(temporaryName.constData(), QFile::encodeName(target.absoluteFilePath())) != 0) {
        const int saved = errno;
        ::unlink(temporaryName.constData());
        errno = saved;
        return fail(error, QStringLiteral("cannot replace ") + path);
    }
    // The rename itself lives in the folder: flush it too, or a power cut may undo it.
    const int dir =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

} // namespace DurableFile
