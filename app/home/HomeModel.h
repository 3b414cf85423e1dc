#pragma once
// The home tab's own state and reactions: the two chart selections, the chart range, and what the tab asks the
// data store to load when the date, the range or the application's state changes.
#include "app/home/HomeServices.h"
#include "app/home/HomeSheets.h"
#include "app/settings/SettingsEnums.h"
#include "app/steps/StepDailyRecord.h"
#include "app/steps/YearlyGoalProgress.h"
#include "platform/ui/Platform.h"
#include "platform/ui/style/Appearance.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqml.h>

#include <optional>

namespace vexlo {

class DataStore;
class SettingsManager;

class HomeModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    /// The date whose day, week or month the tab shows; the tab container owns it (two-way).
    Q_PROPERTY(QDateTime selectedDate READ selectedDate WRITE setSelectedDate NOTIFY selectedDateChanged)
    /// The day selected inside the current period's chart; an invalid date when none.
    Q_PROPERTY(QDateTime chartDateSelection READ chartDateSelectionValue WRITE setChartDateSelectionValue NOTIFY
                   chartDateSelectionChanged)
    /// The day picked in a week or month range chart shown beside one day; an invalid date when none.
    Q_PROPERTY(QDateTime chartPickedDate READ chartPickedDateValue NOTIFY chartPickedDateChanged)
    Q_PROPERTY(bool showChartRangePicker READ showChartRangePicker WRITE setShowChartRangePicker NOTIFY
                   showChartRangePickerChanged)
    /// The chart shown.
    Q_PROPERTY(vexlo::HomeModel::ChartRange effectiveChartRange READ effectiveChartRangeShown NOTIFY chartRangeChanged)
    /// A week or month chart while the rest of the tab shows one day: its taps pick days.
    Q_PROPERTY(bool showsRangeChart READ showsRangeChart NOTIFY chartRangeChanged)
    /// The chart range picker's selection: the "homeChartRange" setting.
    Q_PROPERTY(QString homeChartRange READ homeChartRangeText NOTIFY chartRangeChanged)

    /// What the home tab asks above it (the watch link, the store rating prompt); none asks nothing.
    Q_PROPERTY(vexlo::HomeServices* services READ services WRITE setServices NOTIFY servicesChanged)
    /// The system version the layout follows (the view hands in the `Platform` singleton); while none is set the
    /// layout is the default version's.
    Q_PROPERTY(vexlo::ui::Platform* platform READ platform WRITE setPlatform NOTIFY platformChanged REQUIRED)
    /// What the light/dark setting restyles (the view hands in the `Appearance` singleton); none restyles nothing.
    Q_PROPERTY(vexlo::ui::Appearance* appearance READ appearance WRITE setAppearance NOTIFY appearanceChanged REQUIRED)
    /// The store the figures come from and the settings the tab follows, set by the view (from its host); the
    /// presenters the view builds take them from here.
    Q_PROPERTY(QObject* dataStore READ dataStoreObject WRITE setDataStoreObject NOTIFY sourcesChanged REQUIRED)
    Q_PROPERTY(QObject* settings READ settingsObject WRITE setSettingsObject NOTIFY sourcesChanged REQUIRED)
    /// The charts' records (lists of step days, opaque to QML) and the hourly chart's bars and total.
    Q_PROPERTY(QList<vexlo::StepDailyRecord> weekRecords READ weekRecords NOTIFY recordsChanged)
    Q_PROPERTY(QList<vexlo::StepDailyRecord> monthRecords READ monthRecords NOTIFY recordsChanged)
    Q_PROPERTY(QList<vexlo::HourlyStepData> hourlySteps READ hourlySteps NOTIFY recordsChanged)
    Q_PROPERTY(double selectedDayTotal READ selectedDayTotalValue NOTIFY recordsChanged)
    /// The year's steps against the yearly goal, for the yearly goal insight. A QVariant: the progress is no QML
    /// type, and the views only hand it on.
    Q_PROPERTY(QVariant yearlyProgress READ yearlyProgressVariant NOTIFY recordsChanged)
    Q_PROPERTY(QString homeInsightMode READ homeInsightMode WRITE setHomeInsightMode NOTIFY insightSettingsChanged)
    Q_PROPERTY(QString colorThemePreset READ colorThemePreset NOTIFY insightSettingsChanged)

    /// The data store's welcome message, for the header.
    Q_PROPERTY(QString welcomeMessage READ welcomeMessage NOTIFY welcomeMessageChanged)
    /// The "showWeather" setting: the floated header sits higher when it shows the weather.
    Q_PROPERTY(bool showWeather READ showWeather NOTIFY showWeatherChanged)
    /// The width of the window the tab fills, in points; the view keeps it current.
    Q_PROPERTY(double windowWidth READ windowWidth WRITE setWindowWidth NOTIFY windowWidthChanged)
    /// True only from system version 26 in a regular-width window.
    Q_PROPERTY(bool isRegularLayout READ isRegularLayout NOTIFY layoutChanged)
    /// Classic before version 26; from it Split in a regular-width window, else Navigation.
    Q_PROPERTY(vexlo::HomeModel::Layout layout READ layout NOTIFY layoutChanged)
    /// The sheet on show (None while none is).
    Q_PROPERTY(vexlo::HomeSheet::Kind presentedSheet READ presentedSheet NOTIFY presentedSheetChanged)
    Q_PROPERTY(bool showHistory READ showHistory NOTIFY presentedSheetChanged)
    Q_PROPERTY(bool showSettings READ showSettings NOTIFY presentedSheetChanged)
    /// The tab bar folds away while the tab's content scrolls down (from version 26).
    Q_PROPERTY(bool tabBarMinimized READ tabBarMinimized NOTIFY tabBarMinimizedChanged)

public:
    /// The range of the chart on show.
    enum class ChartRange { Daily, Weekly, Monthly };
    Q_ENUM(ChartRange)

    /// Shows nothing until its view hands in the store and the settings.
    explicit HomeModel(QObject* parent = nullptr);
    HomeModel(DataStore& store, SettingsManager& settings, ui::Platform& platform, ui::Appearance& appearance,
              QObject* parent = nullptr);

    const QDateTime& selectedDate() const { return selectedDate_; }
    void setSelectedDate(const QDateTime& date);
    const std::optional<QDateTime>& chartDateSelection() const { return chartDateSelection_; }
    void setChartDateSelection(const std::optional<QDateTime>& date);
    QDateTime chartDateSelectionValue() const { return chartDateSelection_.value_or(QDateTime()); }
    void setChartDateSelectionValue(const QDateTime& date);
    const std::optional<QDateTime>& chartPickedDate() const { return chartPickedDate_; }
    QDateTime chartPickedDateValue() const { return chartPickedDate_.value_or(QDateTime()); }
    bool showChartRangePicker() const { return showChartRangePicker_; }
    void setShowChartRangePicker(bool shown);

    CalendarViewMode effectiveChartRange() const;
    ChartRange effectiveChartRangeShown() const;
    QString homeChartRangeText() const;
    bool showsRangeChart() const;

    /// The height of the home chart for a window `width` points wide (0: no window).
    Q_INVOKABLE static double chartHeight(double width);

    /// The period chart asks for a selection: a Date, or undefined (a tap on the selected bar) for none.
    Q_INVOKABLE void editChartDateSelection(const QVariant& date);
    /// A day tapped in the range chart: picks it, or, tapped again, drops the pick and returns to today.
    Q_INVOKABLE void pickDay(const QDateTime& day);
    /// A tap on the hourly chart or on the range chart's background opens the range picker.
    Q_INVOKABLE void openRangePicker();
    /// The range picker's choice ("daily", "weekly", "monthly"): stored, and the picker closes.
    Q_INVOKABLE void chooseChartRange(const QString& range);
    /// The tab appeared: loads the range chart's records.
    Q_INVOKABLE void appeared();
    /// The application became active again: reloads the period and the range chart.
    Q_INVOKABLE void becameActive();
    /// A key on the day's chart: Left and Right move the tab a day back or on, Page Up and Page Down a week, Home
    /// to the first stored day and End to today, never into the future. False for a key it leaves to the screen.
    Q_INVOKABLE bool dayKeyPressed(int key);
    /// Midnight or a change of time zone: the tab moves to the new day.
    Q_INVOKABLE void significantTimeChange();
    /// The application's state; a return to active from any other state reloads (`becameActive`).
    void setApplicationState(Qt::ApplicationState state);

    QString welcomeMessage() const;
    bool showWeather() const;
    double windowWidth() const { return windowWidth_; }
    void setWindowWidth(double width);
    bool isRegularLayout() const;
    enum class Layout { Classic, Navigation, Split };
    Q_ENUM(Layout)
    /// The layout of a system version and a window width.
    static Layout layoutFor(int systemVersion, double windowWidth);
    Layout layout() const;

    HomeSheet::Kind presentedSheet() const { return presentedSheet_; }
    bool showHistory() const { return presentedSheet_ == HomeSheet::History; }
    bool showSettings() const { return presentedSheet_ == HomeSheet::Settings; }
    /// Shows one of the sheets; `None` or any other value is ignored.
    Q_INVOKABLE void presentSheet(vexlo::HomeSheet::Kind sheet);
    /// The toolbar's buttons: open their sheet, or close it when it is the one on show.
    Q_INVOKABLE void toggleHistory();
    Q_INVOKABLE void toggleSettings();
    /// The sheet was closed (by the user or by the view).
    Q_INVOKABLE void dismissSheet();

    bool tabBarMinimized() const { return tabBarMinimized_; }
    /// The tab's content scrolled to `contentY` (0 at the top, growing downwards).
    Q_INVOKABLE void scrolled(double contentY);
    /// Points of travel in one direction that fold or unfold the tab bar.
    static constexpr double tabBarScrollThreshold = 12;

    // The tab's sheets are presented in one place, the home view; its children ask for them here.
    Q_INVOKABLE void requestStreaks() { Q_EMIT streaksRequested(); }
    Q_INVOKABLE void requestLeaderboard() { Q_EMIT leaderboardRequested(); }
    Q_INVOKABLE void requestSettings() { Q_EMIT settingsRequested(); }
    /// `figures`: the share figures (a HomeShareFigures) of the card or column that asks.
    Q_INVOKABLE void requestShare(const QVariant& figures) { Q_EMIT shareRequested(figures); }

    DataStore* dataStore() const { return store_; }
    SettingsManager* settings() const;
    QObject* dataStoreObject() const;
    ui::Platform* platform() const { return platform_; }
    void setPlatform(ui::Platform* platform);
    ui::Appearance* appearance() const { return appearance_; }
    void setAppearance(ui::Appearance* appearance)
    {
        if (appearance == appearance_)
            return;
        appearance_ = appearance;
        Q_EMIT appearanceChanged();
    }
    HomeServices* services() const { return services_; }
    void setServices(HomeServices* services)
    {
        if (services == services_)
            return;
        services_ = services;
        Q_EMIT servicesChanged();
    }
    void setDataStoreObject(QObject* store);
    QObject* settingsObject() const;
    void setSettingsObject(QObject* settings);
    /// The hourly chart's bars and the day's total: the stored record of the selected day, 0 without one.
    QList<HourlyStepData> hourlySteps() const;
    qint64 selectedDayTotal() const;
    double selectedDayTotalValue() const { return double(selectedDayTotal()); }
    QList<StepDailyRecord> weekRecords() const;
    QList<StepDailyRecord> monthRecords() const;
    YearlyGoalProgress yearlyProgress() const;
    QVariant yearlyProgressVariant() const { return QVariant::fromValue(yearlyProgress()); }
    QString homeInsightMode() const;
    void setHomeInsightMode(const QString& mode);
    QString colorThemePreset() const;

Q_SIGNALS:
    void servicesChanged();
    void platformChanged();
    void appearanceChanged();
    void sourcesChanged();
    void selectedDateChanged();
    void chartDateSelectionChanged();
    void chartPickedDateChanged();
    void showChartRangePickerChanged();
    void chartRangeChanged();
    void recordsChanged();
    void insightSettingsChanged();
    void streaksRequested();
    void leaderboardRequested();
    void settingsRequested();
    void shareRequested(const QVariant& figures);
    void welcomeMessageChanged();
    void showWeatherChanged();
    void windowWidthChanged();
    void layoutChanged();
    void presentedSheetChanged();
    void tabBarMinimizedChanged();
    /// The calendar view mode changed and the tab's date follows it: views that list periods rebuild around it.
    void calendarViewModeChanged();
    /// After `significantTimeChange`: views that list days rebuild around the new today.
    void significantTimeChanged();

private:
    QPointer<HomeServices> services_;
    QPointer<ui::Platform> platform_;
    QMetaObject::Connection platformConnection_;
    QPointer<ui::Appearance> appearance_;
    /// Both the store and the settings are in: the model follows them from now on.
    void connectSources();
    void connectSettings();
    void setChartPickedDate(const std::optional<QDateTime>& date);
    void refreshRangeChart();
    void rangeMayHaveChanged();
    void layoutMayHaveChanged();
    void setTabBarMinimized(bool minimized);

    QPointer<DataStore> store_;
    QPointer<SettingsManager> settings_;
    bool connected_ = false;
    QDateTime selectedDate_;
    std::optional<QDateTime> chartDateSelection_;
    std::optional<QDateTime> chartPickedDate_;
    bool showChartRangePicker_ = false;
    CalendarViewMode lastRange_ = CalendarViewMode::daily;
    QString lastCalendarViewMode_;
    double windowWidth_ = 0;
    bool lastRegular_ = false;
    HomeSheet::Kind presentedSheet_ = HomeSheet::None;
    Qt::ApplicationState applicationState_ = Qt::ApplicationActive;
    bool tabBarMinimized_ = false;
    double lastScrollY_ = 0;
    /// Where the scroll last turned: the travel from here decides.
    double scrollTurnY_ = 0;
};

} // namespace vexlo
