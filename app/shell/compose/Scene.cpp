#include "app/shell/compose/Scene.h"

namespace vexlo::compose {

std::function<void(const QString&)> warning(presentation::ToastWindowManager& toasts, const ui::Colors& colors,
                                            double seconds)
{
    return [&toasts, &colors, seconds](const QString& message) {
        toasts.show(message, QStringLiteral("exclamationmark.triangle.fill"), colors.systemOrange(), seconds);
    };
}

std::unique_ptr<Scene> makeScene(PlatformServices& platform, ui::ViewServices& view)
{
    auto scene = std::make_unique<Scene>(platform.photoLibrary, view.haptics);
    // A setting the suite could not store shows its stored value again; the person hears why.
    QObject::connect(&scene->settings, &SettingsManager::settingNotSaved, &scene->toasts,
                     warning(scene->toasts, view.colors, 4.0));
    return scene;
}

} // namespace vexlo::compose
