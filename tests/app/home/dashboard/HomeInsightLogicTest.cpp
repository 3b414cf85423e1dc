// The home tab's small views' logic: the step comparison, the mode pickers and the insight rules.
#include "app/home/cards/ModePickerModel.h"
#include "app/home/dashboard/AverageStepComparison.h"
#include "app/home/dashboard/InsightContent.h"
#include "platform/ui/Services.h"
#include "platform/widgets/WidgetCenter.h"
#include "tests/app/home/ScriptedHomeServices.h"

#include "tests/support/LogCapture.h"
#include "tests/support/TestPrinting.h"

#include <QAbstractItemModelTester>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <limits>

using namespace vexlo;
using namespace vexlo::home;

namespace {

// These two colours belong to the classic preset. They are also what an unknown theme name is
// expected to give, so the theme test and the presenter test both compare against them.
const QColor classicInProgress(0xED, 0x77, 0x2F);
const QColor classicCompleted(0x34, 0xC7, 0x59);

// Turns the haptics' debug lines on, so a test can see them in the log.
struct HapticLines
{
    // Filter rules are global to the process and each call replaces the whole set, so the
    // destructor's empty string takes the haptics rule away again before the next test runs.
    HapticLines() { QLoggingCategory::setFilterRules(QStringLiteral("vexlo.ui.debug=true")); }
    ~HapticLines() { QLoggingCategory::setFilterRules(QString()); }
};

} // namespace

// Checks three free functions against one table, so that the bar count, the side and the wording
// agree for the same pair of numbers.
TEST(AverageStepComparison, BarsSideAndSummary)
{
    struct Case
    {
        qint64 current;
        qint64 average;
        qint64 bars;
        qint64 filled;
        bool ahead;
        const char* summary;
    };
    // The filled count is current / average * bars, cut to a whole number and kept between 0 and
    // bars: 6000 / 8000 * 20 = 15. An average of zero or below fills nothing, even when the side
    // is ahead. Equal values count as ahead. In the last row the true difference doesn't fit in a
    // qint64, so the summary shows the largest one.
    const Case cases[] = {
        {6000, 8000, 20, 15, false, "2,000 behind 8,000 average"},
        {8000, 8000, 20, 20, true, "0 ahead of 8,000 average"},
        {7999, 8000, 20, 19, false, "1 behind 8,000 average"},       // 19.9975 is cut to 19
        {16000, 8000, 20, 20, true, "8,000 ahead of 8,000 average"}, // passing the average fills all, no more
        {5000, 0, 20, 0, true, "5,000 ahead of 0 average"},
        {0, -10, 20, 0, true, "10 ahead of -10 average"},
        {-50, 100, 20, 0, false, "150 behind 100 average"}, // a negative ratio fills nothing
        {6000, 8000, 0, 0, false, "2,000 behind 8,000 average"},
        {1, 3, 3, 1, false, "2 behind 3 average"},
        {1234567, 1000000, 20, 20, true, "234,567 ahead of 1,000,000 average"},
        {std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(), 20, 0, false,
         "9,223,372,036,854,775,807 behind 9,223,372,036,854,775,807 average"}, // the difference saturates
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.current << " against " << c.average << ", " << c.bars << " bars");
        EXPECT_EQ(filledBarCount(c.current, c.average, c.bars), c.filled);
        EXPECT_EQ(isAheadOfAverage(c.current, c.average), c.ahead);
        // The summary carries the size of the difference without a sign; the words ahead and
        // behind tell the direction. For -50 against 100 that is 150 behind.
        EXPECT_EQ(comparisonSummary(c.current, c.average), QString::fromUtf8(c.summary));
    }
}

TEST(AverageStepComparison, SummaryUsesTheLocalesGrouping)
{
    // The locale changes only the digit grouping; the words around the numbers stay English.
    EXPECT_EQ(comparisonSummary(6000, 8000, QLocale(QLocale::German, QLocale::Germany)),
              QStringLiteral("2.000 behind 8.000 average"));
}

TEST(AverageStepComparison, ThemeColourBySideAndPreset)
{
    // The first argument is the side: false picks the in-progress colour and true the completed
    // one.
    EXPECT_EQ(comparisonColor(false, QStringLiteral("classic")), classicInProgress);
    EXPECT_EQ(comparisonColor(true, QStringLiteral("classic")), classicCompleted);
    EXPECT_EQ(comparisonColor(false, QStringLiteral("sapphire")), QColor(0x2E, 0x5B, 0xB6));
    EXPECT_EQ(comparisonColor(true, QStringLiteral("sapphire")), QColor(0x14, 0x34, 0x6E));
    // A theme name that isn't known falls back to the classic colours, so a stale or mistyped
    // setting still gives a usable colour.
    EXPECT_EQ(comparisonColor(true, QStringLiteral("noSuchTheme")), classicCompleted);
}

TEST(AverageStepComparison, PresenterFollowsItsInputs)
{
    AverageStepComparison presenter;
    // The spy has to exist before the first setter runs, because the count further down includes
    // the signals from the initial values.
    QSignalSpy changed(&presenter, &AverageStepComparison::inputsChanged);
    presenter.setCurrentSteps(6000);
    presenter.setAverageSteps(8000);
    // No bar total has been set yet, so this also pins the presenter's default: a ratio of 0.75
    // over 20 bars gives 15.
    EXPECT_EQ(presenter.filledCount(), 15);
    EXPECT_FALSE(presenter.ahead());
    EXPECT_EQ(presenter.symbolName(), QStringLiteral("arrow.down.right"));
    EXPECT_EQ(presenter.themeColor(), classicInProgress);
    presenter.setCurrentSteps(9000);
    EXPECT_TRUE(presenter.ahead());
    EXPECT_EQ(presenter.symbolName(), QStringLiteral("arrow.up.right"));
    EXPECT_EQ(presenter.themeColor(), classicCompleted);
    EXPECT_EQ(presenter.summaryText(), QStringLiteral("1,000 ahead of 8,000 average"));
    // One signal for each setter call that changed a value: 6000, 8000, then 9000.
    EXPECT_EQ(changed.count(), 3);
    presenter.setCurrentSteps(9000); // no change, no signal
    EXPECT_EQ(changed.count(), 3);
    presenter.setTotalBars(-4); // never negative
    EXPECT_EQ(presenter.totalBars(), 0);
    // 9000 against 8000 would fill the whole row, but a row of zero bars has nothing to fill.
    EXPECT_EQ(presenter.filledCount(), 0);
}

TEST(ModePickerModel, RowsTitlesAndWidthsOfEachPicker)
{
    struct Case
    {
        ModePickerModel::Options options;
        QStringList modes;
        QStringList titles;
        qreal width;
    };
    const Case cases[] = {
        {ModePickerModel::CalendarModes, {"daily", "weekly", "monthly"}, {"Day", "Week", "Month"}, 200},
        {ModePickerModel::DashboardInsightModes,
         {"off", "stepComparison", "yearlyGoal"},
         {"Off", "Average", "Yearly Goal"},
         220},
        {ModePickerModel::InsightLineModes,
         {"off", "motivationalMessage", "stepComparison", "yearlyGoal"},
         {"Off", "Message", "Average", "Yearly Goal"},
         220},
    };
    ModePickerModel model;
    // The tester watches the model's signals and aborts on an inconsistent one. It is attached
    // before the first setOptions so that each change of rows, including the step from three rows
    // to four, is checked.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // One model serves all the cases, so every switch must replace the previous picker's rows,
    // titles and width completely.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.options));
        model.setOptions(c.options);
        EXPECT_EQ(model.modes(), c.modes);
        EXPECT_EQ(model.listWidth(), c.width);
        // This must be an ASSERT: the loop below indexes the expected lists by row, and a model
        // with extra rows would read past their end.
        ASSERT_EQ(model.rowCount(), c.titles.size());
        for (int row = 0; row < model.rowCount(); ++row) {
            EXPECT_EQ(model.data(model.index(row), ModePickerModel::TitleRole).toString(), c.titles[row]);
            EXPECT_EQ(model.data(model.index(row), ModePickerModel::ModeRole).toString(), c.modes[row]);
        }
    }
}

TEST(ModePickerModel, CheckmarkOnTheSelectedModeOnly)
{
    ModePickerModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setOptions(ModePickerModel::DashboardInsightModes);
    // Created after setOptions, so that only signals caused by changing the selection are counted.
    QSignalSpy dataChanged(&model, &QAbstractItemModel::dataChanged);
    // Reads the checkmark opacity row by row, in the order off, stepComparison, yearlyGoal; 1
    // marks the selected row.
    auto opacities = [&] {
        QList<double> result;
        for (int row = 0; row < model.rowCount(); ++row)
            result.append(model.data(model.index(row), ModePickerModel::CheckmarkOpacityRole).toDouble());
        return result;
    };
    model.setSelection(QStringLiteral("stepComparison"));
    EXPECT_EQ(opacities(), (QList<double>{0, 1, 0}));
    EXPECT_EQ(dataChanged.count(), 1);
    // The message is not offered here: no row carries the checkmark.
    model.setSelection(QStringLiteral("motivationalMessage"));
    EXPECT_EQ(opacities(), (QList<double>{0, 0, 0}));
    model.setSelection(QStringLiteral("motivationalMessage"));
    // Three selections were made but only two signals are expected: the second took the checkmark
    // off the middle row, and the third repeated the same mode.
    EXPECT_EQ(dataChanged.count(), 2);
}

TEST(ModePickerModel, ChoosingReportsTheModeAndInsightPickersReloadTheWidgets)
{
    // Without this the haptic's debug line wouldn't reach the captured log, and the comparison of
    // log lines below would fail.
    HapticLines haptics;
    test::LogCapture log;
    widgets::WidgetCenter widgetCenter;
    test::ScriptedHomeServices services;
    // Routes the model's reload request to a real widget center, whose counter and log line the
    // cases then check.
    services.onReloadWidgetTimelines = [&widgetCenter] { widgetCenter.reloadAllTimelines(); };
    struct Case
    {
        ModePickerModel::Options options;
        QString selection;
        int row;
        QString chosen;
        int reloads;
    };
    const Case cases[] = {
        {ModePickerModel::DashboardInsightModes, "stepComparison", 2, "yearlyGoal", 1},
        {ModePickerModel::DashboardInsightModes, "stepComparison", 1, "stepComparison", 1}, // same mode again
        {ModePickerModel::InsightLineModes, "off", 1, "motivationalMessage", 1},
        {ModePickerModel::CalendarModes, "daily", 0, "daily", 0}, // the calendar's owner reloads nothing here
        {ModePickerModel::CalendarModes, "daily", 2, "monthly", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen.toStdString());
        ModePickerModel model;
        // A Haptics built on a null pointer is enough here, since the test looks only at the line
        // it logs.
        ui::Haptics haptics{nullptr};
        model.setHaptics(&haptics);
        model.setServices(&services);
        model.setOptions(c.options);
        model.setSelection(c.selection);
        QSignalSpy chosen(&model, &ModePickerModel::chosen);
        // The widget center is shared by all the cases and its counter keeps growing, so each case
        // compares against the value from just before its own choice.
        const int before = widgetCenter.reloadRequestCount();
        // Drops whatever the setup logged, so that the list compared below holds only what
        // choose() caused.
        log.clear();
        model.choose(c.row);
        // Stops the test when nothing was reported, because first() on an empty spy isn't valid.
        ASSERT_EQ(chosen.count(), 1);
        EXPECT_EQ(chosen.first().first().toString(), c.chosen);
        EXPECT_EQ(widgetCenter.reloadRequestCount() - before, c.reloads);
        // The picker keeps no state: the owner moves the checkmark.
        EXPECT_EQ(model.selection(), c.selection);
        QStringList expected{QStringLiteral("[UI] haptic selection")};
        if (c.reloads)
            expected.append(QStringLiteral("[Widgets] reload of all timelines requested"));
        EXPECT_EQ(log.lines(), expected); // the haptic comes first
    }
    ModePickerModel model;
    QSignalSpy chosen(&model, &ModePickerModel::chosen);
    // Rows outside the list must be ignored without a signal: 3 is one past the end of a three-row
    // picker, and -1 is Qt's usual row for no item.
    model.choose(3);
    model.choose(-1);
    EXPECT_EQ(chosen.count(), 0);
}

TEST(InsightContent, WhatEachPlaceShowsAndWhetherItOpensThePicker)
{
    using enum InsightKind;
    struct Case
    {
        const char* mode;
        bool hasComparison;
        bool hasYearly;
        const char* message;
        InsightKind section;
        bool sectionTaps;
        InsightKind line;
        bool lineTaps;
    };
    // What is shown depends on the data, but whether a tap opens the picker depends on the mode
    // and the place alone. An insight with missing data therefore shows nothing yet stays
    // tappable, while off is never tappable. The dashboard section doesn't show the message at
    // all, so message mode leaves it empty and untappable.
    const Case cases[] = {
        {"motivationalMessage", true, true, "Keep going!", none, false, message, true},
        {"motivationalMessage", false, false, "", none, false, none, true},
        {"off", true, true, "Keep going!", none, false, none, false},
        {"stepComparison", true, true, "Keep going!", comparison, true, comparison, true},
        {"stepComparison", false, true, "Keep going!", none, true, none, true}, // no average, no bars
        {"yearlyGoal", false, true, "", yearlyGoal, true, yearlyGoal, true},
        {"yearlyGoal", true, false, "", none, true, none, true},
        {"somethingNew", true, true, "Hi", none, false, message, true}, // read as the default, the message
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " comparison " << c.hasComparison << " yearly " << c.hasYearly);
        const InsightInputs inputs{QString::fromLatin1(c.mode), c.hasComparison, c.hasYearly,
                                   QString::fromLatin1(c.message)};
        EXPECT_EQ(insightKind(InsightPlacement::dashboardSection, inputs), c.section);
        EXPECT_EQ(insightOpensPicker(InsightPlacement::dashboardSection, inputs.mode), c.sectionTaps);
        EXPECT_EQ(insightKind(InsightPlacement::cardLine, inputs), c.line);
        EXPECT_EQ(insightOpensPicker(InsightPlacement::cardLine, inputs.mode), c.lineTaps);
    }
}

TEST(InsightContent, APickerOpeningInsightSaysWhatItShowsAndWhatItDoes)
{
    using enum InsightKind;
    // Only the message kind uses the text passed in; the other two have fixed wording. The kind
    // none gives an empty name even when there is a text.
    const std::tuple<InsightKind, const char*, const char*> cases[] = {
        {message, "Keep going!", "Insight: Keep going!"},
        {comparison, "Keep going!", "Insight: Steps against your average"},
        {yearlyGoal, "", "Insight: Yearly goal progress"},
        {none, "Keep going!", ""},
    };
    for (const auto& [kind, text, expected] : cases)
        EXPECT_EQ(insightAccessibleName(kind, QString::fromUtf8(text)), QString::fromUtf8(expected)) << text;
}

TEST(InsightContent, MessageSizeFollowsTheWidth)
{
    // The size is a twentieth of the width, held between 16 and 24: 330 gives 16.5, while 600
    // would give 30 and is cut to 24. The widths 320 and 480 are where the limits begin.
    const std::pair<qreal, qreal> cases[] = {{0, 16}, {320, 16}, {330, 16.5}, {400, 20}, {480, 24}, {600, 24}};
    for (const auto& [width, size] : cases)
        EXPECT_DOUBLE_EQ(insightMessageFontSize(width), size) << width;

    InsightContent content;
    QSignalSpy changed(&content, &InsightContent::changed);
    content.setPlacement(InsightContent::CardLine);
    content.setMode(QStringLiteral("motivationalMessage"));
    content.setMessage(QStringLiteral("Keep going!"));
    content.setWidth(400);
    EXPECT_EQ(content.kind(), InsightContent::Message);
    EXPECT_DOUBLE_EQ(content.messageFontSize(), 20);
    EXPECT_EQ(content.pickerOptions(), ModePickerModel::InsightLineModes);
    // Each of the four setters changed its value and so signalled once.
    EXPECT_EQ(changed.count(), 4);
    // Only the place changes here. The same mode and message now show nothing, and the picker
    // options switch to the list without the message.
    content.setPlacement(InsightContent::DashboardSection);
    EXPECT_EQ(content.kind(), InsightContent::None);
    EXPECT_FALSE(content.opensPicker());
    EXPECT_EQ(content.pickerOptions(), ModePickerModel::DashboardInsightModes);
}
