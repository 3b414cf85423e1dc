/*
 * Turns one workout and the values that go with it into texts, colours and maps that a view can
 * bind directly. Each input setter stores its value, emits inputsChanged() and calls refresh(),
 * which recomputes the outputs from the stored inputs and emits changed() once at its end. A
 * change of appearance or of the followed settings leads to the same refresh, so outputs are not
 * updated one at a time. The splits table is a separate object that lives as long as the presenter
 * and is refilled in the same pass.
 */
#include "app/activity/detail/WorkoutStatsPresenter.h"

#include "app/activity/WorkoutKindStyle.h"
#include "app/activity/detail/ActivityDetailPresenter.h"
#include "app/activity/list/WorkoutListModel.h"
#include "app/settings/Settings.h"
#include "app/settings/SettingsManager.h"
#include "app/workouts/model/WorkoutType.h"

#include <QJSValue>

#include <cmath>

namespace vexlo::activity {
namespace {

// An absent item becomes an invalid QVariant, which QML sees as undefined, so a binding can test
// the value before it reads one of the keys.
QVariant weatherValue(const std::optional<WeatherItem>& item)
{
    if (!item)
        return {};
    return QVariantMap{{QStringLiteral("symbol"), item->symbol},
                       {QStringLiteral("text"), item->text},
                       {QStringLiteral("primaryColorName"), item->primaryColorName},
                       {QStringLiteral("secondaryColorName"), item->secondaryColorName}};
}

// Goes through double, so a fraction is cut toward zero: 812.9 gives 812. Undefined, null and text
// that is not a number give nullopt, which keeps an unknown count apart from a count of 0.
std::optional<qint64> wholeNumber(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    bool ok = false;
    const double number = value.toDouble(&ok);
    // Casting NaN or infinity to an integer is undefined behaviour, so both count as absent.
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return qint64(number);
}

} // namespace

// settings_ is the last member declared, so it is built after, and destroyed before, the fields
// that its callback writes through refresh().
WorkoutStatsPresenter::WorkoutStatsPresenter(QObject* parent)
    : QObject(parent), settings_(this, {&SettingsManager::unitSystemChanged, &SettingsManager::temperatureUnitChanged},
                                 [this] { refresh(); })
{
}

void WorkoutStatsPresenter::setSettings(SettingsManager* settings)
{
    // What it shows is read from the settings themselves; the manager only says when to read again.
    if (settings_.follow(settings))
        Q_EMIT settingsChanged();
}

// Of the outputs set here, only kindColor_ is computed from the flag.
void WorkoutStatsPresenter::setDark(bool dark)
{
    if (dark == dark_)
        return;
    dark_ = dark;
    Q_EMIT darkChanged();
    refresh();
}

// The slot is one of the input members and must be written before the signal and the refresh,
// which both lead to reads of it. There is no equality test, so setting the same value again
// recomputes everything.
void WorkoutStatsPresenter::setInput(QVariant& slot, const QVariant& value)
{
    slot = plainValue(value);
    Q_EMIT inputsChanged();
    refresh();
}

void WorkoutStatsPresenter::setWorkout(const QVariant& value)
{
    setInput(workoutValue_, value);
}
void WorkoutStatsPresenter::setStepCount(const QVariant& value)
{
    setInput(stepCountValue_, value);
}
void WorkoutStatsPresenter::setSplits(const QVariant& value)
{
    setInput(splitsValue_, value);
}
// A typed list needs no plainValue() step, so this keeps the order of setInput() by hand: store,
// announce, refresh.
void WorkoutStatsPresenter::setHeartRateSamples(const QList<HeartRateSampleValue>& samples)
{
    samples_ = samples;
    Q_EMIT inputsChanged();
    refresh();
}
void WorkoutStatsPresenter::setHeartRateZones(const QVariant& value)
{
    setInput(zonesValue_, value);
}
void WorkoutStatsPresenter::setRecordingDevice(const RecordingDeviceValue& value)
{
    device_ = value;
    Q_EMIT inputsChanged();
    refresh();
}

// Both branches write every workout output, so nothing of an earlier workout stays on show once
// the value no longer yields one.
void WorkoutStatsPresenter::refresh()
{
    const std::optional<WorkoutData> workout = workoutFromValue(workoutValue_);
    const UnitSystem units = Settings::unitSystem().read();
    hasWorkout_ = workout.has_value();
    cards_.clear();
    if (workout) {
        const WorkoutType kind = workoutTypeOrOther(workout->workoutType);
        // An unset indoor flag picks the same symbol as an explicit false. The qualified name is
        // needed because the getter symbolName() hides the free function.
        symbolName_ = vexlo::symbolName(kind, workout->isIndoor.value_or(false));
        kindColor_ = workoutKindColor(kind, dark_);
        placeLabel_ = workoutPlaceLabel(*workout);
        kindName_ = localizedName(kind);
        dateLine_ = workoutDateLine(workout->startDate);
        temperature_ = weatherValue(temperatureItem(*workout, Settings::temperatureUnit().read(), units));
        humidity_ = weatherValue(humidityItem(*workout));
        for (const StatCardModel& card : statCards(*workout, wholeNumber(stepCountValue_), units)) {
            cards_.append(QVariantMap{{QStringLiteral("key"), card.key},
                                      {QStringLiteral("title"), card.title},
                                      {QStringLiteral("value"), card.value},
                                      {QStringLiteral("unit"), card.unit},
                                      {QStringLiteral("icon"), card.icon},
                                      {QStringLiteral("colorName"), card.colorName},
                                      {QStringLiteral("hidden"), card.hidden}});
        }
        splits_.setInputs(workout->workoutType, splitsFromValues(splitsValue_), units,
                          heartRateSamplesFromValues(samples_), heartRateZonesFromValue(zonesValue_));
    } else {
        symbolName_.clear();
        kindColor_ = QColor();
        placeLabel_.clear();
        kindName_.clear();
        dateLine_.clear();
        temperature_ = QVariant();
        humidity_ = QVariant();
        // The table object is exposed as a constant property and cannot be swapped out, so it is
        // emptied instead.
        splits_.setInputs(QString(), {}, units, {}, std::nullopt);
    }
    // The device is read outside the workout branches: the footer depends on device_ alone.
    const std::optional<WorkoutRecordingDevice> device = recordingDeviceFromValue(device_);
    recordedByText_ = device ? activity::recordedByText(*device) : QString();
    deviceSymbol_ = device ? device->symbolName : QString();
    // Comes last because the outputs share this one notification; a binding that reads several of
    // them then sees a matching set.
    Q_EMIT changed();
}

} // namespace vexlo::activity
