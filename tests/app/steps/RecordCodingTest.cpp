/*
 * Pins the stored JSON form of step days and workouts: sample records are encoded, compared with
 * fixed byte strings, and decoded again from those bytes. fullDay and fullWorkout each have a
 * matching JSON constant, so a change on one side has to be made on the other too. Further tests
 * feed altered or hand-written JSON to the decoders to settle what is read, what is filled in,
 * what counts as unreadable and what as impossible. The last tests cover the date scale, record
 * equality and the list of workout type names.
 */
#include "app/steps/RecordCoding.h"
#include "app/workouts/model/WorkoutCoding.h"

#include "DataTestSupport.h"

#include <QJsonDocument>
#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace vexlo;

namespace {

const QUuid dayId("{3f2504e0-4f89-11d3-9a0c-0305e82c3301}");
const QUuid workoutId("{6ba7b810-9dad-11d1-80b4-00c04fd430c8}");

// Times are built in UTC so that the expected seconds do not depend on the zone of the machine
// running the tests.
QDateTime utc(int y, int m, int d, int h = 0, int min = 0, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s, ms), QTimeZone::utc());
}

StepDailyRecord fullDay()
{
    StepDailyRecord record;
    record.id = dayId;
    // 15:30 is 55800 seconds into a day that starts at 763171200, and 250 ms add 0.25, which gives
    // the 763227000.25 in fullDayJson. A quarter has an exact binary form, so no rounding blurs
    // the comparison.
    record.date = utc(2025, 3, 9, 15, 30, 0, 250);
    record.stepCount = 12345;
    record.distance = 8.75;
    record.calories = 412.5;
    record.flightsClimbed = 7;
    record.messageKey = EncouragingMessageKey::dailyGoalCrushed;
    // The hour with zero steps has to survive as an entry of its own, and 23 is the last hour the
    // decoder is expected to accept.
    record.hourlySteps = {{7, 1200}, {8, 0}, {23, 45}};
    return record;
}

// The text is compared byte for byte: keys in alphabetical order, no spaces, the UUID in upper
// case without braces. The adjacent literals join into one string.
constexpr const char* fullDayJson =
    R"({"calories":412.5,"date":763227000.25,"distance":8.75,"flightsClimbed":7,)"
    R"("hourlySteps":[{"hour":7,"steps":1200},{"hour":8,"steps":0},{"hour":23,"steps":45}],)"
    R"("id":"3F2504E0-4F89-11D3-9A0C-0305E82C3301","messageKey":"dailyGoalCrushed","stepCount":12345})";

WorkoutData fullWorkout()
{
    WorkoutData w;
    w.id = workoutId;
    w.workoutType = QStringLiteral("Functional Strength Training");
    w.startDate = utc(2025, 6, 1, 7);
    w.endDate = utc(2025, 6, 1, 7, 45, 30);
    w.duration = 2730;
    w.distance = 5012.3;
    w.activeEngery = 320.25;
    w.totalEngery = 401;
    w.averageHeartRate = 131.5;
    w.maxHeartRate = 172;
    w.heartRateSamples = QList<HeartRateSample>{{utc(2025, 6, 1, 7), 98}, {utc(2025, 6, 1, 7, 45, 30), 140.5}};
    w.averagePace = 9.1;
    w.elevationGain = 12;
    // An explicit false must be written out, because an absent isIndoor means something else:
    // minimalWorkoutJson leaves the key out and decodes to no value.
    w.isIndoor = false;
    w.temperature = -3.5;
    w.humidity = 0.45;
    return w;
}

// The key spellings activeEngery and totalEngery are part of the stored text, so renaming them
// here or in the encoder would no longer match what is stored. The two dates lie 2730 seconds
// apart, the same as the duration.
constexpr const char* fullWorkoutJson =
    R"({"activeEngery":320.25,"averageHeartRate":131.5,"averagePace":9.1,"distance":5012.3,"duration":2730,)"
    R"("elevationGain":12,"endDate":770456730,"heartRateSamples":[{"bpm":98,"timestamp":770454000},)"
    R"({"bpm":140.5,"timestamp":770456730}],"humidity":0.45,"id":"6BA7B810-9DAD-11D1-80B4-00C04FD430C8",)"
    R"("isIndoor":false,"maxHeartRate":172,"startDate":770454000,"temperature":-3.5,"totalEngery":401,)"
    R"("workoutType":"Functional Strength Training"})";

// Holds just the eight required keys, which makes it the base for the tests that remove a key or
// add an optional one.
constexpr const char* minimalWorkoutJson =
    R"({"activeEngery":0,"distance":0,"duration":60,"endDate":770454060,)"
    R"("id":"6BA7B810-9DAD-11D1-80B4-00C04FD430C8","startDate":770454000,"totalEngery":0,"workoutType":"Other"})";

// Gives Qt's own compact form of the same JSON as a reference for the encoder. Text that does not
// parse comes back empty, so a malformed encoding fails the comparison as well.
QByteArray qtCompact(const QByteArray& json)
{
    return QJsonDocument::fromJson(json).toJson(QJsonDocument::Compact);
}

} // namespace

TEST(RecordCoding, StepDayEncodesToTheStoredBytes)
{
    EXPECT_EQ(RecordCoding::encode(fullDay()), QByteArray(fullDayJson));
    const auto decoded = RecordCoding::decodeStepDailyRecord(QByteArray(fullDayJson), 10000);
    ASSERT_TRUE(decoded) << decoded.error.toStdString();
    EXPECT_EQ(*decoded.value, fullDay());
}

TEST(RecordCoding, WorkoutEncodesToTheStoredBytesWithOptionalKeysOnlyWhenPresent)
{
    EXPECT_EQ(RecordCoding::encode(fullWorkout()), QByteArray(fullWorkoutJson));
    auto decoded = RecordCoding::decodeWorkoutData(QByteArray(fullWorkoutJson));
    ASSERT_TRUE(decoded) << decoded.error.toStdString();
    EXPECT_EQ(*decoded.value, fullWorkout());

    // Absent optional keys must decode to empty optionals rather than to zero or false. The final
    // encode shows why: a made-up default would add keys to the text and change the stored bytes.
    decoded = RecordCoding::decodeWorkoutData(QByteArray(minimalWorkoutJson));
    ASSERT_TRUE(decoded) << decoded.error.toStdString();
    EXPECT_FALSE(decoded.value->humidity.has_value());
    EXPECT_FALSE(decoded.value->heartRateSamples.has_value());
    EXPECT_FALSE(decoded.value->isIndoor.has_value());
    EXPECT_EQ(RecordCoding::encode(*decoded.value), QByteArray(minimalWorkoutJson));
}

TEST(RecordCoding, WorkoutWithoutARequiredKeyFails)
{
    for (const char* key :
         {"id", "workoutType", "startDate", "endDate", "duration", "distance", "activeEngery", "totalEngery"}) {
        // The object is parsed afresh for each key, so exactly one key is missing at a time and a
        // failure names the key responsible.
        QJsonObject object = QJsonDocument::fromJson(minimalWorkoutJson).object();
        object.remove(QLatin1String(key));
        EXPECT_FALSE(RecordCoding::decodeWorkoutData(object)) << key;
    }
    QJsonObject object = QJsonDocument::fromJson(minimalWorkoutJson).object();
    object.insert(QStringLiteral("humidity"), QStringLiteral("45%"));
    EXPECT_FALSE(RecordCoding::decodeWorkoutData(object)) << "an optional key of the wrong type";
    // insert replaces the text value set above, so the same object now carries a null. A wrong
    // type fails the whole workout, while null counts as if the key were not there.
    object.insert(QStringLiteral("humidity"), QJsonValue::Null);
    EXPECT_TRUE(RecordCoding::decodeWorkoutData(object)) << "null reads as absent";
}

TEST(RecordCoding, WriterMatchesQJsonDocumentByteForByte)
{
    // Whatever the values, a stored text survives a parse and a compact re-serialisation unchanged.
    QRandomGenerator random(42);
    // Doubles whose shortest text is easy to get wrong: exponents in both directions, negative
    // zero, and 2^53 + 1, which a double cannot hold and rounds to 9007199254740992. The first ten
    // rounds use one each as the distance.
    const double awkward[] = {0.1,  1e-7,      0.30000000000000004, 1e21, 123456.789, 2.5e-300, 9007199254740993.0,
                              -0.0, 1.0 / 3.0, 1e15 + 0.5};
    for (int i = 0; i < 200; ++i) {
        StepDailyRecord record = fullDay();
        record.id = QUuid::createUuid();
        // The offset runs from -10^12 up to 3 * 10^12 ms, roughly 1969 to 2096, so the stored
        // seconds come out negative as well as positive and mostly with a fraction.
        record.date = utc(2001, 1, 1).addMSecs(static_cast<qint64>(random.bounded(4.0e12)) - 1'000'000'000'000);
        // Shifting by at least one bit clears the sign bit, so the count is never negative and the
        // decoder cannot refuse it as impossible. Shifts of up to 60 bits also bring in tiny
        // counts of 15 or less.
        record.stepCount = static_cast<qint64>(random.generate64() >> (1 + i % 60));
        record.distance = i < 10 ? awkward[i] : random.generateDouble() * std::pow(10.0, i % 30 - 10);
        record.calories = random.generateDouble() * 5000;
        record.messageKey = EncouragingMessages::fromOrdinal(i % encouragingMessageKeyCount);
        const QByteArray encoded = RecordCoding::encode(record);
        EXPECT_EQ(qtCompact(encoded), encoded) << encoded.toStdString();
        const auto decoded = RecordCoding::decodeStepDailyRecord(encoded, 10000);
        ASSERT_TRUE(decoded) << encoded.toStdString();
        EXPECT_EQ(RecordCoding::encode(*decoded.value), encoded);
    }
    WorkoutData workout = fullWorkout();
    // Mixes characters with a short JSON escape, a control character that has none, a slash that
    // must stay unescaped to match Qt, and an emoji that takes two UTF-16 units.
    workout.workoutType = QStringLiteral("Quote \" backslash \\ tab \t newline \n bell \x07 slash / é 🚶");
    const QByteArray encoded = RecordCoding::encode(workout);
    EXPECT_EQ(qtCompact(encoded), encoded) << encoded.toStdString();
    EXPECT_EQ(RecordCoding::decodeWorkoutData(encoded).value->workoutType, workout.workoutType);
}

TEST(RecordCoding, LegacyAndDegradedMessageKeys)
{
    struct Case
    {
        const char* name;
        const char* messagePart; // the message members of the object, or empty
        qint64 steps;
        qint64 goal;
        EncouragingMessageKey expected;
    };
    // A record with a non-empty legacy text but no usable key gets its key from steps against the
    // goal; the wording is ignored, as "x" shows. With a goal of 10000 the key changes at 2500,
    // 5000, 10000 and at the latest 15000, so the rows sit right at these borders. A zero goal
    // must not lead to a division by zero. Without legacy text, an unknown, miscased or mistyped
    // key gives the empty key instead of an error.
    const Case cases[] = {
        {"empty legacy text", R"("encouragingMessage":"")", 3000, 10000, EncouragingMessageKey::empty},
        {"legacy below half", R"("encouragingMessage":"Keep going!")", 4999, 10000,
         EncouragingMessageKey::dailyHalfwayToGoal},
        {"legacy below quarter", R"("encouragingMessage":"x")", 2499, 10000, EncouragingMessageKey::dailyJourneyStarts},
        {"legacy three quarters", R"("encouragingMessage":"x")", 5000, 10000,
         EncouragingMessageKey::dailySeventyFivePercent},
        {"legacy almost", R"("encouragingMessage":"x")", 9999, 10000, EncouragingMessageKey::dailySoCloseRemaining},
        {"legacy at goal", R"("encouragingMessage":"x")", 10000, 10000, EncouragingMessageKey::dailyGoalCrushed},
        {"legacy far beyond", R"("encouragingMessage":"x")", 15000, 10000, EncouragingMessageKey::dailyLegendaryExtra},
        {"legacy with a zero goal", R"("encouragingMessage":"x")", 0, 0, EncouragingMessageKey::dailyLegendaryExtra},
        {"unknown key, no legacy", R"("messageKey":"noSuchKey")", 5000, 10000, EncouragingMessageKey::empty},
        {"key in the wrong case", R"("messageKey":"DailyJourneyStarts")", 5000, 10000, EncouragingMessageKey::empty},
        {"key of the wrong type", R"("messageKey":7)", 5000, 10000, EncouragingMessageKey::empty},
        {"unknown key falls back to legacy", R"("messageKey":"gone","encouragingMessage":"x")", 10000, 10000,
         EncouragingMessageKey::dailyGoalCrushed},
        {"known key wins over legacy", R"("messageKey":"dailyInOrbit","encouragingMessage":"x")", 10, 10000,
         EncouragingMessageKey::dailyInOrbit},
        {"nothing", "", 5000, 10000, EncouragingMessageKey::empty},
    };
    for (const Case& c : cases) {
        QByteArray json = R"({"id":"3F2504E0-4F89-11D3-9A0C-0305E82C3301","date":763171200,"stepCount":)" +
                          QByteArray::number(c.steps);
        // The comma is added only along with a message part; a trailing comma would make the JSON
        // invalid and the "nothing" row would fail for the wrong reason.
        if (*c.messagePart)
            json += QByteArray(",") + c.messagePart;
        json += '}';
        const auto decoded = RecordCoding::decodeStepDailyRecord(json, c.goal);
        ASSERT_TRUE(decoded) << c.name << ": " << decoded.error.toStdString();
        EXPECT_EQ(decoded.value->messageKey, c.expected) << c.name;
    }
}

TEST(RecordCoding, MissingOptionalDayKeysReadAsZeroAndAreWrittenBack)
{
    const QByteArray legacy =
        R"({"date":763171200,"encouragingMessage":"Great!","id":"3f2504e0-4f89-11d3-9a0c-0305e82c3301","stepCount":4999})";
    const auto decoded = RecordCoding::decodeStepDailyRecord(legacy, 10000);
    ASSERT_TRUE(decoded) << decoded.error.toStdString();
    EXPECT_EQ(decoded.value->distance, 0);
    EXPECT_EQ(decoded.value->calories, 0);
    EXPECT_EQ(decoded.value->flightsClimbed, 0);
    EXPECT_TRUE(decoded.value->hourlySteps.isEmpty());
    // Encoding an old record brings it to the current form: the missing numbers appear as 0, the
    // hour list as [], the lower-case UUID in upper case, and the legacy text gives way to a key.
    // 4999 of 10000 steps is just below half, hence dailyHalfwayToGoal.
    EXPECT_EQ(RecordCoding::encode(*decoded.value),
              QByteArray(R"({"calories":0,"date":763171200,"distance":0,"flightsClimbed":0,"hourlySteps":[],)"
                         R"("id":"3F2504E0-4F89-11D3-9A0C-0305E82C3301","messageKey":"dailyHalfwayToGoal",)"
                         R"("stepCount":4999})"));
}

TEST(RecordCoding, BrokenAndImpossibleDays)
{
    struct Case
    {
        const char* name;
        const char* json;
        // Tells the two kinds of failure apart. False means the JSON cannot be read as a day: a
        // missing key, a wrong type or a fraction of a step. True means it reads well but holds a
        // value no day can have, such as -5 steps or hour 24. Both kinds carry an error text.
        bool impossible;
    };
    const Case cases[] = {
        {"no id", R"({"date":1,"stepCount":1})", false},
        {"id not a UUID", R"({"id":"day-1","date":1,"stepCount":1})", false},
        {"no date", R"({"id":"3F2504E0-4F89-11D3-9A0C-0305E82C3301","stepCount":1})", false},
        {"date as text", R"({"id":"3F2504E0-4F89-11D3-9A0C-0305E82C3301","date":"2025-03-09","stepCount":1})", false},
        {"no step count", R"({"id":"3F2504E0-4F89-11D3-9A0C-0305E82C3301","date":1})", false},
        {"fractional steps", R"({"id":"3F2504E0-4F89-11D3-9A0C-0305E82C3301","date":1,"stepCount":1.5})", false},
        {"distance as text",
         R"({"id":"3F2504E0-4F89-11D3-9A0C-0305E82C3301","date":1,"stepCount":1,"distance":"1 km"})", false},
        {"hourly not a list",
         R"({"id":"3F2504E0-4F89-11D3-9A0C-0305E82C3301","date":1,"stepCount":1,"hourlySteps":{}})", false},
        {"hour without steps",
         R"({"id":"3F2504E0-4F89-11D3-9A0C-0305E82C3301","date":1,"stepCount":1,"hourlySteps":[{"hour":1}]})", false},
        {"not JSON", R"({"id":)", false},
        {"negative steps", R"({"id":"3F2504E0-4F89-11D3-9A0C-0305E82C3301","date":1,"stepCount":-5})", true},
        {"negative flights",
         R"({"id":"3F2504E0-4F89-11D3-9A0C-0305E82C3301","date":1,"stepCount":5,"flightsClimbed":-1})", true},
        {"negative distance", R"({"id":"3F2504E0-4F89-11D3-9A0C-0305E82C3301","date":1,"stepCount":5,"distance":-0.5})",
         true},
        {"hour 24",
         R"({"id":"3F2504E0-4F89-11D3-9A0C-0305E82C3301","date":1,"stepCount":5,"hourlySteps":[{"hour":24,"steps":5}]})",
         true},
        {"hour -1",
         R"({"id":"3F2504E0-4F89-11D3-9A0C-0305E82C3301","date":1,"stepCount":5,"hourlySteps":[{"hour":-1,"steps":5}]})",
         true},
        {"negative hourly steps",
         R"({"id":"3F2504E0-4F89-11D3-9A0C-0305E82C3301","date":1,"stepCount":5,"hourlySteps":[{"hour":3,"steps":-5}]})",
         true},
    };
    for (const Case& c : cases) {
        const auto decoded = RecordCoding::decodeStepDailyRecord(QByteArray(c.json), 10000);
        EXPECT_FALSE(decoded) << c.name;
        EXPECT_EQ(decoded.impossible, c.impossible) << c.name;
        EXPECT_FALSE(decoded.error.isEmpty()) << c.name;
    }
}

TEST(RecordCoding, StoredListDropsImpossibleDaysAndFlagsUnreadableOnes)
{
    const QString good = QString::fromUtf8(fullDayJson);
    const QString negative = QStringLiteral(R"({"id":"3F2504E0-4F89-11D3-9A0C-0305E82C3302","date":1,"stepCount":-5})");

    // An impossible day is left out and counted, but does not mark the list as undecodable; the
    // day next to it is kept.
    auto list = RecordCoding::decodeStepRecords(QVariantList{good, negative}, 10000);
    EXPECT_FALSE(list.undecodable);
    EXPECT_EQ(list.droppedImpossible, 1);
    ASSERT_EQ(list.records.size(), 1);
    EXPECT_EQ(list.records.first(), fullDay());

    // Two elements fail here, the broken text and the bare number. The error names the first by
    // its index, counted from 0, and the readable day between them is still returned.
    list = RecordCoding::decodeStepRecords(QVariantList{QStringLiteral("{broken"), good, qint64(3)}, 10000);
    EXPECT_TRUE(list.undecodable);
    EXPECT_EQ(list.records.size(), 1) << "what can be read is still shown";
    EXPECT_TRUE(list.error.startsWith(QLatin1String("element 0"))) << list.error.toStdString();

    list = RecordCoding::decodeStepRecords(QString(QLatin1Char('[') + good + QLatin1Char(']')), 10000);
    EXPECT_FALSE(list.undecodable);
    EXPECT_EQ(list.records.size(), 1) << "one text holding the whole array";

    EXPECT_TRUE(RecordCoding::decodeStepRecords(qint64(12), 10000).undecodable);
    EXPECT_TRUE(RecordCoding::decodeStepRecords(QStringLiteral("{}"), 10000).undecodable);
    // A null variant stands for nothing stored yet and gives an empty list, unlike the number and
    // the JSON object above, which are values of the wrong shape.
    const auto nothing = RecordCoding::decodeStepRecords(QVariant(), 10000);
    EXPECT_FALSE(nothing.undecodable);
    EXPECT_TRUE(nothing.records.isEmpty());

    // Each day becomes one string in the list, and two days with the same id are both written.
    const QVariantList stored = RecordCoding::encodeStepRecords({fullDay(), fullDay()});
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored.first().toString(), good);
}

TEST(RecordCoding, DatesAreSecondsSinceTwoThousandOne)
{
    EXPECT_EQ(RecordCoding::referenceSeconds(utc(2001, 1, 1)), 0);
    EXPECT_EQ(RecordCoding::referenceSeconds(utc(2000, 12, 31, 23, 59, 59)), -1);
    // From 2001-01-01 to 2025-03-09 there are 8833 days, and 8833 * 86400 = 763171200.
    EXPECT_EQ(RecordCoding::referenceSeconds(utc(2025, 3, 9)), 763171200);
    EXPECT_EQ(*RecordCoding::dateFromReferenceSeconds(763227000.25), utc(2025, 3, 9, 15, 30, 0, 250));
    // Values no date can express give an empty optional, so a damaged number does not turn into
    // some arbitrary day.
    EXPECT_FALSE(RecordCoding::dateFromReferenceSeconds(1e300));
    EXPECT_FALSE(RecordCoding::dateFromReferenceSeconds(std::nan("")));
}

TEST(Records, EqualityIsFieldByField)
{
    StepDailyRecord a = fullDay();
    StepDailyRecord b = a;
    EXPECT_EQ(a, b);
    b.hourlySteps[1].steps = 1;
    EXPECT_NE(a, b) << "one hour differs";
    b = a;
    b.messageKey = EncouragingMessageKey::empty;
    EXPECT_NE(a, b);

    WorkoutData w = fullWorkout();
    WorkoutData v = w;
    EXPECT_EQ(w, v);
    // A missing value differs from a present one, so clearing a single optional is enough to make
    // two workouts unequal.
    v.humidity.reset();
    EXPECT_NE(w, v);
    EXPECT_EQ(HourlyStepData({7, 1}).id(), QStringLiteral("7"));
}

TEST(Records, KnownWorkoutTypeNames)
{
    EXPECT_EQ(knownWorkoutTypeNames().size(), 23);
    // "Other" can be stored as a type, as minimalWorkoutJson does, yet it is not among the known
    // names.
    EXPECT_FALSE(knownWorkoutTypeNames().contains(QStringLiteral("Other")));
    EXPECT_TRUE(knownWorkoutTypeNames().contains(QStringLiteral("Strength")));
    EXPECT_TRUE(knownWorkoutTypeNames().contains(QStringLiteral("HIIT")));
}
