/*
 * Stands in for three launch interfaces at once, so one object can be passed wherever settings,
 * steps or analytics are expected, and a test can watch calls across all three in one place. Each
 * override looks at its matching std::function at the moment of the call, so a test may set,
 * replace or clear a function between calls. Nothing is recorded here: a test that wants to count
 * or order calls does so inside the functions it assigns.
 */
#pragma once
// The launch's settings, data store and analytics as a test scripts them: each call goes to the function a test
// set; one not set answers version 26, onboarding done, no app lock, a goal of 10000 and no days, and does nothing.
#include "app/shell/launch/LaunchSources.h"

#include <functional>

namespace vexlo::test {

class ScriptedLaunch final : public LaunchSettings, public LaunchSteps, public LaunchAnalytics
{
public:
    // The prefix is needed because a data member and a member function of one class cannot share a
    // name.
    std::function<int()> onSystemVersion;
    std::function<bool()> onHasCompletedOnboarding;
    std::function<bool()> onAppLockEnabled;
    std::function<qint64()> onStepGoal;
    std::function<void()> onMigrateLegacyDistanceUnit;
    std::function<void()> onRequestHealthAuthorization;
    std::function<void(int)> onFetchMissingRecords;
    std::function<QList<StepDailyRecord>()> onStepDailyRecords;
    std::function<QDateTime()> onSelectedDate;
    std::function<qint64()> onStepCount;
    std::function<QString()> onAnonymousUserId;
    std::function<void(const QString&)> onIdentify;
    std::function<void(const QString&)> onCapture;

    int systemVersion() const override { return onSystemVersion ? onSystemVersion() : 26; }
    // The negation makes an unset function count as true; the app lock below uses && instead, so
    // unset counts as false.
    bool hasCompletedOnboarding() const override { return !onHasCompletedOnboarding || onHasCompletedOnboarding(); }
    bool appLockEnabled() const override { return onAppLockEnabled && onAppLockEnabled(); }
    qint64 stepGoal() const override { return onStepGoal ? onStepGoal() : 10000; }
    void migrateLegacyDistanceUnit() override { run(onMigrateLegacyDistanceUnit); }
    void requestHealthAuthorization() override { run(onRequestHealthAuthorization); }
    void fetchMissingRecords(int days) override
    {
        if (onFetchMissingRecords)
            onFetchMissingRecords(days);
    }
    QList<StepDailyRecord> stepDailyRecords() const override
    {
        return onStepDailyRecords ? onStepDailyRecords() : QList<StepDailyRecord>{};
    }
    // Without a function this is an invalid QDateTime, not the current time, so a test that
    // depends on the day must set one.
    QDateTime selectedDate() const override { return onSelectedDate ? onSelectedDate() : QDateTime(); }
    qint64 stepCount() const override { return onStepCount ? onStepCount() : 0; }
    QString anonymousUserId() const override { return onAnonymousUserId ? onAnonymousUserId() : QString(); }
    void identify(const QString& id) override
    {
        if (onIdentify)
            onIdentify(id);
    }
    void capture(const QString& event) override
    {
        if (onCapture)
            onCapture(event);
    }

private:
    // Calling an empty std::function throws std::bad_function_call, hence the check.
    static void run(const std::function<void()>& call)
    {
        if (call)
            call();
    }
};

} // namespace vexlo::test
