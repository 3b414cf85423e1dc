#pragma once
// What the settings screens ask of managers that live above them: the watch link, the widgets, the day's steps,
// the app lock, the notification permission and reminders, the toasts and the pasteboard.
// The composition root implements it; the settings screen hands it to every sheet it presents.
#include <QDateTime>
#include <QImage>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace vexlo::preferences {

class PreferencesServices : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The composition root provides the settings screens' services")
public:
    /// The platform's notification authorization: 0 not determined, 1 denied, 2 authorized, 3 provisional.
    enum class NotificationAuthorization { NotDetermined = 0, Denied = 1, Authorized = 2, Provisional = 3 };
    Q_ENUM(NotificationAuthorization)
    /// As the location service numbers it.
    enum class LocationAuthorization { NotDetermined = 0, Restricted = 1, Denied = 2, Always = 3, WhenInUse = 4 };
    Q_ENUM(LocationAuthorization)

    using QObject::QObject;

    /// Sends the stored step goal, units, week start and count mode to a paired watch.
    virtual void syncSettingsToWatch() = 0;
    /// Sends the stored colour theme (and the custom colours) to a paired watch.
    virtual void syncColorThemeToWatch() = 0;
    /// Asks every home-screen widget to be drawn again.
    virtual void reloadWidgetTimelines() = 0;

    /// Today's steps, whatever day the home screen shows.
    virtual qint64 todaySteps() const = 0;
    /// Distance of one step in kilometres, from the stored days (a default stride without any).
    virtual double kilometresPerStep() const = 0;
    /// Brings the data store's progress, caches and messages in line with the stored goal.
    virtual void refreshForGoalChange() = 0;
    /// The app lock measures today against a new goal.
    virtual void appLockGoalDidChange(qint64 goal, qint64 todaySteps) = 0;

    virtual NotificationAuthorization notificationAuthorization() const = 0;
    /// Asks for alerts, sounds and badges; `completion` hears whether they were allowed.
    virtual void requestNotificationPermission(std::function<void(bool granted)> completion) = 0;
    /// Opens the app's page of the system's notification settings.
    virtual void openNotificationSettings() = 0;
    /// Replaces the scheduled daily reminders by the current settings; `completion` runs when done.
    virtual void rescheduleDailyReminders(std::function<void()> completion) = 0;
    /// Takes back the pending daily reminders at once.
    virtual void removeDailyReminders() = 0;

    virtual LocationAuthorization locationAuthorization() const = 0;
    /// Asks for the location while the app is in use (never always).
    virtual void requestWhenInUseLocation() = 0;
    /// One location fix, which brings the weather.
    virtual void requestLocationFix() = 0;
    /// Forgets the location and the weather (also the stored weather) and greets again without forcing it.
    virtual void clearWeather() = 0;

    /// Opens the app's page in the system settings, where its language is chosen; false when there is none.
    virtual bool openAppSettings() = 0;
    /// Clears the stored and loaded step days and the stored workouts and fetches them again from the health
    /// store; `stepsDone` and `workoutsDone` run once each, on the main thread.
    /// `stepsDone` is told whether the health store answered (when it did not, the stored days are kept).
    virtual void resyncHealthData(std::function<void(bool stepsAnswered)> stepsDone,
                                  std::function<void()> workoutsDone) = 0;
    /// Loads `date` for display again; `completion` runs once, on the main thread.
    virtual void reloadDay(const QDateTime& date, std::function<void()> completion) = 0;

    /// The platform's name of the app's alternate icon in effect; none for the primary icon.
    virtual std::optional<QString> currentAlternateIconName() const { return std::nullopt; }

    /// A green toast of 2 seconds.
    Q_INVOKABLE virtual void showToast(const QString& title, const QString& systemImage) = 0;
    /// What could not be done, as a warning toast.
    virtual void showWarning(const QString& message) = 0;
    Q_INVOKABLE virtual void copyImage(const QImage& image) = 0;
    Q_INVOKABLE virtual void copyText(const QString& text) = 0;
    /// Opens a web address outside the app (the desktop's browser).
    Q_INVOKABLE virtual void openExternal(const QString& url) = 0;
    /// The widget preview a container of the home-screen widget settings draws, as `{view, family, entry}` (the
    /// widget view's address, its family's name and the entry it is drawn from); empty for a widget the app does
    /// not offer.
    Q_INVOKABLE virtual QVariantMap widgetPreview(const QString& container) = 0;

Q_SIGNALS:
    void locationAuthorizationChanged();
    /// Another app icon took effect.
    void appIconChanged();
};

} // namespace vexlo::preferences
