// vexlo-shield: the shield configuration extension under a stand-in for the platform's shield service.
#include "platform/screentime/ShieldHost.h"
#include "shield/ShieldConfigurationExtension.h"

#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Vexlo_ScreenTimePlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_UIPlugin)

int main(int argc, char** argv)
{
    return vexlo::screentime::runShieldHost(
        argc, argv, [] { return std::make_unique<vexlo::shield::ShieldConfigurationExtension>(); });
}
