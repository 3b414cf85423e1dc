/*
 * Lays out a month as calendar cells and fills in the winner of each day. The grid functions keep
 * no state and also serve the day picker; the calendar model adds the shown month, the picked day,
 * the winners by day and the loading flag. Changes to these end in rebuild(), which makes all
 * cells anew, and the cell model only reads them out by role. Winners arrive in two steps:
 * showMonth() puts up what the manager has cached, then load() asks for the month and takes the
 * answer only if it still fits what is shown.
 */
#include "app/leaderboard/calendar/TrodboardMonthCalendarModel.h"

#include "app/foundation/DayCalendar.h"
#include "app/leaderboard/screen/TrodboardTexts.h"
#include "app/settings/Settings.h"
#include "platform/core/Clock.h"
#include "platform/core/LocaleFormat.h"

#include <QLocale>

namespace vexlo::leaderboard {

QVariant TrodboardCalendarCellModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= cells_.size())
        return {};
    const Cell& c = cells_.at(index.row());
    switch (role) {
    case IsDayRole:
        return c.date.has_value();
    case DayRole:
        // Blank cells before and after the month have no date and answer 0; real days start at 1.
        return c.date ? DayCalendar::current().dayOf(*c.date).day() : 0;
    case DateRole:
        return c.date.value_or(QDateTime());
    case HasWinnerRole:
        return c.winner.has_value();
    case WinnerNameRole:
        return c.winner ? c.winner->displayName : QString();
    case WinnerInitialRole:
        return c.winner ? TrodboardTexts::initial(c.winner->displayName) : QString();
    case WinnerAvatarRole:
        return c.avatar;
    case IsTodayRole:
        return c.isToday;
    case IsSelectedRole:
        return c.isSelected;
    case IsFutureRole:
        return c.isFuture;
    case IsLoadingRole:
        return c.isLoading;
    case LabelRole:
        return c.label;
    default:
        return {};
    }
}

QHash<int, QByteArray> TrodboardCalendarCellModel::roleNames() const
{
    return {{IsDayRole, "isDay"},
            {DayRole, "day"},
            {DateRole, "date"},
            {HasWinnerRole, "hasWinner"},
            {WinnerNameRole, "winnerName"},
            {WinnerInitialRole, "winnerInitial"},
            {WinnerAvatarRole, "winnerAvatar"},
            {IsTodayRole, "isToday"},
            {IsSelectedRole, "isSelected"},
            {IsFutureRole, "isFuture"},
            {IsLoadingRole, "isLoading"},
            {LabelRole, "label"}};
}

TrodboardMonthCalendarModel::TrodboardMonthCalendarModel(QObject* parent)
    : QObject(parent), selectedDate_(Clock::now()), displayedMonth_(selectedDate_)
{
}

TrodboardManager* TrodboardMonthCalendarModel::manager() const
{
    return services_ ? services_->manager() : nullptr;
}

void TrodboardMonthCalendarModel::setServices(TrodboardScreenServices* services)
{
    if (services_ == services)
        return;
    // Must happen before the new services are taken, or the former manager's board changes would
    // still clear and reload this calendar.
    for (const auto& c : connections_)
        disconnect(c);
    connections_.clear();
    services_ = services;
    if (auto* m = manager()) {
        connections_ << connect(m, &TrodboardManager::selectedBoardChanged, this,
                                &TrodboardMonthCalendarModel::boardChanged);
        connections_ << connect(m, &TrodboardManager::rankModeChanged, this,
                                &TrodboardMonthCalendarModel::boardChanged);
    }
    rebuild();
    Q_EMIT servicesChanged();
}

void TrodboardMonthCalendarModel::setSelectedDate(const QDateTime& date)
{
    if (!date.isValid() || date == selectedDate_)
        return;
    selectedDate_ = date;
    Q_EMIT selectedDateChanged();
    const DayCalendar days = DayCalendar::current();
    const QDate shown = days.dayOf(displayedMonth_);
    const QDate picked = days.dayOf(date);
    // Before the first appearance no month is loaded, since appeared() opens the picked day's
    // month itself. The year is compared too, so March of one year and March of the next count as
    // different months.
    if (appeared_ && (shown.year() != picked.year() || shown.month() != picked.month())) {
        showMonth(date);
        load();
    } else {
        rebuild();
    }
}

// Empty cells before the first day. The sum counts weekdays from 1 for Sunday: a Wednesday (4)
// with Monday weeks gives 4 - 1 - 1 = 2, and a Sunday gives -1, which wraps to 6.
int TrodboardMonthCalendarModel::leadingBlanks(QDate firstDay, bool weekStartsMonday)
{
    if (!firstDay.isValid())
        return 0;
    int blanks = DayCalendar::weekday(firstDay) - 1 - (weekStartsMonday ? 1 : 0);
    if (blanks < 0)
        blanks += 7;
    return blanks;
}

// Rounds up to whole weeks of 7, with at least four: 30 days after 5 blanks fill 35 cells, 31
// after 5 need 36 and get 42. The longest case, 31 + 6 = 37, fits as well.
int TrodboardMonthCalendarModel::cellCount(int days, int blanks)
{
    const int sum = days + blanks;
    return sum <= 28 ? 28 : sum <= 35 ? 35 : 42;
}

QString gridMonthTitle(const QDateTime& month)
{
    return LocaleFormat::datePattern(month, u"MMMM yyyy");
}

QStringList gridWeekdaySymbols()
{
    const QLocale locale;
    QStringList symbols;
    // Sunday first, as the platform lists them.
    for (const int day : {7, 1, 2, 3, 4, 5, 6})
        symbols << locale.standaloneDayName(day, QLocale::NarrowFormat);
    // One empty narrow name is enough to replace all seven, so that the header never mixes two
    // languages.
    if (std::any_of(symbols.begin(), symbols.end(), [](const QString& s) { return s.isEmpty(); }))
        symbols = {QStringLiteral("S"), QStringLiteral("M"), QStringLiteral("T"), QStringLiteral("W"),
                   QStringLiteral("T"), QStringLiteral("F"), QStringLiteral("S")};
    // As the grid's columns: Monday first unless the week starts on Sunday.
    if (Settings::weekStartsOn().read() != QLatin1String("Sunday"))
        symbols.append(symbols.takeFirst());
    return symbols;
}

// Compares year and month and leaves out the day, so the current month can be opened on its first
// day. From December 2023 with today 3 January 2024, the next month is allowed.
bool gridCanShowNextMonth(const QDateTime& month, const QDateTime& now)
{
    const DayCalendar days = DayCalendar::current();
    const QDate next = days.dayOf(days.addMonths(month, 1));
    const QDate today = days.dayOf(now);
    return next.isValid() &&
           (next.year() < today.year() || (next.year() == today.year() && next.month() <= today.month()));
}

QList<TrodboardCalendarCellModel::Cell> monthGrid(const QDateTime& month, const QDateTime& selected,
                                                  const QDateTime& now)
{
    const DayCalendar days = DayCalendar::current();
    const QDate shown = days.dayOf(month);
    const QList<QDateTime> monthDays =
        shown.isValid() ? days.daysInMonth(shown.month(), shown.year()) : QList<QDateTime>();
    // The same test as in gridWeekdaySymbols(); the two must agree or the days stand under the
    // wrong headers.
    const bool monday = Settings::weekStartsOn().read() != QLatin1String("Sunday");
    const int blanks =
        monthDays.isEmpty() ? 0 : TrodboardMonthCalendarModel::leadingBlanks(days.dayOf(monthDays.first()), monday);
    // A month that gave no days has no blanks either and still yields 28 empty cells.
    const int count = TrodboardMonthCalendarModel::cellCount(int(monthDays.size()), blanks);
    const QDate today = days.dayOf(now);
    const QDate picked = days.dayOf(selected);
    // Formatted in one go and in the order of monthDays, so one index serves both lists.
    const QStringList labels = LocaleFormat::dateSkeletons(monthDays, u"EEEEMMMMd");
    QList<TrodboardCalendarCellModel::Cell> cells;
    cells.reserve(count);
    for (int i = 0; i < count; ++i) {
        TrodboardCalendarCellModel::Cell cell;
        // With 2 blanks, cells 0 and 1 get -2 and -1 and stay empty, and cell 2 gets index 0, the
        // first of the month. Indexes past the last day stay empty too.
        const int index = i - blanks;
        if (index >= 0 && index < monthDays.size()) {
            const QDate day = days.dayOf(monthDays.at(index));
            cell.date = monthDays.at(index);
            cell.isToday = day == today;
            cell.isSelected = day == picked;
            cell.isFuture = day > today;
            cell.label = labels.value(index);
        }
        cells.append(std::move(cell));
    }
    return cells;
}

QString TrodboardMonthCalendarModel::monthTitle() const
{
    return gridMonthTitle(displayedMonth_);
}

QStringList TrodboardMonthCalendarModel::weekdaySymbols() const
{
    return gridWeekdaySymbols();
}

bool TrodboardMonthCalendarModel::canShowNextMonth() const
{
    return gridCanShowNextMonth(displayedMonth_, Clock::now());
}

void TrodboardMonthCalendarModel::appeared()
{
    // From here on, date and board changes load by themselves. Each appearance returns to the
    // picked day's month, whatever month was shown before.
    appeared_ = true;
    showMonth(selectedDate_);
    load();
}

void TrodboardMonthCalendarModel::previousMonth()
{
    const QDateTime month = DayCalendar::current().addMonths(displayedMonth_, -1);
    if (!month.isValid())
        return;
    showMonth(month);
    load();
}

void TrodboardMonthCalendarModel::nextMonth()
{
    if (!canShowNextMonth())
        return;
    showMonth(DayCalendar::current().addMonths(displayedMonth_, 1));
    load();
}

void TrodboardMonthCalendarModel::boardChanged()
{
    // Cleared at once, so the former board's winners are not on show while the new ones load.
    winners_.clear();
    rebuild();
    if (appeared_)
        load();
}

void TrodboardMonthCalendarModel::showMonth(const QDateTime& month)
{
    displayedMonth_ = month;
    // A month loaded before shows at once.
    auto* m = manager();
    // A month not in the cache gives an empty list, which also removes the winners of the month
    // shown before. The cells are rebuilt before monthChanged goes out.
    setWinners(m ? m->monthWinnersCache().value(m->monthWinnersCacheKey(month)) : QList<TrodboardMonthWinner>());
    Q_EMIT monthChanged();
}

void TrodboardMonthCalendarModel::load()
{
    auto* m = manager();
    if (!m)
        return;
    // Set before the request, so an answer given during the call itself can still switch it off.
    setLoading(true);
    // The key is taken now, because the shown month, board or rank mode may differ when the answer
    // comes. The guarded pointer covers an answer that outlives this model.
    const QString asked = m->monthWinnersCacheKey(displayedMonth_);
    QPointer<TrodboardMonthCalendarModel> self(this);
    m->fetchMonthWinners(displayedMonth_, [self, asked](const QList<TrodboardMonthWinner>& winners) {
        if (!self || !self->manager())
            return;
        // The person moved on to another month, board or rank mode: this answer is not about what is shown, and
        // the load of what is shown answers for itself.
        if (self->manager()->monthWinnersCacheKey(self->displayedMonth_) != asked)
            return;
        self->setWinners(winners);
        self->setLoading(false);
    });
}

void TrodboardMonthCalendarModel::setWinners(const QList<TrodboardMonthWinner>& winners)
{
    winners_.clear();
    const DayCalendar days = DayCalendar::current();
    // Keyed by calendar day, so the time of day does not matter; of two winners for one day the
    // later in the list stays.
    for (const auto& winner : winners)
        winners_.insert(days.dayOf(winner.date), winner);
    rebuild();
}

void TrodboardMonthCalendarModel::setLoading(bool loading)
{
    if (loading == isLoading_)
        return;
    isLoading_ = loading;
    Q_EMIT loadingChanged();
    // Each cell carries its own loading mark, so the flag alone would not change the grid.
    rebuild();
}

void TrodboardMonthCalendarModel::rebuild()
{
    const DayCalendar days = DayCalendar::current();
    QList<TrodboardCalendarCellModel::Cell> cells = monthGrid(displayedMonth_, selectedDate_, Clock::now());
    for (auto& cell : cells) {
        if (!cell.date)
            continue;
        if (const auto found = winners_.constFind(days.dayOf(*cell.date)); found != winners_.constEnd()) {
            cell.winner = *found;
            cell.avatar = services_ ? services_->avatarUrl(found->avatarURL).value_or(QUrl()) : QUrl();
        }
        // A day whose winner is already known, from the cache for instance, does not show as
        // loading during a reload.
        cell.isLoading = isLoading_ && !cell.winner;
    }
    cells_.setCells(std::move(cells));
}

} // namespace vexlo::leaderboard
