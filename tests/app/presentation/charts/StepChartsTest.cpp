// The step charts' rules without a drawn chart: bars, colours, selection, labels, and taps through a fake proxy.
#include "app/foundation/HexColor.h"
#include "app/presentation/charts/HourlyStepsChartModel.h"
#include "app/presentation/charts/StepChartModel.h"
#include "app/presentation/charts/StepChartPresenter.h"
#include "app/presentation/charts/StepsChartInteraction.h"
#include "app/presentation/controls/KeySteps.h"
#include "app/settings/ColorThemePreset.h"
#include "app/settings/Settings.h"
#include "app/settings/SettingsManager.h"
#include "platform/core/Log.h"
#include "platform/ui/Services.h"
#include "tests/app/steps/DataTestSupport.h"
#include "tests/support/TemporarySettings.h"

#include <QAbstractItemModelTester>
#include <QLoggingCategory>
#include <QSet>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <functional>

using namespace vexlo;
using namespace vexlo::presentation;

namespace {

// Times are built in UTC so that a test gives the same day on a machine in another time zone. The
// default hour of 9 is also what the records carry, so a picked date can be compared whole with
// on(2025, 3, 1), while a call such as on(2025, 3, 5, 20) asks for the same day at another time.
QDateTime on(int year, int month, int day, int hour = 9)
{
    return QDateTime(QDate(year, month, day), QTime(hour, 0), QTimeZone::utc());
}

StepDailyRecord record(const QDateTime& date, qint64 steps)
{
    StepDailyRecord r = StepDailyRecord::make(date);
    r.stepCount = steps;
    return r;
}

// Keeps the order and the duplicates of its argument, because several tests depend on them: {{2,
// 100}, {1, 200}} gives March 2 before March 1, and a day listed twice gives two records. A count
// of 0 still gives a record, which is not the same as a day without one.
QList<StepDailyRecord> marchDays(const QList<std::pair<int, qint64>>& daysAndSteps)
{
    QList<StepDailyRecord> records;
    for (const auto& [day, steps] : daysAndSteps)
        records.append(record(on(2025, 3, day), steps));
    return records;
}

// The full set of month labels, which a monthly model takes through setAllDays and fills with
// placeholder bars where a day has no record.
QStringList oneToThirtyOne()
{
    QStringList days;
    for (int d = 1; d <= 31; ++d)
        days.append(QString::number(d));
    return days;
}

// The expected colour goes through the same preset table as the theme, so a test names a state and
// not a colour value. The default preset matches what a model shows when its test has written no
// theme.
QColor inProgress(ColorThemePreset preset = ColorThemePreset::classic)
{
    return colorFromHex(inProgressColorHex(preset));
}

QColor completed(ColorThemePreset preset = ColorThemePreset::classic)
{
    return colorFromHex(completedColorHex(preset));
}

/// A drawn chart in numbers: categories in equal bands across a plot frame at (40, 10), 350 x 200, and a linear y
/// scale from 0 at the bottom to `maxY` at the top.
class FakeChart : public ui::ChartProxy
{
public:
    // Optional so that a test can reset it and stand for a chart that has no plot area. xValueAt
    // and yPosition read through it without a check, so code under test has to ask plotFrame
    // first.
    std::optional<QRectF> frame = QRectF(40, 10, 350, 200);
    QStringList categories;
    double maxY = 10000;

    std::optional<QRectF> plotFrame() const override { return frame; }
    std::optional<QString> xValueAt(qreal x) const override
    {
        // Here x counts from the left edge of the plot, not of the chart. The range is half open:
        // at x equal to the width the division would give an index one past the last category.
        // With 5 categories a band is 70 wide, so x = 75 falls in category 1.
        if (categories.isEmpty() || x < 0 || x >= frame->width())
            return std::nullopt;
        return categories.at(static_cast<qsizetype>(x / band()));
    }
    std::optional<qreal> yPosition(double value) const override
    {
        // A scale without a positive top has no positions, and the check also keeps the division
        // below from a zero maxY. The result counts down from the top of the plot: 5000 of 10000
        // gives 200 * (1 - 0.5) = 100.
        if (maxY <= 0)
            return std::nullopt;
        return frame->height() * (1 - value / maxY);
    }

    // Needs at least one category, since it divides by their number. xValueAt tests for an empty
    // list before it gets here.
    qreal band() const { return frame->width() / categories.size(); }
    /// A point `above` points over the top of the bar of `category` at `steps`.
    QPointF overBar(const QString& category, qint64 steps, qreal above) const
    {
        // The 0.5 puts the point in the middle of the band, away from the borders where rounding
        // could choose the neighbour. The category has to be in the list: indexOf gives -1 for an
        // unknown one, and the point would land left of the plot.
        const qreal x = frame->x() + (categories.indexOf(category) + 0.5) * band();
        // The result is in chart coordinates, so the frame's origin is added, unlike in yPosition.
        // With five categories, category "1" at 5000 steps and 5 above gives (75, 105): the bar's
        // top is at 10 + 100 = 110. A negative `above` puts the point inside the bar.
        return {x, frame->y() + frame->height() * (1 - static_cast<double>(steps) / maxY) - above};
    }
};

/// Counts the selection haptics, through the debug log that the desktop's haptics write.
class HapticCount
{
public:
    HapticCount()
    {
        // The haptics are seen only through a debug message, so the category's debug level has to
        // be on before the first tap; otherwise the count would stay at 0.
        QLoggingCategory::setFilterRules(QStringLiteral("vexlo.ui.debug=true"));
        // The sink keeps a pointer to this object, which therefore has to stay in place until the
        // destructor takes the sink out again.
        Log::setSinkForTesting([this](const QString& line) {
            if (line.contains(QStringLiteral("haptic selection")))
                ++count;
        });
    }
    ~HapticCount()
    {
        // Both the sink and the filter rules are shared by the whole process, so they are cleared
        // here. Without that, a later test's log line would call into a counter that no longer
        // exists.
        Log::setSinkForTesting({});
        QLoggingCategory::setFilterRules(QString());
    }
    int count = 0;
};

/// The settings of a test: a suite of its own, and the manager the charts are handed to follow it.
struct SettingsScope
{
    // Declared before the manager on purpose: members are built in this order and destroyed in
    // reverse, so the manager is created when the test's suite is in place and is gone before the
    // suite is.
    test::TemporarySettings suite;
    SettingsManager manager;
};

/// What a chart reported: picked dates, background taps and edits of the bound selection, and how many haptics
/// had played when the first pick or background tap came.
struct Reports
{
    // The lambdas hold this object and the counter by reference, so neither may be gone when the
    // model or the interaction emits. Tests create it after the records, the mode and the starting
    // selection are set, so that it records what the tap or key does and not the setup.
    Reports(StepChartModel& model, StepsChartInteraction& interaction, const HapticCount& haptics)
    {
        QObject::connect(&interaction, &StepsChartInteraction::selectDate, &model, [this, &haptics](const QVariant& d) {
            picked.append(d.toDateTime());
            // Takes the count at the first report only; -1 means none has come yet. A value of 1
            // after the first tap proves that the haptic played before the signal went out, which
            // the final count alone could not show.
            if (hapticsBeforeReport < 0)
                hapticsBeforeReport = haptics.count;
        });
        QObject::connect(&interaction, &StepsChartInteraction::backgroundTap, &model, [this, &haptics] {
            ++backgroundTaps;
            if (hapticsBeforeReport < 0)
                hapticsBeforeReport = haptics.count;
        });
        QObject::connect(&model, &StepChartModel::chartDateSelectionEdited, &model,
                         [this](const QVariant& d) { edits.append(optionalDate(d)); });
    }
    QList<QDateTime> picked;
    int backgroundTaps = 0;
    QList<std::optional<QDateTime>> edits;
    int hapticsBeforeReport = -1;
};

/// The chart's bars as the fake proxy lays them out: one category per bar id.
FakeChart chartFor(const StepChartModel& model)
{
    // A snapshot of the ids at the time of the call, so the model needs its records first. If
    // later records change the ids or their order, the chart has to be built again; new step
    // counts alone leave it valid.
    FakeChart chart;
    for (const StepChartBar& bar : model.bars())
        chart.categories.append(bar.id);
    return chart;
}

} // namespace

TEST(StepChartPresenter, ParseChartInteger)
{
    // The accepted form is an optional single sign and then ASCII digits up to the end. Leading
    // zeros are fine, but blanks, decimals and a lone sign are refused. The twenty-digit number
    // does not fit in 64 bits and has to give no value, not a wrapped one. A digit of another
    // script is refused as well.
    const std::pair<const char*, std::optional<qint64>> cases[] = {
        {"5", 5},
        {"+5", 5},
        {"-3", -3},
        {"031", 31},
        {"", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"5a", std::nullopt},
        {" 5", std::nullopt},
        {"1.5", std::nullopt},
        {"+-1", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"٣", std::nullopt},
    };
    // fromUtf8 keeps the non-ASCII digit a single character, so that case tests the digit rule and
    // not a broken conversion.
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(parseChartInteger(QString::fromUtf8(text)), expected) << text;
}

TEST(StepChartPresenter, AxisLabels)
{
    // The step-count label cuts down to whole thousands and does not round: 2500 gives "2K", and
    // 999 gives "0". All three labels are empty for a value that is not a whole number, and for
    // NaN, which has no integer to convert to.
    const std::tuple<double, const char*, const char*, const char*> cases[] = {
        // value, step-count label, hour label, plain label
        {0, "0", "0:00", "0"},
        {500, "0", "500:00", "500"},
        {999, "0", "999:00", "999"},
        {1000, "1K", "1000:00", "1000"},
        {2500, "2K", "2500:00", "2500"},
        {5000, "5K", "5000:00", "5000"},
        {12500, "12K", "12500:00", "12500"},
        {6, "0", "6:00", "6"},
        {18, "0", "18:00", "18"},
        {6.5, "", "", ""},
        {std::nan(""), "", "", ""},
    };
    for (const auto& [value, steps, hour, plain] : cases) {
        SCOPED_TRACE(value);
        EXPECT_EQ(stepCountAxisLabel(value), QString::fromUtf8(steps));
        EXPECT_EQ(hourAxisLabel(value), QString::fromUtf8(hour));
        EXPECT_EQ(plainStepsAxisLabel(value), QString::fromUtf8(plain));
    }
}

TEST(StepChartPresenter, StepCountScaleMarksWholeThousandsUpToTheTallestBar)
{
    struct Case
    {
        qint64 tallest;
        double upper;
        double stride;
    };
    // A tallest bar of zero or less still gets one full stride, so the domain is not empty. Above
    // that, the top is the bar rounded up to a stride: 12500 with a stride of 5000 gives 15000.
    // 6551 needs the wider stride, since steps of 1000 up to 7000 would make eight marks.
    const Case cases[] = {
        {0, 1000, 1000},         {-5, 1000, 1000},     {300, 1000, 1000},    {872, 1000, 1000},
        {1000, 1000, 1000},      {1500, 2000, 1000},   {4900, 5000, 1000},   {6551, 8000, 2000},
        {10000, 10000, 2000},    {12500, 15000, 5000}, {24000, 25000, 5000}, {45000, 50000, 10000},
        {120000, 125000, 25000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tallest);
        const StepCountScale scale = stepCountScale(c.tallest);
        EXPECT_EQ(scale, (StepCountScale{c.upper, c.stride}));
        // Every mark of the domain has a label of its own.
        QStringList labels;
        // The strides are whole thousands, which doubles add exactly, so the comparison with <=
        // does reach the top mark.
        for (double mark = 0; mark <= scale.upper; mark += scale.stride)
            labels.append(stepCountAxisLabel(mark));
        // The labels cut to thousands, so a stride of 500 would write "0" at both 0 and 500. A set
        // drops such repeats, and equal sizes mean there were none.
        EXPECT_EQ(labels.size(), QSet<QString>(labels.begin(), labels.end()).size()) << labels.join(' ').toStdString();
        EXPECT_GE(labels.size(), 2);
        EXPECT_LE(labels.size(), 7);
        EXPECT_GE(scale.upper, double(c.tallest));
    }
}

TEST(StepChartPresenter, MonthDayAtATapTable)
{
    const DayCalendar calendar(QTimeZone::utc());
    // March 1 is there twice to show that the first record counts. A tap 10 points above the 5000
    // bar is at y = 100; against the second record of 9000, whose bar reaches up to y = 30, it
    // would be a hit, but the table expects none.
    const QList<StepDailyRecord> records = marchDays({{1, 5000}, {2, 0}, {3, 8000}, {1, 9000}});
    FakeChart chart;
    // Five bands of 70 points. "x" has a band but no number, and "31" is a number without a
    // record, so a tap can find a category and still find no day.
    chart.categories = QStringList{"1", "2", "3", "x", "31"};

    struct Case
    {
        const char* name;
        // Changes the chart after the tap point has been worked out. overBar needs a frame and a
        // maxY above zero, so the points come from the intact chart, and only the copy under test
        // loses them.
        std::function<void(FakeChart&)> setUp;
        QPointF tap;
        bool checkHeight;
        std::optional<QDateTime> expected;
    };
    // With the height test a tap may lie up to 8 points above the bar's top: 8 hits and 9 misses.
    // Without it the band alone decides, so 150 points above still finds the day. A missing y
    // scale therefore matters only when the height is checked.
    const Case cases[] = {
        {"5 points above a bar", {}, chart.overBar("1", 5000, 5), true, on(2025, 3, 1)},
        {"10 points above a bar", {}, chart.overBar("1", 5000, 10), true, std::nullopt},
        {"8 points above a bar", {}, chart.overBar("3", 8000, 8), true, on(2025, 3, 3)},
        {"9 points above a bar", {}, chart.overBar("3", 8000, 9), true, std::nullopt},
        {"far above a bar without the height test", {}, chart.overBar("1", 5000, 150), false, on(2025, 3, 1)},
        {"inside a bar", {}, chart.overBar("3", 8000, -40), true, on(2025, 3, 3)},
        {"a day of 0 steps", {}, chart.overBar("2", 0, -1), false, std::nullopt},
        {"a day without a record", {}, chart.overBar("31", 0, -1), false, std::nullopt},
        {"a label that is no number", {}, chart.overBar("x", 0, -1), false, std::nullopt},
        {"left of the plot", {}, QPointF(20, 150), false, std::nullopt},
        {"no plot frame", [](FakeChart& c) { c.frame.reset(); }, QPointF(60, 150), false, std::nullopt},
        {"no y scale with the height test", [](FakeChart& c) { c.maxY = 0; }, chart.overBar("1", 5000, -5), true,
         std::nullopt},
        {"no y scale without it", [](FakeChart& c) { c.maxY = 0; }, chart.overBar("1", 5000, -5), false,
         on(2025, 3, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case works on its own copy, so a frame or scale removed by one case is still there
        // for the next.
        FakeChart tapped = chart;
        // Most cases have no setup, and calling an empty std::function throws.
        if (c.setUp)
            c.setUp(tapped);
        EXPECT_EQ(monthDayAt(c.tap, tapped, records, c.checkHeight, calendar), c.expected);
    }
}

TEST(StepChartPresenter, WeekBarIndexAtATapTable)
{
    const QList<StepDailyRecord> records = marchDays({{9, 3000}, {10, 0}, {11, 10000}});
    FakeChart chart;
    // These labels are positions in the record list, not days of the month. "3" is one past the
    // three records, and "-1" reads as a valid integer, so it is the range check and not the
    // parser that has to refuse it.
    chart.categories = QStringList{"0", "1", "2", "3", "-1", "x"};

    struct Case
    {
        const char* name;
        std::function<void(FakeChart&)> setUp;
        QPointF tap;
        bool checkHeight;
        std::optional<qsizetype> expected;
    };
    // The same tolerance of 8 points as for the month. The result is an index into the records, so
    // the bar at position 2 is March 11, and a zero-step day in the middle keeps its position
    // though it cannot be tapped.
    const Case cases[] = {
        {"5 points above a bar", {}, chart.overBar("0", 3000, 5), true, 0},
        {"10 points above a bar", {}, chart.overBar("0", 3000, 10), true, std::nullopt},
        {"8 points above a bar", {}, chart.overBar("2", 10000, 8), true, 2},
        {"9 points above a bar", {}, chart.overBar("2", 10000, 9), true, std::nullopt},
        {"above a bar without the height test", {}, chart.overBar("0", 3000, 100), false, 0},
        {"a day of 0 steps", {}, chart.overBar("1", 0, -1), false, std::nullopt},
        {"a position past the records", {}, chart.overBar("3", 0, -1), false, std::nullopt},
        {"a negative position", {}, chart.overBar("-1", 0, -1), false, std::nullopt},
        {"a label that is no number", {}, chart.overBar("x", 0, -1), false, std::nullopt},
        {"no plot frame", [](FakeChart& c) { c.frame.reset(); }, QPointF(60, 150), true, std::nullopt},
        {"no y scale", [](FakeChart& c) { c.maxY = 0; }, chart.overBar("0", 3000, -5), true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeChart tapped = chart;
        if (c.setUp)
            c.setUp(tapped);
        EXPECT_EQ(weekBarIndexAt(c.tap, tapped, records, c.checkHeight), c.expected);
    }
}

TEST(MonthlyStepsChartModel, RecordedDaysFirstThenTheMissingLabels)
{
    SettingsScope settings;
    MonthlyStepsChartModel model;
    // Checks the model's signals and indexes on every change made below, and ends the run at the
    // first breach of the item model contract, such as rows changing without an announcement.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);

    QList<StepDailyRecord> february;
    for (int d = 1; d <= 28; ++d)
        february.append(record(on(2025, 2, d), 1000 * d));
    model.setAllDays(oneToThirtyOne());
    model.setStepRecords(february);
    ASSERT_EQ(model.count(), 31);
    // Rows 28 to 30 are the days that February lacks. They come from setAllDays alone, so they
    // have a label and zero steps but no date, and the invalid DateRole is what tells them from a
    // recorded day of zero steps.
    for (int i = 28; i < 31; ++i) {
        const StepChartBar& bar = model.bars().at(i);
        EXPECT_EQ(bar.id, QString::number(i + 1));
        EXPECT_EQ(bar.steps, 0);
        EXPECT_FALSE(bar.date);
        EXPECT_EQ(model.data(model.index(i), StepChartModel::ColorRole).value<QColor>(), inProgress());
        EXPECT_FALSE(model.data(model.index(i), StepChartModel::DateRole).isValid());
    }
    // Row 9 is February 10 with 10000 steps and row 8 has 9000, so the goal in force lies above
    // 9000 and is met at 10000 exactly.
    EXPECT_EQ(model.bars().at(9).steps, 10000);
    EXPECT_EQ(model.data(model.index(9), StepChartModel::ColorRole).value<QColor>(), completed());
    EXPECT_EQ(model.data(model.index(8), StepChartModel::ColorRole).value<QColor>(), inProgress());

    // A skipped day goes after every recorded day, not in calendar order.
    model.setStepRecords(marchDays({{2, 100}, {1, 200}, {4, 300}}));
    QStringList ids;
    for (const StepChartBar& bar : model.bars())
        ids.append(bar.id);
    // The recorded days keep the order they were given in, 2, 1, 4, and the missing labels follow
    // from 3 upwards. The total stays at 31, so no day is lost or drawn twice.
    EXPECT_EQ(ids.mid(0, 5), (QStringList{"2", "1", "4", "3", "5"}));
    EXPECT_EQ(ids.size(), 31);
    EXPECT_EQ(ids.last(), "31");

    // New heights for the same bars are a change, so the chart can animate them; new bars are a reset.
    resets.clear();
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    // Only the count of March 2 differs, and the ids and their order are the same, which is the
    // condition for updating in place. A reset here would make the chart drop its bars and lose
    // the movement from 100 to 900.
    model.setStepRecords(marchDays({{2, 900}, {1, 200}, {4, 300}}));
    EXPECT_EQ(resets.count(), 0);
    EXPECT_GE(changes.count(), 1);
    EXPECT_EQ(model.bars().at(0).steps, 900);
}

TEST(MonthlyStepsChartModel, GoalInForceColoursEachDay)
{
    SettingsScope settings;
    Settings::stepGoal().write(8000);
    // Days before March 5 have no entry and use the current goal of 8000. Two entries share March
    // 10, and the first one counts: 11999 steps on that day are judged against 12000 and fall
    // short, though they would pass 11000.
    Settings::goalChangeLog().write({{"2025-03-05", 5000}, {"2025-03-10", 12000}, {"2025-03-10", 11000}});
    MonthlyStepsChartModel model;
    MonthlyStepsChartModel unfollowed;
    QSignalSpy handedIn(&model, &StepChartModel::settingsManagerChanged);
    model.setSettingsObject(&settings.manager);
    model.setSettingsObject(&settings.manager);
    // Handing in the manager it already has changes nothing and sends no second signal.
    EXPECT_EQ(handedIn.count(), 1);
    EXPECT_EQ(model.settingsObject(), &settings.manager);
    model.setStepRecords(marchDays({{4, 7999}, {4, 8000}, {5, 5000}, {9, 4999}, {10, 11999}, {20, 12000}}));
    // Gets the same records but no manager, to compare with the followed model after the settings
    // change.
    unfollowed.setStepRecords(model.stepRecords());
    const QList<QColor> expected{inProgress(), completed(), completed(), inProgress(), inProgress(), completed()};
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(model.data(model.index(i), StepChartModel::ColorRole).value<QColor>(), expected.at(i)) << i;

    // The chart follows a change of the theme and of the goal while it is shown; one handed no settings keeps
    // those it was made with.
    QSignalSpy colours(&model, &StepChartModel::colorsChanged);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    // The write alone has to reach the model through the manager; no setter is called on the
    // model. The bars must also report a data change, since their colour is a role of the row.
    Settings::colorThemePreset().write(ColorThemePreset::sapphire);
    EXPECT_EQ(colours.count(), 1);
    EXPECT_GE(changes.count(), 1);
    EXPECT_EQ(model.completedColor(), completed(ColorThemePreset::sapphire));
    EXPECT_EQ(model.data(model.index(0), StepChartModel::ColorRole).value<QColor>(),
              inProgress(ColorThemePreset::sapphire));
    // With the log empty, all days fall back to the goal of 8000. March 10 with 11999 steps turns
    // from in progress to completed, while 7999 and 4999 stay below. Row 4 is thus the one that
    // proves the new goal was read.
    Settings::goalChangeLog().write({});
    EXPECT_EQ(model.data(model.index(0), StepChartModel::ColorRole).value<QColor>(),
              inProgress(ColorThemePreset::sapphire));
    EXPECT_EQ(model.data(model.index(3), StepChartModel::ColorRole).value<QColor>(),
              inProgress(ColorThemePreset::sapphire));
    EXPECT_EQ(model.data(model.index(4), StepChartModel::ColorRole).value<QColor>(),
              completed(ColorThemePreset::sapphire));
    EXPECT_EQ(unfollowed.completedColor(), completed());
    // The log it was made with still holds 12000 for March 10, so its bar stays in progress even
    // though the log has since been emptied.
    EXPECT_EQ(unfollowed.data(unfollowed.index(4), StepChartModel::ColorRole).value<QColor>(), inProgress());
}

TEST(MonthlyStepsChartModel, SelectionOpacityOutlineAndBoldLabel)
{
    SettingsScope settings;
    MonthlyStepsChartModel model;
    StepsChartInteraction interaction;
    model.setInteraction(&interaction);
    model.setAllDays(oneToThirtyOne());
    model.setStepRecords(marchDays({{5, 4000}, {6, 6000}}));
    // Created after the records are in, so the count below covers the selection change and not the
    // loading.
    QSignalSpy selection(&model, &StepChartModel::selectionChanged);

    auto opacities = [&] {
        QList<double> values;
        for (int i = 0; i < 3; ++i)
            values.append(model.data(model.index(i), StepChartModel::OpacityRole).toDouble());
        return values;
    };
    auto outlines = [&] {
        QList<double> values;
        for (int i = 0; i < 3; ++i)
            values.append(model.data(model.index(i), StepChartModel::OutlineOpacityRole).toDouble());
        return values;
    };
    EXPECT_EQ(opacities(), (QList<double>{1, 1, 1}));
    EXPECT_EQ(outlines(), (QList<double>{0, 0, 0}));

    model.setChartDateSelection(on(2025, 3, 5, 20)); // any time of the day
    // The record is at 9:00 and the selection at 20:00, so the match is made by calendar day. A
    // comparison of the full times would select nothing.
    EXPECT_EQ(selection.count(), 1);
    EXPECT_EQ(model.selectedBarIdText(), "5");
    // The selected bar keeps full opacity and the others fade to 0.3, placeholders included. With
    // nothing selected no bar fades, so a chart at rest does not look dimmed.
    EXPECT_EQ(opacities(), (QList<double>{1, 0.3, 0.3}));
    EXPECT_EQ(outlines(), (QList<double>{1, 0, 0}));
    EXPECT_TRUE(model.isXLabelBold("5"));
    EXPECT_FALSE(model.isXLabelBold("10"));
    EXPECT_EQ(model.xLabel("5"), "5");
    // What the chart's axis receives: the text, the bold flag and a 20-point minimum width, or null.
    const ui::ChartAxisLabel selectedLabel = model.xAxisLabel("5");
    EXPECT_EQ(selectedLabel.text, "5");
    EXPECT_TRUE(selectedLabel.bold);
    EXPECT_EQ(selectedLabel.minimumWidth, 20);
    EXPECT_FALSE(model.xAxisLabel("10").bold);
    // Day 6 is neither 1 nor a multiple of 5, so it has a bar but no axis text.
    EXPECT_TRUE(model.xAxisLabel("6").text.isEmpty());
    EXPECT_EQ(model.selectedX().toString(), "5");
    const QList<ui::ChartBar> drawn = model.chartBars();
    // Two records and 29 placeholders. The drawn bars carry the same faded opacity and goal colour
    // as the model's roles, so both ways of reading the chart have to agree.
    ASSERT_EQ(drawn.size(), 31);
    EXPECT_EQ(drawn.at(1).x.toString(), "6");
    EXPECT_EQ(drawn.at(1).y, 6000);
    EXPECT_EQ(drawn.at(1).opacity, 0.3);
    EXPECT_EQ(drawn.at(1).color, inProgress());

    // A date without a record selects nothing.
    model.setChartDateSelection(on(2025, 3, 7));
    // March 7 does have a placeholder bar, but the selection looks for a record. If a placeholder
    // counted, all other bars would fade around a bar of no height.
    EXPECT_EQ(model.selectedBarIdText(), "");
    EXPECT_EQ(opacities(), (QList<double>{1, 1, 1}));
    EXPECT_EQ(outlines(), (QList<double>{0, 0, 0}));
    EXPECT_FALSE(model.isXLabelBold("7"));

    // A picked date of PickDay wins over the bound selection; without one the bound selection counts.
    model.setChartDateSelection(on(2025, 3, 5));
    interaction.setMode(StepsChartInteraction::PickDay);
    interaction.setPickedDate(on(2025, 3, 6));
    EXPECT_EQ(model.selectedBarIdText(), "6");
    interaction.setPickedDate(std::nullopt);
    EXPECT_EQ(model.selectedBarIdText(), "5");
    interaction.setPickedDate(on(2025, 3, 6));
    // Leaving PickDay does not clear the picked date; the model just stops using it, and the bound
    // selection for March 5 is in force again.
    interaction.setMode(StepsChartInteraction::SelectBar); // the picked date belongs to PickDay only
    EXPECT_EQ(model.selectedBarIdText(), "5");

    // New records keep the selection on the day that has a record.
    model.setStepRecords(marchDays({{6, 6000}}));
    // The bound date is still March 5, whose record is now gone, so no bar is selected. The
    // selection does not move over to the remaining day.
    EXPECT_EQ(model.selectedBarIdText(), "");
    model.setChartDateSelection(std::nullopt);
    selection.clear();
    model.setChartDateSelection(std::nullopt);
    // Setting the value it already has must stay silent; a signal would make bindings and redraws
    // run for nothing.
    EXPECT_EQ(selection.count(), 0);
}

TEST(MonthlyStepsChartModel, AxisLabelsForOneAndMultiplesOfFive)
{
    MonthlyStepsChartModel model;
    QStringList shown;
    for (const QString& day : oneToThirtyOne()) {
        if (!model.xLabel(day).isEmpty())
            shown.append(model.xLabel(day));
    }
    EXPECT_EQ(shown, (QStringList{"1", "5", "10", "15", "20", "25", "30"}));
    EXPECT_EQ(model.xLabel("abc"), "");
    // Zero passes the multiple-of-five rule, so it keeps its text though no month has such a day.
    // Text that is no number gives an empty label.
    EXPECT_EQ(model.xLabel("0"), "0");
    EXPECT_EQ(model.yLabel(0), "0");
    EXPECT_EQ(model.yLabel(500), "0");
    EXPECT_EQ(model.yLabel(1000), "1K");
    EXPECT_EQ(model.yLabel(12500), "12K");
}

TEST(MonthlyStepsChartModel, PickDayTapsReportWithAHapticEach)
{
    SettingsScope settings;
    HapticCount haptics;
    MonthlyStepsChartModel model;
    vexlo::ui::Haptics feedback(nullptr);
    model.setHaptics(&feedback);
    StepsChartInteraction interaction;
    interaction.setMode(StepsChartInteraction::PickDay);
    model.setInteraction(&interaction);
    model.setAllDays(oneToThirtyOne());
    model.setStepRecords(marchDays({{1, 5000}, {2, 0}, {3, 8000}}));
    Reports reports(model, interaction, haptics);
    // Built after the records, so it has 31 bands of about 11.3 points, one for each bar including
    // the placeholders.
    FakeChart chart = chartFor(model);

    model.tap(chart.overBar("1", 5000, 5), chart);
    // The first tap is a pick, and one haptic had already played when it was reported: feedback
    // comes before the signal, whose receiver may close or rebuild the chart.
    EXPECT_EQ(reports.hapticsBeforeReport, 1);
    model.tap(chart.overBar("1", 5000, 10), chart);
    model.tap(chart.overBar("2", 0, -2), chart);  // a day of 0 steps
    model.tap(chart.overBar("20", 0, -2), chart); // a day without a record
    model.tap(chart.overBar("3", 8000, 8), chart);
    FakeChart empty = chart;
    // Without a plot frame no day can be found, and in PickDay a tap that finds no day still
    // counts as a tap on the background.
    empty.frame.reset();
    model.tap(QPointF(100, 100), empty);

    EXPECT_EQ(reports.picked, (QList<QDateTime>{on(2025, 3, 1), on(2025, 3, 3)}));
    // Six taps split into two picks and four misses: the one 10 points above the bar, the
    // zero-step day, the day without a record and the chart without a frame. Each of the six gives
    // one haptic, hit or miss.
    EXPECT_EQ(reports.backgroundTaps, 4);
    EXPECT_EQ(haptics.count, 6);
    EXPECT_TRUE(reports.edits.isEmpty()); // PickDay never writes the bound selection
}

TEST(MonthlyStepsChartModel, SelectBarTapsToggleTheBoundSelection)
{
    SettingsScope settings;
    HapticCount haptics;
    MonthlyStepsChartModel model;
    vexlo::ui::Haptics feedback(nullptr);
    model.setHaptics(&feedback);
    StepsChartInteraction interaction; // SelectBar
    model.setInteraction(&interaction);
    model.setAllDays(oneToThirtyOne());
    model.setStepRecords(marchDays({{1, 5000}, {2, 0}, {3, 8000}}));
    Reports reports(model, interaction, haptics);
    const FakeChart chart = chartFor(model);

    // 60 points over the bar would be a miss in PickDay; in SelectBar the whole column of the day
    // answers.
    model.tap(chart.overBar("1", 5000, 60), chart); // height is not checked
    ASSERT_EQ(reports.edits.size(), 1);
    EXPECT_EQ(reports.edits.at(0), on(2025, 3, 1));
    // A constant binding: the selection follows the bound value only, so the same tap asks again.
    model.tap(chart.overBar("1", 5000, 60), chart);
    EXPECT_EQ(reports.edits.size(), 2);
    // The model only asks for the edit and does not select the day itself. As the caller has not
    // passed the value back, the second tap finds nothing selected and asks for March 1 again, not
    // for a deselection.
    EXPECT_EQ(model.selectedBarIdText(), "");

    model.setChartDateSelection(reports.edits.last()); // the caller's binding takes the value
    model.tap(chart.overBar("1", 5000, 0), chart);
    ASSERT_EQ(reports.edits.size(), 3);
    EXPECT_EQ(reports.edits.at(2), std::nullopt); // the second tap deselects
    // March 1 is still bound, because the deselection was not passed back. A tap on another day
    // asks for that day directly, with no deselection in between.
    model.tap(chart.overBar("3", 8000, -5), chart);
    EXPECT_EQ(reports.edits.at(3), on(2025, 3, 3));

    model.tap(chart.overBar("2", 0, -2), chart); // a day of 0 steps changes nothing
    FakeChart empty = chart;
    empty.frame.reset();
    model.tap(QPointF(100, 100), empty);
    // A tap that finds no day is dropped in SelectBar: no edit, no background tap and no haptic.
    // The existing selection is therefore not lost by a tap beside the bars.
    EXPECT_EQ(reports.edits.size(), 4);
    EXPECT_EQ(haptics.count, 0);
    EXPECT_TRUE(reports.picked.isEmpty());
    EXPECT_EQ(reports.backgroundTaps, 0);
}

TEST(MonthlyStepsChartModel, TapForAnObjectThatIsNoChartDoesNothing)
{
    MonthlyStepsChartModel model;
    model.setStepRecords(marchDays({{1, 5000}}));
    // Watches the edit signal, the report that a SelectBar tap on a day would make.
    QSignalSpy edits(&model, &StepChartModel::chartDateSelectionEdited);
    QObject notAChart;
    // This overload takes a plain QObject, so it has to check that the object is a chart proxy
    // before use. Another type and a null pointer both end without an edit.
    model.tap(100, 100, &notAChart);
    model.tap(100, 100, nullptr);
    EXPECT_EQ(edits.count(), 0);
}

TEST(WeeklyStepsChartModel, BarsByPositionColouredByTheGoalOfTheirDay)
{
    SettingsScope settings;
    // The current goal is a decoy here: each day has a log entry on or before it. Under 9000,
    // March 9 with 6000 steps would be in progress, but it is completed.
    Settings::stepGoal().write(9000);
    // The goal changed on Wednesday: earlier days are judged by the old goal.
    Settings::goalChangeLog().write({{"2025-03-01", 6000}, {"2025-03-12", 10000}});
    WeeklyStepsChartModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setStepRecords(marchDays({{9, 6000}, {10, 5999}, {11, 9000}, {12, 9999}, {13, 10000}, {14, 0}, {15, 12000}}));
    ASSERT_EQ(model.count(), 7);
    // March 9 to 11 are judged by 6000 and March 12 to 15 by 10000, the day of the change
    // included. So 9000 on Tuesday is completed and 9999 on Wednesday is not.
    const QList<QColor> expected{completed(), inProgress(), completed(), inProgress(),
                                 completed(), inProgress(), completed()};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        // The id is the position and the day is kept apart from it. That is why a week may hold
        // one day twice, or run over a month's end, without two bars sharing a category.
        EXPECT_EQ(model.data(model.index(i), StepChartModel::IdRole).toString(), QString::number(i));
        EXPECT_EQ(model.data(model.index(i), StepChartModel::DayRole).toString(), QString::number(9 + i));
        EXPECT_EQ(model.data(model.index(i), StepChartModel::ColorRole).value<QColor>(), expected.at(i));
        EXPECT_EQ(model.data(model.index(i), StepChartModel::DateRole).toDateTime(), on(2025, 3, 9 + i));
    }
    // Two records of one day get a bar each.
    model.setStepRecords(marchDays({{9, 100}, {9, 200}}));
    EXPECT_EQ(model.count(), 2);
    EXPECT_EQ(model.bars().at(1).day, "9");
    model.setStepRecords({});
    // Unlike a month with its day labels, a week has no placeholders: no records means no bars.
    EXPECT_EQ(model.count(), 0);
}

TEST(WeeklyStepsChartModel, SelectionAndLabelsByPosition)
{
    SettingsScope settings;
    WeeklyStepsChartModel model;
    StepsChartInteraction interaction;
    model.setInteraction(&interaction);
    model.setStepRecords(marchDays({{30, 100}, {31, 200}, {31, 300}}));

    // A label is looked up by position and answers with the day of the record there. Positions
    // outside the list and text that is no number give an empty label.
    EXPECT_EQ(model.xLabel("0"), "30");
    EXPECT_EQ(model.xLabel("1"), "31");
    EXPECT_EQ(model.xLabel("3"), "");
    EXPECT_EQ(model.xLabel("-1"), "");
    EXPECT_EQ(model.xLabel("x"), "");
    EXPECT_FALSE(model.isXLabelBold("1"));

    // The first record of the day is the selected bar.
    model.setChartDateSelection(on(2025, 3, 31, 23));
    EXPECT_EQ(model.selectedBarIdText(), "1");
    EXPECT_TRUE(model.isXLabelBold("1"));
    // The text is read as a number before it is compared, so "+1" and "1" mean the same bar.
    EXPECT_TRUE(model.isXLabelBold("+1"));
    EXPECT_FALSE(model.isXLabelBold("2"));
    const QList<double> opacities{model.data(model.index(0), StepChartModel::OpacityRole).toDouble(),
                                  model.data(model.index(1), StepChartModel::OpacityRole).toDouble(),
                                  model.data(model.index(2), StepChartModel::OpacityRole).toDouble()};
    // Rows 1 and 2 are both March 31, yet only the first stays bright and gets the outline. The
    // selection is one bar, not all bars of its day.
    EXPECT_EQ(opacities, (QList<double>{0.3, 1, 0.3}));
    EXPECT_EQ(model.data(model.index(1), StepChartModel::OutlineOpacityRole).toDouble(), 1);
    EXPECT_EQ(model.data(model.index(2), StepChartModel::OutlineOpacityRole).toDouble(), 0);

    interaction.setMode(StepsChartInteraction::PickDay);
    interaction.setPickedDate(on(2025, 3, 30));
    EXPECT_EQ(model.selectedBarIdText(), "0");
    interaction.setPickedDate(on(2025, 4, 2)); // no record: no bar selected, not the bound one
    // A picked date without a record hides the bound selection, whereas no picked date at all lets
    // it through. The two cases must stay apart, or a day outside the week would light up an
    // unrelated bar.
    EXPECT_EQ(model.selectedBarIdText(), "");
    EXPECT_EQ(model.data(model.index(0), StepChartModel::OpacityRole).toDouble(), 1);

    // An interaction that goes away counts as SelectBar.
    {
        // The inner scope destroys the interaction while the model still refers to it, as happens
        // when its owner goes first.
        StepsChartInteraction shortLived;
        shortLived.setMode(StepsChartInteraction::PickDay);
        shortLived.setPickedDate(on(2025, 3, 30));
        model.setInteraction(&shortLived);
        EXPECT_EQ(model.selectedBarIdText(), "0");
    }
    // The model has to notice the destruction and drop its pointer. It then uses the bound
    // selection again, still March 31 and so bar 1, and not the date picked in the destroyed
    // object.
    EXPECT_EQ(model.interaction(), nullptr);
    EXPECT_EQ(model.selectedBarIdText(), "1");
}

TEST(WeeklyStepsChartModel, TapsInBothModes)
{
    SettingsScope settings;
    HapticCount haptics;
    WeeklyStepsChartModel model;
    vexlo::ui::Haptics feedback(nullptr);
    model.setHaptics(&feedback);
    StepsChartInteraction interaction;
    interaction.setMode(StepsChartInteraction::PickDay);
    model.setInteraction(&interaction);
    model.setStepRecords(marchDays({{9, 3000}, {10, 0}, {11, 10000}}));
    Reports reports(model, interaction, haptics);
    const FakeChart chart = chartFor(model);

    model.tap(chart.overBar("0", 3000, 8), chart);
    model.tap(chart.overBar("0", 3000, 9), chart);
    model.tap(chart.overBar("1", 0, -3), chart);
    model.tap(chart.overBar("2", 10000, 5), chart);
    EXPECT_EQ(reports.picked, (QList<QDateTime>{on(2025, 3, 9), on(2025, 3, 11)}));
    EXPECT_EQ(reports.backgroundTaps, 2);
    EXPECT_EQ(reports.hapticsBeforeReport, 1);
    EXPECT_EQ(haptics.count, 4);

    // An empty chart: every tap misses.
    model.setStepRecords({});
    // Has a plot frame but no categories, so the x lookup is what fails here. It is reported as a
    // background tap, so an empty week still reacts in PickDay.
    FakeChart empty;
    model.tap(QPointF(100, 100), empty);
    EXPECT_EQ(reports.backgroundTaps, 3);

    // Three records again give the ids "0", "1" and "2", so the chart laid out before the records
    // were cleared still fits.
    model.setStepRecords(marchDays({{9, 3000}, {10, 0}, {11, 10000}}));
    interaction.setMode(StepsChartInteraction::SelectBar);
    // 40 points above the bar selects in this mode, though 9 points were a miss in PickDay earlier
    // in the test.
    model.tap(chart.overBar("2", 10000, 40), chart);
    ASSERT_EQ(reports.edits.size(), 1);
    EXPECT_EQ(reports.edits.at(0), on(2025, 3, 11));
    model.setChartDateSelection(reports.edits.at(0));
    model.tap(chart.overBar("2", 10000, -10), chart);
    ASSERT_EQ(reports.edits.size(), 2);
    EXPECT_EQ(reports.edits.at(1), std::nullopt);
    model.tap(chart.overBar("1", 0, -3), chart);
    EXPECT_EQ(reports.edits.size(), 2);
    // The four PickDay taps on bars and the one on the empty chart. The SelectBar taps that
    // followed added none.
    EXPECT_EQ(haptics.count, 5);
}

TEST(HourlyStepsChartModel, OneColourByTheDaysTotalAgainstItsGoal)
{
    SettingsScope settings;
    Settings::stepGoal().write(7000);
    HourlyStepsChartModel model;
    model.setSettingsObject(&settings.manager);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy looks(&model, &HourlyStepsChartModel::looksChanged);

    struct Case
    {
        const char* name;
        QList<GoalChangeEntry> log;
        qint64 total;
        qint64 goal;
        bool reached;
    };
    // An entry applies from its own day onwards: on March 10 the entry of that date gives 5000,
    // while one dated March 11 is ignored. Without an entry that applies, the current goal of 7000
    // stands. Reaching the goal exactly counts, and one step fewer does not.
    const Case cases[] = {
        {"no entry: the current goal", {}, 7000, 7000, true},
        {"one below the current goal", {}, 6999, 7000, false},
        {"an entry after the day does not apply", {{"2025-03-11", 3000}}, 6999, 7000, false},
        {"the latest entry on or before the day", {{"2025-03-01", 9000}, {"2025-03-10", 5000}}, 5000, 5000, true},
        {"an old day under an old entry", {{"2024-01-01", 12000}}, 11999, 12000, false},
    };
    model.setDate(on(2025, 3, 10, 15));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written to the settings and not handed to the model, so each case also checks that the
        // model follows the log through its manager.
        Settings::goalChangeLog().write(c.log);
        model.setTotalSteps(c.total);
        EXPECT_EQ(model.goal(), c.goal);
        EXPECT_EQ(model.isGoalReached(), c.reached);
        // No hourly steps have been set at this point, so the colour rests on the day's total
        // alone. All bars of the day share it, whatever a single hour holds.
        EXPECT_EQ(model.barColor(), c.reached ? completed() : inProgress());
    }
    EXPECT_GE(looks.count(), static_cast<int>(std::size(cases)));

    model.setHourlySteps({{7, 1200}, {8, 3400}, {18, 900}});
    ASSERT_EQ(model.count(), 3);
    // New steps in the same hours change the rows in place, so the bars can animate to their new heights.
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    model.setHourlySteps({{7, 1200}, {8, 3900}, {18, 900}});
    EXPECT_EQ(resets.count(), 0);
    // One signal covers the change. Hours 7, 8 and 18 are the same rows as before, and only the
    // count at 8 moved from 3400 to 3900.
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(model.chartBars().at(1).y, 3900);
    // The x value is the hour as a number and not a text category, so the gap between 8 and 18 can
    // keep its true width on the axis.
    EXPECT_EQ(model.chartBars().at(1).x.toInt(), 8);
    EXPECT_EQ(model.data(model.index(1), HourlyStepsChartModel::HourRole).toInt(), 8);
    EXPECT_EQ(model.data(model.index(1), HourlyStepsChartModel::StepsRole).toDouble(), 3900);
    model.setHourlySteps({});
    EXPECT_EQ(model.count(), 0);
    EXPECT_EQ(model.xLabel(12), "12:00");
    // The axis may put a mark between two hours; such a mark gets no text.
    EXPECT_EQ(model.xLabel(12.5), "");
    EXPECT_EQ(model.yLabel(2500), "2500");
}

TEST(StepsChartInteraction, PickedDateCountsInPickDayOnly)
{
    EXPECT_EQ(optionalDate(QVariant()), std::nullopt);
    // A null can arrive in several forms: an invalid variant, a variant holding a null pointer, or
    // a valid variant holding an invalid date. All have to become nullopt, so that the models need
    // just one test for no date.
    EXPECT_EQ(optionalDate(QVariant::fromValue(nullptr)), std::nullopt);
    EXPECT_EQ(optionalDate(QVariant(QDateTime())), std::nullopt);
    EXPECT_EQ(optionalDate(QVariant(on(2025, 3, 1))), on(2025, 3, 1));
    EXPECT_FALSE(dateVariant(std::nullopt).isValid());

    StepsChartInteraction interaction;
    QSignalSpy picked(&interaction, &StepsChartInteraction::pickedDateChanged);
    EXPECT_EQ(interaction.mode(), StepsChartInteraction::SelectBar);
    interaction.setPickedDateVariant(QVariant(on(2025, 3, 1)));
    // The stored date changed, so the signal is sent even though pickedDate still answers nullopt
    // in this mode.
    EXPECT_EQ(picked.count(), 1);
    EXPECT_EQ(interaction.pickedDate(), std::nullopt); // kept, but SelectBar carries no date
    interaction.setMode(StepsChartInteraction::PickDay);
    EXPECT_EQ(picked.count(), 2); // the date in force changed with the mode
    EXPECT_EQ(interaction.pickedDate(), on(2025, 3, 1));
    interaction.setPickedDateVariant(QVariant(on(2025, 3, 1)));
    // The same date again is no change and sends nothing.
    EXPECT_EQ(picked.count(), 2);
    interaction.setPickedDateVariant(QVariant()); // PickDay without a date: no day picked
    EXPECT_EQ(interaction.pickedDate(), std::nullopt);
    EXPECT_EQ(picked.count(), 3);
}

TEST(StepChartModelKeys, TheArrowsPageKeysHomeAndEndPickDaysAsTapsOnTheirBars)
{
    // The records out of date order, a day twice and a day to come: the keys walk the days up to today in order.
    test::PinnedClock clock(on(2025, 3, 10, 12));
    // One row is one key press. `from` goes to the pick or to the bound selection depending on the
    // mode; `currentDate` is a fallback start for PickDay when nothing is picked.
    struct Case
    {
        const char* name;
        StepsChartInteraction::Mode mode;
        std::optional<int> from;        // the picked (PickDay) or selected (SelectBar) day of March
        std::optional<int> currentDate; // the screen's day of March
        Qt::Key key;
        std::optional<int> expected; // the day asked for; none: nothing asked
    };
    using enum StepsChartInteraction::Mode;
    // The days that can be reached are 1, 3, 5 and 9: the list is sorted, day 3 counts once, and
    // day 11 lies after the pinned today. A pick goes before the screen's day, so Right from 3
    // gives 5 though the screen shows 10. Page Down from 1 is cut off at 9, and in SelectBar with
    // no selection Left starts at the latest day and Right at the first.
    const Case cases[] = {
        {"right from a pick", PickDay, 3, 10, Qt::Key_Right, 5},
        {"left from the screen's day", PickDay, std::nullopt, 5, Qt::Key_Left, 3},
        {"right from the screen's day", PickDay, std::nullopt, 3, Qt::Key_Right, 5},
        {"page down stops at the latest day up to today", PickDay, 1, std::nullopt, Qt::Key_PageDown, 9},
        {"left at the first day asks nothing", PickDay, 1, std::nullopt, Qt::Key_Left, std::nullopt},
        {"home", PickDay, 5, std::nullopt, Qt::Key_Home, 1},
        {"end", PickDay, 1, std::nullopt, Qt::Key_End, 9},
        {"selection: left from none is the latest", SelectBar, std::nullopt, std::nullopt, Qt::Key_Left, 9},
        {"selection: right from none is the first", SelectBar, std::nullopt, std::nullopt, Qt::Key_Right, 1},
        {"selection: home from none", SelectBar, std::nullopt, std::nullopt, Qt::Key_Home, 1},
        {"selection: end from none", SelectBar, std::nullopt, std::nullopt, Qt::Key_End, 9},
        {"selection: left", SelectBar, 9, std::nullopt, Qt::Key_Left, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsScope settings;
        HapticCount haptics;
        WeeklyStepsChartModel model;
        StepsChartInteraction interaction;
        interaction.setMode(c.mode);
        model.setInteraction(&interaction);
        // March 3 has records at 9:00 and 18:00. If the keys walked records and not days, Left
        // from March 5 could stop at the later one.
        model.setStepRecords({record(on(2025, 3, 5), 10), record(on(2025, 3, 1), 10), record(on(2025, 3, 3), 10),
                              record(on(2025, 3, 3, 18), 10), record(on(2025, 3, 9), 10), record(on(2025, 3, 11), 10)});
        if (c.from && c.mode == PickDay)
            interaction.setPickedDate(on(2025, 3, *c.from));
        if (c.from && c.mode == SelectBar)
            model.setChartDateSelection(on(2025, 3, *c.from));
        // Midnight, while the records are at 9:00, so finding the start has to go by calendar day.
        if (c.currentDate)
            model.setCurrentDate(on(2025, 3, *c.currentDate, 0));
        Reports reports(model, interaction, haptics);

        // True even where nothing is asked: at the first day Left still belongs to the chart and
        // must not go on to the screen and move something else there.
        EXPECT_TRUE(model.keyPressed(c.key));
        // Picks are widened to optional dates so that both modes can be compared with the same
        // code below.
        const QList<std::optional<QDateTime>> asked =
            c.mode == PickDay ? QList<std::optional<QDateTime>>(reports.picked.cbegin(), reports.picked.cend())
                              : reports.edits;
        if (c.expected) {
            ASSERT_EQ(asked.size(), 1);
            // The hour is compared too. For March 3 this means the 9:00 record, the first of the
            // two, is the one reported.
            EXPECT_EQ(asked.first(), on(2025, 3, *c.expected));
        } else {
            EXPECT_TRUE(asked.isEmpty());
        }
    }
}

TEST(StepChartModelKeys, SpaceAndReturnPressTheChartAndOtherKeysAreLeftToTheScreen)
{
    SettingsScope settings;
    HapticCount haptics;
    WeeklyStepsChartModel model;
    StepsChartInteraction interaction;
    model.setInteraction(&interaction);
    model.setStepRecords(marchDays({{1, 5000}, {2, 7000}}));
    Reports reports(model, interaction, haptics);

    // SelectBar: Return selects the latest day, Space (the caller having taken it) drops it again.
    EXPECT_TRUE(model.keyPressed(Qt::Key_Return));
    ASSERT_EQ(reports.edits.size(), 1);
    // With nothing selected, the key takes the latest recorded day as its bar, the same start as
    // the Left arrow has in SelectBar.
    EXPECT_EQ(reports.edits.last(), on(2025, 3, 2));
    model.setChartDateSelection(reports.edits.last());
    // The accessible name follows the selection, so a screen reader learns the day and its count
    // after a key press. It returns to the general name once the selection is gone.
    EXPECT_EQ(model.accessibleName(), QStringLiteral("Sunday, March 2: 7,000 steps"));
    EXPECT_TRUE(model.keyPressed(Qt::Key_Space));
    EXPECT_EQ(reports.edits.last(), std::nullopt);
    model.setChartDateSelection(std::nullopt);
    EXPECT_EQ(model.accessibleName(), QStringLiteral("Steps by day"));

    // PickDay: Space is a tap on the background, which opens the range picker.
    interaction.setMode(StepsChartInteraction::PickDay);
    // Qt has separate codes for Return and for Enter on the keypad. Together with the two presses
    // above, this shows that all three press the chart.
    EXPECT_TRUE(model.keyPressed(Qt::Key_Enter));
    EXPECT_EQ(reports.backgroundTaps, 1);

    // False tells the caller that the key was not used, so it can still scroll, move the focus or
    // close the screen. Up and Down are among them because the bars lie side by side.
    for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Tab, Qt::Key_Escape, Qt::Key_A})
        EXPECT_FALSE(model.keyPressed(key)) << key;
    EXPECT_EQ(reports.edits.size(), 2);
    EXPECT_EQ(reports.backgroundTaps, 1);
}

TEST(KeySteps, EachKeyMovesAlongItsAxisByOnePageOrToAnEnd)
{
    using vexlo::presentation::keyStepToEnd;
    // The direction depends on the control. Up is -1 in a vertical list, towards its start, but +1
    // on a slider, where it raises the value; the page keys turn round in the same way. Home and
    // End give a fixed large step that does not depend on the page size.
    const std::tuple<Qt::Key, int, int, int> cases[] = {
        // key, horizontal, vertical, slider (page 7)
        {Qt::Key_Left, -1, 0, -1},
        {Qt::Key_Right, 1, 0, 1},
        {Qt::Key_Up, 0, -1, 1},
        {Qt::Key_Down, 0, 1, -1},
        {Qt::Key_PageUp, -7, -7, 7},
        {Qt::Key_PageDown, 7, 7, -7},
        {Qt::Key_Home, -keyStepToEnd, -keyStepToEnd, -keyStepToEnd},
        {Qt::Key_End, keyStepToEnd, keyStepToEnd, keyStepToEnd},
        {Qt::Key_Space, 0, 0, 0},
        {Qt::Key_Tab, 0, 0, 0},
    };
    for (const auto& [key, horizontal, vertical, slider] : cases) {
        // The second argument is the page size, so Page Down gives 7 here. A result of 0 means the
        // key does not move this control, as with Up on a horizontal one or Space on all three.
        EXPECT_EQ(KeySteps::horizontal(key, 7), horizontal) << key;
        EXPECT_EQ(KeySteps::vertical(key, 7), vertical) << key;
        EXPECT_EQ(KeySteps::slider(key, 7), slider) << key;
    }
}
