/*
 * Pulls in the statically linked QML plugin and hands over to TavApp::run.
 */
#include "app/tavapp.h"

#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(TavuroPlugin)

int main(int argc, char *argv[])
{
    return TavApp::run(argc, argv);
}
