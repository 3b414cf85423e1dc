#include "platform/ui/Platform.h"

#include <QJSEngine>

namespace vexlo::ui {

Platform::Platform()
{
    SystemVersion::setChangeObserver([] { Q_EMIT Platform::shared()->systemVersionChanged(); });
}

Platform* Platform::shared()
{
    static Platform* instance = new Platform;
    return instance;
}

Platform* Platform::create(QQmlEngine*, QJSEngine*)
{
    auto* instance = shared();
    QJSEngine::setObjectOwnership(instance, QJSEngine::CppOwnership);
    return instance;
}

} // namespace vexlo::ui
