/*
 * Keeps a picked day and a shown month apart, so paging through months leaves the pick alone. Both
 * changes end in rebuild(), which computes the whole grid anew with the functions shared with the
 * month calendar and hands it to the cell model.
 */
#include "app/leaderboard/calendar/TrodboardDatePickerModel.h"

#include "app/foundation/DayCalendar.h"
#include "platform/core/Clock.h"

namespace vexlo::leaderboard {

TrodboardDatePickerModel::TrodboardDatePickerModel(QObject* parent)
    : QObject(parent), selectedDate_(Clock::now()), shownMonth_(selectedDate_)
{
    rebuild();
}

void TrodboardDatePickerModel::setSelectedDate(const QDateTime& date)
{
    if (!date.isValid() || date == selectedDate_)
        return;
    selectedDate_ = date;
    Q_EMIT selectedDateChanged();
    // The first day given opens its month; a day picked later is in the month on show.
    if (!hasMonth_) {
        // Set before showMonth(), whose signal may lead a listener to set the date again; that
        // call then only rebuilds.
        hasMonth_ = true;
        showMonth(date);
    } else {
        rebuild();
    }
}

QString TrodboardDatePickerModel::monthTitle() const
{
    return gridMonthTitle(shownMonth_);
}

QStringList TrodboardDatePickerModel::weekdaySymbols() const
{
    return gridWeekdaySymbols();
}

bool TrodboardDatePickerModel::canShowNextMonth() const
{
    return gridCanShowNextMonth(shownMonth_, Clock::now());
}

void TrodboardDatePickerModel::previousMonth()
{
    const QDateTime month = DayCalendar::current().addMonths(shownMonth_, -1);
    if (month.isValid())
        showMonth(month);
}

void TrodboardDatePickerModel::nextMonth()
{
    if (canShowNextMonth())
        showMonth(DayCalendar::current().addMonths(shownMonth_, 1));
}

void TrodboardDatePickerModel::showMonth(const QDateTime& month)
{
    shownMonth_ = month;
    rebuild();
    Q_EMIT monthChanged();
}

void TrodboardDatePickerModel::rebuild()
{
    // The clock is read at each rebuild, so the today and future marks are as of the last one.
    cells_.setCells(monthGrid(shownMonth_, selectedDate_, Clock::now()));
}

} // namespace vexlo::leaderboard
