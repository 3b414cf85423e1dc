#include "app/history/HistoryPresenter.h"

#include "platform/core/LocaleFormat.h"

namespace vexlo::history {
namespace {

constexpr int calendarOnlyVersion = 27;
constexpr int toolbarVersion = 26;

QDateTime noonOf(QDate day, const CalendarSettings& calendar)
{
    return QDateTime(day, QTime(12, 0), calendar.timeZone);
}

} // namespace

HistoryViewMode effectiveViewMode(int systemVersion, HistoryViewMode stored)
{
    return systemVersion >= calendarOnlyVersion ? HistoryViewMode::calendar : stored;
}

bool usesNavigationToolbar(int systemVersion)
{
    return systemVersion >= toolbarVersion;
}

bool showsMonthsMenu(int systemVersion, std::optional<WidthClass> width)
{
    return systemVersion < calendarOnlyVersion && width == WidthClass::compact;
}

bool showsYearsMenu(int systemVersion, std::optional<WidthClass> width, qsizetype yearCount)
{
    return (systemVersion >= calendarOnlyVersion || width == WidthClass::regular) && yearCount >= 2;
}

bool showsViewModeMenu(int systemVersion)
{
    return systemVersion < calendarOnlyVersion;
}

bool showsYearChips(HistoryViewMode effective, qsizetype yearCount)
{
    return effective == HistoryViewMode::calendar && yearCount >= 2;
}

QString modeSymbol(HistoryViewMode mode)
{
    return mode == HistoryViewMode::list ? QStringLiteral("list.bullet") : QStringLiteral("calendar");
}

HistoryViewMode otherMode(HistoryViewMode mode)
{
    return mode == HistoryViewMode::list ? HistoryViewMode::calendar : HistoryViewMode::list;
}

QString title(HistoryViewMode effective, int selectedYear, QDate selectedMonth, const CalendarSettings& calendar)
{
    if (effective == HistoryViewMode::calendar)
        return yearText(selectedYear);
    if (!selectedMonth.isValid())
        return {};
    return LocaleFormat::dateSkeleton(noonOf(selectedMonth, calendar), u"yMMMM", calendar);
}

QString monthChipText(QDate month, const CalendarSettings& calendar)
{
    return month.isValid() ? LocaleFormat::datePattern(noonOf(month, calendar), u"MMM", calendar) : QString();
}

QString monthMenuText(QDate month, const CalendarSettings& calendar)
{
    return month.isValid() ? LocaleFormat::datePattern(noonOf(month, calendar), u"LLLL", calendar) : QString();
}

QString yearText(int year)
{
    return QString::number(year);
}

} // namespace vexlo::history
