#include "app/foundation/ProductWebDomain.h"

namespace vexlo::BuildSettings {

QString productWebDomain()
{
    return QStringLiteral(VEXLO_PRODUCT_WEB_DOMAIN).toLower();
}

} // namespace vexlo::BuildSettings
