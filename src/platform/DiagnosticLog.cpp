#include "DiagnosticLog.h"

#include "LogFile.h"

#include <QRegularExpression>
#include <QStringList>
#include <atomic>
#include <cstdio>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

Q_LOGGING_CATEGORY(lcApp, "velmora.app")
Q_LOGGING_CATEGORY(lcPanel, "velmora.panel")
Q_LOGGING_CATEGORY(lcVendor, "velmora.vendor")
Q_LOGGING_CATEGORY(lcStore, "velmora.store")
Q_LOGGING_CATEGORY(lcPlayer, "velmora.player")
Q_LOGGING_CATEGORY(lcMpv, "velmora.mpv")
// libVLC is talkative (every hardware decoder it tries and drops); its lines are debug level.
Q_LOGGING_CATEGORY(lcVlc, "velmora.vlc", QtInfoMsg)
Q_LOGGING_CATEGORY(lcPlatform, "velmora.platform")
Q_LOGGING_CATEGORY(lcUi, "velmora.ui")
Q_LOGGING_CATEGORY(lcTrace, "velmora.trace", QtWarningMsg)

namespace DiagnosticLog {
namespace {

std::atomic<Sink> currentSink{nullptr};
// Made once, before other threads log, and kept for the life of the process.
std::atomic<LogFile *> logFile{nullptr};

const QRegularExpression &userInfoPattern()
{
    // scheme://user:password@host
    static const QRegularExpression re(
        QStringLiteral(R"(([A-Za-z][A-Za-z0-9+.\-]*://)[^/\s@?#]*@)"));
    return re;
}

const QRegularExpression &panelQueryPattern()
{
    static const QRegularExpression re(QStringLiteral(R"((player_api\.php)\?[^\s"'<>]*)"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

const QRegularExpression &credentialParamPattern()
{
    static const QRegularExpression re(QStringLiteral(R"(\b(username|password)=[^&\s"'<>#]*)"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

const QRegularExpression &streamPathPattern()
{
    // /live/<user>/<password>/<id>: the two segments after the kind are the credentials.
    static const QRegularExpression re(
        QStringLiteral(R"((?<![\w.\-])(live|movie|series)/[^/\s?#'"]+/[^/\s?#'"]+/)"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

const char *levelName(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return "debug";
    case QtInfoMsg:
        return "info";
    case QtWarningMsg:
        return "warning";
    case QtCriticalMsg:
        return "critical";
    case QtFatalMsg:
        return "fatal";
    }
    return "log";
}

void writeLine(const QString &line)
{
    if (Sink sink = currentSink.load()) {
        sink(line);
        return;
    }
    if (LogFile *file = logFile.load())
        file->write(line);
    const QByteArray bytes = line.toLocal8Bit() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
#ifdef Q_OS_WIN
    OutputDebugStringW(reinterpret_cast<const wchar_t *>((line + u'\n').utf16()));
#endif
}

void handleMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const QString category =
        context.category ? QString::fromLatin1(context.category) : QStringLiteral("default");
    writeLine(QStringLiteral("[%1] %2: %3")
                  .arg(category, QLatin1String(levelName(type)), redactCredentials(message)));
}

} // namespace

QString redactCredentials(const QString &text)
{
    QString out = text;
    out.replace(userInfoPattern(), QStringLiteral("\\1"));
    out.replace(panelQueryPattern(), QStringLiteral("\\1"));
    out.replace(credentialParamPattern(), QStringLiteral("\\1=***"));
    out.replace(streamPathPattern(), QStringLiteral("\\1/***/***/"));
    return out;
}

void install()
{
    qInstallMessageHandler(handleMessage);
}

bool installFile(const QString &folder)
{
    if (logFile.load())
        return true;
    // Leaked on purpose: messages may arrive from other threads until the process ends.
    auto *file = new LogFile(folder, QStringLiteral("velmora.log"));
    if (!file->isOpen()) {
        delete file;
        return false;
    }
    logFile.store(file);
    return true;
}

QString filePath()
{
    const LogFile *file = logFile.load();
    return file ? file->path() : QString();
}

void setSink(Sink sink)
{
    currentSink.store(sink);
}

} // namespace DiagnosticLog
