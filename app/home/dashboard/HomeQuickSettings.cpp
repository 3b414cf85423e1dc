#include "app/home/dashboard/HomeQuickSettings.h"

#include "app/foundation/DayCalendar.h"
#include "app/foundation/DayKey.h"
#include "app/foundation/RawTextEnum.h"
#include "app/home/HomeServices.h"
#include "app/settings/Settings.h"
#include "app/settings/SettingsManager.h"
#include "app/settings/StepGoalHistory.h"
#include "app/steps/DataStore.h"
#include "app/steps/StepStreak.h"
#include "platform/core/Clock.h"

#include <QCoreApplication>
#include <QQuickItem>

namespace vexlo {
namespace {

QString translated(const char* source, const char* comment)
{
    return QCoreApplication::translate("HomeQuickSettings", source, comment);
}

QString dayKeyOf(const QDate& day)
{
    return dayKey(day);
}

} // namespace

HomeQuickSettings::HomeQuickSettings(QObject* parent)
    : QObject(parent), settings_(this,
                                 {&SettingsManager::restDaysChanged, &SettingsManager::calendarViewModeChanged,
                                  &SettingsManager::stepCountModeChanged},
                                 [this] { Q_EMIT stateChanged(); })
{
}

void HomeQuickSettings::setSettingsObject(QObject* settings)
{
    if (!settings_.follow(qobject_cast<SettingsManager*>(settings)))
        return;
    Q_EMIT settingsManagerChanged();
    Q_EMIT stateChanged();
}

void HomeQuickSettings::setDataStore(DataStore* store)
{
    if (store_ == store)
        return;
    disconnect(streakConnection_);
    store_ = store;
    if (store)
        streakConnection_ =
            connect(store, &DataStore::currentStreakCountChanged, this, &HomeQuickSettings::streakCountChanged);
    Q_EMIT dataStoreChanged();
    Q_EMIT streakCountChanged();
}

QObject* HomeQuickSettings::dataStoreObject() const
{
    return store_;
}

void HomeQuickSettings::setDataStoreObject(QObject* store)
{
    setDataStore(qobject_cast<DataStore*>(store));
}

void HomeQuickSettings::setSelectedDate(const QDateTime& date)
{
    if (date == selectedDate_)
        return;
    selectedDate_ = date;
    Q_EMIT selectedDateChanged();
    Q_EMIT stateChanged();
}

QString HomeQuickSettings::calendarViewMode() const
{
    return rawValue(Settings::calendarViewMode().read());
}

void HomeQuickSettings::setCalendarViewMode(const QString& mode)
{
    if (const auto parsed = fromRawValue<CalendarViewMode>(mode))
        Settings::calendarViewMode().write(*parsed);
}

int HomeQuickSettings::streakCount() const
{
    return store_ ? store_->currentStreakCount() : 0;
}

QDateTime HomeQuickSettings::referenceDate() const
{
    if (Settings::calendarViewMode().read() == CalendarViewMode::daily && selectedDate_.isValid())
        return selectedDate_;
    return Clock::now();
}

bool HomeQuickSettings::isRestDay() const
{
    return StepGoalHistory::isRestDay(referenceDate());
}

bool HomeQuickSettings::canToggleRestDay() const
{
    return DayCalendar::current().isSameDay(referenceDate(), Clock::now());
}

bool HomeQuickSettings::showsCountModeButton() const
{
    return Settings::calendarViewMode().read() != CalendarViewMode::daily;
}

QString HomeQuickSettings::countModeSymbol() const
{
    return Settings::stepCountMode().read() == StepCountMode::average ? QStringLiteral("character")
                                                                      : QStringLiteral("sum");
}

QString HomeQuickSettings::confirmationTitle()
{
    //: Rest day confirmation title
    return translated("Rest Day", "Rest day confirmation title");
}

QString HomeQuickSettings::confirmationMessageFor(const QDate& day, const QList<StepDailyRecord>& records,
                                                  const QDateTime& now)
{
    // A rest day neither counts nor breaks a run, so marking a day whose goal was already reached takes it out
    // of the streak, and unmarking it puts it back: the promise that nothing changes only holds otherwise.
    StepStreak::Rules rules = StepStreak::Rules::fromSettings();
    const QString key = dayKeyOf(day);
    const bool wasRestDay = rules.restDays.contains(key);
    const int before = StepStreak::currentStreakCount(records, now, rules);
    if (wasRestDay)
        rules.restDays.remove(key);
    else
        rules.restDays.insert(key);
    const int after = StepStreak::currentStreakCount(records, now, rules);
    // Removing today's rest day asks its own question: "Take a break today?" would ask the opposite.
    if (before == after && wasRestDay)
        //: Rest day confirmation message when removing today's rest day leaves the streak as it is
        return translated("Remove today's rest day? Your streak won't be affected.",
                          "Rest day confirmation message when removing today's rest day leaves the streak as it is");
    if (before == after)
        //: Rest day confirmation message
        return translated("Take a break today? Your streak won't be affected.", "Rest day confirmation message");
    const QString from = QString::number(before);
    const QString to = QString::number(after);
    if (wasRestDay) {
        if (after == 1)
            //: Rest day confirmation message when removing the rest day changes the streak; %1 and %2 are days
            return translated("Remove today's rest day? Your streak will go from %1 to %2 day.",
                              "Rest day confirmation message when removing the rest day changes the streak; %1 "
                              "and %2 are days")
                .arg(from, to);
        //: Rest day confirmation message when removing the rest day changes the streak; %1 and %2 are days
        return translated("Remove today's rest day? Your streak will go from %1 to %2 days.",
                          "Rest day confirmation message when removing the rest day changes the streak; %1 and "
                          "%2 are days")
            .arg(from, to);
    }
    if (after == 1)
        //: Rest day confirmation message when marking the rest day changes the streak; %1 and %2 are days
        return translated("Take a break today? Your streak will go from %1 to %2 day.",
                          "Rest day confirmation message when marking the rest day changes the streak; %1 and %2 "
                          "are days")
            .arg(from, to);
    //: Rest day confirmation message when marking the rest day changes the streak; %1 and %2 are days
    return translated("Take a break today? Your streak will go from %1 to %2 days.",
                      "Rest day confirmation message when marking the rest day changes the streak; %1 and %2 are "
                      "days")
        .arg(from, to);
}

bool HomeQuickSettings::beginRestDayConfirmation()
{
    if (!canToggleRestDay())
        return false;
    const QDateTime now = Clock::now();
    const QDate today = DayCalendar::current().dayOf(now);
    confirmingDay_ = today;
    const bool restDay = Settings::restDays().read().contains(dayKeyOf(today));
    if (restDay)
        //: Remove rest day button
        confirmationAction_ = translated("Remove Rest Day", "Remove rest day button");
    else
        //: Mark rest day button
        confirmationAction_ = translated("Mark as Rest Day", "Mark rest day button");
    confirmationMessage_ =
        confirmationMessageFor(today, store_ ? store_->stepDailyRecords() : QList<StepDailyRecord>(), now);
    Q_EMIT confirmationChanged();
    return true;
}

void HomeQuickSettings::cancelRestDayConfirmation()
{
    closeConfirmation();
}

void HomeQuickSettings::closeConfirmation()
{
    if (!confirmingDay_)
        return;
    confirmingDay_.reset();
    Q_EMIT confirmationChanged();
}

void HomeQuickSettings::confirmRestDay()
{
    if (!confirmingDay_)
        return;
    const QDate day = *confirmingDay_;
    closeConfirmation();

    const QDateTime now = Clock::now();
    const DayCalendar calendar = DayCalendar::current();
    const QDateTime moment = calendar.startOfDay(day);
    const bool wasRestDay = StepGoalHistory::isRestDay(moment);
    StepGoalHistory::toggleRestDay(moment);
    // The reminders are today's: a day the confirmation showed before midnight is yesterday by now.
    if (services_ && calendar.dayOf(now) == day) {
        if (wasRestDay)
            services_->scheduleDailyReminders();
        else
            services_->cancelDailyReminders();
    }
    if (store_)
        store_->refreshStreak(now);
    if (services_) {
        services_->reloadWidgetTimelines();
        services_->syncSettingsToWatch();
    }
    if (wasRestDay)
        //: Toast after removing rest day
        showToast(translated("Rest day removed", "Toast after removing rest day"), QStringLiteral("figure.walk"));
    else
        //: Toast after setting rest day
        showToast(translated("Rest day set", "Toast after setting rest day"), QStringLiteral("moon.zzz"));
}

void HomeQuickSettings::showToast(const QString& title, const QString& symbol)
{
    if (services_)
        services_->showToast(title, symbol);
}

void HomeQuickSettings::toggleCountMode()
{
    const CalendarViewMode mode = Settings::calendarViewMode().read();
    if (mode == CalendarViewMode::daily)
        return;
    QString toast;
    QString symbol;
    if (Settings::stepCountMode().read() == StepCountMode::average) {
        Settings::stepCountMode().write(StepCountMode::total);
        if (mode == CalendarViewMode::weekly)
            //: Toast message when switching to total step count in weekly view
            toast =
                translated("Viewing weekly total", "Toast message when switching to total step count in weekly view");
        else
            //: Toast message when switching to total step count in monthly view
            toast =
                translated("Viewing monthly total", "Toast message when switching to total step count in monthly view");
        symbol = QStringLiteral("sum");
    } else {
        Settings::stepCountMode().write(StepCountMode::average);
        //: Toast message when switching to average step count mode
        toast = translated("Viewing daily average", "Toast message when switching to average step count mode");
        symbol = QStringLiteral("character");
    }
    showToast(toast, symbol);
    if (services_)
        services_->syncSettingsToWatch();
}

} // namespace vexlo
