// Workout kinds, the type catalogue of recordable workouts, activity levels and recording devices.
#include "app/workouts/model/ActivityLevel.h"
#include "app/workouts/model/WorkoutRecordingDevice.h"
#include "app/workouts/model/WorkoutType.h"
#include "app/workouts/model/WorkoutTypeCatalogue.h"
#include "platform/ui/SystemVersion.h"

#include "tests/app/workouts/WorkoutTestSupport.h"

using namespace vexlo;
using health::WorkoutActivityType;
using health::WorkoutSessionLocationType;

namespace {

// Sets the major version for the length of a block and resets it when the block is left, including
// by a failed ASSERT. The destructor writes 0 rather than the earlier value, so scopes should not
// be nested.
class VersionScope
{
public:
    explicit VersionScope(int version) { SystemVersion::setMajorVersion(version); }
    ~VersionScope() { SystemVersion::setMajorVersion(0); }
};

} // namespace

TEST(WorkoutType, StoredNamesLabelsAndExactParsing)
{
    // The position in this list matters: walking comes first and `other`, the fallback kind, comes
    // last.
    const auto all = WorkoutTypes::allCases();
    ASSERT_EQ(all.size(), 24u);
    EXPECT_EQ(all.front(), WorkoutType::walking);
    EXPECT_EQ(all.back(), WorkoutType::other);
    // `raw` is the stored name, which is parsed back, and `label` is the shorter text for display.
    // They differ for kinds such as "Walking" and "Walk", so one cannot stand in for the other.
    const struct
    {
        WorkoutType type;
        const char* raw;
        const char* label;
    } cases[] = {
        {WorkoutType::walking, "Walking", "Walk"},
        {WorkoutType::running, "Running", "Run"},
        {WorkoutType::cycling, "Cycling", "Cycle"},
        {WorkoutType::swimming, "Swimming", "Swim"},
        {WorkoutType::rowing, "Rowing", "Row"},
        {WorkoutType::hiit, "HIIT", "HIIT"},
        {WorkoutType::strength, "Strength", "Strength"},
        {WorkoutType::traditionalStrengthTraining, "Traditional Strength Training", "Traditional Strength Training"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rawValue(c.type), QLatin1String(c.raw));
        EXPECT_EQ(localizedName(c.type), QLatin1String(c.label));
        EXPECT_EQ(workoutTypeFromRawValue(QString::fromLatin1(c.raw)), c.type);
        EXPECT_EQ(appIntentTitle(c.type), QLatin1String(c.raw));
    }
    // Parsing neither trims nor ignores case, and it does not accept display labels. The strict
    // function reports such text as no match, while the lenient one turns it into `other`.
    for (const char* text : {"running", "Run", "", " Walking"}) {
        EXPECT_FALSE(workoutTypeFromRawValue(QString::fromLatin1(text))) << text;
        EXPECT_EQ(workoutTypeOrOther(QString::fromLatin1(text)), WorkoutType::other);
    }
    EXPECT_EQ(WorkoutTypes::typeDisplayRepresentation(), QStringLiteral("Workout type"));
    // The round trip covers the kinds that the table above leaves out. It also proves that no two
    // kinds share a stored name, since one of them would then parse back as the other.
    for (WorkoutType type : all)
        EXPECT_EQ(workoutTypeFromRawValue(rawValue(type)), type);
}

TEST(WorkoutType, HealthCodesColoursAndSymbols)
{
    // Several codes may lead to one kind, as 77 and 78 do, so the code cannot be recovered from
    // the kind. Codes without a kind, negative ones included, become `other` instead of failing.
    const std::pair<int, WorkoutType> codes[] = {
        {52, WorkoutType::walking}, {37, WorkoutType::running}, {13, WorkoutType::cycling},
        {77, WorkoutType::dance},   {78, WorkoutType::dance},   {14, WorkoutType::other},
        {3000, WorkoutType::other}, {45, WorkoutType::surfing}, {-1, WorkoutType::other},
    };
    for (const auto& [code, type] : codes)
        EXPECT_EQ(workoutTypeFromHealthKitActivityType(code), type) << code;
    // None of these codes gives `strength`, although its stored name parses to it. Code that
    // switches on kinds still has to handle it.
    for (int code = 0; code < 4000; ++code)
        EXPECT_NE(workoutTypeFromHealthKitActivityType(code), WorkoutType::strength);

    // The result is either a hex value or the name of a system colour, so whoever resolves it must
    // accept both forms.
    EXPECT_EQ(colorName(WorkoutType::dance), QStringLiteral("#CC3399"));
    EXPECT_EQ(colorName(WorkoutType::strength), QStringLiteral("systemGray"));
    EXPECT_EQ(colorName(WorkoutType::cooldown), QStringLiteral("systemGray"));
    EXPECT_EQ(symbolName(WorkoutType::other, true), QStringLiteral("figure.mixed.cardio"));

    // The second argument selects the indoor variant. Running and cycling have separate symbols,
    // while hiking keeps its plain symbol even when indoors.
    EXPECT_EQ(symbolName(WorkoutType::running, true), QStringLiteral("figure.run.treadmill"));
    EXPECT_EQ(symbolName(WorkoutType::running, false), QStringLiteral("figure.run"));
    EXPECT_EQ(symbolName(WorkoutType::swimming, true), QStringLiteral("figure.pool.swim"));
    EXPECT_EQ(symbolName(WorkoutType::cycling, false), QStringLiteral("figure.outdoor.cycle"));
    EXPECT_EQ(symbolName(WorkoutType::hiking, true), QStringLiteral("figure.hiking"));
    {
        // Under major version 17 indoor running and walking fall back to their plain symbols, but
        // the pool symbol remains. The block ends the override before the checks that follow it.
        VersionScope older(17);
        EXPECT_EQ(symbolName(WorkoutType::running, true), QStringLiteral("figure.run"));
        EXPECT_EQ(symbolName(WorkoutType::walking, true), QStringLiteral("figure.walk"));
        EXPECT_EQ(symbolName(WorkoutType::swimming, true), QStringLiteral("figure.pool.swim"));
    }

    // This list is two shorter than the full one and ends with table tennis instead of `other`.
    const auto searchable = WorkoutTypes::searchableCases();
    ASSERT_EQ(searchable.size(), 22u);
    EXPECT_EQ(searchable.front(), WorkoutType::walking);
    EXPECT_EQ(searchable.back(), WorkoutType::tableTennis);
}

TEST(WorkoutTypeCatalogue, FifteenConfigurationsNamedAndMeasured)
{
    // The names are compared as a list, so the order of the configurations is checked as well as
    // their content. Walking, running and cycling each appear as an outdoor and an indoor entry.
    const auto configurations = WorkoutTypeCatalogue::availableWorkoutConfigurations();
    QStringList names;
    for (const auto& c : configurations)
        names << WorkoutTypeCatalogue::displayName(c);
    EXPECT_EQ(names,
              (QStringList{"Outdoor Walk", "Indoor Walk", "Outdoor Run", "Indoor Run", "Outdoor Cycle", "Indoor Cycle",
                           "Hiking", "Functional Strength Training", "Traditional Strength Training", "Mixed Cardio",
                           "Soccer", "Elliptical", "HIIT", "Jump Rope", "Yoga"}));
    // Entry 6 is "Hiking". It carries no location, and its name has no location prefix.
    EXPECT_EQ(configurations[6].locationType, WorkoutSessionLocationType::unknown);

    // For kinds that are named by location, an unknown location is spelled out in the prefix and
    // not left off.
    EXPECT_EQ(WorkoutTypeCatalogue::displayName({WorkoutActivityType::walking, WorkoutSessionLocationType::unknown}),
              QStringLiteral("Unknown Walk"));
    EXPECT_EQ(WorkoutTypeCatalogue::displayName({WorkoutActivityType::swimming, WorkoutSessionLocationType::indoor}),
              QStringLiteral("Indoor Swim"));
    // Pilates is not named by location, so the indoor setting has no effect on its name.
    EXPECT_EQ(WorkoutTypeCatalogue::displayName({WorkoutActivityType::pilates, WorkoutSessionLocationType::indoor}),
              QStringLiteral("Pilates"));
    // Code 14 has no kind of its own and is named as `other`, again without a prefix although a
    // location is given.
    EXPECT_EQ(WorkoutTypeCatalogue::displayName({WorkoutActivityType(14), WorkoutSessionLocationType::outdoor}),
              QStringLiteral("Other"));
    // The cast makes a location outside the named values, which must be treated like `unknown`.
    EXPECT_EQ(
        WorkoutTypeCatalogue::displayName({WorkoutActivityType::rowing, static_cast<WorkoutSessionLocationType>(9)}),
        QStringLiteral("Unknown Row"));
    EXPECT_EQ(WorkoutTypeCatalogue::symbolName({WorkoutActivityType::running, WorkoutSessionLocationType::indoor}),
              QStringLiteral("figure.run.treadmill"));
    EXPECT_EQ(WorkoutTypeCatalogue::symbolName({WorkoutActivityType::pilates, WorkoutSessionLocationType::indoor}),
              QStringLiteral("figure.pilates"));

    // Soccer has no distance type of its own here and is measured with the walking and running
    // distance.
    EXPECT_EQ(WorkoutTypeCatalogue::distanceQuantityType(WorkoutActivityType::soccer),
              health::QuantityType::distanceWalkingRunning);
    EXPECT_EQ(WorkoutTypeCatalogue::distanceQuantityType(WorkoutActivityType::cycling),
              health::QuantityType::distanceCycling);
    // Having a display name and a symbol does not imply a distance type: both of these kinds have
    // none.
    EXPECT_FALSE(WorkoutTypeCatalogue::hasDistanceType(WorkoutActivityType::swimming));
    EXPECT_FALSE(WorkoutTypeCatalogue::hasDistanceType(WorkoutActivityType::pilates));
    // The speed type is optional. Hiking has none, so callers must test the result before using
    // it.
    EXPECT_EQ(WorkoutTypeCatalogue::speedQuantityType(WorkoutActivityType::walking),
              health::QuantityType::walkingSpeed);
    EXPECT_FALSE(WorkoutTypeCatalogue::speedQuantityType(WorkoutActivityType::hiking));
}

TEST(ActivityLevel, RawValuesTitlesAndOrder)
{
    const auto& all = ActivityLevels::allCases();
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all.front(), ActivityLevel::light);
    EXPECT_EQ(all.back(), ActivityLevel::intense);
    // The raw value is lower case and matched exactly, so the capitalised form used for titles is
    // not accepted.
    EXPECT_EQ(ActivityLevels::fromRawValue(u"light"), ActivityLevel::light);
    EXPECT_FALSE(ActivityLevels::fromRawValue(u"Light"));
    EXPECT_EQ(ActivityLevels::rawValue(ActivityLevel::moderate), QStringLiteral("moderate"));
    EXPECT_EQ(ActivityLevels::localizedTitle(ActivityLevel::active), QStringLiteral("Active"));
    EXPECT_EQ(ActivityLevels::localizedDescription(ActivityLevel::intense),
              QStringLiteral("Athlete or very active lifestyle"));
}

TEST(WorkoutRecordingDevice, NamesFromIdentifiersThenModelAndName)
{
    // Empty strings stand for details that the device did not report, which is different from
    // having no device at all.
    const auto device = [](QString hardware, QString model, QString name) {
        health::Device d;
        d.hardwareVersion = std::move(hardware);
        d.model = std::move(model);
        d.name = std::move(name);
        return d;
    };
    const auto revision = [](QString productType) {
        health::SourceRevision r;
        r.productType = std::move(productType);
        return r;
    };
    // `expected` is empty where neither the device nor the revision allows a name to be found.
    const struct
    {
        std::optional<health::Device> device;
        health::SourceRevision revision;
        std::optional<WorkoutRecordingDevice> expected;
    } cases[] = {
        {device("Watch7,3", "Watch", "Apple Watch"), revision("iPhone15,2"),
         WorkoutRecordingDevice{"Apple Watch Series 9", "applewatch"}},
        {std::nullopt, revision("iPhone17,5"), WorkoutRecordingDevice{"iPhone 16e", "iphone"}},
        {device("Watch9,1", "Watch", ""), revision(""), WorkoutRecordingDevice{"a watch", "applewatch"}},
        {device("Watch9,1", "Watch", "Running watch"), revision(""),
         WorkoutRecordingDevice{"Running watch", "applewatch"}},
        {device("VexloWatch1,1", "Watch", "Vexlo Simulated Watch"), revision("VexloWatch1,1"),
         WorkoutRecordingDevice{"Vexlo Simulated Watch", "applewatch"}},
        {device("VexloPhone1,1", "Phone", "Vexlo Simulated Phone"), revision(""),
         WorkoutRecordingDevice{"Vexlo Simulated Phone", "iphone"}},
        {std::nullopt, revision("Phone3,1"), WorkoutRecordingDevice{"a phone", "iphone"}},
        {device("Watch6,5", "", ""), revision("iPhone18,4"), WorkoutRecordingDevice{"iPhone Air", "iphone"}},
        {std::nullopt, revision(""), std::nullopt},
        {device("AudioAccessory1,1", "", ""), revision(""), std::nullopt},
        {device("", "", "Lisa's iPhone"), revision("Mac14,2"), WorkoutRecordingDevice{"Lisa's iPhone", "iphone"}},
    };
    // A known hardware identifier wins over the product type, as "Watch7,3" does over
    // "iPhone15,2". An unknown one such as "Watch6,5" gives way to a product type that is known.
    // If neither is known, the reported device name is used, and "Watch9,1" without a name becomes
    // "a watch". The message adds the hardware version, since the rows have no names.
    for (const auto& c : cases)
        EXPECT_EQ(WorkoutRecordingDevice::from(c.device, c.revision), c.expected)
            << (c.device ? c.device->hardwareVersion.toStdString() : "no device");
    EXPECT_EQ(WorkoutRecordingDevice::productName("Watch6,18"), QStringLiteral("Apple Watch Ultra"));
    // Identifiers are looked up whole, so a neighbouring number of a known family gives no name
    // instead of a guess.
    EXPECT_FALSE(WorkoutRecordingDevice::productName("Watch7,6"));
    // The lookup is case-sensitive: "Watch7,3" is resolved in the table above, but its lower-case
    // form is not.
    EXPECT_FALSE(WorkoutRecordingDevice::productName("watch7,3"));
}
