#pragma once
// The title and weather of the workout on the countdown and session screens: the configuration's name and
// symbol, the activity colour, and the stored weather under the unit settings, kept current as they change.
#include "app/live-workout/manager/LiveWorkoutSource.h"
#include "app/live-workout/session/WorkoutWeatherRow.h"
#include "app/settings/SettingsFollower.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace vexlo {

/// The activity colour of a configuration's kind; blue without a configuration.
QColor workoutActivityColor(const std::optional<health::WorkoutConfiguration>& configuration, bool dark);

class WorkoutTitlePresenter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    /// The settings whose weather and unit changes the weather row follows (a SettingsManager), set by its view;
    /// none shows the weather as it was read when it was made.
    Q_PROPERTY(QObject* settings READ settingsObject WRITE setSettingsObject NOTIFY settingsManagerChanged REQUIRED)
    Q_PROPERTY(vexlo::LiveWorkoutSource* workoutManager READ workoutManager WRITE setWorkoutManager NOTIFY
                   workoutManagerChanged)
    Q_PROPERTY(bool hasTitle READ hasTitle NOTIFY titleChanged)
    /// "Outdoor Walk", "Yoga": shown as it is.
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    Q_PROPERTY(QString symbolName READ symbolName NOTIFY titleChanged)
    Q_PROPERTY(vexlo::WorkoutWeatherRow weather READ weather NOTIFY weatherChanged)

public:
    explicit WorkoutTitlePresenter(QObject* parent = nullptr);

    LiveWorkoutSource* workoutManager() const { return source_; }
    void setWorkoutManager(LiveWorkoutSource* source);
    QObject* settingsObject() const { return settings_.manager(); }
    void setSettingsObject(QObject* settings);
    bool hasTitle() const { return !title_.isEmpty(); }
    QString title() const { return title_; }
    QString symbolName() const { return symbolName_; }
    WorkoutWeatherRow weather() const { return weather_; }

    /// The activity colour in the light or dark appearance.
    Q_INVOKABLE QColor activityColor(bool dark) const;

Q_SIGNALS:
    void settingsManagerChanged();
    void workoutManagerChanged();
    void titleChanged();
    void weatherChanged();

private:
    void refreshTitle();
    void refreshWeather();

    QPointer<LiveWorkoutSource> source_;
    QMetaObject::Connection configurationConnection_;
    QString title_;
    QString symbolName_;
    WorkoutWeatherRow weather_;
    SettingsFollower settings_;
};

} // namespace vexlo
