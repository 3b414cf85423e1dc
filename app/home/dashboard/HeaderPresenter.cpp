/*
 * Supplies the home header with its weather line or welcome message and with the texts of its
 * period menu. Values are read from Settings on every call and none is cached; the SettingsManager
 * serves to signal when to read again and to store a chosen period. Two followers split those
 * signals, one for the weather content and one for the period, so a change to one does not make
 * QML reread the other.
 */
#include "app/home/dashboard/HeaderPresenter.h"

#include "app/foundation/RawTextEnum.h"
#include "app/location/WeatherConditionPresentation.h"
#include "app/settings/Settings.h"
#include "app/settings/SettingsEnums.h"
#include "app/settings/SettingsManager.h"

#include <cmath>

namespace vexlo {

std::optional<HeaderWeather> headerWeather(bool showWeather, const std::optional<WeatherData>& record,
                                           TemperatureUnit unit, UnitSystem system)
{
    if (!showWeather || !record)
        return std::nullopt;
    // A record whose condition cannot be named gives no line at all, even if its temperature is
    // usable, so the header falls back to the welcome message.
    const std::optional<WeatherCondition> condition = record->weatherCondition();
    if (!condition)
        return std::nullopt;
    return HeaderWeather{WeatherConditionPresentation::localizedName(condition), rawValue(*condition),
                         headerTemperatureText(record->temperature, unit, system)};
}

QString headerTemperatureText(double celsius, TemperatureUnit unit, UnitSystem system)
{
    // std::round takes halves away from zero; adding 0 turns -0 into 0.
    const double shown = std::round(displayTemperature(unit, celsius, system)) + 0.0;
    // The cast to an integer keeps decimals out of the text. A converted value of 21.5 reads 22
    // and -2.5 reads -3, each followed by the symbol.
    return QString::number(static_cast<qint64>(shown)) + temperatureSymbol(unit, system);
}

HeaderPresenter::HeaderPresenter(QObject* parent)
    : QObject(parent), settings_(this,
                                 {&SettingsManager::showWeatherChanged, &SettingsManager::currentWeatherDataChanged,
                                  &SettingsManager::unitSystemChanged, &SettingsManager::temperatureUnitChanged},
                                 [this] { Q_EMIT contentChanged(); }),
      period_(this, {&SettingsManager::calendarViewModeChanged}, [this] { Q_EMIT periodChanged(); })
{
    // leadingText can return the welcome message but notifies through contentChanged, so without
    // this link a new message would leave it stale.
    connect(this, &HeaderPresenter::welcomeMessageChanged, this, &HeaderPresenter::contentChanged);
}

HeaderPresenter::HeaderPresenter(SettingsManager& settings, QObject* parent) : HeaderPresenter(parent)
{
    // Runs after the delegated constructor, when both followers exist and can be given the
    // manager.
    setSettings(&settings);
}

void HeaderPresenter::setSettings(SettingsManager* settings)
{
    // Both followers must always be given the same manager. This one moves first, so both have
    // switched by the time settingsChanged goes out, and the result of the second call is enough
    // to report the change.
    period_.follow(settings);
    // What it shows is read from the settings themselves; the manager only says when to read again.
    if (settings_.follow(settings))
        Q_EMIT settingsChanged();
}

// Each getter that uses this builds the line afresh, so the condition, its raw text and the
// temperature all follow the settings at the moment of reading.
std::optional<HeaderWeather> HeaderPresenter::weather() const
{
    return headerWeather(Settings::showWeather().read(), Settings::currentWeatherData().read(),
                         Settings::temperatureUnit().read(), Settings::unitSystem().read());
}

QString HeaderPresenter::conditionName() const
{
    const auto line = weather();
    return line ? line->conditionName : QString();
}

QString HeaderPresenter::conditionRaw() const
{
    const auto line = weather();
    return line ? line->conditionRaw : QString();
}

QString HeaderPresenter::temperatureText() const
{
    const auto line = weather();
    return line ? line->temperatureText : QString();
}

QString HeaderPresenter::leadingText() const
{
    const auto line = weather();
    // Reads like "Heavy Rain 22°C" with weather, else the welcome message.
    return line ? line->conditionName + QLatin1Char(' ') + line->temperatureText : welcomeMessage_;
}

QString HeaderPresenter::calendarViewMode() const
{
    return rawValue(Settings::calendarViewMode().read());
}

QString HeaderPresenter::periodTitle() const
{
    return displayName(Settings::calendarViewMode().read());
}

QString HeaderPresenter::widestPeriodTitle()
{
    //: Calendar view mode: monthly
    return tr("Month");
}

QString HeaderPresenter::periodMenuAccessibleName() const
{
    //: Accessibility label of the home header's period menu; %1 is the period in force ("Day")
    return tr("Period, %1").arg(periodTitle());
}

void HeaderPresenter::choosePeriod(const QString& mode)
{
    // The text is checked before it is stored, and without a manager the choice is dropped.
    // periodChanged is not emitted here; it comes through period_ when the manager reports the new
    // mode.
    if (fromRawValue<CalendarViewMode>(mode) && settings_.manager())
        settings_.manager()->setCalendarViewMode(mode);
}

} // namespace vexlo
