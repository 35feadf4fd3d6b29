#pragma once

#include <QFile>
#include <QMutex>
#include <QString>

// The diagnostic log on disk, for a user to send: "<name>" in a folder, rotated to "<name>.1",
// "<name>.2", ... once it would pass `maxBytes`, keeping `keptFiles` old ones. Any thread may
// write; lines are written whole. A folder that cannot be written leaves it closed and quiet.
class LogFile
{
public:
    LogFile(QString folder, QString name, qint64 maxBytes = 1024 * 1024, int keptFiles = 3);

    bool isOpen() const;
    QString path() const;
    void write(const QString &line);

private:
    void rotate();
    QString rotatedPath(int n) const;

    QString m_folder;
    QString m_name;
    qint64 m_maxBytes;
    int m_keptFiles;
    mutable QMutex m_mutex;
    QFile m_file;
};
