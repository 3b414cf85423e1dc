#pragma once
// The Activity screen's state and logic: the workouts of one year, the kind and year filter, the month
// sections, the natural-language search and the start menu. The view only lays out what this model says.
#include "app/activity/ActivityServices.h"
#include "app/activity/list/ActivityMonthListModel.h"
#include "app/activity/list/ActivityPresenter.h"
#include "app/activity/list/WorkoutListModel.h"
#include "app/activity/list/WorkoutTypeFilter.h"
#include "app/presentation/controls/SectionMenuValues.h"
#include "app/workouts/search/WorkoutSearchState.h"
#include "platform/core/ChangeSignalGate.h"
#include "platform/ui/Platform.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace vexlo::activity {

/// One workout the start menu offers; `index` is what `startWorkout` takes.
struct StartMenuEntry
{
    Q_GADGET
    QML_VALUE_TYPE(startMenuEntry)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString symbol MEMBER symbol)
    /// A colour of the palette, by name.
    Q_PROPERTY(QString colorName MEMBER colorName)
    Q_PROPERTY(int index MEMBER index)

public:
    QString name;
    QString symbol;
    QString colorName;
    int index = 0;

    bool operator==(const StartMenuEntry&) const = default;
};

class ActivityModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    /// The kind filter by its stored name ("All Activities" for all).
    Q_PROPERTY(QString selectedWorkoutType READ selectedWorkoutTypeRaw NOTIFY selectedWorkoutTypeChanged)
    Q_PROPERTY(int selectedYear READ selectedYear WRITE setSelectedYear NOTIFY selectedYearChanged)
    Q_PROPERTY(int yearWorkoutCount READ yearWorkoutCount NOTIFY changed)
    /// False until worked out (`isSearchSupportKnown`), then true or false for the screen's lifetime.
    Q_PROPERTY(bool isSearchSupportKnown READ isSearchSupportKnown NOTIFY searchSupportChanged)
    Q_PROPERTY(bool isSearchSupported READ searchSupported NOTIFY searchSupportChanged)
    Q_PROPERTY(bool isSearchPresented READ isSearchPresented NOTIFY searchPresentedChanged)
    Q_PROPERTY(bool showSettings READ showSettings WRITE setShowSettings NOTIFY showSettingsChanged)
    Q_PROPERTY(bool showWatchWorkoutAlert READ showWatchWorkoutAlert WRITE setShowWatchWorkoutAlert NOTIFY
                   showWatchWorkoutAlertChanged)
    /// The search field's text (the search session's).
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextEdited)

    /// What the content shows.
    Q_PROPERTY(vexlo::activity::ActivityModel::Content content READ content NOTIFY changed)
    /// The year shown has been read at least once: before that, `Empty` only means nothing was read yet.
    Q_PROPERTY(bool isLoaded READ isLoaded NOTIFY changed)
    Q_PROPERTY(bool isSearchActive READ isSearchActive NOTIFY changed)
    Q_PROPERTY(bool isParsing READ isParsing NOTIFY changed)
    Q_PROPERTY(bool isFilterActive READ isFilterActive NOTIFY changed)
    Q_PROPERTY(QString navigationTitleText READ navigationTitleText NOTIFY changed)
    /// The filter's display name, the title of the header before system version 26.
    Q_PROPERTY(QString filterDisplayName READ filterDisplayName NOTIFY changed)
    Q_PROPERTY(QColor filterTint READ filterTint NOTIFY changed)
    /// The view's colour scheme and sizes.
    Q_PROPERTY(bool isDark READ isDark WRITE setIsDark NOTIFY changed)
    Q_PROPERTY(double windowWidth READ windowWidth WRITE setWindowWidth NOTIFY windowWidthChanged)
    Q_PROPERTY(bool isRegularWidth READ isRegularWidth NOTIFY changed)
    Q_PROPERTY(int gridColumns READ gridColumns NOTIFY changed)
    Q_PROPERTY(double sectionSpacing READ sectionSpacing NOTIFY changed)
    /// From system version 26 the toolbar layout, before it the pinned header.
    Q_PROPERTY(bool usesToolbar READ usesToolbar NOTIFY changed)

    Q_PROPERTY(vexlo::activity::ActivityMonthListModel* months READ months CONSTANT)
    Q_PROPERTY(vexlo::activity::ActivityMonthListModel* resultMonths READ resultMonths CONSTANT)
    Q_PROPERTY(vexlo::activity::WorkoutListModel* resultWorkouts READ resultWorkouts CONSTANT)
    /// The results are month sections (newest-first order), else one ranked grid.
    Q_PROPERTY(bool resultsGrouped READ resultsGrouped NOTIFY changed)
    Q_PROPERTY(bool hasResults READ hasResults NOTIFY changed)
    Q_PROPERTY(QString filterSummaryText READ filterSummaryText NOTIFY changed)
    /// The filter of the empty state ("All Activities" when the year has no workouts at all).
    Q_PROPERTY(QString emptyStateFilter READ emptyStateFilter NOTIFY changed)
    /// The search message shown in the `Message` content, and with no results.
    Q_PROPERTY(QString messageIcon READ messageIcon NOTIFY changed)
    Q_PROPERTY(QString messageTitle READ messageTitle NOTIFY changed)
    Q_PROPERTY(QString messageText READ messageText NOTIFY changed)

    /// The filter menu's two submenus, as menu sections: the root lists the kind submenu (value "types") and, from
    /// two known years, the year submenu ("years"). The kinds' values are their stored names, the years' the years.
    Q_PROPERTY(QList<vexlo::presentation::MenuSection> filterMenu READ filterMenu NOTIFY changed)
    Q_PROPERTY(QList<vexlo::presentation::MenuSection> typeMenu READ typeMenu NOTIFY changed)
    Q_PROPERTY(QList<vexlo::presentation::MenuSection> yearMenu READ yearMenu NOTIFY changed)
    Q_PROPERTY(bool showsYearMenu READ showsYearMenu NOTIFY changed)
    Q_PROPERTY(bool filterMenuEnabled READ filterMenuEnabled NOTIFY changed)
    Q_PROPERTY(bool showsSearchButton READ showsSearchButton NOTIFY changed)
    Q_PROPERTY(bool showsProfileButton READ usesToolbar NOTIFY changed)

    /// The start menu exists from version 26, while a live-workout manager answers and has no workout set up.
    Q_PROPERTY(bool showsStartMenu READ showsStartMenu NOTIFY changed)
    /// In menu order.
    Q_PROPERTY(QList<vexlo::activity::StartMenuEntry> startMenuEntries READ startMenuEntries CONSTANT)

    Q_PROPERTY(QString alertTitle READ alertTitle CONSTANT)
    Q_PROPERTY(QString alertMessage READ alertMessage CONSTANT)
    Q_PROPERTY(QString alertOkText READ alertOkText CONSTANT)
    Q_PROPERTY(QString startMenuTitle READ startMenuTitle CONSTANT)
    Q_PROPERTY(QString searchButtonLabel READ searchButtonLabel CONSTANT)
    Q_PROPERTY(QString filterButtonLabel READ filterButtonLabel CONSTANT)
    Q_PROPERTY(QString settingsButtonLabel READ settingsButtonLabel CONSTANT)

    /// The navigation state's pending search term (text or undefined), handed in by the tab container; the model
    /// takes it and emits `pendingSearchTermConsumed` for the container to clear it.
    /// The managers above the screen, handed in by the view: the stored workouts, whose saves and deletions
    /// reload the year shown (none: no workouts and no search), the start of a workout (none: no start menu), the
    /// language models (none: no search) and the platform whose system version changes the layout.
    Q_PROPERTY(
        vexlo::activity::ActivityWorkouts* workouts READ workouts WRITE setWorkouts NOTIFY servicesChanged REQUIRED)
    Q_PROPERTY(vexlo::ui::Platform* platform READ platform WRITE setPlatform NOTIFY servicesChanged REQUIRED)
    Q_PROPERTY(vexlo::activity::WorkoutStarter* workoutStarter READ workoutStarter WRITE setWorkoutStarter NOTIFY
                   servicesChanged REQUIRED)
    Q_PROPERTY(vexlo::activity::SearchModelAvailability* searchModels READ searchModels WRITE setSearchModels NOTIFY
                   servicesChanged REQUIRED)
    Q_PROPERTY(
        QVariant pendingSearchTerm READ pendingSearchTerm WRITE setPendingSearchTerm NOTIFY pendingSearchTermChanged)

public:
    /// The list of the year; nothing to list (or nothing read yet); a search being read; a search message; the
    /// search's results.
    enum Content { List, Empty, Parsing, Message, Results };
    Q_ENUM(Content)

    explicit ActivityModel(QObject* parent = nullptr);
    ~ActivityModel() override;

    ActivityWorkouts* workouts() const { return workouts_; }
    void setWorkouts(ActivityWorkouts* workouts);
    ui::Platform* platform() const { return platform_; }
    void setPlatform(ui::Platform* platform);
    WorkoutStarter* workoutStarter() const { return starter_; }
    void setWorkoutStarter(WorkoutStarter* starter);
    SearchModelAvailability* searchModels() const { return searchModels_; }
    void setSearchModels(SearchModelAvailability* models);

    WorkoutTypeFilter selectedWorkoutType() const { return selectedWorkoutType_; }
    QString selectedWorkoutTypeRaw() const { return rawValue(selectedWorkoutType_); }
    void setSelectedWorkoutType(WorkoutTypeFilter filter);
    int selectedYear() const { return selectedYear_; }
    void setSelectedYear(int year);
    bool isLoaded() const { return loaded_; }
    int yearWorkoutCount() const;
    const QList<int>& availableYears() const { return availableYears_; }
    std::optional<bool> isSearchSupported() const { return isSearchSupported_; }
    bool isSearchSupportKnown() const { return isSearchSupported_.has_value(); }
    bool searchSupported() const { return isSearchSupported_.value_or(false); }
    bool isSearchPresented() const { return isSearchPresented_; }
    bool showSettings() const { return showSettings_; }
    void setShowSettings(bool shown);
    bool showWatchWorkoutAlert() const { return showWatchWorkoutAlert_; }
    void setShowWatchWorkoutAlert(bool shown);
    WorkoutSearchState* searchState() { return &searchState_; }
    QString searchText() const { return searchState_.text(); }
    void setSearchText(const QString& text) { searchState_.setText(text); }

    Content content() const;
    bool isSearchActive() const;
    bool isParsing() const;
    bool isFilterActive() const;
    QString navigationTitleText() const;
    QString filterDisplayName() const;
    QColor filterTint() const;
    bool isDark() const { return isDark_; }
    void setIsDark(bool dark);
    double windowWidth() const { return windowWidth_; }
    void setWindowWidth(double width);
    bool isRegularWidth() const;
    int gridColumns() const;
    double sectionSpacing() const;
    bool usesToolbar() const;

    ActivityMonthListModel* months() { return &months_; }
    ActivityMonthListModel* resultMonths() { return &resultMonths_; }
    WorkoutListModel* resultWorkouts() { return &resultWorkouts_; }
    bool resultsGrouped() const;
    bool hasResults() const;
    QString filterSummaryText() const { return filterSummaryText_; }
    QString emptyStateFilter() const;
    QString messageIcon() const { return message().icon; }
    QString messageTitle() const { return message().title; }
    QString messageText() const { return message().message; }
    MessageContent message() const;

    QList<presentation::MenuSection> filterMenu() const;
    QList<presentation::MenuSection> typeMenu() const;
    QList<presentation::MenuSection> yearMenu() const;
    /// The submenus' titles: the current choices from version 26, what they choose before it.
    QString typeMenuTitle() const;
    QString yearMenuTitle() const;
    /// From two years with workouts; also while the workouts all lie in years other than the one shown (the
    /// first days of a year), so they stay within reach.
    bool showsYearMenu() const { return menuYears().size() >= 2; }
    /// The years the menu offers: those with workouts, newest first, with the year shown and the current year.
    QList<int> menuYears() const;
    bool filterMenuEnabled() const { return !isSearchActive(); }
    bool showsSearchButton() const;
    bool showsStartMenu() const;
    QList<StartMenuEntry> startMenuEntries() const;

    QString alertTitle() const { return workoutInProgressAlert().title; }
    QString alertMessage() const { return workoutInProgressAlert().message; }
    QString alertOkText() const { return activity::alertOkText(); }
    QString startMenuTitle() const { return activity::startMenuTitle(); }
    QString searchButtonLabel() const { return activity::searchButtonLabel(); }
    QString filterButtonLabel() const { return activity::filterButtonLabel(); }
    QString settingsButtonLabel() const { return activity::settingsButtonLabel(); }

    QVariant pendingSearchTerm() const { return pendingSearchTerm_; }
    void setPendingSearchTerm(const QVariant& term);

    /// The screen came on show: search support (once), the pending search term, the year, then a refresh.
    Q_INVOKABLE void appeared();
    /// Pull to refresh: asks the store to refresh and reloads the year when it is done.
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void loadYearWorkouts();
    Q_INVOKABLE void checkSearchSupport(std::function<void()> then = {});
    Q_INVOKABLE void handlePendingSearchTerm();
    Q_INVOKABLE void presentSearch();
    Q_INVOKABLE void submitSearch();
    Q_INVOKABLE void cancelSearch();
    /// The results were scrolled to `remaining` points before their end in a view `viewport` points high: within
    /// a screen of the end the next page of results is read.
    Q_INVOKABLE void resultsScrolled(double remaining, double viewport);
    /// A filter menu entry: a kind's stored name or a year.
    Q_INVOKABLE void chooseFilterEntry(const QVariant& value);
    Q_INVOKABLE void chooseWorkoutType(const QString& raw);
    /// The start menu entry at `index` of `startableConfigurations()`.
    Q_INVOKABLE void startWorkout(int index);
    void startWorkout(const health::WorkoutConfiguration& configuration);
    /// A workout just recorded: a kind or a year that would hide it goes back to one that shows it (its kind stays
    /// chosen when it is the workout's own).
    void showRecordedWorkout(const WorkoutData& workout);

Q_SIGNALS:
    /// The properties that share it; goes out only when one of them reads differently.
    void changed();
    void windowWidthChanged();
    void selectedWorkoutTypeChanged();
    void selectedYearChanged();
    void searchSupportChanged();
    void searchPresentedChanged();
    void showSettingsChanged();
    void showWatchWorkoutAlertChanged();
    void pendingSearchTermChanged();
    void servicesChanged();
    void searchTextEdited();
    /// The pending term was taken: the tab container clears the navigation state's.
    void pendingSearchTermConsumed();
    /// A workout is about to start from the start menu: the view plays the warning haptic.
    void startingWorkout();

private:
    void connectStarter();

    void setSearchPresented(bool presented);
    void searchTextChanged();
    void update();

    QPointer<ActivityWorkouts> workouts_;
    QPointer<WorkoutStarter> starter_;
    QPointer<SearchModelAvailability> searchModels_;
    QPointer<ui::Platform> platform_;
    WorkoutSearchState searchState_{nullptr};
    WorkoutTypeFilter selectedWorkoutType_ = WorkoutTypeFilter::all;
    int selectedYear_;
    /// The year's workouts by month (January first) and kind, read with the year; a month's workouts are read
    /// when its section comes on screen and kept (all kinds) until the year is read again.
    QList<QHash<QString, int>> monthCounts_;
    QHash<int, QList<WorkoutData>> monthWorkouts_;
    /// How many workouts of the kind chosen month `index` (0 for January) holds.
    int shownCount(qsizetype index) const;
    const QList<WorkoutData>& monthWorkouts(int month);
    bool loaded_ = false;
    QList<int> availableYears_;
    /// What the year's workouts were read under: the year, the calendar's zone and the store's stamp.
    struct LoadStamp
    {
        int year;
        QByteArray zone;
        QList<qint64> store;
        friend bool operator==(const LoadStamp&, const LoadStamp&) = default;
    };
    std::optional<LoadStamp> loadStamp_;
    std::optional<bool> isSearchSupported_;
    bool checkingSearchSupport_ = false;
    bool isSearchPresented_ = false;
    bool showSettings_ = false;
    bool showWatchWorkoutAlert_ = false;
    bool isDark_ = false;
    double windowWidth_ = 0;
    QVariant pendingSearchTerm_;
    ActivityMonthListModel months_;
    ActivityMonthListModel resultMonths_;
    WorkoutListModel resultWorkouts_;
    QString filterSummaryText_;
    ChangeSignalGate changes_{*this, &ActivityModel::changed};
};

} // namespace vexlo::activity
