#pragma once
// What the onboarding asks of managers that live above it: analytics, the platform's permission questions, the
// daily reminders, the last week's activity and the attribution row. The composition root implements it; the
// flow's view hands it to the screens' models.
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace vexlo {

/// The totals of a window of days, each absent when the health store had nothing to say.
struct ActivityTotals
{
    std::optional<double> steps;
    std::optional<double> activeEnergy;
    std::optional<double> distanceMeters;
    qint64 workouts = 0;
};

/// The leaderboard community's totals, each absent when the backend did not give it.
struct CommunityStats
{
    std::optional<qint64> members;
    std::optional<qint64> steps;
};

class OnboardingServices : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The composition root provides the onboarding's services")
public:
    using QObject::QObject;

    /// Sends a product-analytics event.
    Q_INVOKABLE virtual void capture(const QString& event, const QVariantMap& properties) = 0;

    /// Whether the device keeps health data at all.
    virtual bool isHealthDataAvailable() const = 0;
    /// The health store's own question; the answer may come on any thread.
    virtual void requestHealthAuthorization(std::function<void(bool granted)> completion) = 0;
    /// Opens where the person changes the app's health access.
    virtual void openHealthSettings() = 0;
    /// The notification centre's question; only "authorized" counts as granted. Answers on the main thread.
    virtual void requestNotificationPermission(std::function<void(bool granted)> completion) = 0;
    virtual void registerForRemoteNotifications() = 0;
    /// Schedules the day's reminders; `done` runs on the main thread once they exist.
    virtual void scheduleDailyReminders(std::function<void()> done) = 0;
    /// The health store's totals from `start` to `end`; `done` runs on the main thread.
    virtual void loadActivityTotals(const QDateTime& start, const QDateTime& end,
                                    std::function<void(ActivityTotals)> done) = 0;
    /// The leaderboard community's totals; `done` runs on the main thread.
    virtual void loadCommunityStats(std::function<void(CommunityStats)> done) = 0;
    /// Stores one answer to the attribution question; failures are dropped. The backend takes the user from the
    /// signed-in session, never from the row.
    virtual void submitAttribution(const QString& source, const std::optional<QString>& sourceOther) = 0;
};

} // namespace vexlo
