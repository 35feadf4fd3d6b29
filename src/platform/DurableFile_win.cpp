/*
 * Writes the content in chunks to a randomly named file beside the target, flushes and closes it,
 * then moves it over the target. The move is repeated while another process blocks it, so
 * replace() may sleep for about half a second in all. fail() reads GetLastError(), so a failing
 * step's error is saved before the clean-up and set again afterwards.
 */
#include "DurableFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QThread>
#include <windows.h>

namespace DurableFile {

QString temporaryInfix();

namespace {

bool fail(QString *error, const QString &what)
{
    if (error)
        *error = what + QStringLiteral(" (error %1)").arg(GetLastError());
    return false;
}

const wchar_t *native(const QString &path)
{
    // The pointer belongs to the string, so `path` must outlive its use.
    return reinterpret_cast<const wchar_t *>(path.utf16());
}

} // namespace

bool replace(const QString &path, const QByteArray &content, QString *error)
{
    const QFileInfo target(path);
    if (!QDir().mkpath(target.absolutePath()))
        return fail(error, QStringLiteral("cannot create ") + target.absolutePath());

    const QString finalPath = QDir::toNativeSeparators(target.absoluteFilePath());
    const QString temporary = finalPath + temporaryInfix() +
                              QString::number(QRandomGenerator::global()->generate64(), 16);
    HANDLE file = CreateFileW(native(temporary), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return fail(error, QStringLiteral("cannot create ") + temporary);
    const char *data = content.constData();
    qsizetype left = content.size();
    bool ok = true;
    while (ok && left > 0) {
        DWORD written = 0;
        // WriteFile counts in 32 bits, so the content goes out in pieces of at most 1 MiB.
        const DWORD chunk = DWORD(qMin<qsizetype>(left, 1 << 20));
        // Success with nothing written counts as a failure, or the loop might never end.
        ok = WriteFile(file, data, chunk, &written, nullptr) && written > 0;
        data += written;
        left -= written;
    }
    ok = ok && FlushFileBuffers(file);
    const DWORD writeError = GetLastError();
    // The handle shares nothing, so it is closed before the file is deleted or moved.
    CloseHandle(file);
    if (!ok) {
        DeleteFileW(native(temporary));
        SetLastError(writeError);
        return fail(error, QStringLiteral("cannot write ") + temporary);
    }
    // A virus scanner or the indexer may hold the old file for a moment: try a few times.
    for (int attempt = 0;; ++attempt) {
        if (MoveFileExW(native(temporary), native(finalPath),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return true;
        const DWORD moveError = GetLastError();
        // Attempts 0 to 19 wait 25 ms each and attempt 20 is the last. Other errors end the loop
        // at once.
        if (attempt >= 20 ||
            (moveError != ERROR_ACCESS_DENIED && moveError != ERROR_SHARING_VIOLATION)) {
            DeleteFileW(native(temporary));
            SetLastError(moveError);
            return fail(error, QStringLiteral("cannot replace ") + path);
        }
        QThread::msleep(25);
    }
}

} // namespace DurableFile
