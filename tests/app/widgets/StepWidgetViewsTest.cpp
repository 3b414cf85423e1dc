/*
 * Draws the step widgets from day records held in memory and checks what their views show. The
 * path is the same in the view tests: a day source feeds a kind, the kind makes a timeline entry
 * or a placeholder, and the entry's properties go with the family name into a QML harness of that
 * family's size. Records have to be in the source before the kind is asked for its timeline. The
 * last test leaves this path and runs the widget program as a separate process, judging it by its
 * exit code and the size of the picture it writes.
 */
#include "app/widgets/StepWidgetKinds.h"
#include "app/widgets/StepWidgetPresenters.h"
#include "tests/support/QmlHarness.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

// A statically linked QML module is registered through its plugin class, which nothing else here
// refers to. Without this import the linker may drop it, and the views' types would not be found.
Q_IMPORT_QML_PLUGIN(Vexlo_StepWidgetsPlugin)

using namespace vexlo;
using namespace vexlo::widgets;

namespace {

/// Days the test hands the kinds instead of the stored ones.
class FixedDays final : public StepDaysSource
{
public:
    // Hands out the list as it stands at the call, so a test can still change `records` after it
    // has given the source to a kind.
    QList<StepDailyRecord> stepRecords() override { return records; }
    QList<StepDailyRecord> records;
};

} // namespace

TEST(StepWidgetViews, EveryFamilyDrawsTodaysRecordLightAndDark)
{
    // Both kinds share this one source, so they draw the same two days.
    auto days = std::make_shared<FixedDays>();
    StepDailyRecord record = StepDailyRecord::make(Clock::now());
    record.stepCount = 7421;
    record.distance = 5.3;
    record.calories = 280;
    // Today's record comes first and yesterday's last. The line after this gives yesterday 12000
    // steps, so a view that took the wrong record would not show 7421.
    days->records = {record, StepDailyRecord::make(Clock::now().addDays(-1))};
    days->records.last().stepCount = 12000;
    TodayStepCountWidgetKind today(days);
    StreakWidgetKind streak(days);

    // Each kind is paired with the object name of the item that carries its steps in the small
    // layout. The pointers refer to the locals above, which outlive the loop.
    const std::pair<WidgetKind*, QString> cases[] = {{&today, QStringLiteral("homeSteps")},
                                                     {&streak, QStringLiteral("stepsText")}};
    for (const auto& [kind, stepsItem] : cases) {
        for (const WidgetFamily family : kind->families()) {
            SCOPED_TRACE(qPrintable(kind->kind() + QLatin1Char(' ') + familyName(family)));
            // `first()` needs a timeline with at least one entry, which both kinds must give for
            // an empty configuration.
            const TimelineEntry entry = kind->timeline({}, family, Clock::now()).entries.first();
            // A new harness for each family keeps items of one layout from being found while
            // another is checked.
            test::QmlHarness harness(familySize(family));
            // ASSERT leaves the whole test, so a view that fails to load also ends the checks of
            // the families after it.
            ASSERT_TRUE(harness.load(kind->view(), {{QStringLiteral("family"), familyName(family)},
                                                    {QStringLiteral("entry"), entry.properties}}));
            EXPECT_TRUE(harness.grabPngLightAndDark(
                QStringLiteral("StepWidget-") + kind->kind() + QLatin1Char('-') + familyName(family), 50));
            // The named item is required in the small family alone: for Medium the right side is
            // already true, so the check passes whether or not the item is shown.
            EXPECT_TRUE(harness.isShown(stepsItem) || family != WidgetFamily::Small);
        }
    }
}

TEST(StepWidgetViews, TheTodayCountShowsInEachFamilysOwnText)
{
    auto days = std::make_shared<FixedDays>();
    StepDailyRecord record = StepDailyRecord::make(Clock::now());
    record.stepCount = 7421;
    days->records = {record};
    TodayStepCountWidgetKind kind(days);
    // The same count sits in a differently named item in each family, so the name also proves
    // which layout was made.
    const std::pair<WidgetFamily, QString> cases[] = {
        {WidgetFamily::Small, QStringLiteral("homeSteps")},
        {WidgetFamily::AccessoryCircular, QStringLiteral("circularSteps")},
        {WidgetFamily::AccessoryRectangular, QStringLiteral("rectangularSteps")},
        {WidgetFamily::AccessoryInline, QStringLiteral("inlineSteps")},
    };
    for (const auto& [family, item] : cases) {
        SCOPED_TRACE(qPrintable(familyName(family)));
        test::QmlHarness harness(familySize(family));
        ASSERT_TRUE(harness.load(kind.view(), {{QStringLiteral("family"), familyName(family)},
                                               {QStringLiteral("entry"),
                                                kind.timeline({}, family, Clock::now()).entries.first().properties}}));
        EXPECT_TRUE(harness.isShown(item));
        // The count is plain digits here, with no thousands separator.
        EXPECT_EQ(harness.text(item), QStringLiteral("7421"));
        // Distance and calories of 0 draw no line in any family.
        for (const char* hidden : {"rectangularDistance", "rectangularCalories", "inlineDistance", "homeCalories"}) {
            // A layout that was not made has no such item at all. Absence is accepted, and an item
            // that does exist must be hidden.
            if (harness.item(QString::fromLatin1(hidden))) {
                EXPECT_FALSE(harness.isShown(QString::fromLatin1(hidden))) << hidden;
            }
        }
    }
}

TEST(StepWidgetViews, TheStreakWeekRowHasADayCellPerDay)
{
    // The source stays empty because the entry below is the kind's placeholder. The streak of 12
    // and the seven day cells are therefore the placeholder's own data.
    auto days = std::make_shared<FixedDays>();
    StreakWidgetKind kind(days);
    test::QmlHarness harness(familySize(WidgetFamily::Medium));
    ASSERT_TRUE(
        harness.load(kind.view(), {{QStringLiteral("family"), QStringLiteral("systemMedium")},
                                   {QStringLiteral("entry"), kind.placeholder(WidgetFamily::Medium).properties}}));
    EXPECT_TRUE(harness.isShown(QStringLiteral("mediumContent")));
    EXPECT_EQ(harness.item(QStringLiteral("smallContent")), nullptr) << "only the family's layout is made";
    EXPECT_EQ(harness.text(QStringLiteral("mediumStreakCount")), QStringLiteral("12"));
    // Cells are found by their shared object name and counted when shown, so a hidden eighth cell
    // would not disturb the count of 7.
    int shownCells = 0;
    for (QObject* cell : harness.findAll(QStringLiteral("streakDay")))
        shownCells += test::QmlHarness::isShown(qobject_cast<QQuickItem*>(cell)) ? 1 : 0;
    EXPECT_EQ(shownCells, 7);
}

TEST(StepWidgetViews, RenderCommandDrawsEveryKindAndFamily)
{
    // The variable has to name the build directory. When it is unset the path starts at "/app",
    // the process does not start, and the first wait fails.
    const QString program =
        qEnvironmentVariable("VEXLO_TEST_BINARY_DIR") + QStringLiteral("/app/widgets/vexlo-widgets");
    QTemporaryDir out;
    // These kinds supply names and families for the command line. Their empty source does not
    // reach the process, which finds its own data.
    auto days = std::make_shared<FixedDays>();
    const TodayStepCountWidgetKind today(days);
    const StreakWidgetKind streak(days);
    // The casts give both elements one type, without which the braced list could not be deduced.
    for (const WidgetKind* kind : {static_cast<const WidgetKind*>(&today), static_cast<const WidgetKind*>(&streak)}) {
        for (const WidgetFamily family : kind->families()) {
            for (const bool dark : {false, true}) {
                SCOPED_TRACE(qPrintable(kind->kind() + QLatin1Char(' ') + familyName(family)));
                // Kind, family and appearance all go into the name, so no run can pass on a
                // picture left by an earlier one.
                const QString png = out.filePath(kind->kind() + familyName(family) + (dark ? "-dark" : "") + ".png");
                QStringList arguments{QStringLiteral("--render"), kind->kind(), familyName(family), png};
                if (dark)
                    arguments.append(QStringLiteral("--dark"));
                QProcess process;
                process.start(program, arguments);
                ASSERT_TRUE(process.waitForFinished(60000));
                EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
                const QImage image(png);
                // The picture has two pixels a point. A file that is missing or unreadable gives
                // an image of size 0 by 0 and fails here too.
                EXPECT_EQ(image.size(), familySize(family) * 2);
            }
        }
    }
    QProcess wrong;
    wrong.start(program, {QStringLiteral("--render"), QStringLiteral("StreakWidget"), QStringLiteral("accessoryInline"),
                          out.filePath(QStringLiteral("x.png"))});
    ASSERT_TRUE(wrong.waitForFinished(60000));
    EXPECT_EQ(wrong.exitCode(), 2) << "the streak comes in no lock-screen family";
}
