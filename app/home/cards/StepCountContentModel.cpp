/*
 * Supplies a step card's sizes, colours and control texts and runs its goal celebration. Settings
 * are read at the time of each call, so nothing is cached here; the settings follower and the
 * store's signals only tell QML when to read again. The celebration is a callback placed in the
 * store, which holds one at a time, and the installed flag records whether it is still this
 * model's. That flag decides whether the model may clear the callback when it changes stores or
 * goes away.
 */
#include "app/home/cards/StepCountContentModel.h"
#include "app/foundation/CountText.h"

#include "app/foundation/HexColor.h"
#include "app/foundation/RawTextEnum.h"
#include "app/home/HomeServices.h"
#include "app/notifications/ReviewRequestManager.h"
#include "app/presentation/GoalColors.h"
#include "app/settings/ColorThemePreset.h"
#include "app/settings/Settings.h"
#include "app/settings/SettingsManager.h"
#include "app/steps/DataStore.h"
#include "platform/core/Clock.h"
#include "platform/core/LocaleFormat.h"
#include "platform/ui/Services.h"
#include "platform/ui/style/Typography.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace vexlo {
namespace StepCountCardSizes {

// The height counts only between the limits: a small height of 500 gives 45 and a regular one of
// 600 gives 78, while 300 gives 36 and 48.
double stepNumberSize(bool small, double height)
{
    return small ? std::clamp(0.09 * height, 36.0, 48.0) : std::clamp(0.13 * height, 48.0, 84.0);
}

double figuresSpacing(bool small, HomeInsightMode insightMode)
{
    if (small)
        return 6;
    return insightMode == HomeInsightMode::off ? 32 : 16;
}

double figuresPadding(bool small)
{
    return small ? 16 : 32;
}

double verticalPadding(bool small)
{
    return small ? 12 : 24;
}

double stepBlockSpacing(bool small)
{
    return small ? 2 : 8;
}

} // namespace StepCountCardSizes

namespace {

/// The settings the card's mode, spacing and glow colours come from.
std::vector<SettingsFollower::Signal> contentSettingsSignals()
{
    // Starts from the signals the goal colours depend on, and adds the two settings read here for
    // the mode and the spacing.
    std::vector<SettingsFollower::Signal> watched = presentation::goalColorSignals();
    watched.insert(watched.end(),
                   {&SettingsManager::calendarViewModeChanged, &SettingsManager::homeInsightModeChanged});
    return watched;
}

} // namespace

StepCountContentModel::StepCountContentModel(QObject* parent)
    : QObject(parent), settings_(this, contentSettingsSignals(), [this] { settingsRead(); })
{
}

void StepCountContentModel::setSettingsObject(QObject* settings)
{
    if (!settings_.follow(qobject_cast<SettingsManager*>(settings)))
        return;
    Q_EMIT settingsManagerChanged();
    settingsRead();
}

void StepCountContentModel::settingsRead()
{
    // Both signals are needed: the mode and colours notify through the first, while the figures
    // spacing depends on the insight mode and notifies through the second.
    Q_EMIT settingsChanged();
    Q_EMIT sizesChanged();
}

StepCountContentModel::~StepCountContentModel()
{
    // Disconnected first, so that clearing the callback below cannot run this model's own handler
    // during destruction.
    disconnect(hookConnection_);
    // A card that goes away takes its celebration with it; a later installer's stays.
    if (installed_ && store_)
        store_->setOnProgressCompleted({});
}

void StepCountContentModel::setDataStore(DataStore* store)
{
    if (store_ == store)
        return;
    // The callback is cleared while the old store is still at hand, and only if it is this
    // model's.
    if (installed_ && store_)
        store_->setOnProgressCompleted({});
    disconnect(streakConnection_);
    disconnect(hookConnection_);
    // Read after the clearing above: if the handler has already reported the loss, the flag is
    // false by now and the signal at the end is not sent twice.
    const bool wasInstalled = installed_;
    installed_ = false;
    store_ = store;
    if (store) {
        streakConnection_ =
            connect(store, &DataStore::currentStreakCountChanged, this, &StepCountContentModel::streakChanged);
        hookConnection_ = connect(store, &DataStore::onProgressCompletedChanged, this, [this] {
            // Another card installed its own: this one no longer celebrates.
            if (installed_) {
                installed_ = false;
                Q_EMIT celebrationInstalledChanged();
            }
        });
    }
    Q_EMIT dataStoreChanged();
    Q_EMIT streakChanged();
    // The celebration does not move along to the new store; installCelebration has to be called
    // again for it.
    if (wasInstalled)
        Q_EMIT celebrationInstalledChanged();
}

QObject* StepCountContentModel::dataStoreObject() const
{
    return store_;
}

void StepCountContentModel::setDataStoreObject(QObject* store)
{
    // An object of another type casts to null and so detaches the current store.
    setDataStore(qobject_cast<DataStore*>(store));
}

void StepCountContentModel::setSmallScreen(bool small)
{
    if (small == small_)
        return;
    small_ = small;
    Q_EMIT sizesChanged();
}

QString StepCountContentModel::calendarViewMode() const
{
    return rawValue(Settings::calendarViewMode().read());
}

void StepCountContentModel::setCalendarViewMode(const QString& mode)
{
    // A text that names no mode is ignored and the stored setting stays.
    if (const auto parsed = fromRawValue<CalendarViewMode>(mode))
        Settings::calendarViewMode().write(*parsed);
}

double StepCountContentModel::figuresSpacing() const
{
    return StepCountCardSizes::figuresSpacing(small_, Settings::homeInsightMode().read());
}

int StepCountContentModel::headingStyle() const
{
    return small_ ? ui::Typography::Title3 : ui::Typography::Title;
}

int StepCountContentModel::subtitleStyle() const
{
    return small_ ? ui::Typography::Title2 : ui::Typography::LargeTitle;
}

int StepCountContentModel::figureStyle() const
{
    return small_ ? ui::Typography::Subheadline : ui::Typography::Body;
}

QString StepCountContentModel::stepsText(double steps) const
{
    // Rounds to the nearest whole step, so an animated 8531.6 shows as 8532.
    return LocaleFormat::integer(static_cast<qint64>(std::llround(steps)), Calendar::current().locale);
}

QColor StepCountContentModel::inProgressColor() const
{
    return colorFromHex(inProgressColorHex(Settings::colorThemePreset().read()));
}

QColor StepCountContentModel::completedColor() const
{
    return colorFromHex(completedColorHex(Settings::colorThemePreset().read()));
}

int StepCountContentModel::currentStreakCount() const
{
    return store_ ? store_->currentStreakCount() : 0;
}

QString StepCountContentModel::streakAccessibleName() const
{
    // The count goes in twice, as a plain number and as the locale's text for it.
    return countText("StepCountContent", "Current streak %1 day(s)",
                     "Accessibility label for the streak laurel of a step card", currentStreakCount(),
                     LocaleFormat::integer(currentStreakCount(), Calendar::current().locale));
}

QString StepCountContentModel::shareAccessibleName() const
{
    //: Accessibility label for share button on home screen
    return QCoreApplication::translate("StepCountContent", "Share step summary");
}

void StepCountContentModel::installCelebration()
{
    if (!store_)
        return;
    // The callback lives in the store and may outlast this model; the guarded pointer turns null
    // on destruction and the call then does nothing.
    QPointer<StepCountContentModel> self(this);
    store_->setOnProgressCompleted([self] {
        if (self)
            self->celebrate();
    });
    // Set only after the callback is in place: the store's change signal also reaches this model's
    // own handler, which would clear a flag set earlier. Installing again is therefore harmless to
    // the flag.
    if (!installed_) {
        installed_ = true;
        Q_EMIT celebrationInstalledChanged();
    }
}

bool StepCountContentModel::celebrationInstalled() const
{
    return installed_;
}

void StepCountContentModel::celebrate()
{
    Q_EMIT celebrated();
    // Counts up instead of setting a flag, so two celebrations in a row are both seen as a change.
    if (store_)
        store_->setCelebrationTrigger(store_->celebrationTrigger() + 1);
    if (haptics_)
        haptics_->impact(ui::Haptics::Medium);
    ReviewRequestManager::recordGoalCelebration();
    // The delayed action captures the guarded services pointer and not this model, so it can still
    // run after the card is gone, and does nothing if the services are gone too.
    ReviewRequestManager::requestReview(ReviewRequestManager::Trigger::goalCompleted(),
                                        ReviewRequestManager::goalCompletedDelay, [services = services_] {
                                            if (services)
                                                services->requestStoreReview();
                                        });
}

} // namespace vexlo
