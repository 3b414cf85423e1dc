/*
 * Derives a title, symbol and weather row from two inputs, the workout source and the settings,
 * and caches them for QML. Each input has its own refresh method that recomputes the values,
 * compares them with the cache and signals only on a difference. Setting an input follows its
 * change signals and then refreshes at once, since a change made before that moment sends no
 * further signal. The activity colour is not cached but worked out per call.
 */
#include "app/live-workout/session/WorkoutTitlePresenter.h"

#include "app/settings/Settings.h"
#include "app/settings/SettingsManager.h"
#include "app/workouts/model/WorkoutType.h"
#include "app/workouts/model/WorkoutTypeCatalogue.h"
#include "platform/ui/style/Colors.h"

namespace vexlo {

QColor workoutActivityColor(const std::optional<health::WorkoutConfiguration>& configuration, bool dark)
{
    if (!configuration)
        return ui::Colors::value(ui::Colors::Name::SystemBlue, dark);
    // The catalogue's colour is either a literal starting with "#", which is the same in light and
    // dark, or a name looked up for the appearance. A name that gives no valid colour ends as
    // gray, which keeps it distinct from the blue of a missing configuration.
    const QString name = colorName(workoutTypeFromHealthKitActivityType(int(configuration->activityType)));
    if (name.startsWith(QLatin1Char('#')))
        return QColor(name);
    const QColor color = ui::Colors::value(name, dark);
    return color.isValid() ? color : ui::Colors::value(ui::Colors::Name::SystemGray, dark);
}

// settings_ is the last member declared, so the weather row its callback writes to is already
// constructed.
WorkoutTitlePresenter::WorkoutTitlePresenter(QObject* parent)
    : QObject(parent), settings_(this,
                                 {&SettingsManager::currentWeatherDataChanged, &SettingsManager::unitSystemChanged,
                                  &SettingsManager::temperatureUnitChanged},
                                 [this] { refreshWeather(); })
{
    refreshWeather();
}

void WorkoutTitlePresenter::setSettingsObject(QObject* settings)
{
    // An object of another type is cast to null, and follow() then receives that null.
    if (!settings_.follow(qobject_cast<SettingsManager*>(settings)))
        return;
    Q_EMIT settingsManagerChanged();
    refreshWeather();
}

void WorkoutTitlePresenter::setWorkoutManager(LiveWorkoutSource* source)
{
    if (source == source_)
        return;
    // Without this the former source would go on triggering refreshes. On the first call the
    // connection is still empty and disconnecting it does nothing.
    disconnect(configurationConnection_);
    source_ = source;
    if (source_)
        configurationConnection_ = connect(source_, &LiveWorkoutSource::workoutConfigurationChanged, this,
                                           &WorkoutTitlePresenter::refreshTitle);
    // Refreshed before the signal below, so a handler that reads the title gets the one of the new
    // source.
    refreshTitle();
    Q_EMIT workoutManagerChanged();
}

QColor WorkoutTitlePresenter::activityColor(bool dark) const
{
    // source_ is a QPointer and turns null when the source is destroyed, which then counts as
    // having no configuration.
    return workoutActivityColor(source_ ? source_->workoutConfiguration() : std::nullopt, dark);
}

void WorkoutTitlePresenter::refreshTitle()
{
    const auto configuration = source_ ? source_->workoutConfiguration() : std::nullopt;
    const QString title = configuration ? WorkoutTypeCatalogue::displayName(*configuration) : QString();
    const QString symbol = configuration ? WorkoutTypeCatalogue::symbolName(*configuration) : QString();
    // One signal serves the title, the symbol and hasTitle, so a change of either string has to
    // send it.
    if (title == title_ && symbol == symbolName_)
        return;
    title_ = title;
    symbolName_ = symbol;
    Q_EMIT titleChanged();
}

void WorkoutTitlePresenter::refreshWeather()
{
    const WorkoutWeatherRow row = WorkoutWeatherRow::of(
        Settings::currentWeatherData().read(), Settings::unitSystem().read(), Settings::temperatureUnit().read());
    if (row == weather_)
        return;
    weather_ = row;
    Q_EMIT weatherChanged();
}

} // namespace vexlo
