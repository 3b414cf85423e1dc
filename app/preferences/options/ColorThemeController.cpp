/*
 * Stores theme picks and custom colours, then passes them on to the widgets and the watch. A
 * picked theme goes to both at once, while a custom colour reloads the widgets at once and starts
 * a timer for the watch. Both paths write the setting before they call the services, and without
 * services they end after storing and signalling.
 */
#include "app/preferences/options/ColorThemeController.h"

#include "app/foundation/HexColor.h"
#include "app/settings/Settings.h"

namespace vexlo::preferences {

namespace {
// Colour changes at 0, 100 and 200 ms lead to one sync at about 500 ms.
constexpr std::chrono::milliseconds watchSyncDelay{300};
} // namespace

ColorThemeController::ColorThemeController(QObject* parent)
    : QObject(parent), customInProgress_(colorFromHex(Settings::customInProgressColorHex().read())),
      customCompleted_(colorFromHex(Settings::customCompletedColorHex().read())),
      customRestDay_(colorFromHex(Settings::customRestDayColorHex().read())), syncTimer_(this, [this] {
          // The services can be destroyed during the wait. The QPointer is null then and the sync
          // is dropped, but the signal still goes out.
          if (services_)
              services_->syncColorThemeToWatch();
          Q_EMIT watchSyncPendingChanged();
      })
{
}

ColorThemeController::~ColorThemeController()
{
    // A change still waiting reaches the watch although the sheet is gone.
    if (syncTimer_.isActive() && services_)
        services_->syncColorThemeToWatch();
}

void ColorThemeController::setServices(PreferencesServices* services)
{
    if (services_ == services)
        return;
    services_ = services;
    Q_EMIT servicesChanged();
}

void ColorThemeController::setSettingsObject(QObject* settings)
{
    // An object of another type becomes null here and so detaches the current manager.
    SettingsManager* manager = qobject_cast<SettingsManager*>(settings);
    if (settings_ == manager)
        return;
    disconnect(themeConnection_);
    settings_ = manager;
    if (settings_)
        themeConnection_ =
            connect(settings_, &SettingsManager::colorThemePresetChanged, this, &ColorThemeController::themeChanged);
    Q_EMIT settingsChanged();
    Q_EMIT themeChanged();
}

QVariantList ColorThemeController::presets() const
{
    // Rows are built afresh on each read, because the selected flag follows the stored preset;
    // themeChanged is what makes QML fetch them again.
    const ColorThemePreset selected = Settings::colorThemePreset().read();
    QVariantList rows;
    for (const ColorThemePreset preset : selectablePresets()) {
        rows.append(QVariantMap{{QStringLiteral("preset"), rawValue(preset)},
                                {QStringLiteral("name"), displayName(preset)},
                                {QStringLiteral("inProgress"), colorFromHex(inProgressColorHex(preset))},
                                {QStringLiteral("completed"), colorFromHex(completedColorHex(preset))},
                                {QStringLiteral("restDay"), colorFromHex(restDayColorHex(preset))},
                                {QStringLiteral("selected"), preset == selected}});
    }
    return rows;
}

bool ColorThemeController::customSelected() const
{
    return Settings::colorThemePreset().read() == ColorThemePreset::custom;
}

void ColorThemeController::choose(const QString& raw)
{
    // Text that matches no preset is dropped before anything is stored or signalled.
    const std::optional<ColorThemePreset> preset = fromRawValue<ColorThemePreset>(raw);
    if (!preset)
        return;
    Settings::colorThemePreset().write(*preset);
    Q_EMIT themeChanged();
    if (!services_)
        return;
    services_->reloadWidgetTimelines();
    // A timer started by a custom colour is left running, so a second sync can follow this one.
    services_->syncColorThemeToWatch();
}

void ColorThemeController::setCustomColor(CustomColor which, const QColor& color)
{
    if (!color.isValid())
        return;
    // The pointer lets the three colours share one comparison and assignment. The key chosen
    // further down has to follow the same mapping, or a colour would be stored under another one's
    // name.
    QColor* state = which == InProgress ? &customInProgress_ : which == Completed ? &customCompleted_ : &customRestDay_;
    // QColor also compares the colour model, so the same shade given as HSV instead of RGB counts
    // as a change.
    if (*state == color)
        return;
    *state = color;
    Q_EMIT customColorsChanged();
    const SettingsKey<QString>& key = which == InProgress  ? Settings::customInProgressColorHex()
                                      : which == Completed ? Settings::customCompletedColorHex()
                                                           : Settings::customRestDayColorHex();
    // Just the colour is stored; the chosen preset stays as it is.
    key.write(toHex(color));
    if (!services_)
        return;
    services_->reloadWidgetTimelines();
    syncTimer_.start(watchSyncDelay);
    Q_EMIT watchSyncPendingChanged();
}

} // namespace vexlo::preferences
