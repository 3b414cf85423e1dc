#pragma once
// What the launch work reads and sets off beside the shell's services: the settings and the system version, the
// data store's days and the analytics client. The composition root implements them over the app's own.
#include "app/steps/StepDailyRecord.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace vexlo {

class LaunchSettings
{
public:
    virtual ~LaunchSettings() = default;
    virtual int systemVersion() const = 0;
    virtual bool hasCompletedOnboarding() const = 0;
    virtual bool appLockEnabled() const = 0;
    virtual qint64 stepGoal() const = 0;
    /// The old distance-unit preference becomes the unit-system setting.
    virtual void migrateLegacyDistanceUnit() = 0;
};

/// The data store as the launch uses it.
class LaunchSteps
{
public:
    virtual ~LaunchSteps() = default;
    /// The health authorization request (no completion).
    virtual void requestHealthAuthorization() = 0;
    /// Fetches the last days again (no callbacks).
    virtual void fetchMissingRecords(int days) = 0;
    virtual QList<StepDailyRecord> stepDailyRecords() const = 0;
    virtual QDateTime selectedDate() const = 0;
    virtual qint64 stepCount() const = 0;
};

/// The analytics client: its identity and named events.
class LaunchAnalytics
{
public:
    virtual ~LaunchAnalytics() = default;
    /// The installation's anonymous identifier: the analytics identity.
    virtual QString anonymousUserId() const = 0;
    virtual void identify(const QString& id) = 0;
    virtual void capture(const QString& event) = 0;
};

} // namespace vexlo
