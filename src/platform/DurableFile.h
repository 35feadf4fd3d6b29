#pragma once

#include <QByteArray>
#include <QString>
#include <chrono>

// Replaces a file as one step that survives a crash or a power cut: the new content goes to a
// temporary file beside it, is flushed to the disk, and is renamed over the old file. Readers
// always find either the whole old content or the whole new one.
namespace DurableFile {

// Creates the folder when needed. On failure the old file is untouched and `error` (when given)
// says why. Blocking: call it off the user-interface thread.
bool replace(const QString &path, const QByteArray &content, QString *error = nullptr);

// Removes temporary files that replace() left behind for `path` (a crash between writing and
// renaming) when they are older than `age`; a younger one may belong to a write in progress.
void removeStaleTemporaries(const QString &path, std::chrono::seconds age);

} // namespace DurableFile
