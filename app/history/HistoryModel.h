#pragma once
// The history screen's state and rules: the months it can show, the selected month, year and day, the mode and
// its controls, and the month tables that feed the calendar cards.
#include "app/history/HistoryCalendarCache.h"
#include "app/history/HistoryChips.h"
#include "app/history/HistoryListModels.h"
#include "app/history/HistoryPresenter.h"
#include "app/history/HistoryWorkouts.h"
#include "app/presentation/controls/SectionMenuValues.h"
#include "app/steps/StepMonthIndex.h"
#include "platform/ui/Platform.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimeZone>
#include <QtQml/qqml.h>

#include <memory>

namespace vexlo {

class DataStore;
class SettingsManager;

namespace history {

class HistoryModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    /// The store the days come from, the settings the screen follows, the workouts its tables mark and the
    /// platform whose system version changes the mode, set by the view.
    Q_PROPERTY(QObject* dataStore READ dataStoreObject WRITE setDataStoreObject NOTIFY sourcesChanged REQUIRED)
    Q_PROPERTY(QObject* settings READ settingsObject WRITE setSettingsObject NOTIFY sourcesChanged REQUIRED)
    Q_PROPERTY(vexlo::history::HistoryWorkouts* workouts READ workouts WRITE setWorkouts NOTIFY sourcesChanged REQUIRED)
    Q_PROPERTY(vexlo::ui::Platform* platform READ platform WRITE setPlatform NOTIFY sourcesChanged REQUIRED)
    /// The first instant of the month list mode shows and the month controls mark.
    Q_PROPERTY(QDateTime selectedMonth READ selectedMonth WRITE setSelectedMonth NOTIFY selectedMonthChanged)
    /// The year calendar mode shows.
    Q_PROPERTY(int selectedYear READ selectedYear WRITE setSelectedYear NOTIFY selectedYearChanged)
    /// The day picked in a month calendar while the screen stands alone; invalid when none.
    Q_PROPERTY(QDateTime selectedDate READ selectedDate WRITE setSelectedDate NOTIFY selectedDateChanged)
    /// True when the screen is a column beside a view that owns the selected date (`columnSelection`).
    Q_PROPERTY(bool hasColumnSelection READ hasColumnSelection WRITE setHasColumnSelection NOTIFY layoutChanged)
    /// False where the screen is a tab: nothing to close it to.
    Q_PROPERTY(bool dismissible READ isDismissible WRITE setDismissible NOTIFY layoutChanged)
    Q_PROPERTY(QDateTime columnSelection READ columnSelection WRITE setColumnSelection NOTIFY columnSelectionChanged)
    /// The day every month calendar marks: the column's date, else `selectedDate`.
    Q_PROPERTY(QDateTime calendarSelection READ calendarSelection NOTIFY calendarSelectionChanged)
    /// The width of the screen's window, for its width class.
    Q_PROPERTY(double windowWidth READ windowWidth WRITE setWindowWidth NOTIFY layoutChanged)

    /// "list" or "calendar": the stored choice (the "historyViewMode" setting) and the mode shown.
    Q_PROPERTY(QString storedViewMode READ storedViewModeText WRITE setStoredViewModeText NOTIFY layoutChanged)
    Q_PROPERTY(QString effectiveViewMode READ effectiveViewModeText NOTIFY layoutChanged)
    Q_PROPERTY(bool isCalendarMode READ isCalendarMode NOTIFY layoutChanged)
    Q_PROPERTY(QString title READ title NOTIFY layoutChanged)
    Q_PROPERTY(bool usesNavigationToolbar READ usesNavigationToolbar NOTIFY layoutChanged)
    Q_PROPERTY(bool showsMonthsMenu READ showsMonthsMenu NOTIFY layoutChanged)
    Q_PROPERTY(bool showsYearsMenu READ showsYearsMenu NOTIFY layoutChanged)
    Q_PROPERTY(bool showsViewModeMenu READ showsViewModeMenu NOTIFY layoutChanged)
    Q_PROPERTY(bool showsYearChips READ showsYearChips NOTIFY layoutChanged)
    Q_PROPERTY(bool showsMonthChips READ showsMonthChips NOTIFY layoutChanged)
    Q_PROPERTY(bool showsCloseButton READ showsCloseButton NOTIFY layoutChanged)
    /// The view mode menu's label: the stored mode's symbol.
    Q_PROPERTY(QString viewModeMenuSymbol READ viewModeMenuSymbol NOTIFY layoutChanged)
    /// The compact header's toggle: the symbol of the mode a tap switches to.
    Q_PROPERTY(QString modeToggleSymbol READ modeToggleSymbol NOTIFY layoutChanged)
    /// The selection granularity of the month calendars: the "calendarViewMode" setting in a column, else daily.
    Q_PROPERTY(QString calendarViewMode READ calendarViewMode NOTIFY layoutChanged)

    /// The months by year, newest year and month first.
    Q_PROPERTY(QList<vexlo::history::YearChipGroup> yearGroups READ yearGroups NOTIFY monthsChanged)
    /// The years, newest first.
    Q_PROPERTY(QList<vexlo::history::YearChip> years READ years NOTIFY monthsChanged)
    /// The toolbar's menus: the months by year (values are month keys, "2025-03"), the years (values are years)
    /// and the view modes ("list", "calendar").
    Q_PROPERTY(QList<vexlo::presentation::MenuSection> monthsMenu READ monthsMenu NOTIFY monthsChanged)
    Q_PROPERTY(QList<vexlo::presentation::MenuSection> yearsMenu READ yearsMenu NOTIFY monthsChanged)
    Q_PROPERTY(QList<vexlo::presentation::MenuSection> viewModeMenu READ viewModeMenu NOTIFY layoutChanged)
    /// The calendar's cards: the months of the selected year, oldest first.
    Q_PROPERTY(QAbstractListModel* monthCards READ monthCards CONSTANT)
    /// The list's rows: the stored days of the selected month, newest first.
    Q_PROPERTY(QAbstractListModel* dayRows READ dayRows CONSTANT)
    /// The scroll identifier of the last month of the selected year; empty when the year has none.
    Q_PROPERTY(QString latestMonthScrollId READ latestMonthScrollId NOTIFY monthsChanged)
    /// True once the month tables answer the newest records and settings.
    Q_PROPERTY(bool tablesReady READ tablesReady NOTIFY tablesReadyChanged)

    Q_PROPERTY(bool showsSelectedDayCard READ showsSelectedDayCard NOTIFY selectedDayChanged)
    Q_PROPERTY(vexlo::history::HistoryDayValues selectedDay READ selectedDay NOTIFY selectedDayChanged)
    /// The latest month's card is not wholly inside the visible height; the view reports it.
    Q_PROPERTY(bool currentMonthOffScreen READ currentMonthOffScreen WRITE setCurrentMonthOffScreen NOTIFY
                   currentMonthOffScreenChanged)
    Q_PROPERTY(bool showsJumpButton READ showsJumpButton NOTIFY currentMonthOffScreenChanged)

public:
    /// Shows no days until its view hands in the store, the settings, the workouts and the platform.
    explicit HistoryModel(QObject* parent = nullptr);
    HistoryModel(DataStore& store, SettingsManager& settings, HistoryWorkouts& workouts, ui::Platform& platform,
                 QObject* parent = nullptr);
    ~HistoryModel() override;

    QObject* dataStoreObject() const;
    void setDataStoreObject(QObject* store);
    QObject* settingsObject() const;
    void setSettingsObject(QObject* settings);
    HistoryWorkouts* workouts() const { return workouts_; }
    void setWorkouts(HistoryWorkouts* workouts);
    ui::Platform* platform() const { return platform_; }
    void setPlatform(ui::Platform* platform);

    const QDateTime& selectedMonth() const { return selectedMonth_; }
    void setSelectedMonth(const QDateTime& month);
    /// True when `month` lies in the selected month (in the current calendar).
    Q_INVOKABLE bool isSelectedMonth(const QDateTime& month) const;
    int selectedYear() const { return selectedYear_; }
    void setSelectedYear(int year);
    QDateTime selectedDate() const { return selectedDate_; }
    void setSelectedDate(const QDateTime& date);
    bool hasColumnSelection() const { return hasColumnSelection_; }
    void setHasColumnSelection(bool has);
    bool isDismissible() const { return dismissible_; }
    void setDismissible(bool dismissible);
    const QDateTime& columnSelection() const { return columnSelection_; }
    void setColumnSelection(const QDateTime& date);
    QDateTime calendarSelection() const { return hasColumnSelection_ ? columnSelection_ : selectedDate_; }
    double windowWidth() const { return windowWidth_; }
    void setWindowWidth(double width);

    HistoryViewMode storedViewMode() const;
    QString storedViewModeText() const;
    void setStoredViewModeText(const QString& mode);
    HistoryViewMode effectiveViewMode() const;
    QString effectiveViewModeText() const;
    bool isCalendarMode() const { return effectiveViewMode() == HistoryViewMode::calendar; }
    QString title() const;
    bool usesNavigationToolbar() const;
    bool showsMonthsMenu() const;
    bool showsYearsMenu() const;
    bool showsViewModeMenu() const;
    bool showsYearChips() const;
    bool showsMonthChips() const { return !isCalendarMode(); }
    bool showsCloseButton() const { return dismissible_ && !hasColumnSelection_; }
    QString viewModeMenuSymbol() const { return modeSymbol(storedViewMode()); }
    QString modeToggleSymbol() const { return modeSymbol(otherMode(effectiveViewMode())); }
    QString calendarViewMode() const;

    const QList<QDate>& availableMonths() const { return availableMonths_; }
    QList<QDate> monthsInSelectedYear() const { return monthsInYear(availableMonths_, selectedYear_); }
    QList<YearChipGroup> yearGroups() const;
    QList<YearChip> years() const;
    QList<presentation::MenuSection> monthsMenu() const;
    QList<presentation::MenuSection> yearsMenu() const;
    QList<presentation::MenuSection> viewModeMenu() const;
    QAbstractListModel* monthCards() { return &monthCards_; }
    QAbstractListModel* dayRows() { return &dayRows_; }
    const HistoryMonthCardModel& monthCardModel() const { return monthCards_; }
    const HistoryDayRowModel& dayRowModel() const { return dayRows_; }
    QString latestMonthScrollId() const;
    bool tablesReady() const { return cache_.isReady(); }
    const HistoryCalendarCache& cache() const { return cache_; }

    bool showsSelectedDayCard() const { return selectedDay_.has_value(); }
    HistoryDayValues selectedDay() const { return selectedDay_.value_or(HistoryDayValues{}); }
    bool currentMonthOffScreen() const { return currentMonthOffScreen_; }
    void setCurrentMonthOffScreen(bool off);
    bool showsJumpButton() const { return isCalendarMode() && currentMonthOffScreen_; }

    /// The screen appeared: lists the months, moves to the current month and year, and builds the tables.
    Q_INVOKABLE void appeared();
    /// A month chosen in the month menu or strip.
    Q_INVOKABLE void chooseMonth(const QDate& month);
    /// The same by the month's key ("2025-03"), as the menus and chips hand it back; other texts do nothing.
    Q_INVOKABLE void chooseMonthKey(const QString& key);
    /// A year chosen in the year menu or chips.
    Q_INVOKABLE void chooseYear(int year);
    /// The compact header's toggle: stores the other mode.
    Q_INVOKABLE void toggleViewMode();
    /// A month calendar picked `day` (invalid: cleared the pick). In a column the pick goes to the column's
    /// owner and a cleared pick changes nothing.
    Q_INVOKABLE void pickCalendarDay(const QDateTime& day);
    /// The selected-day card's close button.
    Q_INVOKABLE void clearSelectedDate() { setSelectedDate({}); }
    /// The jump button: scrolls to the last month of the year shown.
    Q_INVOKABLE void jumpToLatest();

Q_SIGNALS:
    void sourcesChanged();
    void selectedMonthChanged();
    void selectedYearChanged();
    void selectedDateChanged();
    void columnSelectionChanged();
    void calendarSelectionChanged();
    void layoutChanged();
    void monthsChanged();
    void tablesReadyChanged();
    void selectedDayChanged();
    void currentMonthOffScreenChanged();
    /// The view scrolls so that the card with this scroll identifier is centred, with the default animation.
    void scrollToMonthRequested(const QString& scrollId);
    /// A day picked in a month calendar while the screen is a column: for the column's owner.
    void columnSelectionEdited(const QDateTime& date);

private:
    /// The store, the settings, the workouts and the platform are in: the screen follows them from now on.
    void connectSources();
    /// The store's days by month in the current zone; the store keeps it for every history screen.
    const StepMonthIndex& monthIndex();
    /// The stored records of `months`, in the store's order.
    QList<StepDailyRecord> recordsOfMonths(const QList<QDate>& months);
    QString weekStartsOn() const;
    /// Adds the months on show (the selected year's, the selected month, the calendars' selection) to those the
    /// tables are kept for, and asks for the tables of any new one.
    void showMonths();
    void requestTables();
    void refreshRows();
    void refreshSelectedDay();
    void refreshMonthCards();
    void effectiveModeMayHaveChanged();

    QPointer<DataStore> store_;
    QPointer<SettingsManager> settings_;
    bool connected_ = false;
    QPointer<HistoryWorkouts> workouts_;
    QPointer<ui::Platform> platform_;
    HistoryCalendarCache cache_;
    HistoryMonthCardModel monthCards_;
    HistoryDayRowModel dayRows_;

    QList<QDate> availableMonths_;
    /// The months shown since the screen was made: their tables are built and kept up to date.
    QSet<QDate> shownMonths_;
    /// The store's index of its days by month, as last asked for.
    std::shared_ptr<const StepMonthIndex> index_;
    bool appearing_ = false;
    QDateTime selectedMonth_;
    int selectedYear_ = 0;
    QDateTime selectedDate_;
    bool hasColumnSelection_ = false;
    bool dismissible_ = true;
    QDateTime columnSelection_;
    double windowWidth_ = 0;
    bool currentMonthOffScreen_ = false;
    std::optional<HistoryDayValues> selectedDay_;
    HistoryViewMode lastEffectiveMode_ = HistoryViewMode::calendar;
    int workoutRevision_ = 0;
    bool wasReady_ = false;
};

} // namespace history
} // namespace vexlo
