#pragma once
// The notification sheet's steps: a kind turned on makes sure of the permission (asking, or sending the user to
// the system settings when it was denied); the daily reminders are scheduled or taken back with their switch;
// a run of humour changes reschedules them once, 0.4 seconds after the last, or when the sheet goes away.
#include "app/preferences/PreferencesServices.h"
#include "app/settings/SettingsManager.h"
#include "platform/core/Timer.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace vexlo::preferences {

class NotificationSettingsController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(vexlo::preferences::PreferencesServices* services READ services WRITE setServices NOTIFY servicesChanged
                   REQUIRED)
    Q_PROPERTY(QObject* settings READ settingsObject WRITE setSettingsObject NOTIFY settingsChanged REQUIRED)
    Q_PROPERTY(int humorLevel READ humorLevel NOTIFY humorLevelChanged)
    Q_PROPERTY(QString humorLevelName READ humorLevelName NOTIFY humorLevelChanged)
    Q_PROPERTY(QString sampleTitle READ sampleTitle NOTIFY humorLevelChanged)
    Q_PROPERTY(QString sampleBody READ sampleBody NOTIFY humorLevelChanged)
    Q_PROPERTY(QString sampleAccessibleName READ sampleAccessibleName NOTIFY humorLevelChanged)
    Q_PROPERTY(QStringList humorLevelNames READ humorLevelNames CONSTANT)
    Q_PROPERTY(bool pendingHumorReschedule READ pendingHumorReschedule NOTIFY pendingHumorRescheduleChanged)
    /// The stored switches of the four kinds.
    Q_PROPERTY(bool goalEnabled READ goalEnabled NOTIFY enabledChanged)
    Q_PROPERTY(bool workoutEnabled READ workoutEnabled NOTIFY enabledChanged)
    Q_PROPERTY(bool unlockEnabled READ unlockEnabled NOTIFY enabledChanged)
    Q_PROPERTY(bool remindersEnabled READ remindersEnabled NOTIFY enabledChanged)
    /// The slider's tint: the colour theme's in-progress colour.
    Q_PROPERTY(QColor accent READ accent NOTIFY accentChanged)

public:
    enum Kind { GoalAchievement, WorkoutCompletion, AppUnlock, DailyReminders };
    Q_ENUM(Kind)

    explicit NotificationSettingsController(QObject* parent = nullptr);

    PreferencesServices* services() const { return services_; }
    void setServices(PreferencesServices* services);
    SettingsManager* settings() const { return settings_; }
    void setSettings(SettingsManager* settings);
    QObject* settingsObject() const { return settings_; }
    void setSettingsObject(QObject* settings) { setSettings(qobject_cast<SettingsManager*>(settings)); }

    int humorLevel() const;
    QString humorLevelName() const;
    QString sampleTitle() const;
    QString sampleBody() const;
    QString sampleAccessibleName() const;
    QStringList humorLevelNames() const;
    bool pendingHumorReschedule() const { return pendingHumorReschedule_; }
    bool goalEnabled() const { return isEnabled(GoalAchievement); }
    bool workoutEnabled() const { return isEnabled(WorkoutCompletion); }
    bool unlockEnabled() const { return isEnabled(AppUnlock); }
    bool remindersEnabled() const { return isEnabled(DailyReminders); }
    QColor accent() const;

    Q_INVOKABLE bool isEnabled(vexlo::preferences::NotificationSettingsController::Kind kind) const;
    /// The user flipped a kind's switch.
    Q_INVOKABLE void setEnabled(vexlo::preferences::NotificationSettingsController::Kind kind, bool on);
    /// The slider moved: the value rounded to a level (gentle for none).
    Q_INVOKABLE void setHumorSliderValue(double value);
    Q_INVOKABLE void disappear();

Q_SIGNALS:
    void servicesChanged();
    void settingsChanged();
    void humorLevelChanged();
    void pendingHumorRescheduleChanged();
    /// A kind's stored switch changed (also when a refused permission turned it back off).
    void enabledChanged();
    void accentChanged();

private:
    void checkPermission(Kind kind);
    void setPendingHumorReschedule(bool pending);

    QPointer<PreferencesServices> services_;
    QPointer<SettingsManager> settings_;
    QList<QMetaObject::Connection> settingsConnections_;
    Timer rescheduleTimer_;
    bool pendingHumorReschedule_ = false;
};

} // namespace vexlo::preferences
