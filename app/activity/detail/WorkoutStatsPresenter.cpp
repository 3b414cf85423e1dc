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

QVariant weatherValue(const std::optional<WeatherItem>& item)
{
    if (!item)
        return {};
    return QVariantMap{{QStringLiteral("symbol"), item->symbol},
                       {QStringLiteral("text"), item->text},
                       {QStringLiteral("primaryColorName"), item->primaryColorName},
                       {QStringLiteral("secondaryColorName"), item->secondaryColorName}};
}

std::optional<qint64> wholeNumber(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return qint64(number);
}

} // namespace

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

void WorkoutStatsPresenter::setDark(bool dark)
{
    if (dark == dark_)
        return;
    dark_ = dark;
    Q_EMIT darkChanged();
    refresh();
}

void WorkoutStatsPresenter::setInput(QVariant& slot, const QVariant& value)
{
    slot = plainValue(value);
    Q_EMIT inputsChanged();
    refresh();
}

void WorkoutStatsPresenter::setWorkout(const QVariant& value)
{
    setInput(m_workoutValue, value);
}
void WorkoutStatsPresenter::setStepCount(const QVariant& value)
{
    setInput(m_stepCountValue, value);
}
void WorkoutStatsPresenter::setSplits(const QVariant& value)
{
    setInput(m_splitsValue, value);
}
void WorkoutStatsPresenter::setHeartRateSamples(const QVariant& value)
{
    setInput(m_samplesValue, value);
}
void WorkoutStatsPresenter::setHeartRateZones(const QVariant& value)
{
    setInput(m_zonesValue, value);
}
void WorkoutStatsPresenter::setRecordingDevice(const RecordingDeviceValue& value)
{
    m_device = value;
    Q_EMIT inputsChanged();
    refresh();
}

void WorkoutStatsPresenter::refresh()
{
    const std::optional<WorkoutData> workout = workoutFromValue(m_workoutValue);
    const UnitSystem units = Settings::unitSystem().read();
    m_hasWorkout = workout.has_value();
    m_cards.clear();
    if (workout) {
        const WorkoutType kind = workoutTypeOrOther(workout->workoutType);
        m_symbolName = vexlo::symbolName(kind, workout->isIndoor.value_or(false));
        m_kindColor = workoutKindColor(kind, dark_);
        m_placeLabel = workoutPlaceLabel(*workout);
        m_kindName = localizedName(kind);
        m_dateLine = workoutDateLine(workout->startDate);
        m_temperature = weatherValue(temperatureItem(*workout, Settings::temperatureUnit().read(), units));
        m_humidity = weatherValue(humidityItem(*workout));
        for (const StatCardModel& card : statCards(*workout, wholeNumber(m_stepCountValue), units)) {
            m_cards.append(QVariantMap{{QStringLiteral("key"), card.key},
                                       {QStringLiteral("title"), card.title},
                                       {QStringLiteral("value"), card.value},
                                       {QStringLiteral("unit"), card.unit},
                                       {QStringLiteral("icon"), card.icon},
                                       {QStringLiteral("colorName"), card.colorName},
                                       {QStringLiteral("hidden"), card.hidden}});
        }
        m_splits.setInputs(workout->workoutType, splitsFromValues(m_splitsValue), units,
                           heartRateSamplesFromValues(m_samplesValue), heartRateZonesFromValue(m_zonesValue));
    } else {
        m_symbolName.clear();
        m_kindColor = QColor();
        m_placeLabel.clear();
        m_kindName.clear();
        m_dateLine.clear();
        m_temperature = QVariant();
        m_humidity = QVariant();
        m_splits.setInputs(QString(), {}, units, {}, std::nullopt);
    }
    const std::optional<WorkoutRecordingDevice> device = recordingDeviceFromValue(m_device);
    m_recordedByText = device ? activity::recordedByText(*device) : QString();
    m_deviceSymbol = device ? device->symbolName : QString();
    Q_EMIT changed();
}

} // namespace vexlo::activity
