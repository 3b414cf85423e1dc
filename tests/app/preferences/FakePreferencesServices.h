/*
 * Stands in for the preferences services with one object whose public fields are both its script
 * and its record. A test fills the answer fields, lets a controller or view call through the base
 * interface, then reads the counters and lists. Plain queries such as the step count hand back
 * their field and leave no trace of having been asked. Nothing is reset between calls, so counts
 * add up for as long as the object lives.
 */
#pragma once
// The settings screens' services as a test sees them: every call counted, answers the test sets, completions held
// until the test releases them.
#include "app/preferences/PreferencesServices.h"

#include <QStringList>

#include <functional>

namespace vexlo::test {

class FakePreferencesServices : public preferences::PreferencesServices
{
public:
    void syncSettingsToWatch() override { ++watchSyncs; }
    void syncColorThemeToWatch() override { ++themeSyncs; }
    void reloadWidgetTimelines() override { ++widgetReloads; }
    qint64 todaySteps() const override { return today; }
    double kilometresPerStep() const override { return perStep; }
    void refreshForGoalChange() override { ++goalRefreshes; }
    void appLockGoalDidChange(qint64 goal, qint64 steps) override { appLockCalls.append({goal, steps}); }
    NotificationAuthorization notificationAuthorization() const override { return notificationStatus; }
    // A second request replaces the callback kept from the first, so a test that expects two
    // questions must run each answer before the next one is asked.
    void requestNotificationPermission(std::function<void(bool)> completion) override
    {
        ++permissionRequests;
        permissionAnswer = std::move(completion);
    }
    void openNotificationSettings() override { ++settingsOpened; }
    void rescheduleDailyReminders(std::function<void()> completion) override
    {
        ++reschedules;
        // Unlike the permission request, this completes before it returns. The check is needed
        // because calling an empty std::function throws std::bad_function_call.
        if (completion)
            completion();
    }
    void removeDailyReminders() override { ++removals; }
    LocationAuthorization locationAuthorization() const override { return locationStatus; }
    void requestWhenInUseLocation() override { ++locationRequests; }
    void requestLocationFix() override { ++locationFixes; }
    void clearWeather() override { ++weatherClears; }
    bool openAppSettings() override
    {
        ++appSettingsOpened;
        return false;
    }
    void resyncHealthData(std::function<void(bool)> stepsDone, std::function<void()> workoutsDone) override
    {
        ++resyncs;
        // The two completions are kept apart so a test can finish steps and workouts in either
        // order, or only one of them.
        finishSteps = std::move(stepsDone);
        finishWorkouts = std::move(workoutsDone);
    }
    void reloadDay(const QDateTime& date, std::function<void()> completion) override
    {
        reloadedDays.append(date);
        finishReload = std::move(completion);
    }
    void showToast(const QString& title, const QString& systemImage) override
    {
        // Title and image are joined by a bar so one comparison covers both: "Saved" with
        // "checkmark" is kept as "Saved|checkmark". Warnings go into the same list with "warning"
        // in the image's place, which keeps their order among the toasts.
        toasts.append(title + QLatin1Char('|') + systemImage);
    }
    void showWarning(const QString& message) override { toasts.append(message + QStringLiteral("|warning")); }
    void copyImage(const QImage& image) override { copiedImages.append(image); }
    void copyText(const QString& text) override { copiedTexts.append(text); }
    void openExternal(const QString& url) override { openedUrls.append(url); }
    // A container without an entry answers an empty map, since value() gives an invalid QVariant
    // and toMap() turns that into an empty one.
    QVariantMap widgetPreview(const QString& container) override { return previews.value(container).toMap(); }
    std::optional<QString> currentAlternateIconName() const override { return alternateIconName; }

    std::optional<QString> alternateIconName;

    int watchSyncs = 0;
    int widgetReloads = 0;
    int themeSyncs = 0;
    qint64 today = 0;
    // Kilometres for a single step, so 10000 steps come to 7.6 km.
    double perStep = 0.00076;
    int goalRefreshes = 0;
    QList<QPair<qint64, qint64>> appLockCalls;
    // Permission counts as granted unless a test changes this, so by default a switch can be
    // turned on without a question.
    NotificationAuthorization notificationStatus = NotificationAuthorization::Authorized;
    int permissionRequests = 0;
    std::function<void(bool)> permissionAnswer;
    int settingsOpened = 0;
    int reschedules = 0;
    int removals = 0;
    LocationAuthorization locationStatus = LocationAuthorization::WhenInUse;
    int locationRequests = 0;
    int locationFixes = 0;
    int weatherClears = 0;
    int appSettingsOpened = 0;
    int resyncs = 0;
    std::function<void(bool)> finishSteps;
    std::function<void()> finishWorkouts;
    QList<QDateTime> reloadedDays;
    std::function<void()> finishReload;
    QStringList toasts;
    QList<QImage> copiedImages;
    QStringList copiedTexts;
    QStringList openedUrls;
    /// Container name to the preview it answers.
    QVariantMap previews;
};

} // namespace vexlo::test
