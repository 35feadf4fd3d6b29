/*
 * Appends lines to a log file and starts a new one when the next line would pass the limit.
 * write() and isOpen() take the mutex; rotate() relies on its caller for that, except in the
 * constructor. While the file is closed, write() drops its lines.
 */
#include "LogFile.h"

#include <QDir>
#include <QMutexLocker>

LogFile::LogFile(QString folder, QString name, qint64 maxBytes, int keptFiles)
    : m_folder(std::move(folder))
    , m_name(std::move(name))
    , m_maxBytes(maxBytes)
    , m_keptFiles(keptFiles)
{
    if (!QDir().mkpath(m_folder))
        return;
    m_file.setFileName(path());
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return;
    // A run that starts on a full file starts a new one.
    if (m_file.size() >= m_maxBytes)
        rotate();
}

bool LogFile::isOpen() const
{
    QMutexLocker lock(&m_mutex);
    return m_file.isOpen();
}

QString LogFile::path() const
{
    return QDir(m_folder).filePath(m_name);
}

QString LogFile::rotatedPath(int n) const
{
    return path() + QLatin1Char('.') + QString::number(n);
}

void LogFile::write(const QString &line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    QMutexLocker lock(&m_mutex);
    if (!m_file.isOpen())
        return;
    // An empty file takes even a line above the limit, since rotating would not help.
    if (m_file.size() > 0 && m_file.size() + bytes.size() > m_maxBytes)
        rotate();
    if (!m_file.isOpen())
        return;
    m_file.write(bytes);
    m_file.flush();
}

void LogFile::rotate()
{
    m_file.close();
    QFile::remove(rotatedPath(m_keptFiles));
    // Goes from the oldest down, because QFile::rename does not overwrite: with three kept, ".2"
    // becomes ".3" before ".1" becomes ".2".
    for (int n = m_keptFiles - 1; n >= 1; --n)
        QFile::rename(rotatedPath(n), rotatedPath(n + 1));
    if (m_keptFiles > 0)
        QFile::rename(path(), rotatedPath(1));
    else
        QFile::remove(path());
    m_file.setFileName(path());
    m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text);
}
