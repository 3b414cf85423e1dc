// The elevation profile's rules: which altitudes are drawn, their place in the chart, the labels and the paths
// travelled for a replay's progress.
#include "app/activity/detail/ElevationProfile.h"
#include "app/settings/Settings.h"
#include "app/settings/SettingsManager.h"

#include <QJSEngine>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <cmath>

namespace vexlo::activity {
namespace {

/// 0, 1, 2 ... n - 1 metres: every value names its own index.
QList<double> ramp(qsizetype n)
{
    QList<double> values;
    for (qsizetype i = 0; i < n; ++i)
        values.append(double(i));
    return values;
}

/// Every point of a path in order (move, line and close points alike).
QList<QPointF> points(const QPainterPath& path)
{
    QList<QPointF> result;
    for (int i = 0; i < path.elementCount(); ++i)
        result.append(QPointF(path.elementAt(i)));
    return result;
}

TEST(ElevationProfile, SamplingKeepsShortSeriesAndThinsLongOnesEndingAtTheLast)
{
    struct Case
    {
        qsizetype count;
        qsizetype sampledCount;
        double secondLast; ///< the value before the appended or kept last one
    };
    const Case cases[] = {
        {3, 3, 1},        // step 1 from three on
        {399, 399, 397},  // step 1: everything
        {400, 201, 398},  // step 2: 0, 2 ... 398, then 399 appended
        {401, 201, 398},  // step 2: 0 ... 400, the last taken, nothing appended
        {1000, 201, 995}, // step 5: 0 ... 995, then 999
        {1001, 201, 995}, // step 5: 0 ... 1000
    };
    for (const Case& c : cases) {
        const QList<double> sampled = sampledAltitudes(ramp(c.count));
        ASSERT_EQ(sampled.size(), c.sampledCount) << c.count;
        EXPECT_EQ(sampled.first(), 0) << c.count;
        EXPECT_EQ(sampled.last(), double(c.count - 1)) << c.count;
        EXPECT_EQ(sampled[sampled.size() - 2], c.secondLast) << c.count;
    }
    // Fewer than three stay as they are, whatever they hold.
    for (const QList<double>& few : {QList<double>{}, QList<double>{12}, QList<double>{5, 5}})
        EXPECT_EQ(sampledAltitudes(few), few);
    // The last value is appended only when it differs from the last one taken.
    QList<double> endsOnAPlateau = ramp(400);
    endsOnAPlateau[399] = 398;
    EXPECT_EQ(sampledAltitudes(endsOnAPlateau).size(), 200);
    // However long the route, no more than 400 points are drawn and the last altitude always is.
    for (qsizetype n = 3; n <= 2500; n += 37) {
        const QList<double> sampled = sampledAltitudes(ramp(n));
        EXPECT_LE(sampled.size(), 400) << n;
        EXPECT_EQ(sampled.last(), double(n - 1)) << n;
    }
}

TEST(ElevationProfile, NormalisingSpreadsBetweenLowestAndHighestAndCentresAFlatSeries)
{
    struct Case
    {
        QList<double> sampled;
        QList<double> normalized;
    };
    const Case cases[] = {
        {{}, {}},
        {{7}, {0.5}},
        {{250, 250, 250}, {0.5, 0.5, 0.5}},
        {{10, 20, 30, 15}, {0, 0.5, 1, 0.25}},
        // An implausible reading still takes part.
        {{0, 5000, 20000}, {0, 0.25, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(normalizedAltitudes(c.sampled), c.normalized) << c.sampled.size();
}

TEST(ElevationProfile, RangeNeedsValidDataAndIgnoresImplausibleAltitudes)
{
    struct Case
    {
        QList<double> sampled;
        bool valid;
        std::optional<AltitudeRange> range;
    };
    const Case cases[] = {
        {{100, 245.7, 180}, true, AltitudeRange{100, 245.7}},
        {{100, 245.7, 180}, false, std::nullopt},
        {{}, true, std::nullopt},
        {{-2000, 120, 12000, 90}, true, AltitudeRange{90, 120}},
        // The bounds themselves are out; just inside them is in.
        {{-1000, 10000}, true, std::nullopt},
        {{-999.5, 9999.5}, true, AltitudeRange{-999.5, 9999.5}},
        {{std::nan("")}, true, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(altitudeRange(c.sampled, c.valid), c.range) << c.sampled.size() << " valid " << c.valid;
}

TEST(ElevationProfile, CurrentAltitudeReadsTheFullSeriesAtTheTruncatedIndex)
{
    struct Case
    {
        qsizetype count;
        double progress;
        double altitude;
    };
    const Case cases[] = {
        {5, 0, 0},
        {5, 0.5, 2},
        {5, 0.99, 3},
        {5, 1, 4},
        {1, 0.7, 0},
        // From the whole series, not the sample: index 499 of 1000 is no sampled index.
        {1000, 0.5, 499},
        // Outside 0...1 holds to the ends.
        {5, 1.5, 4},
        {5, -0.5, 0},
        {5, std::nan(""), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(currentAltitude(ramp(c.count), c.progress), c.altitude) << c.count << " at " << c.progress;
    EXPECT_EQ(currentAltitude({}, 0.5), std::nullopt);
}

TEST(ElevationProfile, LabelsAreWholeMetresOrFeetTruncatedTowardsZero)
{
    struct Case
    {
        double metres;
        UnitSystem units;
        const char* text;
    };
    const Case cases[] = {
        {245.7, UnitSystem::metric, "245m"},        {0, UnitSystem::metric, "0m"},
        {-12.9, UnitSystem::metric, "-12m"},        {9999.99, UnitSystem::metric, "9999m"},
        {12345, UnitSystem::metric, "12345m"},      {245.7, UnitSystem::imperial, "806ft"},
        {0, UnitSystem::imperial, "0ft"},           {-12.9, UnitSystem::imperial, "-42ft"},
        {0.3, UnitSystem::imperial, "0ft"},         {0.31, UnitSystem::imperial, "1ft"},
        {9999.99, UnitSystem::imperial, "32808ft"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(altitudeLabel(c.metres, c.units), QString::fromUtf8(c.text)) << c.metres;
    EXPECT_EQ(altitudeLabel(245.7), "245m") << "metres unless told otherwise";
}

TEST(ElevationProfile, PointsSpanTheWidthAndTheMiddleEightyPercentOfTheHeight)
{
    const QSizeF box(300, 100);
    EXPECT_EQ(profilePoint(0, 0, 4, box), QPointF(0, 90));
    EXPECT_EQ(profilePoint(3, 1, 4, box), QPointF(300, 10));
    EXPECT_EQ(profilePoint(1, 0.5, 4, box), QPointF(100, 50));
}

TEST(ElevationProfile, AreaAndLinePathsGrowWithTheFraction)
{
    const QSizeF box(200, 100);
    const QList<double> values = {0, 1, 0.5};
    // The whole area: down at the leading edge, along the profile, down at its end, closed. (The path keeps no
    // repeated point, so the first value's second visit leaves no element.)
    EXPECT_EQ(points(profilePath(values, 1, ProfileShape::Area, box)),
              (QList<QPointF>{{0, 100}, {0, 90}, {100, 10}, {200, 50}, {200, 100}, {0, 100}}));
    EXPECT_EQ(points(profilePath(values, 1, ProfileShape::Line, box)), (QList<QPointF>{{0, 90}, {100, 10}, {200, 50}}));

    struct Case
    {
        qsizetype count;
        double fraction;
        qsizetype taken; ///< 0 for an empty path
    };
    const Case cases[] = {
        {5, 0, 0},   // one point: nothing to draw
        {5, 0.2, 0}, // trunc(0.8) = 0
        {5, 0.25, 2},    {5, 0.5, 3},  {5, 0.74, 3}, {5, 1, 5},   {1, 1, 0},    {0, 1, 0},
        {300, 0.5, 150}, {2, 0.99, 0}, {2, 1, 2},    {5, 1.5, 5}, {5, -0.5, 0}, {5, std::nan(""), 0},
    };
    for (const Case& c : cases) {
        const QList<double> normalized = normalizedAltitudes(ramp(c.count));
        const QPainterPath line = profilePath(normalized, c.fraction, ProfileShape::Line, box);
        const QPainterPath area = profilePath(normalized, c.fraction, ProfileShape::Area, box);
        // The drawn chart cuts its travelled picture and strokes its line by the same count.
        EXPECT_EQ(travelledCount(c.count, c.fraction), c.taken) << c.count << " at " << c.fraction;
        const QList<QPointF> travelled = travelledPoints(normalized, c.fraction, box);
        EXPECT_EQ(travelled.size(), c.taken) << c.count << " at " << c.fraction;
        if (c.taken == 0) {
            EXPECT_TRUE(line.isEmpty()) << c.count << " at " << c.fraction;
            EXPECT_TRUE(area.isEmpty()) << c.count << " at " << c.fraction;
            EXPECT_EQ(travelledWidth(normalized, c.fraction, box), 0) << c.count << " at " << c.fraction;
            continue;
        }
        EXPECT_EQ(travelled, points(line)) << c.count << " at " << c.fraction;
        // The step comes from the full count, so a partial path ends short of the trailing edge.
        const double endX = double(c.taken - 1) * box.width() / double(c.count - 1);
        EXPECT_DOUBLE_EQ(travelledWidth(normalized, c.fraction, box), endX) << c.count << " at " << c.fraction;
        EXPECT_EQ(line.elementCount(), c.taken) << c.count << " at " << c.fraction;
        EXPECT_EQ(QPointF(line.elementAt(line.elementCount() - 1)),
                  profilePoint(c.taken - 1, normalized[c.taken - 1], c.count, box))
            << c.count << " at " << c.fraction;
        EXPECT_DOUBLE_EQ(area.boundingRect().right(), endX) << c.count << " at " << c.fraction;
        EXPECT_DOUBLE_EQ(area.boundingRect().bottom(), box.height()) << c.count << " at " << c.fraction;
    }
}

TEST(ElevationProfile, FlatAltitudesDrawALineAtHalfHeight)
{
    const QSizeF box(120, 80);
    const QList<double> flat = normalizedAltitudes(sampledAltitudes(QList<double>(50, 312.0)));
    for (const QPointF& point : points(profilePath(flat, 1, ProfileShape::Line, box)))
        EXPECT_EQ(point.y(), 40);
}

TEST(ElevationProfile, MarkerShowsOnlyBetweenStartAndEnd)
{
    const QSizeF box(200, 100);
    const QList<double> values = {0, 1, 0.5};
    EXPECT_EQ(markerPoint(values, 0.5, box), QPointF(100, 10));
    EXPECT_EQ(markerPoint(values, 0.2, box), QPointF(0, 90));
    EXPECT_EQ(markerPoint(values, 0.99, box), QPointF(100, 10));
    for (const double progress : {0.0, 1.0, -0.1, 1.2, std::nan("")})
        EXPECT_EQ(markerPoint(values, progress, box), std::nullopt) << progress;
    EXPECT_EQ(markerPoint({0.5}, 0.5, box), std::nullopt);
}

TEST(ElevationProfilePresenter, TextsFollowTheSeriesTheProgressAndTheVerdict)
{
    ElevationProfilePresenter presenter;
    QSignalSpy current(&presenter, &ElevationProfilePresenter::currentChanged);
    QSignalSpy range(&presenter, &ElevationProfilePresenter::rangeChanged);

    presenter.setAltitudes({120.4, 180.9, -5000, 245.7, 150});
    EXPECT_FALSE(presenter.hasRange()); // not yet valid
    presenter.setHasValidData(true);
    EXPECT_TRUE(presenter.hasRange());
    EXPECT_EQ(presenter.highestText(), "245m");
    EXPECT_EQ(presenter.lowestText(), "120m");
    EXPECT_EQ(presenter.normalized().size(), 5);
    EXPECT_EQ(range.count(), 1);

    // No bubble before the replay moves.
    EXPECT_FALSE(presenter.showsCurrentAltitude());
    current.clear();
    presenter.setProgress(0.5);
    EXPECT_EQ(current.count(), 1);
    EXPECT_TRUE(presenter.showsCurrentAltitude());
    EXPECT_EQ(presenter.currentAltitudeText(), "-5000m");
    presenter.setProgress(1);
    EXPECT_EQ(presenter.currentAltitudeText(), "150m");
    presenter.setProgress(1);
    EXPECT_EQ(current.count(), 2); // no change, no signal

    // Valid but empty: no labels, no bubble.
    presenter.setAltitudes({});
    EXPECT_FALSE(presenter.hasRange());
    EXPECT_FALSE(presenter.showsCurrentAltitude());
    EXPECT_TRUE(presenter.normalized().isEmpty());

    // A long route is drawn from its sample alone.
    presenter.setAltitudes(ramp(20000));
    EXPECT_EQ(presenter.normalized().size(), 201);
    EXPECT_EQ(presenter.highestText(), "9900m"); // the highest sampled value below 10000

    // From QML the series comes as a list of numbers, whole or not.
    QJSEngine script;
    QJSEngine::setObjectOwnership(&presenter, QJSEngine::CppOwnership);
    script.globalObject().setProperty(QStringLiteral("presenter"), script.newQObject(&presenter));
    const QJSValue written = script.evaluate(QStringLiteral("presenter.altitudes = [100, 120.5, 90]"));
    ASSERT_FALSE(written.isError()) << written.toString().toStdString();
    EXPECT_EQ(presenter.altitudes(), (QList<double>{100, 120.5, 90}));
    EXPECT_EQ(presenter.highestText(), "120m");
    EXPECT_EQ(presenter.lowestText(), "90m");
}

TEST(ElevationProfilePresenter, LabelsFollowTheUnitSystemAsItChanges)
{
    for (const SettingsKeyBase* key : Settings::allKeys())
        key->reset();
    SettingsManager settings;
    ElevationProfilePresenter presenter;
    presenter.setAltitudes({120.4, 180.9, 245.7, 150});
    presenter.setHasValidData(true);
    presenter.setProgress(0.5);
    QSignalSpy range(&presenter, &ElevationProfilePresenter::rangeChanged);
    QSignalSpy current(&presenter, &ElevationProfilePresenter::currentChanged);

    presenter.setSettings(&settings);
    EXPECT_EQ(presenter.highestText(), "245m");
    EXPECT_EQ(range.count(), 0) << "metric before and after: nothing to redraw";

    settings.setUnitSystem(QStringLiteral("imperial"));
    EXPECT_EQ(presenter.highestText(), "806ft");
    EXPECT_EQ(presenter.lowestText(), "395ft");
    EXPECT_EQ(presenter.currentAltitudeText(), "593ft");
    EXPECT_EQ(range.count(), 1);
    EXPECT_EQ(current.count(), 1);

    settings.setUnitSystem(QStringLiteral("metric"));
    EXPECT_EQ(presenter.highestText(), "245m");
    EXPECT_EQ(presenter.currentAltitudeText(), "180m");
    EXPECT_EQ(range.count(), 2);

    // Handed settings that are already imperial, a fresh presenter tells feet at once.
    settings.setUnitSystem(QStringLiteral("imperial"));
    ElevationProfilePresenter fresh;
    fresh.setSettings(&settings);
    fresh.setAltitudes({100});
    fresh.setHasValidData(true);
    EXPECT_EQ(fresh.highestText(), "328ft");
    fresh.setSettings(nullptr);
    EXPECT_EQ(fresh.highestText(), "100m") << "without settings, metres";
    Settings::unitSystem().reset();
}

} // namespace
} // namespace vexlo::activity
