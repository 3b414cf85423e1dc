// The splits table's rows: labels, bar shares, pace and speed texts, elapsed times, heart rates and zone colours,
// and the list model that carries them to the view.
#include "app/activity/detail/SplitRows.h"
#include "app/activity/detail/SplitRowsModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace vexlo::activity {
namespace {

// Follows workout splits from raw measurements to the table on screen. Plain functions cut
// distance samples into splits and turn these into rows of labels, bar shares, times and heart
// rates; a list model hands the rows out by role, and a presenter rebuilds both headers and rows
// from its inputs. The helpers place splits and readings on one time axis from this instant, fixed
// in UTC so that no local clock change can shift them. The model and presenter tests count
// signals, because equal input must raise none.
const QDateTime start(QDate(2025, 6, 1), QTime(7, 0), QTimeZone::utc());

/// Splits one after the other from `start`, each {metres, seconds}; the last is partial when `lastPartial`.
QList<WorkoutSplit> splitsOf(const QList<std::pair<double, double>>& parts, bool lastPartial)
{
    // Each split starts at the very instant the one before it ends, and the heart rate test relies
    // on that shared boundary. Indexes count from 1. Durations reach the dates in whole
    // milliseconds, with any smaller part dropped, while `duration` keeps the exact value.
    QList<WorkoutSplit> splits;
    QDateTime at = start;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        WorkoutSplit split;
        split.index = i + 1;
        split.distanceMeters = parts[i].first;
        split.duration = parts[i].second;
        split.isPartial = lastPartial && i == parts.size() - 1;
        split.startDate = at;
        at = at.addMSecs(qint64(parts[i].second * 1000));
        split.endDate = at;
        splits.append(split);
    }
    return splits;
}

// Counts from `start`, so 300 falls exactly on the boundary between the first two splits of 300
// seconds.
HeartRateSample reading(int secondsIn, double bpm)
{
    return {start.addSecs(secondsIn), bpm};
}

TEST(SplitRows, AFiveAndAHalfKilometreRunSplitsByKilometreOrByMile)
{
    // One distance sample a 100 m over 30 s: 5.43 km in 1629 s.
    QList<DistanceSample> samples;
    // 54 samples of 100 m make 5400 m in 1620 s; the last 30 m take 9 s, which keeps the pace at
    // 5:00 per kilometre to the end. A kilometre ends where a sample ends, but the first mile ends
    // 9.344 m into the seventeenth sample, so the imperial run also covers splits that cut a
    // sample.
    QDateTime at = start;
    for (int i = 0; i < 54; ++i) {
        samples.append({at, at.addSecs(30), 100});
        at = at.addSecs(30);
    }
    samples.append({at, at.addSecs(9), 30});

    const auto metric = splitRows(computeSplits(samples, splitLength(UnitSystem::metric)), "Running",
                                  UnitSystem::metric, {}, std::nullopt);
    QStringList labels;
    for (const auto& row : metric)
        labels.append(row.distanceLabel);
    EXPECT_EQ(labels, (QStringList{"1 km", "2 km", "3 km", "4 km", "5 km", "0.43 km"}));
    EXPECT_TRUE(metric.last().isPartial);
    EXPECT_FALSE(metric.first().isPartial);
    EXPECT_EQ(metric.first().valueText, "5:00");
    // The elapsed text of the last row is the whole run: 1629 s is 27 minutes and 9 seconds.
    EXPECT_EQ(metric.last().elapsedText, "27:09");

    const auto imperial = splitRows(computeSplits(samples, splitLength(UnitSystem::imperial)), "Running",
                                    UnitSystem::imperial, {}, std::nullopt);
    labels.clear();
    for (const auto& row : imperial)
        labels.append(row.distanceLabel);
    // Three miles are 4828.032 m, which leaves 601.968 m, or 0.374 of a mile, for the partial row.
    EXPECT_EQ(labels, (QStringList{"1 mi", "2 mi", "3 mi", "0.37 mi"}));
    EXPECT_EQ(imperial.first().valueText, "8:02"); // 5:00 per km is 8.0467 minutes per mile
}

// The summary takes the last listed place, so it covers the splits from that place on. With a
// limit of 200, 199 stay as they are and 514,804 − 199 = 514,605 full ones go into the last row
// together with the 110 m.
TEST(SplitRows, PastTheListedSplitsOneRowSumsUpTheRest)
{
    // 514,804 km at 10 m/s a split over 100 s, then 110 m.
    QList<std::pair<double, double>> parts(514804, {1000.0, 100.0});
    parts.append({110.0, 11.0});
    const QList<WorkoutSplit> all = splitsOf(parts, true);

    const QList<WorkoutSplit> listed = summarisedSplits(all);
    ASSERT_EQ(listed.size(), maximumListedSplits);
    // The splits ahead of the summary must come through unchanged, index and dates included.
    EXPECT_EQ(listed.mid(0, maximumListedSplits - 1), all.mid(0, maximumListedSplits - 1));
    const WorkoutSplit& rest = listed.last();
    EXPECT_TRUE(rest.isSummary);
    EXPECT_EQ(rest.index, maximumListedSplits);
    EXPECT_DOUBLE_EQ(rest.distanceMeters, (514804 - maximumListedSplits + 1) * 1000.0 + 110);
    EXPECT_DOUBLE_EQ(rest.duration, (514804 - maximumListedSplits + 1) * 100.0 + 11);
    // The summary spans from the start of the first split it swallows to the end of the last.
    EXPECT_EQ(rest.startDate, all.at(maximumListedSplits - 1).startDate);
    EXPECT_EQ(rest.endDate, all.last().endDate);

    const auto rows = splitRows(listed, "Walking", UnitSystem::metric, {}, std::nullopt);
    ASSERT_EQ(rows.size(), maximumListedSplits);
    EXPECT_EQ(rows.last().distanceLabel, "200+ km");
    EXPECT_TRUE(rows.last().isPartial) << "drawn as the odd row out";
    // The pace comes from the summed distance and time. The 110 m in 11 s run at the same 100 s
    // per kilometre, so the sum still gives 1:40.
    EXPECT_EQ(rows.last().valueText, "1:40");
    // The running time counts the swallowed splits too, so it ends at the time of the full list.
    EXPECT_EQ(rows.last().elapsedText, splitElapsedText(514804 * 100.0 + 11));
    EXPECT_DOUBLE_EQ(rows.first().barFraction, 1.0);

    // Short lists stay as they are; a cap below one still lists one row.
    EXPECT_EQ(summarisedSplits(all.mid(0, 5)), all.mid(0, 5));
    // A list exactly as long as the limit is the edge case: it fits and gets no summary row.
    EXPECT_EQ(summarisedSplits(all.mid(0, maximumListedSplits)), all.mid(0, maximumListedSplits));
    const QList<WorkoutSplit> one = summarisedSplits(all.mid(0, 3), 0);
    ASSERT_EQ(one.size(), 1);
    EXPECT_TRUE(one.first().isSummary);
    EXPECT_DOUBLE_EQ(one.first().distanceMeters, 3000);
}

// The kind picks pace or speed and the unit system picks the unit. The table shows only for four
// kinds, and only when there is a split to list.
TEST(SplitRows, HeadersTitleAndKindsWithATable)
{
    EXPECT_EQ(splitsColumnHeader("Cycling", UnitSystem::metric), "SPEED km/h");
    EXPECT_EQ(splitsColumnHeader("Cycling", UnitSystem::imperial), "SPEED mph");
    EXPECT_EQ(splitsColumnHeader("Walking", UnitSystem::metric), "PACE /km");
    EXPECT_EQ(splitsColumnHeader("Running", UnitSystem::imperial), "PACE /mi");
    // Only the exact stored name rides.
    EXPECT_EQ(splitsColumnHeader("cycling", UnitSystem::metric), "PACE /km");
    EXPECT_EQ(splitsTitle(), "Splits");
    EXPECT_EQ(splitsTimeHeader(), "TIME");
    EXPECT_EQ(splitsHeartRateHeader(), "HR");
    EXPECT_EQ(splitLength(UnitSystem::metric), 1000);
    EXPECT_EQ(splitLength(UnitSystem::imperial), 1609.344);

    // The same single split serves all the kinds, so the name alone decides the outcome in both
    // loops.
    const auto one = splitsOf({{1000, 300}}, false);
    for (const char* kind : {"Running", "Walking", "Hiking", "Cycling"})
        EXPECT_TRUE(showsSplitsTable(kind, one)) << kind;
    for (const char* kind : {"Swimming", "Rowing", "Other", ""})
        EXPECT_FALSE(showsSplitsTable(kind, one)) << kind;
    EXPECT_FALSE(showsSplitsTable("Running", {}));
}

// Pace is cut to whole seconds while speed is rounded to one decimal: 299.94 s gives 4:59, but
// 3600 / 131.387 = 27.39997 gives 27.4. Pace has no hour part, so 3900 s reads 65:00. Zero
// distance or zero time gives a zero text instead of a division by zero.
TEST(SplitRows, ValueTexts)
{
    struct Case
    {
        const char* type;
        double meters;
        double seconds;
        UnitSystem units;
        const char* expected;
    };
    const Case cases[] = {
        {"Running", 1000, 307, UnitSystem::metric, "5:07"}, // not 5:06 from a quotient a hair short
        {"Running", 1000, 1541, UnitSystem::metric, "25:41"},
        {"Running", 1000, 299.94, UnitSystem::metric, "4:59"}, // 4.999 minutes: seconds are cut
        {"Walking", 1000, 712, UnitSystem::metric, "11:52"},
        {"Running", 1000, 300, UnitSystem::imperial, "8:02"},
        {"Running", 0, 120, UnitSystem::metric, "0:00"}, // no distance
        {"Running", 1000, 3900, UnitSystem::metric, "65:00"},
        {"Cycling", 1000, 131.387, UnitSystem::metric, "27.4"},
        {"Cycling", 1609.344, 200, UnitSystem::imperial, "18.0"},
        {"Cycling", 1000, 0, UnitSystem::metric, "0.0"}, // no time
    };
    for (const Case& c : cases) {
        WorkoutSplit split;
        split.index = 1;
        split.distanceMeters = c.meters;
        split.duration = c.seconds;
        EXPECT_EQ(splitValueText(split, c.type, c.units), c.expected) << c.type << " " << c.meters << " " << c.seconds;
    }
}

// Rounding has to come before the choice of format: 3599.6 becomes 3600 and then 1:00:00. Choosing
// first would take the format without hours for a time that rounds to a full hour. Negative times
// read as zero.
TEST(SplitRows, ElapsedTextsRoundBeforeTheHourTest)
{
    const std::pair<double, const char*> cases[] = {
        {0, "0:00"},         {59.4, "0:59"},    {1541, "25:41"},     {3599.4, "59:59"},
        {3599.6, "1:00:00"}, {3727, "1:02:07"}, {36000, "10:00:00"}, {-5, "0:00"},
    };
    for (const auto& [seconds, expected] : cases)
        EXPECT_EQ(splitElapsedText(seconds), expected) << seconds;

    // The running sum, not the split's own time.
    const auto rows =
        splitRows(splitsOf({{1000, 1800}, {1000, 1799.6}}, false), "Running", UnitSystem::metric, {}, std::nullopt);
    EXPECT_EQ(rows[0].elapsedText, "30:00");
    // 1800 + 1799.6 = 3599.6 s, which rounds up to the hour; the second split alone would stay at
    // about half an hour.
    EXPECT_EQ(rows[1].elapsedText, "1:00:00");
}

TEST(SplitRows, BarsCompareWithTheFullSplits)
{
    // Pace: the slowest full split fills the bar; a slower partial one goes past it.
    auto rows = splitRows(splitsOf({{1000, 300}, {1000, 360}, {500, 200}}, true), "Running", UnitSystem::metric, {},
                          std::nullopt);
    EXPECT_NEAR(rows[0].barFraction, 300.0 / 360.0, 1e-12);
    EXPECT_DOUBLE_EQ(rows[1].barFraction, 1.0);
    // 200 s over half a kilometre is 400 s per kilometre, against 360 for the slowest full split:
    // a share of 1.11. The share is not capped at 1, so whatever draws the bar has to cope with
    // more.
    EXPECT_NEAR(rows[2].barFraction, (200.0 / 0.5) / 360.0, 1e-12);
    EXPECT_GT(rows[2].barFraction, 1.0);
    EXPECT_EQ(rows[2].distanceLabel, "0.50 km");

    // Speed: the fastest fills it.
    rows = splitRows(splitsOf({{1000, 120}, {1000, 150}}, false), "Cycling", UnitSystem::metric, {}, std::nullopt);
    EXPECT_DOUBLE_EQ(rows[0].barFraction, 1.0);
    // 1000 m in 120 s is 30 km/h and in 150 s is 24 km/h; 24 / 30 is the same 0.8 as 120 / 150.
    EXPECT_NEAR(rows[1].barFraction, 120.0 / 150.0, 1e-12);

    // Only a partial split: it sets the scale itself.
    rows = splitRows(splitsOf({{430, 150}}, true), "Running", UnitSystem::metric, {}, std::nullopt);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_DOUBLE_EQ(rows[0].barFraction, 1.0);
    EXPECT_EQ(rows[0].distanceLabel, "0.43 km");

    // No measure at all: empty bars, never a division by zero.
    rows = splitRows(splitsOf({{0, 0}, {0, 0}}, false), "Running", UnitSystem::metric, {}, std::nullopt);
    EXPECT_EQ(rows[0].barFraction, 0);
    EXPECT_EQ(rows[1].barFraction, 0);
    EXPECT_TRUE(splitRows({}, "Running", UnitSystem::metric, {}, std::nullopt).isEmpty());
}

// Readings join a split by time alone. The one at 601 s misses the second split by a second, and
// the one at 2000 s lies past the last split's end at 900 s and counts nowhere.
TEST(SplitRows, HeartRatesAndZoneColours)
{
    const auto splits = splitsOf({{1000, 300}, {1000, 300}, {1000, 300}}, false);
    // Both ends of a split count, so a reading on a boundary belongs to both; the third averages 150.4 and 171.
    const QList<HeartRateSample> samples{reading(0, 120), reading(300, 130), reading(601, 150.4), reading(700, 171),
                                         reading(2000, 200)};
    EXPECT_EQ(splitAverageHeartRate(splits[0], samples), 125.0);
    EXPECT_EQ(splitAverageHeartRate(splits[1], samples), 130.0); // 300 s is its start too
    // A missing mean turns into 0 here and fails the comparison, instead of reading an empty
    // optional.
    EXPECT_NEAR(splitAverageHeartRate(splits[2], samples).value_or(0), 160.7, 1e-9);
    // No readings means no value, which the rows must keep apart from a rate of zero.
    EXPECT_EQ(splitAverageHeartRate(splits[2], {}), std::nullopt);

    const auto zones = HeartRateZones::defaultZones(200);
    auto rows = splitRows(splits, "Running", UnitSystem::metric, samples, zones);
    EXPECT_EQ(rows[0].avgHR, 125);
    // The mean of 160.7 is rounded for display only.
    EXPECT_EQ(rows[2].avgHR, 161);
    EXPECT_EQ(rows[0].hrColor, HeartRateZones::color(zones.zoneNumber(125), zones.zones));
    // The zone of the unrounded mean: 159.9 is zone 3 (140 to 160), though it rounds to 160, in zone 4.
    const auto edge = splitRows(splitsOf({{1000, 300}}, false), "Running", UnitSystem::metric,
                                {reading(10, 159.8), reading(20, 160.0)}, zones);
    EXPECT_EQ(edge[0].avgHR, 160);
    EXPECT_EQ(edge[0].hrColor, HeartRateZones::color(3, zones.zones));
    // Makes sure zones 3 and 4 have different colours; if they shared one, the check above would
    // prove nothing.
    EXPECT_NE(edge[0].hrColor, HeartRateZones::color(4, zones.zones));

    // Zones not loaded yet: the rate without a colour.
    rows = splitRows(splits, "Running", UnitSystem::metric, samples, std::nullopt);
    EXPECT_EQ(rows[0].avgHR, 125);
    EXPECT_EQ(rows[0].hrColor, std::nullopt);
    EXPECT_TRUE(splitsShowHeartRate(rows));
    EXPECT_EQ(splitHeartRateText(rows[0]), "125");

    // No readings: no rates, no column, one blank per cell.
    rows = splitRows(splits, "Running", UnitSystem::metric, {}, zones);
    EXPECT_FALSE(splitsShowHeartRate(rows));
    EXPECT_EQ(rows[0].hrColor, std::nullopt);
    // The cell text is a single blank, not an empty string, while the accessible name leaves the
    // rate out altogether.
    EXPECT_EQ(splitHeartRateText(rows[0]), " ");
    EXPECT_EQ(splitRowAccessibleName(rows[0]), "1 km, 5:00, 5:00");
    rows = splitRows(splits, "Running", UnitSystem::metric, samples, zones);
    // The 15:00 is the running time after three splits of 300 s; the 5:00 before it is the pace.
    EXPECT_EQ(splitRowAccessibleName(rows[2]), "3 km, 5:00, 15:00, 161 beats per minute");
}

TEST(SplitRows, TheTableTheDetailScreenBuilds)
{
    const auto splits = splitsOf({{1000, 120}, {1000, 130}}, false);
    // The reading at 5 s falls in the first split only, and one row with a rate is enough to bring
    // up the column. Zones are not needed for that.
    const auto ride = splitsTable("Cycling", splits, UnitSystem::imperial, {reading(5, 140)}, std::nullopt);
    ASSERT_TRUE(ride);
    EXPECT_EQ(ride->title, "Splits");
    EXPECT_EQ(ride->colorName, "systemGreen");
    EXPECT_EQ(ride->paceHeader, "SPEED mph");
    EXPECT_TRUE(ride->showHR);
    EXPECT_EQ(ride->rows.size(), 2);
    EXPECT_EQ(ride->widths.km, 52);
    EXPECT_EQ(ride->widths.pace, 66);
    EXPECT_EQ(ride->widths.time, 56);
    EXPECT_EQ(ride->widths.hr, 44);

    const auto walk = splitsTable("Walking", splits, UnitSystem::metric, {}, std::nullopt);
    ASSERT_TRUE(walk);
    EXPECT_EQ(walk->colorName, "systemBlue");
    EXPECT_EQ(walk->paceHeader, "PACE /km");
    EXPECT_FALSE(walk->showHR);
    // No table comes back under the same two conditions showsSplitsTable tests: a kind without
    // one, or no splits.
    EXPECT_FALSE(splitsTable("Swimming", splits, UnitSystem::metric, {}, std::nullopt));
    EXPECT_FALSE(splitsTable("Running", {}, UnitSystem::metric, {}, std::nullopt));
}

// setRows compares the new rows with the held ones. Different rows reset the model, and
// countChanged follows only when the number of rows differs.
TEST(SplitRowsModel, RolesCarryTheRowsAndOnlyARealChangeResets)
{
    SplitRowsModel model;
    // Checks the model's structure and signals on each change and ends the run at the first
    // breach, so a reset that is not properly announced shows here.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy counts(&model, &SplitRowsModel::countChanged);
    EXPECT_FALSE(model.hasHeartRate());

    // The three rows cover the combinations that matter: a rate with a colour, a rate without one,
    // and neither.
    SplitRowModel full{1, "1 km", false, 0.8, "5:00", "5:00", 150, QColor(Qt::red)};
    SplitRowModel partial{2, "0.43 km", true, 1.2, "5:30", "7:22", 160, std::nullopt};
    SplitRowModel blank{3, "3 km", false, 0, "0:00", "7:22", std::nullopt, std::nullopt};
    model.setRows({full, partial, blank});
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(resets.size(), 1);
    EXPECT_EQ(counts.size(), 1);
    // One row with a rate is enough, even though the third has none.
    EXPECT_TRUE(model.hasHeartRate());

    const auto role = [&](int row, int role) { return model.data(model.index(row), role); };
    EXPECT_EQ(role(0, SplitRowsModel::SplitIdRole).toLongLong(), 1);
    EXPECT_EQ(role(1, SplitRowsModel::DistanceLabelRole).toString(), "0.43 km");
    EXPECT_TRUE(role(1, SplitRowsModel::IsPartialRole).toBool());
    EXPECT_DOUBLE_EQ(role(1, SplitRowsModel::BarFractionRole).toDouble(), 1.2);
    EXPECT_EQ(role(0, SplitRowsModel::ValueTextRole).toString(), "5:00");
    EXPECT_EQ(role(1, SplitRowsModel::ElapsedTextRole).toString(), "7:22");
    EXPECT_EQ(role(0, SplitRowsModel::HeartRateTextRole).toString(), "150");
    EXPECT_EQ(role(2, SplitRowsModel::HeartRateTextRole).toString(), " ");
    EXPECT_TRUE(role(0, SplitRowsModel::HasHeartRateColorRole).toBool());
    // A rate of 160 without a colour: a view has to ask this role before it uses the colour role.
    EXPECT_FALSE(role(1, SplitRowsModel::HasHeartRateColorRole).toBool());
    EXPECT_EQ(role(0, SplitRowsModel::HeartRateColorRole).value<QColor>(), QColor(Qt::red));
    EXPECT_EQ(role(2, SplitRowsModel::AccessibleNameRole).toString(), "3 km, 0:00, 7:22");
    EXPECT_TRUE(model.roleNames().values().contains("heartRateText"));

    model.setRows({full, partial, blank});
    EXPECT_EQ(resets.size(), 1);
    // Changes the local row only; the model holds its own rows and sees the new text at the next
    // setRows.
    partial.valueText = "5:31";
    model.setRows({full, partial, blank});
    EXPECT_EQ(resets.size(), 2);
    EXPECT_EQ(counts.size(), 1); // same count
    model.setRows({blank});
    // Only the row without a rate is left, so the flag drops together with the count.
    EXPECT_FALSE(model.hasHeartRate());
    EXPECT_EQ(counts.size(), 2);
}

// One changed signal stands for all the header values at once. The rows report through their own
// model, so a change confined to them raises a reset and leaves changed silent.
TEST(SplitsPresenter, FollowsTheInputsAndSignalsOnlyRealChanges)
{
    SplitsPresenter presenter;
    QSignalSpy changes(&presenter, &SplitsPresenter::changed);
    // The spy stays on this one model for the whole test, so the presenter must refill it and not
    // swap in another.
    QSignalSpy resets(presenter.rows(), &QAbstractItemModel::modelReset);
    EXPECT_FALSE(presenter.shown());
    EXPECT_EQ(presenter.rows()->count(), 0);
    // The widths are there before any input arrives, whereas title, headers and rows wait for
    // setInputs.
    EXPECT_EQ(presenter.kmWidth(), 52);
    EXPECT_EQ(presenter.paceWidth(), 66);
    EXPECT_EQ(presenter.timeWidth(), 56);
    EXPECT_EQ(presenter.hrWidth(), 44);

    const auto splits = splitsOf({{1000, 300}, {1000, 310}, {400, 130}}, true);
    presenter.setInputs("Running", splits, UnitSystem::metric, {}, std::nullopt);
    EXPECT_TRUE(presenter.shown());
    EXPECT_EQ(presenter.title(), "Splits");
    EXPECT_EQ(presenter.colorName(), "systemPurple");
    EXPECT_EQ(presenter.paceHeader(), "PACE /km");
    EXPECT_FALSE(presenter.showHR());
    EXPECT_EQ(presenter.rows()->count(), 3);
    EXPECT_EQ(changes.size(), 1);
    EXPECT_EQ(resets.size(), 1);

    // The same inputs again: nothing moves.
    presenter.setInputs("Running", splits, UnitSystem::metric, {}, std::nullopt);
    EXPECT_EQ(changes.size(), 1);
    EXPECT_EQ(resets.size(), 1);

    // Readings arrive: the column appears and the rows carry the rates.
    presenter.setInputs("Running", splits, UnitSystem::metric, {reading(10, 140)}, std::nullopt);
    EXPECT_TRUE(presenter.showHR());
    EXPECT_EQ(changes.size(), 2);
    EXPECT_EQ(resets.size(), 2);
    // Zones arrive: only the rows change.
    presenter.setInputs("Running", splits, UnitSystem::metric, {reading(10, 140)}, HeartRateZones::defaultZones(190));
    // Zones only colour the rates. Headers and the heart rate column stay the same, so the rows
    // reset while changed stays at 2.
    EXPECT_EQ(changes.size(), 2);
    EXPECT_EQ(resets.size(), 3);

    // The unit system changes the header and the labels.
    presenter.setInputs("Running", splits, UnitSystem::imperial, {reading(10, 140)}, std::nullopt);
    EXPECT_EQ(presenter.paceHeader(), "PACE /mi");
    EXPECT_EQ(changes.size(), 3);

    // A swim has no table.
    presenter.setInputs("Swimming", splits, UnitSystem::metric, {}, std::nullopt);
    EXPECT_FALSE(presenter.shown());
    EXPECT_EQ(presenter.title(), "");
    EXPECT_EQ(presenter.rows()->count(), 0);
    // Losing the table empties the title and the rows, yet it counts as a single change.
    EXPECT_EQ(changes.size(), 4);
}

} // namespace
} // namespace vexlo::activity
