#include "app/widgets/WidgetPreviewContainers.h"

#include "app/settings/Settings.h"
#include "tests/app/steps/DataTestSupport.h"

#include <gtest/gtest.h>

using namespace vexlo;
using namespace vexlo::widgets;

namespace {

/// A kind that answers one entry naming the configuration and family it was asked for.
class EchoKind final : public WidgetKind
{
public:
    // The one name serves as kind, display name and view address, so the view in a preview reveals
    // which kind was picked.
    explicit EchoKind(QString name) : name_(std::move(name)) {}
    QString kind() const override { return name_; }
    QString displayName() const override { return name_; }
    QString description() const override { return {}; }
    QList<WidgetFamily> families() const override { return {WidgetFamily::Small, WidgetFamily::Medium}; }
    QUrl view() const override { return QUrl(QStringLiteral("qrc:/") + name_ + QStringLiteral(".qml")); }
    // The request is copied into the entry's properties. A configuration without a highlight
    // stores an invalid value, which reads back as an empty string.
    Timeline timeline(const QVariantMap& configuration, WidgetFamily family, const QDateTime& now) override
    {
        Timeline timeline;
        timeline.entries.append({now,
                                 {{QStringLiteral("family"), familyName(family)},
                                  {QStringLiteral("highlight"), configuration.value(QStringLiteral("highlight"))}},
                                 {}});
        return timeline;
    }
    // An empty entry, so a preview made from the placeholder instead of the timeline would lack
    // its family and fail the first test.
    TimelineEntry placeholder(WidgetFamily) const override { return {}; }

private:
    QString name_;
};

// The list owns its kinds through unique pointers and can be moved but not copied. Each test keeps
// its own list alive while it asks for previews.
WidgetKinds echoKinds()
{
    WidgetKinds kinds;
    kinds.push_back(std::make_unique<EchoKind>(QStringLiteral("WeeklyStepChartWidget")));
    kinds.push_back(std::make_unique<EchoKind>(QStringLiteral("WorkoutHighlightsWidget")));
    return kinds;
}

} // namespace

TEST(KindWidgetPreview, EachContainerShowsItsKindInTheRowsFamily)
{
    const WidgetKinds kinds = echoKinds();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // `highlight` is empty for containers that configure none, matching what the echo kind gives
    // back for a missing value.
    struct Case
    {
        const char* container;
        const char* view;
        WidgetFamily family;
        const char* highlight;
    } cases[] = {
        {"WeeklyStepChartSmallViewContainer", "qrc:/WeeklyStepChartWidget.qml", WidgetFamily::Small, ""},
        {"WeeklyStepChartMediumViewContainer", "qrc:/WeeklyStepChartWidget.qml", WidgetFamily::Medium, ""},
        {"WorkoutHighlightItemContainer/fastestPace", "qrc:/WorkoutHighlightsWidget.qml", WidgetFamily::Small,
         "fastestPace"},
    };
    for (const Case& c : cases) {
        // In "WorkoutHighlightItemContainer/fastestPace" the part after the slash has to reach the
        // kind as its `highlight` configuration.
        const auto preview = kindWidgetPreview(QString::fromLatin1(c.container), kinds, now);
        ASSERT_TRUE(preview) << c.container;
        EXPECT_EQ(preview->view, QUrl(QString::fromLatin1(c.view))) << c.container;
        EXPECT_EQ(preview->family, c.family) << c.container;
        // The family is checked twice: above as the preview reports it, and here as the kind was
        // asked for it. A mismatch would draw one family's data in another's layout.
        EXPECT_EQ(preview->entry.value(QStringLiteral("family")), familyName(c.family)) << c.container;
        EXPECT_EQ(preview->entry.value(QStringLiteral("highlight")).toString(), QString::fromLatin1(c.highlight))
            << c.container;
    }
}

TEST(KindWidgetPreview, AContainerOfNoKindOnHandShowsNothing)
{
    // The list holds the weekly chart and the workout highlights, so a yearly calendar container
    // has no kind to find.
    const WidgetKinds kinds = echoKinds();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    EXPECT_FALSE(kindWidgetPreview(QStringLiteral("YearlyStepCalendarWidgetContainer"), kinds, now))
        << "a known container whose kind is not among the kinds";
    EXPECT_FALSE(kindWidgetPreview(QStringLiteral("NoSuchContainer"), kinds, now));
    EXPECT_FALSE(kindWidgetPreview(QStringLiteral("TodayStepCountWidgetContainer"), kinds, now))
        << "the step widgets' containers are answered by their own previews";
}

TEST(StepWidgetPreview, TheHourlyPreviewShowsTodayOrTheSampleDay)
{
    // Settings are shared by the whole process, so values written by another test are cleared
    // before the figures are checked.
    for (const SettingsKeyBase* key : Settings::allKeys())
        key->reset();
    // Today is now 2 January 2027, 15:20, for as long as this object lives. It has to come before
    // the first preview and last until the final one.
    const test::PinnedClock clock(test::at(2027, 1, 2, 15, 20));
    // No record of today: the sample day's 12345 steps over 9.17 km.
    const QList<StepDailyRecord> older{test::day(test::at(2027, 1, 1, 20), 8000)};
    const auto sample = stepWidgetPreview(QStringLiteral("HourlyStepChartWidgetContainer"), older, 0, 0);
    ASSERT_TRUE(sample);
    EXPECT_EQ(sample->view, QUrl(QStringLiteral("qrc:/qt/qml/Vexlo/Widgets/Charts/HourlyStepChartWidget.qml")));
    EXPECT_EQ(sample->family, WidgetFamily::Medium);
    // The total is a plain number for the chart, while the text beside it is formatted with a
    // separator. Yesterday's 8000 steps must appear in neither.
    EXPECT_EQ(sample->entry.value(QStringLiteral("totalSteps")).toDouble(), 12345);
    EXPECT_EQ(sample->entry.value(QStringLiteral("stepsText")).toString(), "12,345");
    EXPECT_EQ(sample->entry.value(QStringLiteral("distanceText")).toString(), "9.17");

    // With today's record, its own figures and hours.
    StepDailyRecord today = test::day(test::at(2027, 1, 2, 9), 4321);
    today.distance = 3.2;
    // The two hours add up to the day's total: 4000 + 321 = 4321.
    today.hourlySteps = {{8, 4000}, {9, 321}};
    // Today's record is appended after yesterday's, so it must be found even though it isn't the
    // first in the list.
    const auto live = stepWidgetPreview(QStringLiteral("HourlyStepChartWidgetContainer"), older + QList{today}, 0, 0);
    ASSERT_TRUE(live);
    EXPECT_EQ(live->entry.value(QStringLiteral("totalSteps")).toDouble(), 4321);
    // Two recorded hours come back as two, with no empty hours filled in.
    EXPECT_EQ(live->entry.value(QStringLiteral("hourlySteps")).value<QList<HourlyStepData>>().size(), 2);
}
