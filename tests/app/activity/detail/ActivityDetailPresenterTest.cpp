// The detail screen's records survive the trip to QML values and back, absent fields included; values a view
// cannot have meant are read as nothing.
#include "app/activity/detail/ActivityDetailPresenter.h"

#include <QJSEngine>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace vexlo::activity {
namespace {

// A fixed instant in UTC, so the dates built from it compare equal on a machine in whatever time
// zone.
const QDateTime start(QDate(2025, 6, 1), QTime(7, 0), QTimeZone::utc());

// Each writer is paired with its reader and the result compared whole, so a field lost in either
// direction shows up as an inequality. That works only for fields holding something other than
// their default: a new field needs a telling value here, or its loss goes unnoticed.
TEST(ActivityDetailPresenter, RecordsComeBackAsTheyWent)
{
    const QList<HeartRateSample> samples{{start, 121.5}, {start.addSecs(5), 130}};
    EXPECT_EQ(heartRateSamplesFromValues(heartRateSampleValues(samples)), samples);

    HeartRateZones zones = HeartRateZones::defaultZones(190);
    // One zone gets a recorded duration of its own, so a reader that mixed up the zones or dropped
    // the duration would fail the comparison.
    zones.zones[1].recordedDuration = 312;
    EXPECT_EQ(heartRateZonesFromValue(heartRateZonesValue(zones)), zones);
    // A set without zones and no set at all are different answers. The first must come back as a
    // present but empty record, the second as nullopt.
    EXPECT_EQ(heartRateZonesFromValue(heartRateZonesValue(HeartRateZones{})), HeartRateZones{});
    EXPECT_EQ(heartRateZonesFromValue(heartRateZonesValue(std::nullopt)), std::nullopt);

    // The first split carries 300.5 beside dates that lie 300 seconds apart, so a reader that
    // rebuilt the figure from the dates would lose the half second. The last split alone sets the
    // trailing flag; the other two leave it at its default.
    const QList<WorkoutSplit> splits{{1, 1000, 300.5, false, start, start.addSecs(300)},
                                     {2, 430, 140, true, start.addSecs(300), start.addSecs(440)},
                                     {3, 5000, 1500, false, start.addSecs(440), start.addSecs(1940), true}};
    EXPECT_EQ(splitsFromValues(splitValues(splits)), splits);

    // An effort with nothing filled in is still an effort. It must not collapse into the nullopt
    // that is checked after the loop.
    for (const WorkoutEffort& effort : {WorkoutEffort{}, WorkoutEffort{7, 6, true, std::nullopt},
                                        WorkoutEffort{4, std::nullopt, false, QStringLiteral("Fitness")}})
        EXPECT_EQ(effortFromValue(effortValue(effort)), effort);
    EXPECT_EQ(effortFromValue(effortValue(std::nullopt)), std::nullopt);

    // Two of these errors carry text, a source name or a failure message, and three carry none.
    // Comparing whole errors checks the text along with the kind.
    for (const WorkoutEffortError& error :
         {WorkoutEffortError::ownedByOtherSource(QStringLiteral("Fitness")),
          WorkoutEffortError::healthKit(QStringLiteral("Disk full")), WorkoutEffortError::unsupported(),
          WorkoutEffortError::workoutUnavailable(), WorkoutEffortError::notPermitted()})
        EXPECT_EQ(effortErrorFromValue(effortErrorValue(error)), error);
    // The wording comes from the error itself, so the screen and the error's own description
    // cannot drift apart.
    EXPECT_EQ(effortErrorValue(WorkoutEffortError::notPermitted()).message,
              WorkoutEffortError::notPermitted().localizedDescription());

    // Each kind reads as its own; only refused access offers the health store's access screen.
    using Shown = EffortErrorValue::Kind;
    // One row for each error and the kind it must show as. A new kind of error needs a row here as
    // well as an entry in the round trip above.
    const struct
    {
        WorkoutEffortError error;
        Shown kind;
        bool offersOpenHealth;
    } kinds[] = {
        {WorkoutEffortError::ownedByOtherSource(QStringLiteral("Fitness")), Shown::OwnedByOtherSource, false},
        {WorkoutEffortError::healthKit(QStringLiteral("Disk full")), Shown::HealthKit, false},
        {WorkoutEffortError::unsupported(), Shown::Unsupported, false},
        {WorkoutEffortError::workoutUnavailable(), Shown::WorkoutUnavailable, false},
        {WorkoutEffortError::notPermitted(), Shown::NotPermitted, true},
    };
    for (const auto& c : kinds) {
        const EffortErrorValue value = effortErrorValue(c.error);
        // The message is streamed because the loop has no trace of its own; without it a failure
        // would not tell which row it came from.
        EXPECT_EQ(value.kind, c.kind) << qPrintable(value.message);
        EXPECT_EQ(value.offersOpenHealth(), c.offersOpenHealth) << qPrintable(value.message);
    }
    EXPECT_FALSE(effortErrorValue(std::nullopt).offersOpenHealth());

    const WorkoutRecordingDevice device{QStringLiteral("Apple Watch Series 9"), QStringLiteral("applewatch")};
    EXPECT_EQ(recordingDeviceFromValue(recordingDeviceValue(device)), device);
    EXPECT_EQ(recordingDeviceFromValue(recordingDeviceValue(std::nullopt)), std::nullopt);

    WorkoutData walk;
    walk.id = QUuid::createUuid();
    walk.workoutType = QStringLiteral("Walking");
    // The same walk goes in twice and must come out twice: the list is carried entry by entry,
    // with no merging of equal ids.
    EXPECT_EQ(workoutsFromValues(workoutValues({walk, walk})), (QList<WorkoutData>{walk, walk}));

    const QHash<QUuid, int> scores{{walk.id, 6}, {QUuid::createUuid(), 9}};
    const QVariantMap scoreValues = effortScoreValues(scores);
    // Map keys must be strings, so an id is written without braces and in capitals.
    // QUuid::toString gives lower case, hence the toUpper; a script looking up a score has to
    // spell the id the same way.
    EXPECT_TRUE(scoreValues.contains(walk.id.toString(QUuid::WithoutBraces).toUpper()));
    EXPECT_EQ(effortScoresFromValues(scoreValues), scores);

    // The second fix holds -1 in four places. Those must arrive as -1, neither cleared to zero nor
    // left out.
    const std::vector<health::Location> locations{{51.5, -0.12, 14, 5, 3, 90, 2.5, start},
                                                  {51.6, -0.13, 15, -1, -1, -1, -1, start.addSecs(1)}};
    EXPECT_EQ(locationsFromValues(locationValues(locations)), locations);
}

TEST(ActivityDetailPresenter, AbsentFieldsStayOutOfTheMaps)
{
    // value(0) on an empty list gives an invalid value rather than failing, and toMap turns that
    // into an empty map.
    const QVariantMap zone =
        heartRateZonesValue(HeartRateZones{{{1, std::nullopt, 120, std::nullopt}}}).toList().value(0).toMap();
    EXPECT_FALSE(zone.contains(QStringLiteral("lowerBpm")));
    EXPECT_FALSE(zone.contains(QStringLiteral("recordedDuration")));
    // This check gives the two before it their weight: an empty map would also lack both keys, but
    // it could not hold the 120.
    EXPECT_EQ(zone.value(QStringLiteral("upperBpm")).toDouble(), 120);

    const QVariantMap effort = effortValue(WorkoutEffort{std::nullopt, 5, false, std::nullopt}).toMap();
    EXPECT_FALSE(effort.contains(QStringLiteral("score")));
    EXPECT_FALSE(effort.contains(QStringLiteral("scoreSourceName")));
    // No effort is an invalid QVariant, not an empty map, which keeps it apart from an effort
    // whose fields are all absent.
    EXPECT_FALSE(effortValue(std::nullopt).isValid());
}

TEST(ActivityDetailPresenter, ValuesThatWentThroughScriptComeBackToo)
{
    // A QML `var` property hands C++ a wrapped script value, not the map or list that went in.
    QJSEngine engine;
    // Leaves the value inside a QJSValue, as the readers would meet it coming from a script, so
    // they have to unwrap it themselves.
    const auto throughScript = [&](const QVariant& value) { return QVariant::fromValue(engine.toScriptValue(value)); };
    // Here the engine converts back to the type that went in, so the reader is handed that same
    // type and not a wrapped script value.
    const auto typedThroughScript = [&]<typename T>(const T& value) {
        return engine.fromScriptValue<T>(engine.toScriptValue(value));
    };
    const WorkoutEffort effort{7, 6, true, std::nullopt};
    EXPECT_EQ(effortFromValue(throughScript(effortValue(effort))), effort);
    const WorkoutRecordingDevice device{QStringLiteral("iPhone"), QStringLiteral("iphone")};
    EXPECT_EQ(recordingDeviceFromValue(typedThroughScript(recordingDeviceValue(device))), device);
    const HeartRateZones zones = HeartRateZones::defaultZones(180);
    EXPECT_EQ(heartRateZonesFromValue(throughScript(heartRateZonesValue(zones))), zones);
    const QHash<QUuid, int> scores{{QUuid::createUuid(), 3}};
    EXPECT_EQ(effortScoresFromValues(throughScript(effortScoreValues(scores))), scores);
    const WorkoutFeedbackContent feedback{
        QStringLiteral("Good."), {QStringLiteral("One"), QStringLiteral("Two")}, QStringLiteral("Next")};
    EXPECT_EQ(feedbackFromValue(throughScript(feedbackValue(feedback))), feedback);
}

TEST(ActivityDetailPresenter, FeedbackTravelsAsItsThreeFields)
{
    const WorkoutFeedbackContent note{QStringLiteral("Short and sweet."), {}, {}};
    const QVariantMap map = feedbackValue(note).toMap();
    // All three keys are present even though two fields are empty, unlike the effort map, which
    // leaves absent fields out. QVariantMap keeps its keys sorted, so this order does not depend
    // on the order of insertion.
    EXPECT_EQ(map.keys(), (QStringList{"feedback", "tips", "tryNextTime"}));
    EXPECT_EQ(map.value(QStringLiteral("tips")).toStringList(), QStringList{});
    EXPECT_EQ(feedbackFromValue(feedbackValue(note)), note);
    EXPECT_FALSE(feedbackValue(std::nullopt).isValid());
    EXPECT_EQ(feedbackFromValue(QVariant()), std::nullopt);
    // A valid QVariant of the wrong type is refused just like an invalid one, even when its text
    // happens to be the name of a field.
    EXPECT_EQ(feedbackFromValue(QVariant(QStringLiteral("feedback"))), std::nullopt);
}

TEST(ActivityDetailPresenter, ValuesThatMeanNothingReadAsNothing)
{
    // QVariant would gladly convert this string to the number 7; the reader must not take it for a
    // score.
    EXPECT_EQ(effortFromValue(QVariant(QStringLiteral("7"))), std::nullopt);
    // An enum can be cast from a number that none of its kinds has, so the reader has to check the
    // kind before it builds an error.
    EXPECT_EQ(effortErrorFromValue(EffortErrorValue{true, EffortErrorValue::Kind(42), {}, {}}), std::nullopt);
    EXPECT_EQ(heartRateZonesFromValue(QVariant()), std::nullopt);
    // Entries of the wrong type are dropped. Turning them into default workouts would put two
    // blank rows in the list.
    EXPECT_TRUE(workoutsFromValues(QVariantList{QStringLiteral("walk"), 3}).isEmpty());
    // Text that is no id parses to a null QUuid, so the entry has to be skipped rather than filed
    // under the null id.
    EXPECT_TRUE(effortScoresFromValues(QVariantMap{{QStringLiteral("not an id"), 4}}).isEmpty());
    EXPECT_TRUE(splitsFromValues(QVariantList{42}).isEmpty());
}

} // namespace
} // namespace vexlo::activity
