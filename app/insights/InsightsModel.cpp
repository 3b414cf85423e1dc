/*
 * Holds the state of a year-in-review page and hands it to the interface as ready texts, colours
 * and chart fractions. Loading collects inputs on the caller's side, fetches the year's hourly
 * steps, builds a snapshot on a serial queue and applies it back on the main thread; the getters
 * then derive their texts from that snapshot at each call. The year comparison and the highlighted
 * workout's route run beside this on paths of their own. Each path compares a counter or a workout
 * id before it applies an answer, so a late one cannot overwrite newer state. Loading does nothing
 * until the store, the settings and the workouts have all been set.
 */
#include "app/insights/InsightsModel.h"

#include "app/foundation/CountText.h"
#include "app/foundation/ProductWebDomain.h"
#include "app/foundation/WeatherSymbols.h"
#include "app/insights/FunEquivalents.h"
#include "app/insights/YearCards.h"
#include "app/presentation/GoalColors.h"
#include "app/presentation/controls/KeySteps.h"
#include "app/settings/SettingsManager.h"
#include "app/steps/DataStore.h"
#include "app/workouts/model/WorkoutType.h"
#include "platform/core/Clock.h"
#include "platform/core/LocaleFormat.h"
#include "platform/core/MainThread.h"
#include "platform/core/SerialQueue.h"
#include "platform/maps/MapSnapshotter.h"
#include "platform/ui/QrCode.h"

#include <QBuffer>
#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace vexlo::insights {

namespace {

/// What a screen reader says for the comparison chart: the selected year's total or the selected month's values
/// of each year, else what the chart shows.
QString comparisonChartAccessibleName(bool bars, const QString& barYear, const QString& barValue, int month,
                                      const QVariantList& tooltip)
{
    if (bars) {
        // A selected bar is read as year and value, such as "2026: 3,100,000".
        if (!barYear.isEmpty())
            return QStringLiteral("%1: %2").arg(barYear, barValue);
        return QCoreApplication::translate("InsightsModel", "Years as bars",
                                           "Accessibility label of the year comparison chart in bars");
    }
    // The month comes first and then the tooltip rows as they are, for example "March, 2025:
    // 280,000, 2026: 310,000". Month 0 stands for no selection.
    if (month > 0) {
        QStringList values;
        for (const QVariant& row : tooltip)
            values.append(row.toMap().value(QStringLiteral("text")).toString());
        return QLocale().standaloneMonthName(month, QLocale::LongFormat) + QStringLiteral(", ") +
               values.join(QStringLiteral(", "));
    }
    return QCoreApplication::translate("InsightsModel", "Months as lines",
                                       "Accessibility label of the year comparison chart in lines");
}

/// A picture as an address an Image item shows without an image provider; empty when it cannot be written.
QString pngDataUrl(const QImage& image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // A null image or a failed write gives an empty text, which callers pass on as "no picture". A
    // half-written PNG is not returned.
    if (image.isNull() || !image.save(&buffer, "PNG"))
        return {};
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

// The year comes from the app's Clock and DayCalendar and not from the system date, so "this year"
// follows the same day boundaries as the records.
int currentYear()
{
    return DayCalendar::current().dayOf(Clock::now()).year();
}

// The common shape of ticket, recap and record cards. `hasSubtitle` is passed apart from the text
// so that a card can tell a missing second line from an empty one.
QVariantMap metricCard(const QString& icon, const QString& title, const QString& value,
                       const std::optional<QString>& subtitle, const QString& color)
{
    return {{"icon", icon},
            {"title", title},
            {"value", value},
            {"subtitle", subtitle.value_or(QString())},
            {"hasSubtitle", subtitle.has_value()},
            {"color", color}};
}

} // namespace

// availableYears_ is initialised from selectedYear_, so selectedYear_ has to be declared before it
// in the class: members are initialised in declaration order. Until the first snapshot the year
// menu therefore offers the current year alone.
InsightsModel::InsightsModel(QObject* parent)
    : QObject(parent), queue_(std::make_unique<SerialQueue>(QStringLiteral("com.korvanel.Vexlo.insights"))),
      selectedYear_(currentYear()), availableYears_{selectedYear_}
{
}

// Defined here, where SerialQueue is a complete type, because the unique_ptr has to be able to
// delete it.
InsightsModel::~InsightsModel() = default;

QObject* InsightsModel::dataStoreObject() const
{
    return store_.data();
}

void InsightsModel::setDataStoreObject(QObject* store)
{
    // A store is taken once: while one is held, another is ignored, and so is an object of a
    // different type. Setting it starts no load; that is left to appeared() or a later load().
    if (store_ || !qobject_cast<DataStore*>(store))
        return;
    store_ = qobject_cast<DataStore*>(store);
    Q_EMIT sourcesChanged();
}

QObject* InsightsModel::settingsObject() const
{
    return settings_.data();
}

void InsightsModel::setSettingsObject(QObject* settings)
{
    // Taken once like the store. This matters more here, since a second object would add its
    // connections to those of the first.
    if (settings_ || !qobject_cast<SettingsManager*>(settings))
        return;
    settings_ = qobject_cast<SettingsManager*>(settings);
    // Units, week start and theme change only how the figures read.
    for (auto signal : {&SettingsManager::unitSystemChanged, &SettingsManager::weekStartsOnChanged,
                        &SettingsManager::temperatureUnitChanged}) {
        // The snapshot holds unit-free figures and the getters format them at each read, so these
        // settings need no new load. Announcing the change makes the interface read the texts
        // again.
        connect(settings_, signal, this, [this] {
            Q_EMIT figuresChanged();
            Q_EMIT selectedRecordChanged();
            Q_EMIT highlightedChanged();
            Q_EMIT comparisonChanged();
        });
    }
    // The goals are part of the figures: a goal changed in its sheet shows on the card at once.
    for (auto signal : {&SettingsManager::yearlyStepGoalChanged, &SettingsManager::yearlyStepGoalHistoryChanged,
                        &SettingsManager::stepGoalChanged})
        connect(settings_, signal, this, &InsightsModel::load);
    Q_EMIT sourcesChanged();
}

void InsightsModel::setWorkouts(InsightsWorkouts* workouts)
{
    // Without this object load() returns early, even for the step figures.
    if (workouts_ || !workouts)
        return;
    workouts_ = workouts;
    Q_EMIT sourcesChanged();
}

void InsightsModel::setSelectedYear(int year)
{
    if (year == selectedYear_)
        return;
    // The new year must be stored before the two calls below, because both read it. The snapshot
    // of the old year stays in place until the new one arrives.
    selectedYear_ = year;
    Q_EMIT selectedYearChanged();
    load();
    refreshComparison();
}

// One row per available year with its plain digits. A selected year that is not among the
// available ones leaves the menu without a mark.
QVariantList InsightsModel::yearMenu() const
{
    QVariantList rows;
    for (int year : availableYears_)
        rows.append(QVariantMap{{"year", year}, {"text", yearText(year)}, {"selected", year == selectedYear_}});
    return rows;
}

// Switches the getters between placeholders and real figures, which gives the page a start value
// to animate from. Both signals are needed: the page's texts and the record cards each read this
// flag.
void InsightsModel::setDidAppear(bool appeared)
{
    if (appeared == didAppear_)
        return;
    didAppear_ = appeared;
    Q_EMIT didAppearChanged();
    Q_EMIT figuresChanged();
    Q_EMIT selectedRecordChanged();
}

void InsightsModel::setDarkMaps(bool dark)
{
    if (dark == darkMaps_)
        return;
    // The colour scheme is baked into the map picture, so a change needs a new one. The old
    // picture stays until that arrives, and without a route nothing is drawn.
    darkMaps_ = dark;
    renderRouteMap();
}

// Starts the loading for a page that comes on screen and marks the intro sheet as shown. It leaves
// didAppear_ alone, so the placeholders remain until setDidAppear(true) is called.
void InsightsModel::appeared()
{
    load();
    refreshComparison();
    if (workouts_)
        workouts_->refreshWorkouts();
    if (settings_)
        settings_->setHasShownInsightsIntroSheet(true);
}

void InsightsModel::disappeared()
{
    // An answer still on its way is dropped, as the view's load task is cancelled.
    ++loadGeneration_;
    // Back to the placeholders, so the next visit begins from them again. The snapshot itself is
    // kept.
    setDidAppear(false);
}

void InsightsModel::dayChanged()
{
    // Only a year still running gains a day; the range of a finished year ends on 31 December
    // whatever today is.
    if (currentYear() == selectedYear_)
        load();
}

void InsightsModel::load()
{
    if (!store_ || !settings_ || !workouts_)
        return;
    // Raised after the check for the sources, so a call that cannot load leaves an earlier request
    // valid. From here on, answers carrying a smaller number are dropped.
    const quint64 generation = ++loadGeneration_;
    // Everything that comes from the store and the settings is copied here, before the queue is
    // involved, so the calculation works on its own data and does not touch either object.
    SnapshotInputs inputs;
    inputs.year = selectedYear_;
    inputs.stepRecords = store_->stepDailyRecords();
    inputs.stepGoal = settings_->stepGoal();
    inputs.yearlyStepGoal = settings_->yearlyStepGoalOf(selectedYear_);
    inputs.now = Clock::now();
    // Stored days carry their hours only once a day was opened: the year's hours come from the health store, so
    // that the peak hour speaks for the whole year.
    const DayCalendar calendar = DayCalendar::current();
    const QDate first(selectedYear_, 1, 1);
    // The range stops at today for the running year: on 10 March 2026 it is 1 January to 10 March.
    // For a past year today is later and 31 December wins.
    const QDate last = std::min(QDate(selectedYear_, 12, 31), calendar.dayOf(inputs.now));
    // The answer may come after the model is gone; the QPointer is then null and the callback
    // returns.
    QPointer<InsightsModel> self = this;
    store_->fetchHourlyStepsByDay(first, last,
                                  [self, generation, inputs = std::move(inputs),
                                   calendar](const QHash<QDate, QList<HourlyStepData>>& hours) mutable {
                                      if (!self || generation != self->loadGeneration_)
                                          return; // a newer load is under way
                                      // Hours already stored with a record win, and the fetched
                                      // ones fill only records without any. The day is looked up
                                      // through the same calendar that set the range, so a
                                      // record's time of day does not matter.
                                      for (StepDailyRecord& record : inputs.stepRecords) {
                                          const auto day = hours.constFind(calendar.dayOf(record.date));
                                          if (record.hourlySteps.isEmpty() && day != hours.constEnd())
                                              record.hourlySteps = *day;
                                      }
                                      self->computeSnapshot(std::move(inputs), generation);
                                  });
}

// Does the heavy part on the serial queue and applies the result on the main thread. The request's
// number travels along, so a load started in the meantime makes this one void.
void InsightsModel::computeSnapshot(SnapshotInputs inputs, quint64 generation)
{
    QPointer<InsightsWorkouts> workouts = workouts_;
    QPointer<InsightsModel> self = this;
    queue_->async([self, workouts, inputs = std::move(inputs), generation]() mutable {
        const DayCalendar calendar = DayCalendar::current();
        // These two calls run on the queue, so an InsightsWorkouts has to allow them from there.
        // If the object is gone the workout figures keep their defaults and the step figures are
        // still built.
        if (workouts) {
            inputs.workoutYears = workouts->workoutYears();
            inputs.workoutFigures = workouts->workoutFigures(inputs.year, calendar);
        }
        Snapshot snapshot = buildSnapshot(inputs, calendar);
        MainThread::dispatch([self, snapshot = std::move(snapshot), generation, year = inputs.year]() mutable {
            // Only the newest request of the year on show is applied.
            if (!self || generation != self->loadGeneration_ || year != self->selectedYear_)
                return;
            // Compared before the next line overwrites the old list. The years must also be copied
            // before the snapshot is moved, since the moved-from object no longer holds them
            // reliably.
            const bool yearsChanged = self->availableYears_ != snapshot.availableYears;
            self->availableYears_ = snapshot.availableYears;
            self->snapshot_ = std::move(snapshot);
            // The years shown in the comparison are chosen from the available ones, so a changed
            // list needs a new grouping; an unchanged one saves that work and keeps the month
            // selected.
            if (yearsChanged)
                self->refreshComparison();
            // The signals come after the snapshot is in place because their listeners read the
            // getters at once. refreshRoute follows because the record may now belong to another
            // workout, and loaded() is last, when the new state is complete.
            Q_EMIT self->figuresChanged();
            Q_EMIT self->selectedRecordChanged();
            self->refreshRoute();
            Q_EMIT self->loaded();
        });
    });
}

UnitSystem InsightsModel::unitSystem() const
{
    if (!settings_)
        return UnitSystem::metric;
    // Any text other than "imperial" counts as metric, as does a model without settings.
    return settings_->unitSystem() == QLatin1String("imperial") ? UnitSystem::imperial : UnitSystem::metric;
}

// Turns marked runs into rich text with the colour and the two sizes held by the model. A change
// of those members shows when the texts are read again.
QString InsightsModel::html(const TextRuns& runs) const
{
    return runsToHtml(runs, secondaryColor_.name(), highlightSize_, titleSize_);
}

bool InsightsModel::showsWorkouts() const
{
    return snapshot_ && snapshot_->workoutMetrics.totalWorkouts >= 1;
}

bool InsightsModel::showsTrainingClock() const
{
    // A stricter form of showsWorkouts: with four workouts the workout part shows but the training
    // clock does not; the fifth brings it in.
    return showsWorkouts() && snapshot_->workoutMetrics.totalWorkouts >= 5;
}

// Fills the receipt, the ticket cards and the recap cards. Whether a figure or its placeholder is
// shown hangs on didAppear_ alone, so the snapshot can be there while the cards still show dashes.
void InsightsModel::fillStepFigures(const Snapshot& s, InsightsPage& page) const
{
    const StepMetrics& steps = s.stepMetrics;
    const EngagingMetrics& engaging = s.engagingMetrics;
    const UnitSystem units = unitSystem();
    const QString unitLabel = distanceUnitName(units);

    // A key, not an English text: without a translation the English header stands in for it.
    const QString stepsHeader = tr("steps_insight_section_header", "The insights section header for steps");
    // tr() returns the source text itself when no translation exists. Getting the key back is
    // therefore the sign to use the plain "Steps".
    page.stepsHeader = stepsHeader == QLatin1String("steps_insight_section_header") ? tr("Steps") : stepsHeader;
    page.receiptHeader = tr("YOUR %1 RECEIPT", "Receipt header with dynamic year").arg(yearText(selectedYear_));
    page.receiptSteps = didAppear_ ? formattedSteps(steps.totalSteps) : QStringLiteral("-");
    page.receiptDistance =
        didAppear_ ? formattedDistance(steps.totalDistance, units) + QLatin1Char(' ') + unitLabel : QStringLiteral("-");
    page.receiptCalories =
        didAppear_ ? formattedCalories(steps.totalCalories) + QStringLiteral(" kcal") : QStringLiteral("-");
    // This message has no placeholder: it is filled before the screen has appeared too, and speaks
    // for 0 steps while there is no snapshot.
    page.receiptTotal = receiptTotalMessage(snapshot_ ? steps.totalSteps : 0);

    // The best day is optional. Without one the card shows 0 steps and has no second line at all,
    // instead of an empty date.
    const std::optional<QDateTime> bestDate =
        steps.bestDay ? std::optional<QDateTime>(steps.bestDay->date) : std::nullopt;
    // Before the screen has appeared the ticket cards read "0" (their second lines stay), the recap cards "-".
    const auto shown = [this](const QString& value, const QString& placeholder) {
        return didAppear_ ? value : placeholder;
    };
    const QString dash = QStringLiteral("-");
    // The subtitles go in without shown(), unlike in the recap cards below, so "steps" and the
    // best day's date are there from the start.
    page.ticketCards = QVariantList{
        metricCard("chart.line.uptrend.xyaxis", tr("Daily Average", "Ticket card: daily average"),
                   shown(formattedSteps(steps.averageDailySteps), "0"), tr("steps", "Ticket card: daily average unit"),
                   "systemBlue"),
        metricCard("trophy.fill", tr("Best Day", "Ticket card: best day"),
                   shown(formattedSteps(steps.bestDay ? steps.bestDay->steps : 0), "0"),
                   bestDate ? std::optional<QString>(formattedDayDate(bestDate)) : std::nullopt, "systemYellow")};
    page.recapCards = QVariantList{
        metricCard("calendar.badge.plus", tr("Best Month", "Recap card: best month"),
                   shown(monthName(engaging.bestMonth), dash),
                   shown(countText("InsightsModel", "%1 step(s)", "Recap card: best month total",
                                   engaging.bestMonthTotal, formattedSteps(engaging.bestMonthTotal)),
                         dash),
                   "systemTeal"),
        metricCard("clock.fill", tr("Peak Hour", "Recap card: peak hour"), shown(hourLabel(engaging.peakHour), dash),
                   shown(countText("InsightsModel", "%1 avg step(s)", "Recap card: peak hour average",
                                   engaging.peakHourAvg, formattedSteps(engaging.peakHourAvg)),
                         dash),
                   "systemPurple"),
        metricCard("checkmark", tr("Goal Met", "Recap card: goal met"),
                   shown(countText("InsightsModel", "%1 day(s)", "Recap card: goal met days", engaging.daysGoalAchieved,
                                   formattedSteps(engaging.daysGoalAchieved)),
                         dash),
                   std::nullopt, "systemGreen"),
        metricCard("flame.fill", tr("Best Streak", "Recap card: best streak"),
                   shown(countText("InsightsModel", "%1 day(s)", "Recap card: best streak days", engaging.longestStreak,
                                   formattedSteps(engaging.longestStreak)),
                         dash),
                   std::nullopt, "systemOrange")};
}

// Fills the weekday bars and the comparison of weekdays with weekends. The bars start at the day
// chosen in the settings, or Sunday without settings.
void InsightsModel::fillWeekdays(const Snapshot& s, InsightsPage& page) const
{
    const EngagingMetrics& engaging = s.engagingMetrics;
    // Weekday chart.
    const QString weekStartsOn = settings_ ? settings_->weekStartsOn() : QStringLiteral("Sunday");
    const QList<WeekdaySteps> weekdays = weekdayBreakdownData(s.weekdayStepTotals, weekStartsOn);
    // The highest day sets the scale: with a maximum of 10,000 a day of 7,500 gets the fraction
    // 0.75. Days that share the maximum are all marked best, and in a year without steps the
    // fractions stay 0.
    qint64 maxSteps = 0;
    for (const auto& day : weekdays)
        maxSteps = std::max(maxSteps, day.steps);
    QVariantList bars;
    for (const auto& day : weekdays) {
        bars.append(QVariantMap{{"name", day.shortName},
                                {"fraction", maxSteps > 0 ? static_cast<double>(day.steps) / maxSteps : 0.0},
                                {"best", day.steps == maxSteps}});
    }
    page.weekdayBars = bars;
    page.weekdayTitle = html(weekdayChartTitle(weekdays));
    page.weekdayVerdict = html(weekdayVerdict(engaging.weekdayAvgSteps, engaging.weekendAvgSteps));
    const auto [weekdayPercent, weekendPercent] = splitPercents(engaging.weekdayAvgSteps, engaging.weekendAvgSteps);
    // Both sides start at one half and move to the true ratio once the screen has appeared. The
    // percentages below are not held back in this way.
    page.weekdayRatio = didAppear_ ? splitRatio(engaging.weekdayAvgSteps, engaging.weekendAvgSteps) : 0.5;
    // Grouped like every other step figure of the page ("7,538 / 8,566").
    page.weekdayAvg = didAppear_ ? formattedSteps(engaging.weekdayAvgSteps) : tr("0");
    page.weekendAvg = didAppear_ ? formattedSteps(engaging.weekendAvgSteps) : tr("0");
    page.weekdayPercent = QStringLiteral("(%1%)").arg(weekdayPercent);
    page.weekendPercent = QStringLiteral("(%1%)").arg(weekendPercent);
}

// Fills the yearly goal card. Without a snapshot there is no progress to show: the card's map is
// left out and the page gets the placeholder header alone.
void InsightsModel::fillYearlyGoal(const Snapshot& s, InsightsPage& page) const
{
    const int thisYear = currentYear();
    // Yearly goal.
    if (snapshot_) {
        const YearlyGoalProgress& progress = s.yearlyGoalProgress;
        // Status and tiles depend on whether the selected year is over, so both get the selected
        // year and the current one.
        const GoalStatus status = yearlyGoalStatus(progress, selectedYear_, thisYear);
        const auto [first, second] = yearlyGoalTiles(progress, selectedYear_, thisYear);
        const bool past = selectedYear_ < thisYear;
        const presentation::GoalColors goalColors = presentation::GoalColors::of(settings_.data());
        page.hasGoal = true;
        // The fill is held between 0 and 1, so a goal passed by a fifth, fraction 1.2, draws a
        // full bar, and a fraction that is not finite draws an empty one. The pace marker is left
        // out for a past year and for a goal already reached, where being on pace has no meaning.
        page.goal = QVariantMap{
            {"header",
             tr("%1 Step Goal", "Yearly goal card header, e.g. '2026 Step Goal'").arg(yearText(progress.year))},
            {"title", formattedSteps(progress.stepsThisYear)},
            {"subtitle",
             tr("of %1 steps", "Yearly goal card subtitle showing the target").arg(formattedSteps(progress.goal))},
            {"fill", std::isfinite(progress.fraction) ? std::clamp(progress.fraction, 0.0, 1.0) : 0.0},
            {"marker", progress.onPaceFraction},
            {"showsMarker", !past && !progress.isReached},
            {"barCompleted", progress.isReached},
            {"statusSymbol", status.symbol},
            {"statusText", status.text},
            {"statusCompleted", status.completedColor},
            {"completedColor", goalColors.completed},
            {"inProgressColor", goalColors.inProgress},
            {"tiles", QVariantList{QVariantMap{{"value", first.value}, {"label", first.label}},
                                   QVariantMap{{"value", second.value}, {"label", second.label}}}},
            {"accessibleName",
             tr("%1: %2 %3, %4. Change the goal",
                "Accessibility label of the yearly goal card, a button that opens the goal sheet: its header, steps, "
                "target and status")
                 .arg(tr("%1 Step Goal", "Yearly goal card header, e.g. '2026 Step Goal'").arg(yearText(progress.year)),
                      formattedSteps(progress.stepsThisYear),
                      tr("of %1 steps", "Yearly goal card subtitle showing the target")
                          .arg(formattedSteps(progress.goal)),
                      status.text)}};
    }
    // Set with or without a snapshot. It names the selected year, while the card's own header
    // names the year of the progress shown, so the two may differ while another year loads.
    page.goalPlaceholderHeader =
        tr("%1 Step Goal", "Yearly goal card header, e.g. '2026 Step Goal'").arg(yearText(selectedYear_));
}

void InsightsModel::fillFunAndImpact(const Snapshot& s, InsightsPage& page) const
{
    const StepMetrics& steps = s.stepMetrics;
    const UnitSystem units = unitSystem();
    // Fun and impact.
    const EquivalentText distance = distanceEquivalent(steps.totalDistance, steps.totalSteps);
    const EquivalentText calories = caloriesEquivalent(steps.totalCalories, steps.totalSteps);
    const EquivalentText co2 = co2Equivalent(steps.totalDistance, steps.totalSteps);
    const EquivalentText bodyFat = bodyFatEquivalent(steps.totalCalories, units);
    page.funSentence = html(funSentence(distance, calories, steps.totalSteps));
    page.impactSentence = html(impactSentence(co2, bodyFat, steps.totalSteps));
    // The order follows the two sentences: the first two emoji belong to the fun one, the last two
    // to the impact one.
    page.funEmoji = QStringList{distance.emoji, calories.emoji, co2.emoji, bodyFat.emoji};
}

// Fills the boarding pass, the breakdown of workout kinds, the two splits and the equivalents. It
// also runs for a year without workouts, so the divisions by a count below are guarded.
void InsightsModel::fillWorkouts(const Snapshot& s, InsightsPage& page) const
{
    const WorkoutMetrics& workouts = s.workoutMetrics;
    const UnitSystem units = unitSystem();
    const QString unitLabel = distanceUnitName(units);
    // Workouts.
    const QString duration = formattedWorkoutDuration(workouts.totalDuration);
    // The total is in metres while formattedDistance expects kilometres.
    const QString workoutDistance =
        formattedDistance(workouts.totalDistance / 1000.0, units) + QLatin1Char(' ') + unitLabel;
    page.workoutsHeader = tr("Workouts", "The insights section header for workouts");
    page.ticket = QVariantMap{{"yearLabel", tr("%1 FITNESS", "Flight ticket year label").arg(yearText(selectedYear_))},
                              {"count", ticketWorkoutCount(workouts.totalWorkouts)},
                              {"time", duration},
                              {"distance", workoutDistance},
                              {"calories", formattedCalories(workouts.totalCalories) + QStringLiteral(" kcal")},
                              {"message", boardingMessage(workouts.totalWorkouts)}};

    // The ring and the text list further down merge the same breakdown with different second
    // arguments: 5 here, 0 for the list. The two may therefore name different kinds.
    const QList<TypeShare> chart = mergedTypes(workouts.typeBreakdown, 5);
    // Two totals on purpose: shares are measured against the whole breakdown, angles against what
    // the ring really holds. With one total for both, a ring whose entries do not cover the
    // breakdown would not close.
    qint64 breakdownTotal = 0;
    for (const auto& entry : workouts.typeBreakdown)
        breakdownTotal += entry.count;
    qint64 chartTotal = 0;
    for (const auto& share : chart)
        chartTotal += share.count;
    QVariantList legend;
    // Each slice starts where the last one ended. Counts of 30 and 10 give sweeps of 270 and 90
    // degrees: the first runs from -90 to 180, the second from 180 to 270, which is the top again.
    double angle = -90; // the ring starts at the top and runs clockwise
    for (const auto& share : chart) {
        const double sweep = chartTotal > 0 ? 360.0 * static_cast<double>(share.count) / chartTotal : 0.0;
        // The percentage is a whole-number division and is cut, not rounded: 1 of 3 gives 33.
        // Three equal kinds therefore add up to 99 in the legend, while their `fraction` stays
        // exact.
        legend.append(QVariantMap{
            {"name", share.name},
            {"count", share.count},
            {"symbol", share.symbol},
            {"color", share.colorName},
            {"fraction", breakdownTotal > 0 ? static_cast<double>(share.count) / breakdownTotal : 0.0},
            {"share", breakdownTotal > 0 ? QStringLiteral("(%1%)").arg(share.count * 100 / breakdownTotal) : QString()},
            {"startAngle", angle},
            {"sweepAngle", sweep}});
        angle += sweep;
    }
    QStringList paragraph;
    for (const auto& share : mergedTypes(workouts.typeBreakdown, 0)) {
        // A kind with a count of zero would read as "Run × 0", so it is skipped.
        if (share.count > 0)
            paragraph.append(QStringLiteral("%1 \u00D7 %2").arg(share.name).arg(share.count));
    }
    const WorkoutBreakdown& split = s.workoutBreakdown;
    const auto [outdoorPercent, indoorPercent] = splitPercents(split.outdoorCount, split.indoorCount);
    const auto [weekdayCountPercent, weekendCountPercent] = splitPercents(split.weekdayCount, split.weekendCount);
    // Before the screen has appeared the split bars stand at one half, the counts at "0" and the
    // percentages are empty. The sentences, the legend and the paragraph are not held back.
    page.breakdown = QVariantMap{
        {"listLabel", tr("Show the kinds as a list", "Accessibility label of the breakdown's switch to the list")},
        {"ringLabel", tr("Show the kinds as a ring", "Accessibility label of the breakdown's switch to the ring")},
        {"sentence",
         workouts.mostCommonType ? html(mostCommonTypeSentence(*workouts.mostCommonType, breakdownTotal)) : QString()},
        {"legend", legend},
        {"paragraph", paragraph.join(QStringLiteral(" \u2022 "))},
        {"outdoorRatio", didAppear_ ? splitRatio(split.outdoorCount, split.indoorCount) : 0.5},
        {"outdoor", didAppear_ ? QString::number(split.outdoorCount) : QStringLiteral("0")},
        {"indoor", didAppear_ ? QString::number(split.indoorCount) : QStringLiteral("0")},
        {"outdoorPercent", didAppear_ ? QStringLiteral("(%1%)").arg(outdoorPercent) : QString()},
        {"indoorPercent", didAppear_ ? QStringLiteral("(%1%)").arg(indoorPercent) : QString()},
        {"locationSentence", html(locationSentence(split.outdoorCount, split.indoorCount))},
        {"weekdayRatio", didAppear_ ? splitRatio(split.weekdayCount, split.weekendCount) : 0.5},
        {"weekday", didAppear_ ? QString::number(split.weekdayCount) : QStringLiteral("0")},
        {"weekend", didAppear_ ? QString::number(split.weekendCount) : QStringLiteral("0")},
        {"weekdayPercent", didAppear_ ? QStringLiteral("(%1%)").arg(weekdayCountPercent) : QString()},
        {"weekendPercent", didAppear_ ? QStringLiteral("(%1%)").arg(weekendCountPercent) : QString()},
        {"timingSentence", html(timingSentence(split.weekdayCount, split.weekendCount))}};

    // The workout count picks the comparison here, and the same count chooses the wording of both
    // sentences below. The distance goes in as metres, unlike the kilometres used for the ticket
    // above.
    const EquivalentText durationEquivalent = workoutDurationEquivalent(workouts.totalDuration, workouts.totalWorkouts);
    const EquivalentText distanceEq = workoutDistanceEquivalent(workouts.totalDistance, workouts.totalWorkouts);
    page.workoutDurationSentence =
        html(workoutDurationSentence(duration, durationEquivalent.value, workouts.totalWorkouts));
    page.workoutDistanceSentence = html(
        workoutDistanceSentence(workoutDistance, distanceEq.value, distanceEq.description, workouts.totalWorkouts));
    page.workoutEmoji = QStringList{durationEquivalent.emoji, distanceEq.emoji};
}

void InsightsModel::fillTrainingClockAndSignOff(const Snapshot& s, InsightsPage& page) const
{
    const StepMetrics& steps = s.stepMetrics;
    const WorkoutMetrics& workouts = s.workoutMetrics;
    const int thisYear = currentYear();
    // Training clock: rows from the locale's first weekday.
    const int firstWeekday = QLocale().firstDayOfWeek() == Qt::Sunday ? 1 : QLocale().firstDayOfWeek() + 1;
    QVariantList rows;
    for (int row : orderedWeekdayRows(firstWeekday)) {
        QVariantList cells;
        for (int hour = 0; hour < 24; ++hour)
            cells.append(cellIntensity(s.trainingClock, row, hour));
        // The clock's rows count from Sunday as 0, while QLocale calls Sunday 7; the rows 1 to 6
        // are the same in both. `summary` puts the row in words beside its 24 cells.
        rows.append(QVariantMap{{"name", QLocale().standaloneDayName(row == 0 ? 7 : row, QLocale::ShortFormat)},
                                {"cells", cells},
                                {"summary", trainingClockRowSummary(s.trainingClock, row)}});
    }
    page.clockRows = rows;
    page.clockAxis = QStringList{trainingClockHourLabel(0), trainingClockHourLabel(6), trainingClockHourLabel(12),
                                 trainingClockHourLabel(18)};
    page.persona = html(personaLine(trainingPersona(s.trainingClock)));

    page.stampYear = passportStampYear(selectedYear_);
    page.stampFooter = passportStampFooter(selectedYear_, thisYear);
    // Steps and workouts both shape the closing lines, and the two years let them tell a finished
    // year from the running one.
    const SignOff signOff = motivationalSignOff(steps.totalSteps, workouts.totalWorkouts, selectedYear_, thisYear);
    page.signOff = signOff.sentence;
    page.nextYear = signOff.nextYearLine;
}

// Builds the whole page anew at each call and caches nothing, so it always matches the current
// snapshot, settings and didAppear_. A caller that needs several fields does better to keep one
// result.
InsightsPage InsightsModel::page() const
{
    // Stands in while nothing is loaded, so the fill methods can read figures without a null
    // check. Where "not loaded" must differ from "zero", they look at snapshot_ itself, as the
    // goal card does.
    static const Snapshot empty;
    const Snapshot& s = snapshot_ ? *snapshot_ : empty;
    InsightsPage page;
    fillStepFigures(s, page);
    fillWeekdays(s, page);
    fillYearlyGoal(s, page);
    fillFunAndImpact(s, page);
    fillWorkouts(s, page);
    fillTrainingClockAndSignOff(s, page);
    return page;
}

namespace {

// The one place that ties a record kind to its workout, used by the cards and the highlighted
// workout alike. The result is empty when no workout holds that record.
std::optional<WorkoutData> recordWorkout(const WorkoutMetrics& metrics, PersonalRecordType type)
{
    switch (type) {
    case PersonalRecordType::fastestPace:
        return metrics.fastestPaceWorkout;
    case PersonalRecordType::mostCalories:
        return metrics.mostCaloriesWorkout;
    case PersonalRecordType::earliest:
        return metrics.earliestWorkout;
    case PersonalRecordType::mostElevation:
        return metrics.mostElevationWorkout;
    case PersonalRecordType::longest:
        return metrics.longestWorkout;
    case PersonalRecordType::farthest:
        return metrics.farthestWorkout;
    case PersonalRecordType::latest:
        return metrics.latestWorkout;
    case PersonalRecordType::maxHeartRate:
        return metrics.maxHeartRateWorkout;
    }
    return std::nullopt;
}

} // namespace

void InsightsModel::setSelectedRecord(const QString& raw)
{
    // An unknown key is ignored and the current selection stays. The accepted keys are the ones
    // recordCards passes out under "type".
    const auto type = personalRecordTypeFromRawValue(raw);
    if (!type || *type == selectedRecord_)
        return;
    selectedRecord_ = *type;
    Q_EMIT selectedRecordChanged();
    // Another record may belong to another workout, whose route has to be fetched. If it is the
    // same workout, refreshRoute returns at once and the map stays.
    refreshRoute();
}

// Builds a card for each record kind, with or without a workout, so the grid keeps its shape in an
// empty year. The cards come in insightsRecordOrder, not in the enum's order.
QVariantList InsightsModel::recordCards() const
{
    QVariantList cards;
    const UnitSystem units = unitSystem();
    for (PersonalRecordType type : insightsRecordOrder()) {
        const auto workout = snapshot_ ? recordWorkout(snapshot_->workoutMetrics, type) : std::nullopt;
        const auto subtitle = recordSubtitle(workout);
        const QString value = recordValue(type, workout, units);
        // A dash replaces the subtitle only where there will be one. Otherwise a record without a
        // workout would show a second line that vanishes once the screen has appeared.
        QVariantMap card =
            metricCard(icon(type), title(type), didAppear_ ? value : QStringLiteral("-"),
                       subtitle ? std::optional<QString>(didAppear_ ? *subtitle : QStringLiteral("-")) : std::nullopt,
                       accentColorName(type));
        card["type"] = rawValue(type);
        card["selected"] = type == selectedRecord_;
        // The row of the two-row grid: the first four kinds above, the last four below.
        card["row"] = static_cast<int>(type) < 4 ? 0 : 1;
        cards.append(card);
    }
    return cards;
}

// The record keys row by row: the upper row's fastestPace, mostCalories, earliest and
// mostElevation, then longest, farthest, latest and maxHeartRate. The row rule must stay the same
// as the one behind "row" in recordCards, or this order and the visible grid drift apart.
QStringList InsightsModel::recordGridOrder()
{
    QStringList order;
    for (const int row : {0, 1}) {
        for (PersonalRecordType type : insightsRecordOrder()) {
            if ((static_cast<int>(type) < 4 ? 0 : 1) == row)
                order.append(rawValue(type));
        }
    }
    return order;
}

// Derived at each call from the snapshot and the selected kind, so it cannot go stale after either
// changes. Empty before the first load or when the kind has no workout.
std::optional<WorkoutData> InsightsModel::highlightedWorkout() const
{
    if (!snapshot_)
        return std::nullopt;
    return recordWorkout(snapshot_->workoutMetrics, selectedRecord_);
}

QString InsightsModel::productWebAddress()
{
    return QStringLiteral("https://") + BuildSettings::productWebDomain();
}

QString InsightsModel::ticketQrCode(bool dark, const QColor& paper) const
{
    // The quartile level lets a reader restore about a quarter of the symbol. A text that cannot
    // be encoded gives an empty address, like each later failure here.
    const auto symbol = ui::QrSymbol::encode(productWebAddress(), ui::QrErrorLevel::Quartile);
    if (!symbol)
        return {};
    ui::QrDesign design;
    design.foreground = dark ? QColor(Qt::white) : QColor(Qt::black);
    design.background = paper.isValid() ? paper : QColor(Qt::white);
    // A paper colour may come in translucent. It is made opaque so that the contrast between
    // modules and ground does not depend on what lies behind the picture.
    design.background.setAlpha(255);
    design.quietModules = 1;
    const QImage image = ui::renderQrCode(*symbol, design, 120);
    if (image.isNull())
        return {};
    return pngDataUrl(image);
}

// Hands out a copy of the workout, or an invalid QVariant when there is none, which the interface
// can test for.
QVariant InsightsModel::workoutToOpen() const
{
    const auto workout = highlightedWorkout();
    return workout ? QVariant::fromValue(*workout) : QVariant();
}

// All that the highlighted record's card shows. The two returned maps have the same keys; a key
// added to one has to be added to the other.
QVariantMap InsightsModel::highlighted() const
{
    const auto workout = highlightedWorkout();
    if (!workout) {
        // Every key the card binds, so a hidden card reads no undefined value.
        return {{"present", false},
                {"id", QString()},
                {"color", accentColorName(selectedRecord_)},
                {"sentence", QString()},
                {"symbol", QString()},
                {"activity", QString()},
                {"temperature", QString()},
                {"temperatureSymbol", QString()},
                {"temperatureColor", QString()},
                {"temperatureSecondaryColor", QString()},
                {"humidity", QString()},
                {"humidityColor", QString()},
                {"humiditySecondaryColor", QString()},
                {"date", QString()},
                {"summary", QString()},
                {"isLoadingRoute", false},
                {"hasRoute", false},
                {"mapUrl", QString()},
                {"routePoints", QVariantList()},
                {"noRouteText", QString()}};
    }
    const UnitSystem units = unitSystem();
    // Without settings, or with any text other than the two named units, the unit is automatic.
    const TemperatureUnit temperatureUnit =
        settings_ && settings_->temperatureUnit() == QLatin1String("celsius")      ? TemperatureUnit::celsius
        : settings_ && settings_->temperatureUnit() == QLatin1String("fahrenheit") ? TemperatureUnit::fahrenheit
                                                                                   : TemperatureUnit::automatic;
    const WorkoutType kind = workoutTypeOrOther(workout->workoutType);
    QVariantList points;
    for (const QPointF& point : routePoints_)
        points.append(point);
    // Symbol and colours follow the stored Celsius value and percentage, whatever unit the number is shown in.
    const auto [temperatureColor, temperatureSecondary] =
        workout->temperature ? temperaturePalette(*workout->temperature) : std::pair<QString, QString>{};
    const auto [humidityColor, humiditySecondary] =
        workout->humidity ? humidityPalette(*workout->humidity) : std::pair<QString, QString>{};
    // `hasRoute` tells that coordinates are there, `mapUrl` that the picture is drawn too. Between
    // the two the route is known and `mapUrl` is still empty, so a card must not take the one for
    // the other.
    return {{"present", true},
            {"id", workout->id.toString(QUuid::WithoutBraces)},
            {"color", accentColorName(selectedRecord_)},
            {"sentence", html(recordSentence(selectedRecord_, *workout, units))},
            {"symbol", symbolName(kind, workout->isIndoor.value_or(false))},
            {"activity", activityLine(*workout)},
            {"temperature", temperatureText(*workout, temperatureUnit, units).value_or(QString())},
            {"temperatureSymbol", workout->temperature ? temperatureSymbolName(*workout->temperature) : QString()},
            {"temperatureColor", temperatureColor},
            {"temperatureSecondaryColor", temperatureSecondary},
            {"humidity", humidityText(*workout).value_or(QString())},
            {"humidityColor", humidityColor},
            {"humiditySecondaryColor", humiditySecondary},
            {"date", dateText(*workout)},
            {"summary", summaryLine(*workout, units)},
            {"isLoadingRoute", isLoadingRoute_},
            {"hasRoute", !route_.isEmpty()},
            {"mapUrl", routeMapUrl_},
            {"routePoints", points},
            {"noRouteText", tr("No route available", "Record card: the workout has no route")}};
}

// Brings the route in line with the highlighted workout. It is called after each applied snapshot
// and each change of the selected record, and does work only if the workout is a different one.
void InsightsModel::refreshRoute()
{
    const auto workout = highlightedWorkout();
    const std::optional<QUuid> id = workout ? std::optional<QUuid>(workout->id) : std::nullopt;
    // Two empty ids are equal as well, so moving between records without a workout does nothing. A
    // reload that finds the same workout keeps its route and map.
    if (id == routeFor_)
        return;
    // The old route is cleared before the signal, so the card cannot show the new workout with the
    // previous map. The new id is noted before the fetch, because the answer is checked against
    // it.
    routeFor_ = id;
    route_.clear();
    routeMapUrl_.clear();
    routePoints_.clear();
    // Without a workout or a source for routes nothing is loading, and the method ends after
    // announcing the empty state.
    isLoadingRoute_ = id.has_value() && workouts_;
    Q_EMIT highlightedChanged();
    if (!isLoadingRoute_)
        return;
    workouts_->fetchRoute(*id, this, [this, requested = *id](const InsightsWorkouts::Route& route) {
        // An answer for a workout the card no longer shows is dropped.
        if (routeFor_ != requested)
            return;
        isLoadingRoute_ = false;
        // No route and an empty route are treated alike: route_ stays empty, and the card has its
        // text for that case.
        if (route && !route->isEmpty())
            route_ = *route;
        // Returns at once for an empty route and otherwise answers later. The signal below
        // therefore ends the loading state right away, and a second one follows with the picture.
        renderRouteMap();
        Q_EMIT highlightedChanged();
    });
}

void InsightsModel::renderRouteMap()
{
    if (route_.isEmpty())
        return;
    // The first point starts all four limits, which is why an empty route has to be turned away
    // before this line.
    double minLat = route_.first().first, maxLat = minLat, minLon = route_.first().second, maxLon = minLon;
    for (const auto& [lat, lon] : route_) {
        minLat = std::min(minLat, lat);
        maxLat = std::max(maxLat, lat);
        minLon = std::min(minLon, lon);
        maxLon = std::max(maxLon, lon);
    }
    maps::MapSnapshotOptions options;
    // The middle of the route's box becomes the middle of the map.
    options.region.center = maps::Coordinate{(minLat + maxLat) * 0.5, (minLon + maxLon) * 0.5};
    // The map shows more than the route's own box, so the line keeps clear of the edges: latitudes
    // from 52.50 to 52.52 give a span of 0.04 degrees. The lower limits keep a very short route,
    // or a single point with a span of 0, from asking for an empty region.
    options.region.latitudeDelta = std::max(2 * (maxLat - minLat), 0.006);
    options.region.longitudeDelta = std::max(1.5 * (maxLon - minLon), 0.005);
    // With the scale of 2 the picture is 800 by 640 pixels. The card has to place `routePoints` by
    // the 400 by 320 size if the points are in the snapshot's own units.
    options.size = QSizeF(400, 320);
    options.scale = 2;
    options.pointsOfInterest = false;
    options.dark = darkMaps_;
    // The callback captures this pointer, which keeps the snapshotter alive until it has answered;
    // a local object would be gone when the method returns.
    const auto snapshotter = std::make_shared<maps::MapSnapshotter>(options);
    const QUuid requested = routeFor_.value_or(QUuid());
    snapshotter->start(this, [this, snapshotter, requested](std::optional<maps::MapSnapshot> snapshot, const QString&) {
        // A failed snapshot leaves the present picture alone, and one for a workout no longer
        // shown is dropped.
        if (!snapshot || routeFor_ != requested)
            return;
        routeMapUrl_ = pngDataUrl(snapshot->image());
        // The points are rebuilt from the snapshot just taken, because their positions hold only
        // for its region and size. Picture and points must change together, or the line would lie
        // beside the streets.
        routePoints_.clear();
        for (const auto& [lat, lon] : route_)
            routePoints_.append(snapshot->pointForCoordinate(maps::Coordinate{lat, lon}));
        Q_EMIT highlightedChanged();
    });
}

void InsightsModel::setComparisonBars(bool bars)
{
    if (bars == comparisonBars_)
        return;
    // Bars select a year and lines a month, so a selection from one style has no meaning in the
    // other and both are cleared.
    comparisonBars_ = bars;
    selectedLineMonth_ = 0;
    selectedBarYear_.clear();
    // Lines allow five years, bars seven. Coming from seven bars the number drops to 5 and the
    // records are grouped again; refreshComparison sends the signal itself, hence the early
    // return.
    if (!bars && comparisonYears_ > 5) {
        comparisonYears_ = 5;
        refreshComparison();
        return;
    }
    Q_EMIT comparisonChanged();
}

void InsightsModel::setSelectedBarYear(const QString& year)
{
    // Selecting the year already selected clears the selection, so one call serves as a switch.
    selectedBarYear_ = year == selectedBarYear_ ? QString() : year;
    Q_EMIT comparisonChanged();
}

void InsightsModel::setSelectedLineMonth(int month)
{
    // The clamp means 0 cannot be passed to clear the selection: it becomes 1, as 13 becomes 12.
    // Clearing works by choosing the selected month again.
    month = std::clamp(month, 1, 12);
    selectedLineMonth_ = month == selectedLineMonth_ ? 0 : month;
    Q_EMIT comparisonChanged();
}

void InsightsModel::setComparisonYears(int years)
{
    // The limits match `maxYears` in comparison(), by which the interface can stop its stepper;
    // change them together.
    years = std::clamp(years, 1, comparisonBars_ ? 7 : 5);
    if (years == comparisonYears_)
        return;
    comparisonYears_ = years;
    refreshComparison();
}

// Moves the chart's selection by keyboard. The result tells whether the key was used: false lets
// it travel on to the page, true keeps it even when nothing changed.
bool InsightsModel::comparisonKeyPressed(int key)
{
    // Both styles are reduced to a list of texts, years or the months "1" to "12", so the moves
    // below need no second version.
    QStringList choices;
    if (comparisonBars_) {
        for (int year : displayedYears_)
            choices.append(yearText(year));
    } else {
        for (int month = 1; month <= 12; ++month)
            choices.append(QString::number(month));
    }
    const QString selected =
        comparisonBars_ ? selectedBarYear_ : (selectedLineMonth_ > 0 ? QString::number(selectedLineMonth_) : QString());
    // -1 covers two cases: nothing is selected, or the selected year is no longer among those
    // displayed.
    const qsizetype at = selected.isEmpty() ? -1 : choices.indexOf(selected);
    qsizetype target = -1;
    if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
        // These keys work as a switch: a selection is cleared through the target -1, and without
        // one the last choice is taken, December in the line chart.
        target = at >= 0 ? -1 : choices.size() - 1;
    } else {
        // Page Up and Page Down scroll the page.
        const int step =
            key == Qt::Key_PageUp || key == Qt::Key_PageDown ? 0 : presentation::keyStep(key, Qt::Horizontal, 1);
        if (step == 0)
            return false;
        if (choices.isEmpty())
            return true;
        // Without a selection a small step back enters at the last choice and a small step forward
        // at the first. A step as large as keyStepToEnd turns this round, so a jump to the start
        // lands on the first choice and one to the end on the last. With a selection the step is
        // cut to 12 before it is added, enough to cross twelve months and too small to overflow.
        if (at < 0)
            target = (step < 0) != (std::abs(step) >= presentation::keyStepToEnd) ? choices.size() - 1 : 0;
        else
            target = std::clamp<qsizetype>(at + std::clamp(step, -12, 12), 0, choices.size() - 1);
    }
    // A target of -1 becomes the empty text, which stands for no selection in both styles.
    const QString chosen = target >= 0 && target < choices.size() ? choices.at(target) : QString();
    // At either end of the chart the clamp gives the same choice again. The key still counts as
    // used, but no signal is sent.
    if (chosen == selected)
        return true;
    if (comparisonBars_)
        selectedBarYear_ = chosen;
    else
        selectedLineMonth_ = chosen.isEmpty() ? 0 : chosen.toInt();
    Q_EMIT comparisonChanged();
    return true;
}

bool InsightsModel::comparisonYearsKeyPressed(int key)
{
    const int step = presentation::sliderKeyStep(key, 1);
    if (step == 0)
        return false;
    // The sum is made in 64 bits because a step to the end can be very large. The limit here is
    // the wider one, 7; setComparisonYears then lowers it to 5 for lines, so from 4 years a jump
    // to the end gives 7 bars or 5 lines.
    setComparisonYears(int(std::clamp<qint64>(qint64(comparisonYears_) + step, 1, 7)));
    return true;
}

void InsightsModel::setComparisonDistance(bool distance)
{
    if (distance == comparisonDistance_)
        return;
    // The grouped records carry steps and distance alike, so the switch needs no new grouping. The
    // selections are dropped and the chart reads its values again.
    comparisonDistance_ = distance;
    selectedBarYear_.clear();
    selectedLineMonth_ = 0;
    Q_EMIT comparisonChanged();
}

// Chooses the years to show and groups their step records on the queue. It needs the store alone,
// so the comparison can fill before the settings or the workouts are set.
void InsightsModel::refreshComparison()
{
    if (!store_)
        return;
    displayedYears_ = displayedComparisonYears(availableYears_, selectedYear_, comparisonYears_);
    // The selected month is dropped with the old lines, while a selected bar year is kept here.
    selectedLineMonth_ = 0;
    // A counter apart from loadGeneration_, so a new load does not void a grouping under way, nor
    // the other way round.
    const quint64 generation = ++comparisonGeneration_;
    // Announced twice: now for the new set of years, and again when their records arrive. In
    // between, a year not yet grouped has no records and counts as zero.
    Q_EMIT comparisonChanged();
    QPointer<InsightsModel> self = this;
    // The records and years are captured by value, so the queue does not read members that the
    // main thread may change meanwhile.
    queue_->async([self, records = store_->stepDailyRecords(), years = displayedYears_, generation] {
        auto grouped = groupStepRecordsByYear(records, years, DayCalendar::current());
        MainThread::dispatch([self, grouped = std::move(grouped), generation]() mutable {
            if (!self || generation != self->comparisonGeneration_)
                return;
            self->comparisonRecords_ = std::move(grouped);
            Q_EMIT self->comparisonChanged();
        });
    });
}

QString InsightsModel::comparisonAxisLabel(double value) const
{
    // Distance labels are rounded to whole units; step labels have a format of their own.
    return comparisonDistance_ ? LocaleFormat::integer(std::llround(value)) : comparisonStepAxisLabel(value);
}

// Builds bars, lines and tooltip in one pass from the grouped records. Both styles are filled
// whichever is on show, while the title, limits and spoken name follow the current style.
QVariantMap InsightsModel::comparison() const
{
    const UnitSystem units = unitSystem();
    // The chosen measure as a number for the chart: steps as they are, or kilometres converted to
    // the user's unit. Heights and texts both start here, so they speak of the same measure.
    const auto value = [&](qint64 steps, double kilometers) {
        return comparisonDistance_ ? distanceFromKilometers(units, kilometers) : static_cast<double>(steps);
    };
    const auto text = [&](qint64 steps, double kilometers) {
        return comparisonDistance_ ? LocaleFormat::integer(std::llround(value(steps, kilometers)))
                                   : LocaleFormat::integer(steps);
    };
    // Per displayed year: the month sums (a month with neither steps nor distance is left out) and the total.
    struct Year
    {
        int year = 0;
        // Thirteen places let the month number serve as the index; place 0 stays unused.
        std::array<qint64, 13> steps{};
        std::array<double, 13> kilometers{};
        qint64 totalSteps = 0;
        double totalKilometers = 0;
    };
    QList<Year> years;
    const DayCalendar calendar = DayCalendar::current();
    for (int year : displayedYears_) {
        Year entry{year};
        for (const auto& record : comparisonRecords_.value(year)) {
            // The month comes from the calendar's day of the record, so a record near midnight
            // falls in the same month as on the rest of the page.
            const int month = calendar.dayOf(record.date).month();
            entry.steps[month] += record.stepCount;
            entry.kilometers[month] += record.distance;
        }
        for (int month = 1; month <= 12; ++month) {
            // The same rule decides below whether a month gets a point, so a year's total is the
            // sum of the months its line can show.
            if (entry.steps[month] >= 1 || entry.kilometers[month] > 0) {
                entry.totalSteps += entry.steps[month];
                entry.totalKilometers += entry.kilometers[month];
            }
        }
        years.append(entry);
    }
    // Bars and lines have separate scales, the highest year and the highest month. On a common
    // scale the monthly lines would lie flat near the bottom.
    double maxTotal = 0;
    double maxMonth = 0;
    for (const auto& year : years) {
        maxTotal = std::max(maxTotal, value(year.totalSteps, year.totalKilometers));
        for (int month = 1; month <= 12; ++month)
            maxMonth = std::max(maxMonth, value(year.steps[month], year.kilometers[month]));
    }
    QVariantList bars;
    QVariantList lines;
    QVariantList tooltip;
    QString selectedValue;
    for (const auto& year : years) {
        const QString digits = yearText(year.year);
        const double total = value(year.totalSteps, year.totalKilometers);
        const bool barSelected = !selectedBarYear_.isEmpty() && digits == selectedBarYear_;
        // Picked up while the bars are built. It stays empty if the selected year is not among the
        // displayed ones.
        if (barSelected && selectedValue.isEmpty())
            selectedValue = text(year.totalSteps, year.totalKilometers);
        // The highest year gets the fraction 1.0; a year of 2 million steps beside one of 4
        // million gets 0.5. Once a year is selected the others are dimmed, and without a selection
        // none is.
        bars.append(QVariantMap{{"year", digits},
                                {"amount", total},
                                {"fraction", maxTotal > 0 ? total / maxTotal : 0.0},
                                {"value", text(year.totalSteps, year.totalKilometers)},
                                {"dimmed", !selectedBarYear_.isEmpty() && !barSelected}});
        QVariantList points;
        for (int month = 1; month <= 12; ++month) {
            // A month without data gets no point at all instead of a point at zero, so the running
            // year's line ends with its last month of data.
            if (year.steps[month] < 1 && !(year.kilometers[month] > 0))
                continue;
            const double v = value(year.steps[month], year.kilometers[month]);
            points.append(
                QVariantMap{{"month", month}, {"amount", v}, {"fraction", maxMonth > 0 ? v / maxMonth : 0.0}});
            // A year without data in the selected month adds no row, so the tooltip can hold fewer
            // rows than there are lines.
            if (month == selectedLineMonth_) {
                tooltip.append(QVariantMap{
                    {"color", comparisonYearColorName(year.year)},
                    {"text", QStringLiteral("%1: %2").arg(digits, text(year.steps[month], year.kilometers[month]))}});
            }
        }
        lines.append(QVariantMap{{"year", digits},
                                 {"color", comparisonYearColorName(year.year)},
                                 {"selected", year.year == selectedYear_},
                                 {"points", points}});
    }
    // The selected value is passed on for bars alone, and the tooltip's month only when a row
    // exists to stand under it. The short month name goes on the chart, the full one in the spoken
    // text.
    return {{"title", tr("Year over year", "Section header label for year comparison section")},
            {"metric",
             comparisonDistance_
                 ? tr("Total distance (%1)", "Picker option for total distance with unit").arg(distanceUnitName(units))
                 : tr("Total steps", "Picker option for total steps")},
            {"bars", bars},
            {"lines", lines},
            {"selectedValue", comparisonBars_ ? selectedValue : QString()},
            {"tooltipMonth", selectedLineMonth_ > 0 && !tooltip.isEmpty()
                                 ? QLocale().standaloneMonthName(selectedLineMonth_, QLocale::ShortFormat)
                                 : QString()},
            {"tooltip", tooltip},
            {"maxYears", comparisonBars_ ? 7 : 5},
            {"fewerYearsLabel", tr("Compare fewer years", "Accessibility label of the comparison stepper's minus")},
            {"moreYearsLabel", tr("Compare more years", "Accessibility label of the comparison stepper's plus")},
            {"chartAccessibleName", comparisonChartAccessibleName(comparisonBars_, selectedBarYear_, selectedValue,
                                                                  selectedLineMonth_, tooltip)},
            {"styleSymbol", comparisonBars_ ? "chart.bar.fill" : "chart.line.uptrend.xyaxis"}};
}

} // namespace vexlo::insights
