#include "app/home/HomeModel.h"

#include "app/foundation/DayCalendar.h"
#include "app/foundation/RawTextEnum.h"
#include "app/presentation/AppearanceHelper.h"
#include "app/presentation/charts/StepsChartInteraction.h"
#include "app/presentation/controls/KeySteps.h"
#include "app/presentation/sheets/AdaptiveSheetPresenter.h"
#include "app/settings/SettingsManager.h"
#include "app/steps/DataStore.h"
#include "app/steps/YearlyGoalProgress.h"
#include "platform/core/Clock.h"

#include <QGuiApplication>

#include <algorithm>

namespace vexlo {
namespace {

CalendarViewMode modeOf(const QString& text)
{
    return fromRawValue<CalendarViewMode>(text).value_or(CalendarViewMode::daily);
}

} // namespace

HomeModel::HomeModel(QObject* parent) : QObject(parent), selectedDate_(Clock::now())
{
    lastRegular_ = isRegularLayout();
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        applicationState_ = QGuiApplication::applicationState();
        connect(app, &QGuiApplication::applicationStateChanged, this, &HomeModel::setApplicationState);
    }
}

HomeModel::HomeModel(DataStore& store, SettingsManager& settings, ui::Platform& platform, ui::Appearance& appearance,
                     QObject* parent)
    : HomeModel(parent)
{
    store_ = &store;
    settings_ = &settings;
    setPlatform(&platform);
    appearance_ = &appearance;
    connectSources();
}

void HomeModel::setPlatform(ui::Platform* platform)
{
    if (platform == platform_)
        return;
    disconnect(platformConnection_);
    platform_ = platform;
    if (platform)
        platformConnection_ =
            connect(platform, &ui::Platform::systemVersionChanged, this, &HomeModel::layoutMayHaveChanged);
    Q_EMIT platformChanged();
    layoutMayHaveChanged();
}

void HomeModel::setDataStoreObject(QObject* store)
{
    // Set once, as the view makes the model.
    if (store_ || !qobject_cast<DataStore*>(store))
        return;
    store_ = qobject_cast<DataStore*>(store);
    connectSources();
}

void HomeModel::setSettingsObject(QObject* settings)
{
    if (settings_ || !qobject_cast<SettingsManager*>(settings))
        return;
    settings_ = qobject_cast<SettingsManager*>(settings);
    connectSources();
}

void HomeModel::connectSources()
{
    if (connected_ || !store_ || !settings_)
        return;
    connected_ = true;
    lastRange_ = effectiveChartRange();
    lastCalendarViewMode_ = settings_->calendarViewMode();
    connectSettings();
    Q_EMIT sourcesChanged();
    Q_EMIT chartRangeChanged();
    Q_EMIT recordsChanged();
    Q_EMIT insightSettingsChanged();
    Q_EMIT welcomeMessageChanged();
    Q_EMIT showWeatherChanged();
}

void HomeModel::connectSettings()
{
    connect(settings_, &SettingsManager::homeChartRangeChanged, this, &HomeModel::rangeMayHaveChanged);
    connect(settings_, &SettingsManager::homeInsightModeChanged, this, &HomeModel::insightSettingsChanged);
    connect(settings_, &SettingsManager::colorThemePresetChanged, this, &HomeModel::insightSettingsChanged);
    connect(settings_, &SettingsManager::yearlyStepGoalChanged, this, &HomeModel::recordsChanged);
    connect(settings_, &SettingsManager::weekStartsOnChanged, this, &HomeModel::recordsChanged);
    connect(store_, &DataStore::stepDailyRecordsChanged, this, &HomeModel::recordsChanged);
    connect(store_, &DataStore::welcomeMessageChanged, this, &HomeModel::welcomeMessageChanged);
    connect(settings_, &SettingsManager::showWeatherChanged, this, &HomeModel::showWeatherChanged);
    connect(store_, &DataStore::weeklyRecordsCacheChanged, this, &HomeModel::recordsChanged);
    connect(store_, &DataStore::monthlyRecordsCacheChanged, this, &HomeModel::recordsChanged);
    // The whole application follows the light/dark choice, as these settings have it; applying it again is harmless.
    connect(settings_, &SettingsManager::appearanceModeChanged, this, [this] {
        if (appearance_)
            presentation::AppearanceHelper::applyStyle(
                *appearance_, presentation::AppearanceHelper::styleForMode(settings_->appearanceMode()));
    });
    connect(settings_, &SettingsManager::calendarViewModeChanged, this, [this] {
        const QString mode = settings_->calendarViewMode();
        if (mode == lastCalendarViewMode_)
            return;
        lastCalendarViewMode_ = mode;
        // A day picked in the week's or month's chart is the one the person looks at: the new period is its
        // own, not the one of the unit the strip had selected (a month's last day, a week's first).
        const std::optional<QDateTime> picked = chartDateSelection_;
        setChartPickedDate(std::nullopt);
        setChartDateSelection(std::nullopt);
        if (picked && picked->isValid() && *picked != selectedDate_) {
            selectedDate_ = *picked;
            Q_EMIT selectedDateChanged();
            Q_EMIT recordsChanged();
        }
        // The figures are the new period's: a day, its week or its month.
        if (store_)
            store_->refreshSteps(selectedDate_);
        rangeMayHaveChanged();
        Q_EMIT calendarViewModeChanged();
    });
}

void HomeModel::setSelectedDate(const QDateTime& date)
{
    if (!date.isValid() || date == selectedDate_)
        return;
    selectedDate_ = date;
    Q_EMIT selectedDateChanged();
    Q_EMIT recordsChanged();
    setChartDateSelection(std::nullopt);
    if (chartPickedDate_ && !DayCalendar::current().isSameDay(*chartPickedDate_, date))
        setChartPickedDate(std::nullopt);
    if (store_)
        store_->refreshSteps(date);
    refreshRangeChart();
}

void HomeModel::setChartDateSelection(const std::optional<QDateTime>& date)
{
    if (date == chartDateSelection_)
        return;
    chartDateSelection_ = date;
    Q_EMIT chartDateSelectionChanged();
}

void HomeModel::setChartDateSelectionValue(const QDateTime& date)
{
    setChartDateSelection(date.isValid() ? std::optional<QDateTime>(date) : std::nullopt);
}

void HomeModel::editChartDateSelection(const QVariant& date)
{
    setChartDateSelection(presentation::optionalDate(date));
}

void HomeModel::setChartPickedDate(const std::optional<QDateTime>& date)
{
    if (date == chartPickedDate_)
        return;
    chartPickedDate_ = date;
    Q_EMIT chartPickedDateChanged();
}

void HomeModel::setShowChartRangePicker(bool shown)
{
    if (shown == showChartRangePicker_)
        return;
    showChartRangePicker_ = shown;
    Q_EMIT showChartRangePickerChanged();
}

CalendarViewMode HomeModel::effectiveChartRange() const
{
    if (!settings_)
        return CalendarViewMode::daily;
    const CalendarViewMode mode = modeOf(settings_->calendarViewMode());
    return mode == CalendarViewMode::daily ? modeOf(settings_->homeChartRange()) : mode;
}

HomeModel::ChartRange HomeModel::effectiveChartRangeShown() const
{
    switch (effectiveChartRange()) {
    case CalendarViewMode::daily:
        break;
    case CalendarViewMode::weekly:
        return ChartRange::Weekly;
    case CalendarViewMode::monthly:
        return ChartRange::Monthly;
    }
    return ChartRange::Daily;
}

QString HomeModel::homeChartRangeText() const
{
    return rawValue(modeOf(settings_ ? settings_->homeChartRange() : QString()));
}

bool HomeModel::showsRangeChart() const
{
    return settings_ && modeOf(settings_->calendarViewMode()) == CalendarViewMode::daily &&
           modeOf(settings_->homeChartRange()) != CalendarViewMode::daily;
}

double HomeModel::chartHeight(double width)
{
    if (width <= 0)
        return 100;
    if (width >= 428 && width <= 500)
        return 130;
    if (width >= 390 && width < 428)
        return 110;
    return 80;
}

void HomeModel::pickDay(const QDateTime& day)
{
    if (!day.isValid())
        return;
    if (chartPickedDate_ && DayCalendar::current().isSameDay(*chartPickedDate_, day)) {
        setChartPickedDate(std::nullopt);
        setSelectedDate(Clock::now());
        return;
    }
    setChartPickedDate(day);
    setSelectedDate(day);
}

void HomeModel::openRangePicker()
{
    setShowChartRangePicker(true);
}

void HomeModel::chooseChartRange(const QString& range)
{
    if (fromRawValue<CalendarViewMode>(range) && settings_)
        settings_->setHomeChartRange(range);
    setShowChartRangePicker(false);
}

void HomeModel::appeared()
{
    refreshRangeChart();
}

void HomeModel::becameActive()
{
    if (!store_)
        return;
    store_->updateWelcomeMessage(false);
    store_->refreshSteps(selectedDate_);
    store_->resetChartRecordsRefreshKey();
    refreshRangeChart();
}

bool HomeModel::dayKeyPressed(int key)
{
    const int delta = presentation::keyStep(key, Qt::Horizontal, 7);
    if (delta == 0)
        return false;
    const DayCalendar calendar = DayCalendar::current();
    const QDate today = calendar.dayOf(Clock::now());
    QDate day = calendar.dayOf(selectedDate_).addDays(std::clamp(delta, -3660, 3660));
    if (delta <= -presentation::keyStepToEnd) {
        // Home: the first stored day.
        std::optional<QDate> first;
        if (store_) {
            for (const StepDailyRecord& record : store_->stepDailyRecords())
                if (!first || calendar.dayOf(record.date) < *first)
                    first = calendar.dayOf(record.date);
        }
        day = first.value_or(calendar.dayOf(selectedDate_));
    }
    // Never into the future.
    if (!day.isValid() || day > today)
        day = today;
    if (day != calendar.dayOf(selectedDate_))
        setSelectedDate(calendar.startOfDay(day));
    return true;
}

void HomeModel::significantTimeChange()
{
    setSelectedDate(Clock::now());
    Q_EMIT significantTimeChanged();
}

void HomeModel::setApplicationState(Qt::ApplicationState state)
{
    const bool returned = state == Qt::ApplicationActive && applicationState_ != Qt::ApplicationActive;
    applicationState_ = state;
    if (returned)
        becameActive();
}

void HomeModel::setWindowWidth(double width)
{
    if (width == windowWidth_)
        return;
    windowWidth_ = width;
    Q_EMIT windowWidthChanged();
    layoutMayHaveChanged();
}

HomeModel::Layout HomeModel::layoutFor(int systemVersion, double windowWidth)
{
    if (systemVersion < 26)
        return Layout::Classic;
    return presentation::horizontalSizeClass(windowWidth) == presentation::SizeClass::Regular ? Layout::Split
                                                                                              : Layout::Navigation;
}

HomeModel::Layout HomeModel::layout() const
{
    return layoutFor(platform_ ? platform_->systemVersion() : ui::Platform::defaultSystemVersion, windowWidth_);
}

bool HomeModel::isRegularLayout() const
{
    return layout() == Layout::Split;
}

void HomeModel::layoutMayHaveChanged()
{
    Q_EMIT layoutChanged();
    const bool regular = isRegularLayout();
    if (regular == lastRegular_)
        return;
    lastRegular_ = regular;
    // The split layout shows the history as a column: its sheet closes.
    if (regular && showHistory())
        dismissSheet();
}

void HomeModel::presentSheet(HomeSheet::Kind sheet)
{
    if (!HomeSheet::isSheet(sheet) || sheet == presentedSheet_)
        return;
    presentedSheet_ = sheet;
    Q_EMIT presentedSheetChanged();
}

void HomeModel::toggleHistory()
{
    showHistory() ? dismissSheet() : presentSheet(HomeSheet::History);
}

void HomeModel::toggleSettings()
{
    showSettings() ? dismissSheet() : presentSheet(HomeSheet::Settings);
}

void HomeModel::dismissSheet()
{
    if (presentedSheet_ == HomeSheet::None)
        return;
    presentedSheet_ = HomeSheet::None;
    Q_EMIT presentedSheetChanged();
}

void HomeModel::scrolled(double contentY)
{
    const double previous = lastScrollY_;
    lastScrollY_ = contentY;
    // At (or pulled past) the top the bar is always whole.
    if (contentY <= 0) {
        scrollTurnY_ = contentY;
        setTabBarMinimized(false);
        return;
    }
    const bool down = contentY > previous;
    const bool wasDown = previous > scrollTurnY_;
    if (contentY != previous && down != wasDown)
        scrollTurnY_ = previous;
    const double travel = contentY - scrollTurnY_;
    if (travel >= tabBarScrollThreshold)
        setTabBarMinimized(true);
    else if (travel <= -tabBarScrollThreshold)
        setTabBarMinimized(false);
}

void HomeModel::setTabBarMinimized(bool minimized)
{
    if (minimized == tabBarMinimized_)
        return;
    tabBarMinimized_ = minimized;
    Q_EMIT tabBarMinimizedChanged();
}

QString HomeModel::welcomeMessage() const
{
    return store_ ? store_->welcomeMessage() : QString();
}

bool HomeModel::showWeather() const
{
    return settings_ && settings_->showWeather();
}

SettingsManager* HomeModel::settings() const
{
    return settings_;
}

QObject* HomeModel::settingsObject() const
{
    return settings_;
}

QObject* HomeModel::dataStoreObject() const
{
    return store_;
}

QList<HourlyStepData> HomeModel::hourlySteps() const
{
    return store_ ? store_->storedHourlySteps(selectedDate_) : QList<HourlyStepData>();
}

qint64 HomeModel::selectedDayTotal() const
{
    // The store's record of the day, or an empty one of that day.
    return store_ ? store_->record(selectedDate_).stepCount : 0;
}

QList<StepDailyRecord> HomeModel::weekRecords() const
{
    return store_ ? store_->weekRecords(selectedDate_) : QList<StepDailyRecord>();
}

QList<StepDailyRecord> HomeModel::monthRecords() const
{
    return store_ ? store_->monthRecords(selectedDate_) : QList<StepDailyRecord>();
}

YearlyGoalProgress HomeModel::yearlyProgress() const
{
    const QList<StepDailyRecord> records = store_ ? store_->stepDailyRecords() : QList<StepDailyRecord>();
    return computeYearlyGoalProgress(records, settings_ ? settings_->yearlyStepGoal() : 0, Clock::now(),
                                     DayCalendar::current());
}

QString HomeModel::homeInsightMode() const
{
    return settings_ ? settings_->homeInsightMode() : QString();
}

void HomeModel::setHomeInsightMode(const QString& mode)
{
    if (fromRawValue<HomeInsightMode>(mode) && settings_)
        settings_->setHomeInsightMode(mode);
}

QString HomeModel::colorThemePreset() const
{
    return settings_ ? settings_->colorThemePreset() : QString();
}

void HomeModel::refreshRangeChart()
{
    if (store_ && showsRangeChart())
        store_->refreshChartRecords(effectiveChartRange(), selectedDate_);
}

void HomeModel::rangeMayHaveChanged()
{
    const CalendarViewMode range = effectiveChartRange();
    Q_EMIT chartRangeChanged();
    if (range == lastRange_)
        return;
    lastRange_ = range;
    setChartDateSelection(std::nullopt);
    setChartPickedDate(std::nullopt);
    if (store_)
        store_->resetChartRecordsRefreshKey();
    refreshRangeChart();
}

} // namespace vexlo
