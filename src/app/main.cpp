/*
 * Links the QML modules' static plugins into the executable, then leaves the whole run and its
 * exit code to runPlayer.
 */
#include "app/Startup.h"

#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Velmora_AppPlugin)
Q_IMPORT_QML_PLUGIN(Velmora_KitPlugin)
Q_IMPORT_QML_PLUGIN(Velmora_SignInPlugin)
Q_IMPORT_QML_PLUGIN(Velmora_ProfilesPlugin)
Q_IMPORT_QML_PLUGIN(Velmora_SettingsPlugin)
Q_IMPORT_QML_PLUGIN(Velmora_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Velmora_PlayerPlugin)

int main(int argc, char **argv)
{
    return runPlayer(argc, argv);
}
