#include "app/widgets/WidgetPreviewContainers.h"

#include <gtest/gtest.h>

using namespace vexlo::widgets;

namespace {

/// A kind that answers one entry naming the configuration and family it was asked for.
class EchoKind final : public WidgetKind
{
public:
    explicit EchoKind(QString name) : name_(std::move(name)) {}
    QString kind() const override { return name_; }
    QString displayName() const override { return name_; }
    QString description() const override { return {}; }
    QList<WidgetFamily> families() const override { return {WidgetFamily::Small, WidgetFamily::Medium}; }
    QUrl view() const override { return QUrl(QStringLiteral("qrc:/") + name_ + QStringLiteral(".qml")); }
    Timeline timeline(const QVariantMap& configuration, WidgetFamily family, const QDateTime& now) override
    {
        Timeline timeline;
        timeline.entries.append({now,
                                 {{QStringLiteral("family"), familyName(family)},
                                  {QStringLiteral("highlight"), configuration.value(QStringLiteral("highlight"))}},
                                 {}});
        return timeline;
    }
    TimelineEntry placeholder(WidgetFamily) const override { return {}; }

private:
    QString name_;
};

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
        const auto preview = kindWidgetPreview(QString::fromLatin1(c.container), kinds, now);
        ASSERT_TRUE(preview) << c.container;
        EXPECT_EQ(preview->view, QUrl(QString::fromLatin1(c.view))) << c.container;
        EXPECT_EQ(preview->family, c.family) << c.container;
        EXPECT_EQ(preview->entry.value(QStringLiteral("family")), familyName(c.family)) << c.container;
        EXPECT_EQ(preview->entry.value(QStringLiteral("highlight")).toString(), QString::fromLatin1(c.highlight))
            << c.container;
    }
}

TEST(KindWidgetPreview, AContainerOfNoKindOnHandShowsNothing)
{
    const WidgetKinds kinds = echoKinds();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    EXPECT_FALSE(kindWidgetPreview(QStringLiteral("YearlyStepCalendarWidgetContainer"), kinds, now))
        << "a known container whose kind is not among the kinds";
    EXPECT_FALSE(kindWidgetPreview(QStringLiteral("NoSuchContainer"), kinds, now));
    EXPECT_FALSE(kindWidgetPreview(QStringLiteral("TodayStepCountWidgetContainer"), kinds, now))
        << "the step widgets' containers are answered by their own previews";
}
