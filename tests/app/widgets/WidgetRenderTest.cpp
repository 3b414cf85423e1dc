// `vexlo-widgets --render` over days, a goal and workouts of the test's own: every kind in every family it comes
// in, light and dark, each picture checked where its data is drawn (a bar's colour at the bar's place, the day
// cells of a calendar, the text of a lock-screen family), not by its size alone. Charts animate into place: the
// picture must be the settled one.
#include "app/settings/Settings.h"
#include "app/settings/SettingsSuite.h"
#include "app/steps/RecordCoding.h"
#include "app/widgets/StepWidgetKinds.h"
#include "app/widgets/charts/ChartWidgetKinds.h"
#include "app/workouts/store/WorkoutRepository.h"
#include "platform/widgets/WidgetTimeline.h"
#include "tests/support/CommandLineChecks.h"
#include "tests/support/QmlHarness.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

using namespace vexlo;
using namespace vexlo::widgets;

namespace {

QString program()
{
    return qEnvironmentVariable("VEXLO_TEST_BINARY_DIR") + QStringLiteral("/app/widgets/vexlo-widgets");
}

/// The part of a picture (in points, of the family's size) where a kind draws its data.
struct Region
{
    qreal left, top, right, bottom; // fractions of the width and the height
};

/// Pixels in `region` of `image` within `tolerance` (per channel) of `colour`, fully opaque.
int pixelsNear(const QImage& image, const Region& region, const QColor& colour, int tolerance = 40)
{
    const QRect area(QPoint(int(region.left * image.width()), int(region.top * image.height())),
                     QPoint(int(region.right * image.width()) - 1, int(region.bottom * image.height()) - 1));
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.alpha() > 240 && std::abs(pixel.red() - colour.red()) <= tolerance &&
                std::abs(pixel.green() - colour.green()) <= tolerance &&
                std::abs(pixel.blue() - colour.blue()) <= tolerance)
                ++count;
        }
    }
    return count;
}

/// Pixels in `region` that something drew over (any colour, mostly opaque).
int drawnPixels(const QImage& image, const Region& region)
{
    const QRect area(QPoint(int(region.left * image.width()), int(region.top * image.height())),
                     QPoint(int(region.right * image.width()) - 1, int(region.bottom * image.height()) - 1));
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            count += qAlpha(image.pixel(x, y)) > 200 ? 1 : 0;
    }
    return count;
}

/// What one kind in one family must show where its data is: at least `pixels` of the data's colour in `region`
/// (the share of the region a few bars or cells cover), or, for the monochrome lock-screen families (no colour),
/// that many drawn pixels of its text.
struct Expectation
{
    QString kind;
    WidgetFamily family;
    Region region;
    /// The data's colour in the light and in the dark appearance.
    std::pair<QColor, QColor> colour;
    int pixels;
};

const std::pair<QColor, QColor> completed{"#34C759", "#34C759"};  // the classic theme's goal met
const std::pair<QColor, QColor> inProgress{"#ED772F", "#ED772F"}; // the classic theme's goal not met yet
const std::pair<QColor, QColor> running{"#B765F1", "#B765F1"};    // a run's colour, as the workout kinds give it
const std::pair<QColor, QColor> label{"#000000", "#FFFFFF"};      // the text of numbers
const std::pair<QColor, QColor> monochrome;                       // a lock-screen family's drawing

class WidgetRender : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QDateTime now = QDateTime::currentDateTime();
        QList<StepDailyRecord> days;
        for (int back = 150; back >= 0; --back) {
            StepDailyRecord day = StepDailyRecord::make(now.addDays(-back));
            // Most days meet the 10,000-step goal; every fourth does not.
            day.stepCount = back % 4 == 1 ? 4200 : 12000 + back * 10;
            day.distance = double(day.stepCount) * 0.00075;
            day.calories = 300;
            if (back == 0) {
                // Today: steps every hour from 6 to 17, most of them in the morning walk.
                for (int hour = 6; hour <= 17; ++hour)
                    day.hourlySteps.append({hour, hour == 8 ? 5000 : 600});
                day.stepCount = 5000 + 11 * 600;
            }
            days.append(day);
        }
        ASSERT_TRUE(settingsSuite().setValue(QStringLiteral("stepRecords"), RecordCoding::encodeStepRecords(days)));
        Settings::stepGoal().write(10000);
        Settings::yearlyStepGoal().write(1000000);
        ASSERT_TRUE(settingsSuite().synchronize());

        WorkoutRepository workouts(WorkoutRepository::sharedContainer());
        for (int i = 0; i < 12; ++i) {
            WorkoutData run;
            run.id = QUuid::createUuid();
            run.workoutType = QStringLiteral("Running");
            run.startDate = now.addDays(-i * 3).addSecs(-3600);
            run.endDate = run.startDate.addSecs(2400);
            run.duration = 2400;
            run.distance = 7000 + i * 100;
            run.activeEngery = 420;
            run.averagePace = 5.7;
            ASSERT_TRUE(workouts.upsert(run));
        }
        workouts.close();
    }

    /// Renders `kind` in `family`; the picture, null (with a failure) when the command failed.
    QImage render(const QString& kind, WidgetFamily family, bool dark)
    {
        const QString png = out_.filePath(kind + familyName(family) + (dark ? "-dark" : "") + ".png");
        QStringList arguments{QStringLiteral("--render"), kind, familyName(family), png};
        if (dark)
            arguments.append(QStringLiteral("--dark"));
        QProcess process;
        process.start(program(), arguments);
        if (!process.waitForFinished(60000)) {
            ADD_FAILURE() << "the render of " << kind.toStdString() << " did not end";
            return {};
        }
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        QImage image(png);
        // Kept beside the views' screenshots, to look at.
        image.save(test::QmlHarness::screenshotDirectory() + QStringLiteral("/WidgetRender_") + kind + u'_' +
                   familyName(family) + (dark ? QStringLiteral("-dark.png") : QStringLiteral("-light.png")));
        return image;
    }

    QTemporaryDir out_;
};

} // namespace

TEST_F(WidgetRender, EveryKindInEveryFamilyDrawsItsDataLightAndDark)
{
    // Regions are fractions of the picture: a chart's plot below its header, a calendar's grid, a ring, a line of
    // text. The pixel counts are a fraction of what the data covers at two pixels a point.
    const QList<Expectation> expectations{
        // Today: 11,600 steps, large in the middle on the home screen, as text on the lock screen.
        {QStringLiteral("TodayStepCountWidget"), WidgetFamily::Small, {0.1, 0.3, 0.9, 0.7}, label, 600},
        {QStringLiteral("TodayStepCountWidget"), WidgetFamily::Medium, {0.2, 0.3, 0.8, 0.7}, label, 600},
        {QStringLiteral("TodayStepCountWidget"), WidgetFamily::Large, {0.1, 0.3, 0.9, 0.7}, label, 600},
        {QStringLiteral("TodayStepCountWidget"),
         WidgetFamily::AccessoryCircular,
         {0.2, 0.35, 0.8, 0.75},
         monochrome,
         100},
        {QStringLiteral("TodayStepCountWidget"), WidgetFamily::AccessoryRectangular, {0, 0, 1, 1}, monochrome, 150},
        {QStringLiteral("TodayStepCountWidget"), WidgetFamily::AccessoryInline, {0, 0, 1, 1}, monochrome, 100},
        // The streak's days, met in the goal's colour.
        {QStringLiteral("StreakWidget"), WidgetFamily::Small, {0, 0.1, 1, 0.5}, completed, 200},
        {QStringLiteral("StreakWidget"), WidgetFamily::Medium, {0, 0.45, 1, 0.85}, completed, 300},
        // The charts' bars in the plot, under the header and left of the axis.
        {QStringLiteral("HourlyStepChartWidget"), WidgetFamily::Medium, {0, 0.3, 0.85, 0.8}, inProgress, 400},
        {QStringLiteral("WeeklyStepChartWidget"), WidgetFamily::Small, {0, 0.4, 1, 1}, completed, 400},
        {QStringLiteral("WeeklyStepChartWidget"), WidgetFamily::Medium, {0, 0.3, 0.85, 0.9}, completed, 800},
        {QStringLiteral("MonthlyStepChartWidget"), WidgetFamily::Medium, {0, 0.3, 0.85, 0.9}, completed, 300},
        // The calendars' day cells.
        {QStringLiteral("MonthlyStepCalendarWidget"), WidgetFamily::Small, {0, 0.25, 1, 1}, completed, 300},
        {QStringLiteral("YearlyStepCalendarWidget"), WidgetFamily::Medium, {0, 0.2, 1, 1}, completed, 150},
        {QStringLiteral("YearlyStepCalendarWidget"), WidgetFamily::Large, {0, 0.15, 1, 1}, completed, 300},
        {QStringLiteral("WorkoutCalendarWidget"), WidgetFamily::Medium, {0, 0.2, 1, 1}, running, 150},
        // The year's steps so far.
        {QStringLiteral("YearlyGoalWidget"), WidgetFamily::Small, {0.08, 0.22, 0.7, 0.4}, label, 400},
        {QStringLiteral("YearlyGoalWidget"), WidgetFamily::Medium, {0.05, 0.22, 0.5, 0.42}, label, 400},
        // The latest run's symbol in its colour.
        {QStringLiteral("WorkoutHighlightsWidget"), WidgetFamily::Small, {0, 0, 1, 0.7}, running, 150},
        {QStringLiteral("WorkoutHighlightsWidget"), WidgetFamily::Medium, {0, 0, 1, 0.7}, running, 150},
    };
    // Every kind the board offers, in every family it comes in: no more, no fewer.
    charts::StoredStepDays days(settingsSuite());
    struct NoWorkouts final : charts::WidgetWorkoutSource
    {
        QList<WorkoutSummaryRow> workoutSummaries(const QDateTime&, const QDateTime&) override { return {}; }
        std::optional<WorkoutData> highlightWorkout(charts::WorkoutHighlight) override { return std::nullopt; }
    } noWorkouts;
    const charts::ChartWidgetSources sources{settingsSuite(), days, noWorkouts};
    QStringList offered;
    WidgetKinds kinds = makeStepWidgetKinds(settingsSuite());
    for (auto& kind : makeChartWidgetKinds(sources))
        kinds.push_back(std::move(kind));
    for (const auto& kind : kinds) {
        for (const WidgetFamily family : kind->families())
            offered << kind->kind() + u' ' + familyName(family);
    }
    QStringList checked;
    for (const Expectation& e : expectations)
        checked << e.kind + u' ' + familyName(e.family);
    offered.sort();
    checked.sort();
    EXPECT_EQ(checked, offered);

    for (const Expectation& e : expectations) {
        for (const bool dark : {false, true}) {
            SCOPED_TRACE(qPrintable(e.kind + u' ' + familyName(e.family) + (dark ? " dark" : " light")));
            const QImage image = render(e.kind, e.family, dark);
            ASSERT_FALSE(image.isNull());
            EXPECT_EQ(image.size(), familySize(e.family) * 2);
            const QColor colour = dark ? e.colour.second : e.colour.first;
            const int found = colour.isValid() ? pixelsNear(image, e.region, colour) : drawnPixels(image, e.region);
            EXPECT_GE(found, e.pixels);
        }
    }
}

TEST_F(WidgetRender, BothAppearancesAtOnceAreAUsageError)
{
    // Refused before anything is shown: the board never opens for a command line that contradicts itself.
    const QStringList both{QStringLiteral("--dark"), QStringLiteral("--light")};
    for (const QStringList& arguments :
         {both, QStringList{QStringLiteral("--light"), QStringLiteral("--dark")},
          both + QStringList{QStringLiteral("--render"), QStringLiteral("StreakWidget"), QStringLiteral("systemSmall"),
                             out_.filePath(QStringLiteral("x.png"))}}) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        EXPECT_TRUE(test::isUsageError(test::run(program(), arguments), QStringLiteral("vexlo-widgets"),
                                       QStringLiteral("--dark and --light cannot both be given")));
    }
    EXPECT_FALSE(QFileInfo::exists(out_.filePath(QStringLiteral("x.png"))));
}

TEST_F(WidgetRender, AFamilyAKindDoesNotComeInIsAUsageError)
{
    QProcess wrong;
    wrong.start(program(), {QStringLiteral("--render"), QStringLiteral("StreakWidget"),
                            QStringLiteral("accessoryInline"), out_.filePath(QStringLiteral("x.png"))});
    ASSERT_TRUE(wrong.waitForFinished(60000));
    EXPECT_EQ(wrong.exitCode(), 2) << "the streak comes in no lock-screen family";
    QProcess unknown;
    unknown.start(program(), {QStringLiteral("--render"), QStringLiteral("NoSuchWidget"), QStringLiteral("systemSmall"),
                              out_.filePath(QStringLiteral("x.png"))});
    ASSERT_TRUE(unknown.waitForFinished(60000));
    EXPECT_EQ(unknown.exitCode(), 2);
}
