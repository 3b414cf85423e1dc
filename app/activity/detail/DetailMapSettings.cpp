/*
 * Works out the detail map's colours and camera options from the stored settings, the workout's
 * kind and the dark flag. Every setter ends in refresh(), which recomputes all five shown values
 * and emits changed() only if one differs. The settings follower calls the same refresh(), so
 * changes made elsewhere take the same path.
 */
#include "app/activity/detail/DetailMapSettings.h"

#include "app/activity/WorkoutKindStyle.h"
#include "app/activity/list/WorkoutListModel.h"
#include "app/foundation/HexColor.h"
#include "app/settings/Settings.h"
#include "app/settings/SettingsEnums.h"
#include "app/settings/SettingsManager.h"

namespace vexlo::activity {

QColor resolvedRouteColor(const std::optional<QString>& storedHex, const QColor& kindColor)
{
    if (storedHex && !storedHex->isEmpty())
        return colorFromHex(*storedHex);
    return kindColor;
}

QString routeColorHexString(const QColor& color)
{
    return toHex(color);
}

QString routeColorHexString(const QList<double>& components)
{
    // Guards the conversion, which needs red, green and blue; two components, for example, give
    // black.
    if (components.size() < 3)
        return QStringLiteral("000000");
    return hexFromComponents(components);
}

DetailMapSettings::DetailMapSettings(QObject* parent)
    : QObject(parent), settings_(this,
                                 {&SettingsManager::mapStyleChanged, &SettingsManager::routeColorHexChanged,
                                  &SettingsManager::followRouteHeadingChanged},
                                 [this] { refresh(); })
{
    // Fills in the stored values before any manager is set, which works because refresh() reads
    // Settings and not the manager.
    refresh();
}

void DetailMapSettings::setSettings(SettingsManager* settings)
{
    // What it shows is read from the settings themselves; the manager only says when to read again.
    if (settings_.follow(settings))
        Q_EMIT settingsChanged();
}

void DetailMapSettings::setDark(bool dark)
{
    if (dark == dark_)
        return;
    dark_ = dark;
    Q_EMIT darkChanged();
    refresh();
}

QStringList DetailMapSettings::mapStyleNames()
{
    return {displayName(MapStyleOption::standard), displayName(MapStyleOption::satellite)};
}

void DetailMapSettings::setWorkout(const QVariant& workout)
{
    // Validity is compared as well, so going between undefined and a valid value counts as a
    // change even if the two compare equal.
    if (workout == workout_ && workout.isValid() == workout_.isValid())
        return;
    workout_ = workout;
    // Announces the workout itself, since refresh() stays silent when the new workout leads to the
    // same colours.
    Q_EMIT changed();
    refresh();
}

void DetailMapSettings::setImagery(bool imagery)
{
    Settings::mapStyle().write(imagery ? MapStyleOption::satellite : MapStyleOption::standard);
    // Needed when no manager is followed. If the write has already led to a refresh, this one
    // finds equal values and emits nothing.
    refresh();
}

void DetailMapSettings::setFollowRouteHeading(bool follow)
{
    Settings::followRouteHeading().write(follow);
    refresh();
}

void DetailMapSettings::chooseRouteColor(const QColor& color)
{
    Settings::routeColorHex().write(routeColorHexString(color));
    refresh();
}

void DetailMapSettings::useWorkoutColor()
{
    // Writes an absent value, not an empty text: an empty text would also show the kind's colour
    // but leave hasCustomRouteColor true.
    Settings::routeColorHex().write(std::nullopt);
    refresh();
}

void DetailMapSettings::refresh()
{
    // A record that names no kind is drawn as `other`, as every reader of a stored kind takes it.
    const auto record = workoutFromValue(workout_);
    // The view points into the record's text, so `record` has to stay alive as a local through
    // this call.
    const WorkoutType kind = workoutTypeOrOther(record ? QStringView(record->workoutType) : QStringView());
    const QColor workoutColor = workoutKindColor(kind, dark_);
    const std::optional<QString> stored = Settings::routeColorHex().read();
    const QColor routeColor = resolvedRouteColor(stored, workoutColor);
    const bool imagery = Settings::mapStyle().read() == MapStyleOption::satellite;
    const bool follow = Settings::followRouteHeading().read();
    const bool custom = stored.has_value();
    // Stops redundant signals, which also keeps a setter's refresh and the follower's from
    // redrawing the map twice.
    if (workoutColor == workoutColor_ && routeColor == routeColor_ && imagery == imagery_ &&
        follow == followRouteHeading_ && custom == hasCustomRouteColor_)
        return;
    workoutColor_ = workoutColor;
    routeColor_ = routeColor;
    imagery_ = imagery;
    followRouteHeading_ = follow;
    hasCustomRouteColor_ = custom;
    // One signal covers all five values and comes after they are all stored, so a handler never
    // reads a half-updated set.
    Q_EMIT changed();
}

} // namespace vexlo::activity
