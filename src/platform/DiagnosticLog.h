#pragma once

#include <QLoggingCategory>
#include <QString>

// One category per subsystem; every line goes through redactCredentials() before it is written.
Q_DECLARE_LOGGING_CATEGORY(lcApp)
Q_DECLARE_LOGGING_CATEGORY(lcPanel)
Q_DECLARE_LOGGING_CATEGORY(lcVendor)
Q_DECLARE_LOGGING_CATEGORY(lcStore)
Q_DECLARE_LOGGING_CATEGORY(lcPlayer)
Q_DECLARE_LOGGING_CATEGORY(lcMpv)
Q_DECLARE_LOGGING_CATEGORY(lcVlc)
Q_DECLARE_LOGGING_CATEGORY(lcPlatform)
Q_DECLARE_LOGGING_CATEGORY(lcUi)
// What the screen shows and how late the UI thread runs, for runs driven from outside; off
// unless enabled (QT_LOGGING_RULES="velmora.trace.debug=true").
Q_DECLARE_LOGGING_CATEGORY(lcTrace)

namespace DiagnosticLog {

// Removes credentials from every URL in a text: the query of panel API URLs and any
// "username"/"password" query value, the user-info part of a URL, and the user-name and
// password segments of /live/, /movie/ and /series/ stream paths.
QString redactCredentials(const QString &text);

// Routes every Qt message through redactCredentials() to standard error (and, on Windows,
// the debugger output).
void install();

// Also writes every line to a rotated file in `folder` ("velmora.log"); false when the folder
// cannot be written (the log then goes to standard error alone).
bool installFile(const QString &folder);
// The log file in use, or empty.
QString filePath();

// Where formatted lines go; tests capture the log with it. Pass nullptr to restore stderr.
using Sink = void (*)(const QString &line);
void setSink(Sink sink);

} // namespace DiagnosticLog
