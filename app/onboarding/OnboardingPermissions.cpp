/*
 * Puts the permission and data questions to the services object and turns the answers into state
 * and signals for the views. Callbacks hold a QPointer to their model and do nothing once it is
 * destroyed. The two permission models each keep a one-way flag, done_ or finished_, so advance
 * goes out at most once. A refused health request keeps its screen open to ask again, while a
 * refused notification request ends its screen. The two data models replace what they stored and
 * signal the change.
 */
#include "app/onboarding/OnboardingPermissions.h"

#include "app/onboarding/OnboardingServices.h"
#include "app/settings/Settings.h"
#include "app/settings/SettingsManager.h"
#include "platform/core/Clock.h"
#include "platform/core/LocaleFormat.h"
#include "platform/core/MainThread.h"

#include <QLocale>

#include <cmath>

namespace vexlo {

HealthPrimerModel::HealthPrimerModel(QObject* parent) : OnboardingModel(parent) {}

void HealthPrimerModel::appeared()
{
    if (!services_)
        return;
    services_->capture(QStringLiteral("onboarding_healthkit_primer_viewed"), {});
    // Nothing to ask for and nothing granted: the step goes by without an answer to report.
    if (!services_->isHealthDataAvailable() && !std::exchange(done_, true))
        Q_EMIT advance();
}

void HealthPrimerModel::primaryTapped()
{
    if (state_ == Idle)
        request();
    else if (state_ == Denied && services_)
        services_->openHealthSettings();
}

// Runs only from Denied, and request() moves to Requesting at once, so repeated calls cannot stack
// a second question on a pending one.
void HealthPrimerModel::recheck()
{
    if (state_ == Denied)
        request();
}

void HealthPrimerModel::request()
{
    if (!services_ || done_)
        return;
    // Set before asking, so that a tap during the question matches neither branch of
    // primaryTapped().
    setState(Requesting);
    QPointer<HealthPrimerModel> self(this);
    services_->requestHealthAuthorization([self](bool granted) {
        // The answer may come on any thread. Both the check of self and the call run after the hop
        // to the main thread, so the model cannot be deleted between them.
        MainThread::dispatch([self, granted] {
            if (self)
                self->handleResult(granted);
        });
    });
}

void HealthPrimerModel::handleResult(bool granted)
{
    if (done_ || !services_)
        return;
    if (granted) {
        done_ = true;
        services_->capture(QStringLiteral("onboarding_healthkit_granted"), {});
        Q_EMIT advance();
        return;
    }
    services_->capture(QStringLiteral("onboarding_healthkit_denied"), {});
    // done_ stays false here, which is what lets recheck() ask again; each further refusal reports
    // its own denied event.
    setState(Denied);
}

void HealthPrimerModel::setState(AuthState state)
{
    if (state_ == state)
        return;
    state_ = state;
    Q_EMIT authStateChanged();
}

NotificationPrimerModel::NotificationPrimerModel(QObject* parent) : OnboardingModel(parent) {}

void NotificationPrimerModel::appeared()
{
    if (services_)
        services_->capture(QStringLiteral("onboarding_notification_primer_viewed"), {});
}

void NotificationPrimerModel::turnOn()
{
    // One request per tap: the buttons stay off until the answer and the reminders are in.
    if (!services_ || requesting_ || finished_)
        return;
    setRequesting(true);
    QPointer<NotificationPrimerModel> self(this);
    services_->requestNotificationPermission([self](bool granted) {
        if (!self)
            return;
        // A refusal still moves the flow on. If the services have gone, finish() sends no event
        // but emits advance all the same.
        if (!granted || !self->services_) {
            self->finish(false, false);
            return;
        }
        // Every kind the refusal switched off comes back on, the workout notes too.
        if (self->settings_) {
            self->settings_->setEnableGoalNotifications(true);
            self->settings_->setEnableWorkoutNotifications(true);
            self->settings_->setEnableAppUnlockNotifications(true);
            self->settings_->setEnableDailyReminders(true);
        }
        self->services_->registerForRemoteNotifications();
        // The finish waits for the reminders, so isRequesting stays true and skip() stays blocked
        // until they are scheduled.
        self->services_->scheduleDailyReminders([self] {
            if (self)
                self->finish(true, false);
        });
    });
}

void NotificationPrimerModel::skip()
{
    if (requesting_ || finished_)
        return;
    finish(false, true);
}

// The single way out of the screen. A skip and a refusal share the denied event and differ only in
// its skipped property, so skipped is tested before granted.
void NotificationPrimerModel::finish(bool granted, bool skipped)
{
    if (std::exchange(finished_, true))
        return;
    if (services_) {
        if (skipped)
            services_->capture(QStringLiteral("onboarding_notification_denied"), {{QStringLiteral("skipped"), true}});
        else if (granted)
            services_->capture(QStringLiteral("onboarding_notification_granted"), {});
        else
            services_->capture(QStringLiteral("onboarding_notification_denied"), {{QStringLiteral("skipped"), false}});
    }
    setRequesting(false);
    Q_EMIT advance();
}

void NotificationPrimerModel::setRequesting(bool requesting)
{
    if (requesting_ == requesting)
        return;
    requesting_ = requesting;
    Q_EMIT isRequestingChanged();
}

ActivitySnapshotModel::ActivitySnapshotModel(QObject* parent) : OnboardingModel(parent)
{
    // The distance tile follows the unit setting.
    connect(this, &OnboardingModel::settingsChanged, this, [this] {
        // Drops the link to the previous manager, which would otherwise go on refreshing this
        // model after being replaced. On the first call the connection is still empty and
        // disconnecting does nothing.
        disconnect(unitSystem_);
        if (settings_)
            unitSystem_ =
                connect(settings_, &SettingsManager::unitSystemChanged, this, &ActivitySnapshotModel::totalsChanged);
    });
}

void ActivitySnapshotModel::appeared()
{
    if (!services_)
        return;
    services_->capture(QStringLiteral("onboarding_activity_snapshot_viewed"), {});
    const QDateTime now = Clock::now();
    // Minus six, because today is the seventh day: at 15:00 on the 10th the window starts at 00:00
    // on the 4th.
    const QDateTime start = now.date().addDays(-6).startOfDay();
    QPointer<ActivitySnapshotModel> self(this);
    services_->loadActivityTotals(start, now, [self](const ActivityTotals& totals) {
        if (self)
            self->apply(totals);
    });
}

void ActivitySnapshotModel::apply(const ActivityTotals& totals)
{
    // Cuts fractions instead of rounding, so 8412.9 becomes 8412, and keeps an absent value
    // absent.
    const auto whole = [](std::optional<double> value) -> std::optional<qint64> {
        if (!value)
            return std::nullopt;
        return static_cast<qint64>(std::trunc(*value));
    };
    steps_ = whole(totals.steps);
    kcal_ = whole(totals.activeEnergy);
    distanceMeters_ = totals.distanceMeters;
    workouts_ = totals.workouts;
    loading_ = false;
    Q_EMIT totalsChanged();
}

bool ActivitySnapshotModel::hasData() const
{
    // Works on the truncated counts: 0.7 steps were stored as 0 and do not count as data, while
    // any distance above zero does.
    return steps_.value_or(0) >= 1 || kcal_.value_or(0) >= 1 || distanceMeters_.value_or(0) > 0 || workouts_ > 0;
}

QString ActivitySnapshotModel::stepsText() const
{
    return QLocale().toString(steps_.value_or(0));
}

QString ActivitySnapshotModel::kcalText() const
{
    return QLocale().toString(kcal_.value_or(0));
}

bool ActivitySnapshotModel::imperial() const
{
    // Read from the stored setting rather than through settings_, which serves here only to
    // announce a change; the unit is therefore right even without a manager.
    return Settings::unitSystem().read() == UnitSystem::imperial;
}

QString ActivitySnapshotModel::distanceText() const
{
    // 5000 metres give 5.0 in kilometres, or 5 * 0.621371 = 3.106855, shown as 3.1 in miles, with
    // the locale's decimal separator.
    const double kilometres = distanceMeters_.value_or(0) / 1000;
    return QLocale().toString(imperial() ? kilometres * 0.621371 : kilometres, 'f', 1);
}

QString ActivitySnapshotModel::distanceUnit() const
{
    return imperial() ? QStringLiteral("mi") : QStringLiteral("km");
}

QString ActivitySnapshotModel::workoutsText() const
{
    return QLocale().toString(workouts_);
}

void CommunityStatsModel::appeared()
{
    if (!services_)
        return;
    QPointer<CommunityStatsModel> self(this);
    services_->loadCommunityStats([self](const CommunityStats& stats) {
        if (self)
            self->apply(stats);
    });
}

// A total that is absent or zero leaves its part out. With one part left the line has no
// separator, and with none it is empty.
void CommunityStatsModel::apply(const CommunityStats& stats)
{
    QStringList parts;
    if (stats.members && *stats.members > 0)
        //: Community line of the leaderboard preview: how many people walk on the boards
        parts << tr("%1 walkers").arg(LocaleFormat::compactNumber(double(*stats.members)));
    if (stats.steps && *stats.steps > 0)
        //: Community line of the leaderboard preview: the steps they walked together
        parts << tr("%1 steps together").arg(LocaleFormat::compactNumber(double(*stats.steps)));
    const QString text = parts.join(QStringLiteral(" \u00B7 "));
    if (text == text_)
        return;
    text_ = text;
    Q_EMIT textChanged();
}

} // namespace vexlo
