#include "app/Startup.h"

#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Velmora_AppPlugin)
Q_IMPORT_QML_PLUGIN(Velmora_ComponentsPlugin)
Q_IMPORT_QML_PLUGIN(Velmora_EntryPlugin)
Q_IMPORT_QML_PLUGIN(Velmora_BrowsingPlugin)
Q_IMPORT_QML_PLUGIN(Velmora_PlayerPlugin)

int main(int argc, char **argv)
{
    return runPlayer(argc, argv);
}
