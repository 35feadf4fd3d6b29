#pragma once

#include <QString>
#include <QStringList>
#include <optional>

struct LoadedSettings;

// The four deployment endpoints. Each comes from the compiled-in default, overridden by
// velmora-player.ini beside the executable, overridden by the command line.
struct AppSettings
{
    QString vendorEndpoint; // empty: no vendor service
    QStringList builtInPanelServers;
    QString placeholderImageEndpoint;
    QString imageProxyEndpoint;

    static AppSettings compiledDefaults();

    // `arguments` as QCoreApplication::arguments() gives them (program name first); `iniPath` may
    // name a file that does not exist.
    static LoadedSettings load(const QStringList &arguments, const QString &iniPath);

    // The file name looked for beside the executable.
    static QString iniFileName() { return QStringLiteral("velmora-player.ini"); }
};

struct LoadedSettings
{
    std::optional<AppSettings> settings;
    QString error; // names the setting at fault when settings is empty
};
