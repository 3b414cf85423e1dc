// The chart item in the harness: plot frame, proxy answers, bars, axis labels, selection, animation and grabs.
#include "platform/ui/charts/ChartItem.h"
#include "platform/ui/style/Colors.h"
#include "platform/ui/style/Motion.h"
#include "tests/support/LogCapture.h"
#include "tests/support/QmlHarness.h"

#include <QJSValue>
#include <gtest/gtest.h>

#include <cmath>

using vexlo::test::QmlHarness;
using vexlo::test::Scheme;
using vexlo::ui::ChartAxisLabel;
using vexlo::ui::ChartBar;
using vexlo::ui::ChartItem;
using vexlo::ui::ChartProxy;

namespace {

// A month of steps as the monthly chart draws it: the recorded days, then the missing ones; day 10 selected.
const QByteArray monthChart = R"(
import QtQuick
import Vexlo.UI
Rectangle {
    color: Colors.systemBackground
    property alias chart: chart
    Chart {
        id: chart
        objectName: "chart"
        x: 16; y: 16; width: parent.width - 32; height: parent.height - 32
        xScale: Chart.Category
        barCornerRadius: 2
        selectedX: "10"
        bars: {
            const bars = []
            for (let day = 1; day <= 31; ++day) {
                const steps = day > 28 ? 0 : 3000 + (day * 3779) % 9000
                bars.push(ChartMarks.bar({x: String(day), y: steps, opacity: day === 10 ? 1 : 0.3,
                                          color: steps >= 8000 ? Colors.systemGreen : Colors.systemOrange}))
            }
            return bars
        }
        xAxis.label: value => {
            const n = parseInt(value)
            return n === 1 || n % 5 === 0 ? {text: value, bold: value === "10", minimumWidth: 20} : null
        }
        yAxis.label: value => Number.isInteger(value) ? (value >= 1000 ? Math.floor(value / 1000) + "K" : "0") : null
    }
}
)";

// The cast gives null when the item is not a ChartItem, which is why the tests assert on the
// result before using it.
ChartItem* chartOf(QmlHarness& harness)
{
    return qobject_cast<ChartItem*>(harness.item(QStringLiteral("chart")));
}

// Labels that exist but are hidden are skipped, so this lists what a user can read. The texts keep
// the order of findAll, and the tests compare whole lists, so that order matters.
QStringList labelTexts(QmlHarness& harness, const QString& name)
{
    QStringList texts;
    for (QObject* label : harness.findAll(name))
        if (QmlHarness::isShown(qobject_cast<QQuickItem*>(label)))
            texts << label->property("text").toString();
    return texts;
}

// Calls one of Chart.qml's proxy functions as a QML tap handler would.
QVariant call(QQuickItem* item, const char* method, std::optional<double> argument = {})
{
    // Stays invalid unless the call fills it, and a QML function that returns undefined leaves it
    // invalid too; the tests read that as "no answer". The argument goes over as a double, and
    // invokeMethod looks a method up by its name and argument types, so the QML function's
    // parameter has to be of that type.
    QVariant result;
    if (argument)
        QMetaObject::invokeMethod(item, method, Q_RETURN_ARG(QVariant, result), Q_ARG(double, *argument));
    else
        QMetaObject::invokeMethod(item, method, Q_RETURN_ARG(QVariant, result));
    return result;
}

// Adds up the differences of red, green and blue, without alpha: 0 for equal colours, 765 between
// black and white.
int colourDistance(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// The darkest pixel in a short vertical run: where a hairline crosses it.
int darkest(const QImage& image, qreal x, qreal y)
{
    // 255 is the largest lightness, so the first sample replaces it. Seven samples follow, from
    // 1.5 above y to 1.5 below it in steps of 0.5, so a thin line is still met when rounding
    // shifts it slightly.
    int lightness = 255;
    for (qreal dy = -1.5; dy <= 1.5; dy += 0.5)
        lightness = std::min(
            lightness,
            image.pixelColor(int(x * image.devicePixelRatio()), int((y + dy) * image.devicePixelRatio())).lightness());
    return lightness;
}

// Scales scene units to image pixels by the device pixel ratio and truncates, so the result is the
// pixel that contains the point.
QColor pixel(const QImage& image, qreal x, qreal y)
{
    return image.pixelColor(int(x * image.devicePixelRatio()), int(y * image.devicePixelRatio()));
}

} // namespace

// Follows one chart all the way from its layout through the proxy and labels to the drawn pixels.
// The expected positions are worked out from the plot frame, not written as numbers, so a change
// in label font or margins does not break them.
TEST(Chart, MonthOfBarsLaysOutInItsPlotFrame)
{
    QmlHarness harness({393, 240});
    ASSERT_TRUE(harness.loadSource(monthChart));
    ChartItem* chart = chartOf(harness);
    ASSERT_NE(chart, nullptr);

    // The plot leaves the y labels their column on the trailing edge and the x labels their row below.
    const QVariant frameValue = call(chart, "plotFrame");
    ASSERT_TRUE(frameValue.canConvert<QRectF>());
    const QRectF frame = frameValue.toRectF();
    // The frame is in the chart's own coordinates: its left edge is 0 although the chart stands 16
    // in from the window's edge.
    EXPECT_EQ(frame.left(), 0);
    EXPECT_GT(frame.top(), 0);
    EXPECT_LT(frame.right(), chart->width() - 20);
    EXPECT_LT(frame.bottom(), chart->height() - 10);
    // Days 29 to 31 have no steps, yet each keeps its place on the axis.
    EXPECT_EQ(chart->categories().size(), 31);
    // The tallest bar is day 19 with 3000 + 71801 % 9000 = 11801, and the domain ends at the next
    // whole step of 2500 above it.
    EXPECT_EQ(chart->yDomainInUse(), (vexlo::ui::chart::Domain{0, 12500}));

    // Every bar stands on the zero line, centred in its band, as high as its value.
    const auto& bars = chart->barModel()->bars();
    // Has to stop the test on a wrong count, because the loop and the later checks index into the
    // bars.
    ASSERT_EQ(bars.size(), 31u);
    // A category axis divides the plot's width evenly, one band for each of the 31 days.
    const qreal band = frame.width() / 31;
    for (int day = 1; day <= 31; ++day) {
        const auto& bar = bars[std::size_t(day - 1)];
        // Repeats the formula of the QML source above, so the two have to change together. Day 10
        // gives 3000 + 37790 % 9000 = 4790 steps, and its bar takes 4790 / 12500 = 0.3832 of the
        // plot's height.
        const double steps = day > 28 ? 0 : 3000 + (day * 3779) % 9000;
        // Day 1 is centred half a band from the plot's left edge, day 31 half a band from its
        // right edge.
        EXPECT_NEAR(bar.rect.center().x(), frame.x() + band * (day - 0.5), 1e-6) << day;
        EXPECT_NEAR(bar.rect.bottom(), frame.bottom(), 1e-6) << day;
        EXPECT_NEAR(bar.rect.height(), frame.height() * steps / 12500, 1e-6) << day;
        EXPECT_LT(bar.rect.width(), band);
        EXPECT_EQ(bar.selected, day == 10) << day;
        EXPECT_EQ(bar.opacity, day == 10 ? 1 : 0.3);
    }

    // The proxy, from QML and through the C++ interface.
    const ChartProxy* proxy = chart;
    // Reads the plot through the interface alone, as a caller that knows no ChartItem would. The
    // loop takes both end days and one between, each at the middle of its band.
    for (int day : {1, 10, 31}) {
        const qreal x = band * (day - 0.5);
        EXPECT_EQ(call(chart, "xValueAt", x).toString(), QString::number(day));
        EXPECT_EQ(proxy->xValueAt(x), QString::number(day));
    }
    // Both edges belong to the plot, so the right edge still names the last day and does not run
    // on to a 32nd band. One unit outside there is no value: an empty optional in C++, an invalid
    // variant from QML.
    EXPECT_EQ(proxy->xValueAt(0), QStringLiteral("1"));
    EXPECT_EQ(proxy->xValueAt(frame.width()), QStringLiteral("31"));
    EXPECT_FALSE(proxy->xValueAt(-1));
    EXPECT_FALSE(proxy->xValueAt(frame.width() + 1));
    EXPECT_FALSE(call(chart, "xValueAt", -1).isValid());
    // Positions count down from the plot's top, not the item's: the domain's upper end is at 0
    // although the frame starts lower, zero steps are at the full height and 6250, half the
    // domain, is halfway.
    EXPECT_DOUBLE_EQ(*proxy->yPosition(0), frame.height());
    EXPECT_DOUBLE_EQ(*proxy->yPosition(12500), 0);
    EXPECT_DOUBLE_EQ(call(chart, "yPosition", 6250).toDouble(), frame.height() / 2);
    EXPECT_EQ(proxy->plotFrame(), frame);

    // Labels come from the caller's function: only 1 and multiples of 5, the selected day in bold.
    EXPECT_EQ(labelTexts(harness, QStringLiteral("chartXLabel")),
              (QStringList{"1", "5", "10", "15", "20", "25", "30"}));
    // The marks are 2500 apart and the label function rounds down to whole thousands, so 2500
    // reads 2K, 7500 reads 7K and 12500 reads 12K.
    EXPECT_EQ(labelTexts(harness, QStringLiteral("chartYLabel")), (QStringList{"0", "2K", "5K", "7K", "10K", "12K"}));
    for (QObject* label : harness.findAll(QStringLiteral("chartXLabel"))) {
        const bool bold = label->property("font").value<QFont>().weight() == QFont::Bold;
        // Compares both ways: the label of day 10 has to be bold and each other one must not be.
        EXPECT_EQ(bold, label->property("text").toString() == QLatin1String("10"));
    }
    // The minimum width keeps a one-digit label as wide as 20 points, centred under its bar.
    const QRectF first = harness.sceneRect(QStringLiteral("chartXLabel"));
    EXPECT_EQ(first.width(), 20);
    // sceneRect answers in scene coordinates, so the chart's own x is added to the position inside
    // it.
    EXPECT_NEAR(first.center().x(), chart->x() + frame.x() + band / 2, 0.5);

    // What is drawn: a bar's colour at its middle, the outline just outside the selected bar.
    const QImage image = harness.grab();
    // The tenth bar is the one to sample because its opacity is 1; at 0.3 the background would
    // show through and the pixel would not match the bar's colour.
    const auto& tenth = bars[9];
    const QPointF mid = chart->mapToScene(tenth.rect.center());
    EXPECT_LT(colourDistance(pixel(image, mid.x(), mid.y()), tenth.color), 12);
    // Aims 3.5 above the bar's top, and darkest then searches from 5 to 2 above it, which keeps
    // the bar's own pixels out of the search.
    const QPointF outline = chart->mapToScene(QPointF(tenth.rect.center().x(), tenth.rect.top() - 3.5));
    EXPECT_LT(darkest(image, outline.x(), outline.y()), 120) << "the outline is drawn";
    const auto& ninth = bars[8];
    // The same spot above the neighbouring bar serves as the control: without it, a dark
    // background would pass for an outline.
    const QPointF noOutline = chart->mapToScene(QPointF(ninth.rect.center().x(), ninth.rect.top() - 3.5));
    EXPECT_GT(darkest(image, noOutline.x(), noOutline.y()), 200) << "no outline on other bars";

    harness.grabPng(QStringLiteral("chart-bars-month"));
    // The appearance changes in the loaded scene, with no reload, so the colours checked below
    // have to follow through their bindings.
    harness.setScheme(Scheme::Dark);
    harness.grabPng(QStringLiteral("chart-bars-month"));
    // Labels follow the appearance's secondary colour.
    for (const char* name : {"chartXLabel", "chartYLabel"})
        EXPECT_EQ(harness.findAll(QString::fromLatin1(name)).first()->property("color").value<QColor>(),
                  vexlo::ui::Colors::value(vexlo::ui::Colors::Name::SecondaryLabel, true));
}

// The proxy's frame equals the window's size exactly, which shows that a hidden axis keeps no
// column or row for itself.
TEST(Chart, HiddenAxesGiveThePlotTheWholeItem)
{
    QmlHarness harness({393, 200});
    ASSERT_TRUE(harness.loadSource(R"(
import QtQuick
import Vexlo.UI
Chart {
    objectName: "chart"
    xScale: Chart.Day
    barCornerRadius: 3
    bars: [{x: "2026-12-28", y: 4000, color: "#007aff", gradient: true}, {x: "2026-12-29", y: 0, color: "red"}]
        .map(b => ChartMarks.bar(b))
    xAxis.visible: false
    yAxis.visible: false
}
)"));
    ChartItem* chart = chartOf(harness);
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->plotFrame(), QRectF(0, 0, 393, 200));
    // Uses findAll and not labelTexts, which would skip hidden labels and pass even if they had
    // been created.
    EXPECT_TRUE(harness.findAll(QStringLiteral("chartXLabel")).isEmpty());
    EXPECT_TRUE(harness.findAll(QStringLiteral("chartYLabel")).isEmpty());
    // Two day bands side by side; the zero bar has no height.
    const auto& bars = chart->barModel()->bars();
    // Two bands of 393 / 2 = 196.5 put the first bar's centre at 98.25.
    EXPECT_NEAR(bars[0].rect.center().x(), 393.0 / 4, 1e-6);
    EXPECT_EQ(bars[1].rect.height(), 0);
    // The colour's own gradient: the same hue, lighter at the top; a plain bar has none.
    EXPECT_GT(bars[0].gradientTop.lightness(), bars[0].color.lightness());
    // Comparing hues tells a lighter shade of the same colour from a blend into another one.
    EXPECT_NEAR(bars[0].gradientTop.hslHueF(), bars[0].color.hslHueF(), 0.01);
    // An invalid colour is how a bar says that it has no gradient.
    EXPECT_FALSE(bars[1].gradientTop.isValid());
}

// The bars cover hours 6 to 22 only, while the fixed domain runs from 0 to 23, so the checks can
// tell positions that come from the domain from positions that come from the data.
TEST(Chart, HoursOnAnIntegerAxisWithStrideMarksAndAGoalRule)
{
    QmlHarness harness({393, 220});
    ASSERT_TRUE(harness.loadSource(R"(
import QtQuick
import Vexlo.UI
Rectangle {
    color: Colors.systemBackground
    Chart {
        objectName: "chart"
        x: 16; y: 16; width: parent.width - 32; height: parent.height - 32
        xScale: Chart.Integer
        xDomain: ChartMarks.domain(0, 23)
        bars: {
            const bars = []
            for (let hour = 6; hour <= 22; ++hour)
                bars.push(ChartMarks.bar({x: hour, y: Math.round(900 * Math.sin((hour - 5) / 18 * Math.PI)) + 120,
                                          color: Colors.systemBlue}))
            return bars
        }
        rules: [ChartMarks.rule({y: 1000, color: Colors.systemGreen, dash: [6, 4]})]
        xAxis.marks: ChartAxis.Stride
        xAxis.stride: 6
        xAxis.label: value => Number.isInteger(value) ? value + ":00" : null
        yAxis.label: value => Number.isInteger(value) ? String(value) : null
    }
}
)"));
    ChartItem* chart = chartOf(harness);
    ASSERT_NE(chart, nullptr);
    // A stride of 6 starts at the domain's first hour; the next mark after 18 would be 24, which
    // is past the end.
    EXPECT_EQ(labelTexts(harness, QStringLiteral("chartXLabel")), (QStringList{"0:00", "6:00", "12:00", "18:00"}));
    // The automatic domain ends on a whole step (250) above the tallest bar (1020) and the rule.
    EXPECT_EQ(chart->yDomainInUse(), (vexlo::ui::chart::Domain{0, 1250}));
    ASSERT_EQ(chart->ruleShapes().size(), 1u);
    const QRectF frame = *chart->plotFrame();
    // 1000 of 1250 is four fifths of the height, so the rule lies one fifth below the plot's top.
    EXPECT_NEAR(chart->ruleShapes()[0].line.y1(), frame.y() + frame.height() * (1 - 1000.0 / 1250), 1e-6);
    EXPECT_EQ(chart->ruleShapes()[0].line.x1(), frame.left());
    EXPECT_EQ(chart->ruleShapes()[0].line.x2(), frame.right());

    // 24 hour bands across the plot: the middle of each names its hour, the left edge the first one.
    const qreal band = frame.width() / 24;
    // On this axis hour h fills the band from h to h + 1, so hour 7 is probed at 7.5 bands.
    for (int hour : {0, 7, 23})
        EXPECT_EQ(chart->xValueAt(band * (hour + 0.5)), QString::number(hour));
    EXPECT_EQ(chart->xValueAt(0), QStringLiteral("0"));
    const auto& bars = chart->barModel()->bars();
    // The first bar is hour 6, centred 6.5 bands in: the hours before it keep their empty bands.
    EXPECT_NEAR(bars.front().rect.center().x(), frame.x() + band * 6.5, 1e-6);

    harness.grabPng(QStringLiteral("chart-bars-hours"));
    harness.setScheme(Scheme::Dark);
    harness.grabPng(QStringLiteral("chart-bars-hours"));
}

// The domain and the stride are given but no marks on the plot, which separates what depends on
// the axes from what depends on data.
TEST(Chart, EmptyChartDrawsItsAxesButHasNoXValues)
{
    QmlHarness harness({393, 200});
    ASSERT_TRUE(harness.loadSource(R"(
import QtQuick
import Vexlo.UI
Chart {
    objectName: "chart"
    xScale: Chart.Integer
    xAxis.marks: ChartAxis.Stride
    xAxis.stride: 6
    xDomain: ChartMarks.domain(0, 23)
}
)"));
    ChartItem* chart = chartOf(harness);
    ASSERT_NE(chart, nullptr);
    ASSERT_TRUE(chart->plotFrame());
    // A domain alone gives no x value: with nothing drawn there is nothing to select, though the
    // position is inside the plot.
    EXPECT_FALSE(chart->xValueAt(10));
    EXPECT_FALSE(call(chart, "xValueAt", 10).isValid());
    // The y scale answers without data, since the chart still has a y domain and draws labels for
    // it.
    EXPECT_TRUE(chart->yPosition(0));
    EXPECT_EQ(chart->barModel()->rowCount(), 0);
    // No label function is set here, so the marks show their plain numbers.
    EXPECT_EQ(labelTexts(harness, QStringLiteral("chartXLabel")), (QStringList{"0", "6", "12", "18"}));
    EXPECT_FALSE(labelTexts(harness, QStringLiteral("chartYLabel")).isEmpty());
}

// The chart has a bar but a size of 0 by 0. Each proxy question then has to answer with nothing,
// not with a position worked out from an empty frame.
TEST(Chart, NoPlotFrameWithoutRoom)
{
    QmlHarness harness({393, 200});
    ASSERT_TRUE(harness.loadSource(R"(
import QtQuick
import Vexlo.UI
Item { Chart { objectName: "chart"; width: 0; height: 0; bars: [ChartMarks.bar({x: "a", y: 3})] } }
)"));
    ChartItem* chart = chartOf(harness);
    ASSERT_NE(chart, nullptr);
    EXPECT_FALSE(chart->plotFrame());
    // From QML the missing frame arrives as an invalid variant, so a caller there can tell it from
    // an empty rectangle.
    EXPECT_FALSE(call(chart, "plotFrame").isValid());
    EXPECT_FALSE(chart->xValueAt(0));
    EXPECT_FALSE(chart->yPosition(1));
}

// Sets the labels from C++ instead of QML and skips one day in the data, to show that the day axis
// goes by the calendar and not by the bars.
TEST(Chart, DaysWithCxxLabelsAndFixedDomain)
{
    QmlHarness harness({393, 200});
    ASSERT_TRUE(harness.loadSource(R"(
import QtQuick
import Vexlo.UI
Chart {
    objectName: "chart"
    xScale: Chart.Day
    yDomain: ChartMarks.domain(0, 20000)
    barCornerRadius: 4
    bars: [{x: "2026-12-28", y: 4000, color: "red"}, {x: "2026-12-29", y: 12000, color: "red"},
           {x: "2026-12-31", y: 20000, color: "red"}].map(b => ChartMarks.bar(b))
    xAxis.marks: ChartAxis.Stride
    xAxis.stride: 1
    xAxis.labelAnchor: ChartAxis.Centered
}
)"));
    ChartItem* chart = chartOf(harness);
    ASSERT_NE(chart, nullptr);
    // The provider writes each date it is asked about here, so after the layout it holds the last
    // one.
    QDate seen;
    // Called with the mark's value, which converts to a date on a day axis. Returning nullopt
    // drops the label of that mark and leaves the others as they are.
    chart->xAxis()->setLabelProvider([&](const QVariant& value) -> std::optional<ChartAxisLabel> {
        const QDate day = value.toDate();
        seen = day;
        if (day.dayOfWeek() == 2) // no label on Tuesdays
            return std::nullopt;
        // Narrow day names are single letters, so Monday 28, Wednesday 30 and Thursday 31 give M,
        // W and T. The locale is fixed to English to keep the expected texts the same on each
        // machine.
        return ChartAxisLabel{QLocale(QLocale::English).dayName(day.dayOfWeek(), QLocale::NarrowFormat),
                              day == QDate(2026, 12, 31)};
    });
    // Divides by 1000 and adds the letter, so the mark at 5000 reads 5K and the one at zero reads
    // 0K.
    chart->yAxis()->setLabelProvider([](const QVariant& value) -> std::optional<ChartAxisLabel> {
        return ChartAxisLabel{QString::number(value.toDouble() / 1000) + QLatin1Char('K')};
    });
    // The providers were set after loading, so the chart needs time to lay its labels out again
    // before they are read.
    harness.settle();
    EXPECT_EQ(seen, QDate(2026, 12, 31));
    // Mon 28, (Tue 29 unlabelled), Wed 30 without a bar still has its mark, Thu 31.
    EXPECT_EQ(labelTexts(harness, QStringLiteral("chartXLabel")), (QStringList{"M", "W", "T"}));
    EXPECT_EQ(labelTexts(harness, QStringLiteral("chartYLabel")), (QStringList{"0K", "5K", "10K", "15K", "20K"}));
    EXPECT_EQ(chart->yDomainInUse(), (vexlo::ui::chart::Domain{0, 20000}));
    const QRectF frame = *chart->plotFrame();
    // A day's value is its Julian day number as text. There are four bands, 28 to 31, and 3.5 of 4
    // is the middle of the last.
    EXPECT_EQ(chart->xValueAt(frame.width() * 3.5 / 4), QString::number(QDate(2026, 12, 31).toJulianDay()));
    // The third bar's 20000 equals the top of the fixed domain, so the bar fills the whole height
    // of the plot.
    EXPECT_NEAR(chart->barModel()->bars()[2].rect.top(), frame.top(), 1e-6);
}

// The y domain is fixed so that a new value changes only its own bar; an automatic one could
// rescale the other bar as well.
TEST(Chart, ChangedBarsMoveInPlace)
{
    QmlHarness harness({393, 200});
    ASSERT_TRUE(harness.loadSource(R"(
import QtQuick
import Vexlo.UI
Chart {
    objectName: "chart"
    animatesChanges: true
    yDomain: ChartMarks.domain(0, 100)
    bars: [{x: "a", y: 20, color: "blue"}, {x: "b", y: 40, color: "blue"}].map(b => ChartMarks.bar(b))
}
)"));
    ChartItem* chart = chartOf(harness);
    ASSERT_NE(chart, nullptr);
    // Keeps the delegates themselves, because the check after the change is about identity and not
    // only about their number.
    const QList<QObject*> before = harness.findAll(QStringLiteral("chartBar"));
    ASSERT_EQ(before.size(), 2);
    // Bar "a" goes from 20 to 80 and "b" stays at 40. The keys and their order are unchanged, so
    // both delegates can be kept.
    chart->setBars({ChartBar{"a", 80, Qt::blue}, ChartBar{"b", 40, Qt::blue}});
    // The same delegate takes the new height, so its Behavior animates the change instead of a new bar popping in.
    EXPECT_EQ(harness.findAll(QStringLiteral("chartBar")), before);
    // The model holds the final height at once; only the delegate's height travels towards it.
    const qreal target = chart->barModel()->bars()[0].rect.height();
    // This wait has to end while the spring is still moving. Were it longer than the animation,
    // the bar would have arrived and the next check would fail.
    harness.settle(40);
    EXPECT_LT(qobject_cast<QQuickItem*>(before[0])->height(), target - 1) << "still growing";
    // Waits a whole spring and 100 more, taking the length from Motion so that a new duration does
    // not break the test.
    harness.settle(vexlo::ui::Motion(nullptr).defaultSpringDuration() + 100);
    EXPECT_NEAR(qobject_cast<QQuickItem*>(before[0])->height(), target, 0.01);

    // Bar "b" is gone from the new list, and its delegate has to go at once, with no settling in
    // between. The pointers kept above own nothing, so the one to this bar must not be used from
    // here on.
    chart->setBars({ChartBar{"a", 10, Qt::blue}});
    EXPECT_EQ(harness.findAll(QStringLiteral("chartBar")).size(), 1);
}

// The samples are 60 seconds apart over half an hour and swing 45 around 135, from about 90 to
// 180, so they stay within the fixed domain of 80 to 190 and cross the zone edge at 135 several
// times.
TEST(Chart, HeartRateLineWithZoneGradientOnALeadingAxis)
{
    QmlHarness harness({393, 200});
    ASSERT_TRUE(harness.loadSource(R"(
import QtQuick
import Vexlo.UI
Rectangle {
    color: Colors.systemBackground
    Chart {
        objectName: "chart"
        x: 16; y: 16; width: parent.width - 32; height: 140
        xScale: Chart.Integer
        yDomain: ChartMarks.domain(80, 190)
        lines: [ChartMarks.line({
            points: Array.from({length: 31}, (_, i) => ({x: i * 60, y: 135 + 45 * Math.sin(i * 60 / 300)})),
            lineWidth: 2,
            stops: [{value: 80, color: "#1e88e5"}, {value: 135, color: "#1e88e5"},
                    {value: 135, color: "#e53935"}, {value: 190, color: "#e53935"}]
        })]
        yAxis.edge: ChartAxis.Leading
        xAxis.marks: ChartAxis.Values
        xAxis.values: [0, 300, 600, 900, 1200, 1500, 1800]
        xAxis.ticks: true
        xAxis.label: value => Math.floor(value / 60) + ":00"
    }
}
)"));
    ChartItem* chart = chartOf(harness);
    ASSERT_NE(chart, nullptr);
    const QRectF frame = *chart->plotFrame();
    EXPECT_GT(frame.left(), 10) << "the y labels sit on the leading edge";
    // With the y labels on the leading edge nothing is kept free on the other side, so the plot
    // reaches the chart's right edge.
    EXPECT_EQ(frame.right(), chart->width());
    for (QObject* label : harness.findAll(QStringLiteral("chartYLabel")))
        EXPECT_LE(harness.sceneRect(label->objectName()).right(), chart->x() + frame.left());
    // A fixed domain is not widened to whole steps: the marks are the multiples of 25 inside it,
    // and its ends 80 and 190 get no label.
    EXPECT_EQ(labelTexts(harness, QStringLiteral("chartYLabel")), (QStringList{"100", "125", "150", "175"}));

    ASSERT_EQ(chart->seriesShapes().size(), 1u);
    const auto& series = chart->seriesShapes()[0];
    // The curve runs through each sample; the x domain is the samples' own (a line has no bands).
    EXPECT_EQ(chart->xDomainInUse(), (vexlo::ui::chart::Domain{0, 1800}));
    // The first sample sits on the plot's very edge, where a bar would stand half a band further
    // in.
    const QPointF first = series.line.elementAt(0);
    EXPECT_NEAR(first.x(), frame.left(), 1e-6);
    // yPosition counts from the plot's top while the path is in the chart's coordinates, so the
    // frame's top is added.
    EXPECT_NEAR(first.y(), frame.top() + *chart->yPosition(135), 1e-6);
    // The path's current position is its end, so this is the last sample, at 1800 seconds.
    EXPECT_NEAR(series.line.currentPosition().x(), frame.right(), 1e-6);
    // Gradient stops sit at the zone edges' heights, top 0 to bottom 1.
    ASSERT_EQ(series.stops.size(), 4);
    // The stops are given from low to high values, but a gradient runs from the top down, so their
    // order is reversed: 190 becomes 0, both stops at 135 become 55 / 110 = 0.5 and 80 becomes 1.
    EXPECT_NEAR(series.stops[1].first, (190 - 135) / 110.0, 1e-9);
    EXPECT_EQ(series.stops.front().second, QColor("#e53935")); // the top of the plot is the high zone
    EXPECT_EQ(series.stops[2].first, series.stops[1].first);   // a hard edge between the zones
    // Of the two stops at the same height the upper zone's has to come first; swapped, each half
    // would blend into the other colour.
    EXPECT_EQ(series.stops[1].second, QColor("#e53935"));
    EXPECT_EQ(series.stops[2].second, QColor("#1e88e5"));
    // The last label starts at the plot's right edge; it is moved in rather than cut off, and then left out
    // because it would cover its neighbour.
    EXPECT_EQ(labelTexts(harness, QStringLiteral("chartXLabel")).size(), 6);
    for (QObject* label : harness.findAll(QStringLiteral("chartXLabel"))) {
        const auto* text = qobject_cast<QQuickItem*>(label);
        EXPECT_LE(text->x() + text->property("contentWidth").toReal(), chart->width() + 0.5)
            << text->x() << " " << text->property("text").toString().toStdString();
    }

    // Drawn: red where the curve is high, blue where it is low.
    const QImage image = harness.grab();
    // Finds the pixel on the curve at a given time. It repeats the sine of the QML source, so the
    // two have to change together, and then maps from the chart to the scene.
    auto colourNear = [&](double seconds) {
        const double bpm = 135 + 45 * std::sin(seconds / 300);
        const QPointF p = chart->mapToScene(
            QPointF(frame.left() + frame.width() * seconds / 1800, frame.top() + *chart->yPosition(bpm)));
        return pixel(image, p.x(), p.y());
    };
    // The sine is at its peak about 471 seconds in, where the value is 180, and at its lowest
    // after about 1414 seconds, where it is 90. Both times lie inside the half hour and far from
    // the zone edge.
    const QColor high = colourNear(300 * M_PI / 2);
    const QColor low = colourNear(300 * 3 * M_PI / 2);
    // The limits are loose because the line is only 2 wide and its edges blend with the
    // background; they still tell the red zone from the blue one.
    EXPECT_GT(high.red(), 180);
    EXPECT_LT(high.blue(), 120);
    EXPECT_GT(low.blue(), 180);
    EXPECT_LT(low.red(), 120);

    harness.grabPng(QStringLiteral("chart-line-heart-rate"));
    harness.setScheme(Scheme::Dark);
    harness.grabPng(QStringLiteral("chart-line-heart-rate"));
}

// The first chart checks the step line, its area and its point, the second the vertical rule and
// the lookup between samples. Both use lines, so positions go from the first value to the last
// without bands.
TEST(Chart, StepLineWithAreaPointAndSelectionRule)
{
    QmlHarness harness({393, 400});
    ASSERT_TRUE(harness.loadSource(R"(
import QtQuick
import Vexlo.UI
Rectangle {
    color: Colors.systemBackground
    Column {
        x: 16; y: 16; spacing: 24
        Chart {
            objectName: "chart"
            width: 361; height: 180
            xScale: Chart.Day
            lines: [ChartMarks.line({
                points: [{x: "2026-03-01", y: 8000}, {x: "2026-06-10", y: 10000}, {x: "2026-09-20", y: 7500},
                         {x: "2026-12-31", y: 7500}],
                interpolation: Chart.StepEnd, color: Colors.accentOrange, area: true,
                areaTop: Colors.withOpacity(Colors.accentOrange, 0.3),
                areaBottom: Colors.withOpacity(Colors.accentOrange, 0.05)
            })]
            points: [ChartMarks.point({x: "2026-12-31", y: 7500, color: Colors.accentOrange, size: 40})]
            xAxis.marks: ChartAxis.Values
            xAxis.values: ["2026-03-01", "2026-06-10", "2026-09-20", "2026-12-31"]
            xAxis.labelAnchor: ChartAxis.Centered
            xAxis.label: value => value.substring(5)
            yAxis.label: value => value < 1000 ? String(value) : (value % 1000 === 0 ? value / 1000 + "K"
                                                                              : (value / 1000).toFixed(1) + "K")
        }
        Chart {
            objectName: "years"
            width: 361; height: 140
            xScale: Chart.Integer
            xDomain: ChartMarks.domain(1, 12)
            lines: [
                {points: [1,2,3,4,5,6,7,8,9,10,11,12].map(m => ({x: m, y: 200 + 40 * m})), color: Colors.systemBlue},
                {points: [1,2,3,4,5,6].map(m => ({x: m, y: 500 - 30 * m})), color: Colors.systemPink}
            ].map(l => ChartMarks.line(l))
            rules: [ChartMarks.rule({x: 4, color: Colors.withOpacity(Colors.secondaryLabel, 0.5), dash: [4, 2]})]
            points: [{x: 4, y: 360, color: Colors.systemBlue}, {x: 4, y: 380, color: Colors.systemPink}]
                .map(p => ChartMarks.point(p))
            xAxis.marks: ChartAxis.Stride
            xAxis.stride: 1
        }
    }
}
)"));
    ChartItem* chart = chartOf(harness);
    ASSERT_NE(chart, nullptr);
    const QRectF frame = *chart->plotFrame();
    ASSERT_EQ(chart->seriesShapes().size(), 1u);
    const auto& series = chart->seriesShapes()[0];
    // Steps hold each value until the next date; the area closes on the zero line at the plot's bottom.
    for (int i = 1; i < series.line.elementCount(); ++i) {
        // Each piece has to be level or upright, which a slanted line between two dates would
        // fail.
        const QPointF a = series.line.elementAt(i - 1);
        const QPointF b = series.line.elementAt(i);
        EXPECT_TRUE(a.x() == b.x() || a.y() == b.y()) << i;
        // The path has to go on in straight pieces, with neither a curve nor a break that starts a
        // new stretch.
        EXPECT_TRUE(series.line.elementAt(i).isLineTo());
    }
    // The first step is level: 8000 holds until June.
    EXPECT_EQ(series.line.elementAt(1).y, series.line.elementAt(0).y);
    // Level first and then up is what holds a value until the next date; a line that jumped at the
    // start of each interval would begin with an upright piece.
    EXPECT_GT(series.line.elementAt(1).x, series.line.elementAt(0).x);
    // The lowest sample is 7500, but the automatic domain still starts at zero, as the first y
    // label below confirms, so the zero line is the plot's bottom.
    EXPECT_NEAR(series.area.boundingRect().bottom(), frame.bottom(), 1e-6);
    EXPECT_NEAR(series.area.boundingRect().left(), frame.left(), 1e-6);
    EXPECT_EQ(labelTexts(harness, QStringLiteral("chartYLabel")).first(), QStringLiteral("0"));
    EXPECT_TRUE(labelTexts(harness, QStringLiteral("chartYLabel")).contains(QStringLiteral("10K")));
    ASSERT_EQ(chart->pointShapes().size(), 1u);
    // The size is the square of the diameter, not the diameter itself: 40 gives about 6.3.
    EXPECT_NEAR(chart->pointShapes()[0].diameter, std::sqrt(40.0), 1e-9);
    EXPECT_NEAR(chart->pointShapes()[0].center.x(), frame.right(), 1e-6);

    auto* years = qobject_cast<ChartItem*>(harness.item(QStringLiteral("years")));
    ASSERT_NE(years, nullptr);
    const QRectF yearFrame = *years->plotFrame();
    ASSERT_EQ(years->ruleShapes().size(), 1u);
    const QLineF rule = years->ruleShapes()[0].line;
    // A rule with only an x is upright and runs from the plot's top to its bottom.
    EXPECT_EQ(rule.x1(), rule.x2());
    // Months 1 to 12 are 11 steps apart from end to end, and month 4 is 3 steps in, hence 3 / 11
    // and not 4 / 12.
    EXPECT_NEAR(rule.x1(), yearFrame.left() + yearFrame.width() * 3 / 11, 1e-6);
    EXPECT_EQ(rule.y1(), yearFrame.top());
    EXPECT_EQ(rule.y2(), yearFrame.bottom());
    // The same place asked through the proxy, which counts from the plot's left edge, so the
    // frame's left is not added.
    EXPECT_NEAR(years->xPosition(4).toDouble(), yearFrame.width() * 3 / 11, 1e-6);
    // Taps between months name the nearest one.
    EXPECT_EQ(years->xValueAt(yearFrame.width() * 3.4 / 11), QStringLiteral("4"));
    EXPECT_EQ(years->xValueAt(yearFrame.width() * 3.6 / 11), QStringLiteral("5"));

    harness.grabPng(QStringLiteral("chart-lines-steps-years"));
    harness.setScheme(Scheme::Dark);
    harness.grabPng(QStringLiteral("chart-lines-steps-years"));
}

TEST(Chart, FailingLabelFunctionLeavesTheLabelOutAndSaysSo)
{
    // Has to exist before the source is loaded, because the label function already fails during
    // the first layout.
    vexlo::test::LogCapture log;
    QmlHarness harness({393, 200});
    ASSERT_TRUE(harness.loadSource(R"(
import QtQuick
import Vexlo.UI
Chart {
    bars: [ChartMarks.bar({x: "a", y: 3}), ChartMarks.bar({x: "b", y: 5})]
    xAxis.label: value => value === "a" ? undefinedFunction() : value.toUpperCase()
    yAxis.label: value => ({text: "", bold: true})
}
)"));
    // The failure for "a" costs only that one label; the function is still called for "b" and its
    // answer is used.
    EXPECT_EQ(labelTexts(harness, QStringLiteral("chartXLabel")), QStringList{"B"});
    EXPECT_TRUE(labelTexts(harness, QStringLiteral("chartYLabel")).isEmpty()) << "an empty text is no label";
    EXPECT_FALSE(log.linesContaining(QStringLiteral("axis label function failed")).isEmpty());
}
