#pragma once
// What the home header shows: the current weather (condition, glyph, temperature) when weather is on and a stored
// record names a known condition, else the welcome message; and the period menu's texts.
#include "app/foundation/Units.h"
#include "app/settings/SettingsFollower.h"
#include "app/settings/WeatherRecords.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace vexlo {

class SettingsManager;

/// The weather line of the header, or none (the welcome message shows).
struct HeaderWeather
{
    QString conditionName;   ///< localized, "Heavy Rain"
    QString conditionRaw;    ///< the condition's raw text, for its glyph
    QString temperatureText; ///< "22°C"
    bool operator==(const HeaderWeather&) const = default;
};

/// The weather line when `showWeather` is on and `record` names a condition (its condition text, else its
/// description); none otherwise, whatever the record's age.
std::optional<HeaderWeather> headerWeather(bool showWeather, const std::optional<WeatherData>& record,
                                           TemperatureUnit unit, UnitSystem system);
/// The stored Celsius value in the unit in force, rounded half away from zero, with its symbol: "-0.4" reads "0°C".
QString headerTemperatureText(double celsius, TemperatureUnit unit, UnitSystem system);

/// QML's view of the header for one welcome message; follows the settings as they change.
class HeaderPresenter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    /// The settings whose changes redraw it, set by its view; none while it has none.
    Q_PROPERTY(QObject* settings READ settings WRITE setSettingsObject NOTIFY settingsChanged REQUIRED)
    Q_PROPERTY(QString welcomeMessage MEMBER welcomeMessage_ NOTIFY welcomeMessageChanged)
    Q_PROPERTY(bool showsWeather READ showsWeather NOTIFY contentChanged)
    Q_PROPERTY(QString conditionName READ conditionName NOTIFY contentChanged)
    Q_PROPERTY(QString conditionRaw READ conditionRaw NOTIFY contentChanged)
    Q_PROPERTY(QString temperatureText READ temperatureText NOTIFY contentChanged)
    /// The leading part's accessible text: the weather line or the welcome message.
    Q_PROPERTY(QString leadingText READ leadingText NOTIFY contentChanged)
    /// The "calendarViewMode" setting's raw text and its menu title ("Day", "Week", "Month").
    Q_PROPERTY(QString calendarViewMode READ calendarViewMode NOTIFY periodChanged)
    Q_PROPERTY(QString periodTitle READ periodTitle NOTIFY periodChanged)
    /// The widest title, laid under the visible one so the pill keeps one width.
    Q_PROPERTY(QString widestPeriodTitle READ widestPeriodTitle CONSTANT)
    Q_PROPERTY(QString periodMenuAccessibleName READ periodMenuAccessibleName NOTIFY periodChanged)

public:
    explicit HeaderPresenter(QObject* parent = nullptr);
    /// Tests hand in their own settings.
    explicit HeaderPresenter(SettingsManager& settings, QObject* parent = nullptr);

    bool showsWeather() const { return weather().has_value(); }
    QString conditionName() const;
    QString conditionRaw() const;
    QString temperatureText() const;
    QString leadingText() const;
    QString calendarViewMode() const;
    QString periodTitle() const;
    static QString widestPeriodTitle();
    QString periodMenuAccessibleName() const;

    /// The period menu's choice: stored in "calendarViewMode" (an unknown text is ignored).
    Q_INVOKABLE void choosePeriod(const QString& mode);

    SettingsManager* settings() const { return settings_.manager(); }
    void setSettings(SettingsManager* settings);
    void setSettingsObject(QObject* settings) { setSettings(qobject_cast<SettingsManager*>(settings)); }

Q_SIGNALS:
    void settingsChanged();
    void welcomeMessageChanged();
    void contentChanged();
    void periodChanged();

private:
    std::optional<HeaderWeather> weather() const;

    QString welcomeMessage_;
    SettingsFollower settings_;
    SettingsFollower period_;
};

} // namespace vexlo
