/*
 * Turns the stored step days into timelines for the two step widgets and builds their gallery
 * samples. A timeline call reads the days once, then works out one entry for now and one for the
 * start of the next day from that same snapshot. Each entry passes from records to a plain data
 * value and then through a presenter into the map the view binds to. Both kinds hold the same day
 * source.
 */
#include "app/widgets/StepWidgetKinds.h"

#include "app/foundation/DayCalendar.h"
#include "app/settings/Settings.h"
#include "app/steps/StepStreak.h"
#include "app/widgets/StepWidgetPresenters.h"
#include "app/widgets/StreakWidgetData.h"

#include <QCoreApplication>

namespace vexlo::widgets {

namespace {

const QUrl appLink(QStringLiteral("vexlo://open"));

/// The moments a step widget changes by itself: now, and the start of tomorrow, when a new day begins.
QList<QDateTime> dayBoundaries(const QDateTime& now)
{
    // The end of the day is exclusive, so the second moment already belongs to tomorrow and
    // today's record no longer matches it. Now must stay first, because the today timeline
    // recognises it by index 0.
    return {now, DayCalendar::current().endOfDayExclusive(now)};
}

// The pointer leads into `records`, so it holds only while that list lives unchanged. Null means
// no record for the day; with several, the first in stored order wins.
const StepDailyRecord* recordOfDay(const QList<StepDailyRecord>& records, const QDateTime& moment)
{
    const DayCalendar calendar = DayCalendar::current();
    const auto found = std::find_if(records.begin(), records.end(),
                                    [&](const StepDailyRecord& r) { return calendar.isSameDay(r.date, moment); });
    return found == records.end() ? nullptr : &*found;
}

// Streak, steps and week row are all judged at `at`. For the tomorrow entry the count therefore
// drops to 0 unless a record for that day exists, while goal, rest days and theme are those stored
// at the time of the call.
QVariantMap streakEntryAt(const QList<StepDailyRecord>& records, const QDateTime& at)
{
    const QList<StreakDayRecord> days = streakDayRecords(records);
    const StepDailyRecord* today = recordOfDay(records, at);
    const int streak = StepStreak::currentStreakCount(records, at);
    const StreakWidgetData data =
        buildStreakWidgetData(streak, today ? today->stepCount : 0, days, StreakSettings::stored(), at);
    return streakWidgetEntry(data, Settings::colorThemePreset().read());
}

// `isToday` decides what a missing record means: for now the count stays empty and is shown as a
// dash, for tomorrow it becomes 0. Distance, calories and message keep their empty defaults in
// both cases.
QVariantMap todayEntryAt(const QList<StepDailyRecord>& records, const QDateTime& at, bool isToday)
{
    TodayStepCount today = TodayStepCount::fromSettings();
    if (const StepDailyRecord* record = recordOfDay(records, at)) {
        today.stepCount = record->stepCount;
        today.distance = record->distance;
        today.calories = record->calories;
        today.message = record->messageText();
    } else if (!isToday) {
        // A new day starts from nothing walked, not from an unknown count.
        today.stepCount = 0;
    }
    return todayStepCountEntry(today, Settings::colorThemePreset().read());
}

} // namespace

QString StreakWidgetKind::displayName() const
{
    //: Widget gallery: the streak widget's name
    return QCoreApplication::translate("StreakWidget", "Step Streak");
}

QString StreakWidgetKind::description() const
{
    //: Widget gallery: what the streak widget shows
    return QCoreApplication::translate("StreakWidget", "Your streak, today's steps and this week at a glance.");
}

QUrl StreakWidgetKind::view() const
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Vexlo/StepWidgets/StreakWidgetView.qml"));
}

Timeline StreakWidgetKind::timeline(const QVariantMap&, WidgetFamily, const QDateTime& now)
{
    const QList<StepDailyRecord> records = days_->stepRecords();
    Timeline timeline;
    for (const QDateTime& at : dayBoundaries(now))
        timeline.entries.append({at, streakEntryAt(records, at), appLink});
    // The last entry lies at the turn of the day, so the reload is tied to that moment.
    timeline.policy = ReloadPolicy::AtEnd;
    return timeline;
}

TimelineEntry StreakWidgetKind::placeholder(WidgetFamily) const
{
    // A week in progress: three days reached, today on its way.
    const QDateTime now = Clock::now();
    const DayCalendar calendar = DayCalendar::current();
    // Default settings instead of the stored ones keep the sample the same for everyone: a goal of
    // 10000 and no rest days, so 11200 counts as achieved and 6400 gives a progress of 0.64.
    StreakSettings settings;
    QList<StreakDayRecord> days;
    for (int back = 1; back <= 3; ++back)
        days.append({calendar.addDays(now, -back), 11200});
    days.append({now, 6400});
    // The streak of 12 is simply handed in; the builder doesn't check it against the records.
    const StreakWidgetData data = buildStreakWidgetData(12, 6400, days, settings, now);
    return {now, streakWidgetEntry(data, ColorThemePreset::classic), appLink};
}

QString TodayStepCountWidgetKind::displayName() const
{
    //: Widget gallery: today's step count widget's name
    return QCoreApplication::translate("TodayStepCountWidget", "Today's Steps");
}

QString TodayStepCountWidgetKind::description() const
{
    //: Widget gallery: what today's step count widget shows
    return QCoreApplication::translate("TodayStepCountWidget", "Today's steps against your goal.");
}

QList<WidgetFamily> TodayStepCountWidgetKind::families() const
{
    return {WidgetFamily::Small,
            WidgetFamily::Medium,
            WidgetFamily::Large,
            WidgetFamily::AccessoryCircular,
            WidgetFamily::AccessoryRectangular,
            WidgetFamily::AccessoryInline};
}

QUrl TodayStepCountWidgetKind::view() const
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Vexlo/StepWidgets/TodayStepCountWidgetView.qml"));
}

Timeline TodayStepCountWidgetKind::timeline(const QVariantMap&, WidgetFamily, const QDateTime& now)
{
    const QList<StepDailyRecord> records = days_->stepRecords();
    Timeline timeline;
    const QList<QDateTime> at = dayBoundaries(now);
    // Counted by index because the position tells the entry for now from the one for tomorrow.
    for (int i = 0; i < at.size(); ++i)
        timeline.entries.append({at[i], todayEntryAt(records, at[i], i == 0), appLink});
    timeline.policy = ReloadPolicy::AtEnd;
    return timeline;
}

TimelineEntry TodayStepCountWidgetKind::placeholder(WidgetFamily) const
{
    // The defaults supply a goal of 10000, so 12345 steps show a full gauge in the completed
    // colour. Calories stay 0 and are flagged as absent.
    TodayStepCount sample;
    sample.stepCount = 12345;
    sample.distance = 9.17;
    return {Clock::now(), todayStepCountEntry(sample, ColorThemePreset::classic), appLink};
}

WidgetKinds makeStepWidgetKinds(DefaultsSuite& suite)
{
    // One source serves both kinds and lives as long as either of them does.
    auto days = std::make_shared<StoredStepDays>(suite);
    WidgetKinds kinds;
    kinds.push_back(std::make_unique<TodayStepCountWidgetKind>(days));
    kinds.push_back(std::make_unique<StreakWidgetKind>(days));
    return kinds;
}

} // namespace vexlo::widgets
