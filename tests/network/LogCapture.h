#pragma once

#include <QMutex>
#include <QStringList>
#include <QtGlobal>

// Captures every log message written while it exists, as "category: message", before any
// redaction: a credential that reaches the logger at all shows up here.
class LogCapture
{
public:
    LogCapture()
    {
        clear();
        m_previous = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    static QStringList lines()
    {
        QMutexLocker lock(&mutex());
        return store();
    }

    static void clear()
    {
        QMutexLocker lock(&mutex());
        store().clear();
    }

private:
    static void handle(QtMsgType, const QMessageLogContext &context, const QString &message)
    {
        QMutexLocker lock(&mutex());
        store().append(QString::fromLatin1(context.category ? context.category : "default") +
                       QStringLiteral(": ") + message);
    }
    static QMutex &mutex()
    {
        static QMutex m;
        return m;
    }
    static QStringList &store()
    {
        static QStringList s;
        return s;
    }

    QtMessageHandler m_previous = nullptr;
};
