#include "app/Startup.h"

#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Velmora_AppPlugin)
Q_IMPORT_QML_PLUGIN(Velmora_ComponentsPlugin)

int main(int argc, char **argv)
{
    return runPlayer(argc, argv);
}
