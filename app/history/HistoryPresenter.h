#pragma once
// Which frame, mode and controls the history screen shows on which system and window, and its texts.
#include "app/settings/SettingsEnums.h"
#include "platform/core/Clock.h"

#include <QDate>
#include <QString>

#include <optional>

namespace vexlo::history {

enum class WidthClass { compact, regular };

/// The mode shown: always the calendar from system version 27, else the stored choice.
HistoryViewMode effectiveViewMode(int systemVersion, HistoryViewMode stored);
/// From version 26 the controls live in a navigation toolbar; before it in the screen's own compact header.
bool usesNavigationToolbar(int systemVersion);

/// The toolbar's month menu: below 27 on a compact width.
bool showsMonthsMenu(int systemVersion, std::optional<WidthClass> width);
/// The toolbar's year menu: from 27 or on a regular width, with at least two years to choose from.
bool showsYearsMenu(int systemVersion, std::optional<WidthClass> width, qsizetype yearCount);
/// The toolbar's list/calendar picker: below 27.
bool showsViewModeMenu(int systemVersion);
/// The compact header's year chips: in calendar mode with at least two years.
bool showsYearChips(HistoryViewMode effective, qsizetype yearCount);

/// The symbol of a mode: "list.bullet" or "calendar".
QString modeSymbol(HistoryViewMode mode);
/// The compact header's toggle shows the mode a tap switches to.
HistoryViewMode otherMode(HistoryViewMode mode);

/// The screen's title: the selected year in plain digits in calendar mode ("2025"), else the selected month
/// with its wide name and year in the locale's order ("March 2025").
QString title(HistoryViewMode effective, int selectedYear, QDate selectedMonth,
              const CalendarSettings& calendar = Calendar::current());
/// A month chip's text: the abbreviated month name ("Mar").
QString monthChipText(QDate month, const CalendarSettings& calendar = Calendar::current());
/// A month menu entry's text: the wide month name ("March").
QString monthMenuText(QDate month, const CalendarSettings& calendar = Calendar::current());
/// A year in plain digits, never grouped ("2025").
QString yearText(int year);

} // namespace vexlo::history
