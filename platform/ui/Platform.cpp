#include "platform/ui/Platform.h"

#include <QJSEngine>

namespace vexlo::ui {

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

void Platform::setSystemVersion(int version)
{
    if (version <= 0 || version == m_systemVersion)
        return;
    m_systemVersion = version;
    Q_EMIT systemVersionChanged();
}

} // namespace vexlo::ui
