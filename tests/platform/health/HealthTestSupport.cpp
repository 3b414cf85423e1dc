/*
 * Builds samples and workouts with fixed sources and runs queries against a health store on a
 * temporary file. The fixture keeps two connections to that file: one writes directly, as the
 * device would, and the other is the store under test. The query helpers turn the store's
 * callbacks into return values by blocking until an Answer is filled, so they must be called from
 * a thread other than the store's queue. Settings that hold for the whole process are put back
 * when a test ends.
 */
#include "tests/platform/health/HealthTestSupport.h"

#include "platform/core/Clock.h"

namespace vexlo::health::testing {

QDateTime utc(int year, int month, int day, int hour, int minute, int second)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), QTimeZone::utc());
}

// Takes a wall-clock time in the zone and returns the same instant in UTC: 08:00 on 1 January in
// America/New_York becomes 13:00 UTC.
QDateTime inZone(const char* zone, int year, int month, int day, int hour, int minute)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), QTimeZone(zone)).toUTC();
}

// The value is taken in the type's canonical unit and is not converted. Each call makes a new
// uuid, so a test that wants to find its sample again must keep the returned object. Start and end
// may be equal, for an instant.
QuantitySample quantity(QuantityType type, double value, const QDateTime& start, const QDateTime& end)
{
    QuantitySample sample;
    sample.uuid = QUuid::createUuid();
    sample.type = type;
    sample.quantity = Quantity(canonicalUnit(type), value);
    sample.startDate = start;
    sample.endDate = end;
    // A source other than the app's own, so tests can tell a kept source from one the store filled
    // in.
    sample.sourceRevision = {{QStringLiteral("Fixture"), QStringLiteral("com.example.fixture")}, {}, {}, {}};
    return sample;
}

QuantitySample steps(double value, const QDateTime& start, const QDateTime& end)
{
    return quantity(QuantityType::stepCount, value, start, end);
}

Workout workout(WorkoutActivityType type, const QDateTime& start, const QDateTime& end)
{
    Workout result;
    result.uuid = QUuid::createUuid();
    result.activityType = type;
    result.startDate = start;
    result.endDate = end;
    // Whole seconds between start and end: 09:00 to 10:00 gives 3600.
    result.duration = start.secsTo(end);
    result.sourceRevision = {{QStringLiteral("Fixture"), QStringLiteral("com.example.fixture")}, {}, {}, {}};
    return result;
}

void StoreFixture::SetUp()
{
    ASSERT_TRUE(dir_.isValid());
    QString error;
    // The device opens first and creates the file, so the permissions are in place before the
    // store under test opens it.
    device_ = HealthDatabase::open(path(), &error);
    ASSERT_TRUE(device_) << error.toStdString();
    grantAll();
    store_ = HealthStore::open(path());
}

void StoreFixture::TearDown()
{
    // Both connections are closed before the temporary directory is removed with the fixture.
    store_.reset();
    device_.reset();
    // These two are static and would otherwise carry over into the next test of the process.
    HealthStore::setDeniesAuthorizationRequests(false);
    HealthStore::setHealthDataAvailableForTesting(std::nullopt);
}

// Goes through the device's connection and not through store_, so to the store this is a foreign
// write that it has to discover.
void StoreFixture::write(const std::vector<QuantitySample>& samples)
{
    HealthDatabase::WriteBatch batch;
    batch.quantities = samples;
    QString error;
    ASSERT_TRUE(device_->write(batch, &error)) << error.toStdString();
}

void StoreFixture::grantAll()
{
    device_->setEveryStatus(AuthorizationStatus::sharingAuthorized);
}

StoreFixture::StatisticsAnswer StoreFixture::statistics(QuantityType type, const Predicate& predicate, int options)
{
    Answer<StatisticsAnswer> answer;
    auto set = answer.setter();
    store_->execute(std::make_shared<StatisticsQuery>(type, predicate, options,
                                                      [set](std::optional<Statistics> s, std::optional<HealthError> e) {
                                                          set({s, e});
                                                      }));
    return answer.get();
}

StoreFixture::CollectionAnswer StoreFixture::collection(QuantityType type, const Predicate& predicate, int options,
                                                        const QDateTime& anchor, DateComponents interval)
{
    Answer<CollectionAnswer> answer;
    auto set = answer.setter();
    auto query = std::make_shared<StatisticsCollectionQuery>(type, predicate, options, anchor, interval);
    // Just the initial handler is set: the helper returns one answer and follows no later changes.
    query->initialResultsHandler = [set](std::optional<StatisticsCollection> c, std::optional<HealthError> e) {
        set({std::move(c), e});
    };
    store_->execute(query);
    return answer.get();
}

StoreFixture::SamplesAnswer StoreFixture::samples(ObjectType type, const Predicate& predicate, int limit,
                                                  std::vector<SortDescriptor> sort)
{
    Answer<SamplesAnswer> answer;
    auto set = answer.setter();
    store_->execute(
        std::make_shared<SampleQuery>(type, predicate, limit, std::move(sort),
                                      [set](std::optional<std::vector<Sample>> s, std::optional<HealthError> e) {
                                          set({std::move(s), e});
                                      }));
    return answer.get();
}

ZonePin::ZonePin(const char* zone)
{
    Calendar::pinForTesting(
        CalendarSettings{QTimeZone(zone), QLocale(QLocale::English, QLocale::UnitedStates), Qt::Monday});
}

// Sets UTC with Sunday as the first day of the week and does not restore what was pinned before,
// so pins should not be nested.
ZonePin::~ZonePin()
{
    Calendar::pinForTesting(
        CalendarSettings{QTimeZone::utc(), QLocale(QLocale::English, QLocale::UnitedStates), Qt::Sunday});
}

} // namespace vexlo::health::testing
