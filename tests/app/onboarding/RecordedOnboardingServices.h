/*
 * Stands in for the onboarding services in tests: calls that take a completion keep it in a public
 * member, and the rest count, append or return a preset value. No completion is run here, so a
 * test brings a screen to a request, checks what was recorded, then calls the kept function to let
 * the flow go on. The kept functions start empty, and calling one before its request has come
 * throws std::bad_function_call.
 */
#pragma once
// Onboarding services that record what the screens ask and answer only when the test says so.
#include "app/onboarding/OnboardingServices.h"

#include <QList>
#include <QPair>
#include <QStringList>

#include <functional>

namespace vexlo::test {

class RecordedOnboardingServices final : public OnboardingServices
{
public:
    struct Event
    {
        QString name;
        QVariantMap properties;
    };

    void capture(const QString& event, const QVariantMap& properties) override { events << Event{event, properties}; }
    bool isHealthDataAvailable() const override { return healthAvailable; }
    void requestHealthAuthorization(std::function<void(bool)> completion) override
    {
        ++healthRequests;
        // The request is already counted when the handler runs, so a handler that answers at once
        // sees the new number. With a handler set, healthAnswer keeps whatever it held before.
        if (onHealthRequest)
            onHealthRequest(std::move(completion));
        else
            healthAnswer = std::move(completion);
    }
    void openHealthSettings() override { ++settingsOpened; }
    void requestNotificationPermission(std::function<void(bool)> completion) override
    {
        ++notificationRequests;
        // A second request replaces the first completion: the count then says two, but only the
        // latest can still be answered.
        notificationAnswer = std::move(completion);
    }
    void registerForRemoteNotifications() override { ++remoteRegistrations; }
    void scheduleDailyReminders(std::function<void()> done) override
    {
        ++reminderSchedules;
        remindersScheduled = std::move(done);
    }
    void loadActivityTotals(const QDateTime& start, const QDateTime& end,
                            std::function<void(ActivityTotals)> done) override
    {
        totalsWindow = {start, end};
        totalsLoaded = std::move(done);
    }
    void loadCommunityStats(std::function<void(CommunityStats)> done) override { communityLoaded = std::move(done); }
    void submitAttribution(const QString& source, const std::optional<QString>& sourceOther) override
    {
        attributions << QPair<QString, std::optional<QString>>{source, sourceOther};
    }

    // The names in order of capture, repeats included, so a whole sequence can be compared at
    // once.
    QStringList eventNames() const
    {
        QStringList names;
        for (const Event& event : events)
            names << event.name;
        return names;
    }

    bool healthAvailable = true;
    QList<Event> events;
    int healthRequests = 0;
    std::function<void(bool)> healthAnswer;
    /// Where health questions go instead of waiting in `healthAnswer`.
    std::function<void(std::function<void(bool)>)> onHealthRequest;
    int settingsOpened = 0;
    int notificationRequests = 0;
    std::function<void(bool)> notificationAnswer;
    int remoteRegistrations = 0;
    int reminderSchedules = 0;
    std::function<void()> remindersScheduled;
    QPair<QDateTime, QDateTime> totalsWindow;
    std::function<void(ActivityTotals)> totalsLoaded;
    QList<QPair<QString, std::optional<QString>>> attributions;
    std::function<void(CommunityStats)> communityLoaded;
};

} // namespace vexlo::test
