/*
 * Exercises the settings store both inside one process and across several, since a suite is a
 * SQLite file that other processes read and write as well. Many tests write through the suite,
 * call synchronize(), and then let a helper process dump the file, so a value that lives only in
 * this process's memory cannot pass. Suites are looked up by name and their state outlives a test,
 * so tests take names of their own, except the three that share the app group suite. Signals
 * caused by another thread or process arrive only while the event loop runs, which is why those
 * tests wait through QTest or call processEvents() before counting.
 */
#include "platform/defaults/DefaultsSuite.h"
#include "DefaultsTestSupport.h"
#include "platform/core/DataDirectory.h"
#include "platform/core/Log.h"
#include "platform/core/Sqlite.h"
#include "platform/defaults/DefaultsValue.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SqliteDamage.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPoint>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimeZone>
#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <mutex>

using namespace vexlo;
using namespace vexlo::test;

namespace {

// The texts passed in end in Z, so they already mean UTC; toUTC() settles the time spec as well. A
// text that does not parse gives an invalid date, which a suite refuses to store.
QDateTime utc(const char* iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs).toUTC();
}

// Pass only names that a suite can be opened for. The check is EXPECT_NE because GoogleTest's
// ASSERT macros return without a value and so do not compile in a function that returns a
// reference.
DefaultsSuite& suiteNamed(const char* name)
{
    DefaultsSuite* suite = DefaultsSuite::named(QString::fromLatin1(name));
    EXPECT_NE(suite, nullptr) << name;
    return *suite;
}

// Integers are written as qint64 because a suite normalizes a plain int to that type. The whole
// double 2.0 sits beside the integers to show that it does not come back as one. The byte array
// passes its length of 4, as it starts with a zero byte and would otherwise end there. The list
// and the dictionary nest the scalar types and empty containers, so the encoding is tested below
// the top level too.
const QVariantMap everyType{
    {QStringLiteral("bool"), true},
    {QStringLiteral("false"), false},
    {QStringLiteral("int"), qint64(42)},
    {QStringLiteral("intMax"), std::numeric_limits<qint64>::max()},
    {QStringLiteral("intMin"), std::numeric_limits<qint64>::min()},
    {QStringLiteral("double"), 0.1},
    {QStringLiteral("wholeDouble"), 2.0},
    {QStringLiteral("string"), QStringLiteral("héllo\nwörld ✓")},
    {QStringLiteral("emptyString"), QString()},
    {QStringLiteral("data"), QByteArray("\x00\x01\x02\xff", 4)},
    {QStringLiteral("date"), utc("2024-05-01T08:30:00.123Z")},
    {QStringLiteral("list"),
     QVariantList{qint64(1), 1.5, QStringLiteral("x"), false, QByteArray("b"), utc("1999-12-31T23:59:59.999Z"),
                  QVariantList{qint64(7), QVariantList{}}, QVariantMap{{QStringLiteral("k"), qint64(-3)}}}},
    {QStringLiteral("dictionary"),
     QVariantMap{{QStringLiteral("steps"), qint64(12000)},
                 {QStringLiteral("nested"), QVariantMap{{QStringLiteral("when"), utc("2030-01-01T00:00:00.001Z")},
                                                        {QStringLiteral("on"), true},
                                                        {QStringLiteral("empty"), QVariantMap{}}}}}},
};

} // namespace

TEST(DefaultsSuite, EveryTypeRoundTripsInProcessAndInAFreshProcess)
{
    // The name must match the one given to the dump below, because the helper process finds the
    // file by name alone.
    DefaultsSuite& suite = suiteNamed("test.roundtrip");
    for (auto it = everyType.begin(); it != everyType.end(); ++it)
        ASSERT_TRUE(suite.setValue(it.key(), it.value())) << qPrintable(it.key());
    // A second loop rather than a check after each write, so that a later write disturbing an
    // earlier key would show.
    for (auto it = everyType.begin(); it != everyType.end(); ++it)
        EXPECT_TRUE(DefaultsValue::same(suite.value(it.key()), it.value())) << qPrintable(it.key());
    EXPECT_EQ(suite.stringValue(QStringLiteral("string")), everyType[QStringLiteral("string")].toString());
    EXPECT_EQ(suite.dataValue(QStringLiteral("data")), QByteArray("\x00\x01\x02\xff", 4));
    EXPECT_EQ(suite.dateValue(QStringLiteral("date"))->toMSecsSinceEpoch(),
              utc("2024-05-01T08:30:00.123Z").toMSecsSinceEpoch());
    // The smallest qint64 has no positive counterpart, so a conversion that goes through a sign
    // change or a double check of its range is most likely to fail here.
    EXPECT_EQ(suite.integerValue(QStringLiteral("intMin")), std::numeric_limits<qint64>::min());
    // The dump reads the file and not this process's memory, so the writes have to be committed
    // first.
    ASSERT_TRUE(suite.synchronize());

    const auto reopened = dumpInAnotherProcess(QStringLiteral("test.roundtrip"));
    ASSERT_TRUE(reopened.has_value());
    // QVariantMap keeps its keys sorted, so equal lists mean that no key is missing and none was
    // added, whatever order they were written in.
    EXPECT_EQ(reopened->keys(), everyType.keys());
    for (auto it = everyType.begin(); it != everyType.end(); ++it)
        EXPECT_TRUE(DefaultsValue::same(reopened->value(it.key()), it.value())) << qPrintable(it.key());
}

// Values come in several C++ types but read back in one stored form per kind, so callers may rely
// on the type they get without knowing who wrote it.
TEST(DefaultsSuite, NormalizesNumbersDatesAndStringLists)
{
    DefaultsSuite& suite = suiteNamed("test.normalize");
    suite.setValue(QStringLiteral("int"), 5); // int, not qint64
    // 0.5 is exact in both float and double, so widening changes the type and not the number.
    suite.setValue(QStringLiteral("float"), 0.5f);
    suite.setValue(QStringLiteral("strings"), QStringList{QStringLiteral("a"), QStringLiteral("b")});
    // The offset is 3600 seconds, so 10:00 here is 09:00 UTC.
    const QDateTime local(QDate(2024, 3, 1), QTime(10, 0), QTimeZone(3600));
    suite.setValue(QStringLiteral("date"), local);
    EXPECT_EQ(suite.value(QStringLiteral("int")).typeId(), QMetaType::LongLong);
    EXPECT_EQ(suite.value(QStringLiteral("float")).typeId(), QMetaType::Double);
    EXPECT_EQ(suite.listValue(QStringLiteral("strings")), (QVariantList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(suite.dateValue(QStringLiteral("date"))->timeSpec(), Qt::UTC);
    // QDateTime compares instants, so 09:00 UTC equals 10:00 at one hour ahead. The check before
    // this one is what proves the spec was changed.
    EXPECT_EQ(suite.dateValue(QStringLiteral("date")), local);
}

// A refusal has to leave no trace: no value in memory, no signal, and no row in the file.
TEST(DefaultsSuite, RefusesWhatItCannotStoreAndWritesNothing)
{
    DefaultsSuite& suite = suiteNamed("test.refuse");
    QSignalSpy spy(&suite, &DefaultsSuite::valueChanged);
    // Each entry fails for a different reason: a type with no stored form, an invalid date, an
    // unsigned number above the qint64 range, and a bad element inside a list and inside a map.
    // The list also holds a good 1, which shows that a container is refused whole instead of being
    // stored without its bad part.
    const QList<QVariant> refused{
        QVariant(QPoint(1, 2)),
        QVariant(QDateTime()),
        QVariant(std::numeric_limits<quint64>::max()),
        QVariant(QVariantList{qint64(1), QVariant(QPoint())}),
        QVariant(QVariantMap{{QStringLiteral("k"), QVariant::fromValue(nullptr)}}),
    };
    for (const QVariant& value : refused)
        EXPECT_FALSE(suite.setValue(QStringLiteral("k"), value)) << value.typeName();
    // An empty key is refused even though the value is fine.
    EXPECT_FALSE(suite.setValue(QString(), qint64(1)));
    EXPECT_FALSE(suite.contains(QStringLiteral("k")));
    EXPECT_EQ(spy.count(), 0);
    // With nothing accepted there is nothing to commit, and synchronize() must still report
    // success.
    ASSERT_TRUE(suite.synchronize());
    EXPECT_TRUE(dumpInAnotherProcess(QStringLiteral("test.refuse"))->isEmpty());
}

// Runs each stored value through the typed readers. The scalar readers convert between kinds and
// give false or 0 when they cannot, while the others return an empty optional.
TEST(DefaultsSuite, TypedReadsConvertAsThePlatformDoes)
{
    DefaultsSuite& suite = suiteNamed("test.typed");
    struct Case
    {
        const char* name;
        QVariant stored;
        bool asBool;
        qint64 asInteger;
        double asDouble;
        // True for the rows that hold text only: a number or a bool is not turned into a string by
        // stringValue().
        bool isString;
    };
    // The readers do not agree with one another on text. "12.5" gives 12 and 12.5 as numbers but
    // false as a bool, while "YES" is true as a bool and 0 as a number. Doubles are cut toward
    // zero, so -2.9 gives -2 and not -3, and 1e300, far outside qint64, gives 0 instead of a
    // clamped limit.
    const Case cases[] = {
        {"integer one", qint64(1), true, 1, 1.0, false},
        {"integer zero", qint64(0), false, 0, 0.0, false},
        {"negative integer", qint64(-7), true, -7, -7.0, false},
        {"double", 2.9, true, 2, 2.9, false},
        {"negative double truncates", -2.9, true, -2, -2.9, false},
        {"huge double", 1e300, true, 0, 1e300, false},
        {"bool true", true, true, 1, 1.0, false},
        {"bool false", false, false, 0, 0.0, false},
        {"text YES", QStringLiteral("YES"), true, 0, 0.0, true},
        {"text true", QStringLiteral("true"), true, 0, 0.0, true},
        {"text no", QStringLiteral("no"), false, 0, 0.0, true},
        {"text 1", QStringLiteral("1"), true, 1, 1.0, true},
        {"text 0", QStringLiteral("0"), false, 0, 0.0, true},
        {"text number", QStringLiteral("12.5"), false, 12, 12.5, true},
        {"text word", QStringLiteral("walk"), false, 0, 0.0, true},
        {"date", utc("2024-01-01T00:00:00Z"), false, 0, 0.0, false},
        {"list", QVariantList{qint64(1)}, false, 0, 0.0, false},
        {"data", QByteArray("1"), false, 0, 0.0, false},
    };
    for (const Case& c : cases) {
        // The row's name doubles as its key, so no row sees a value left by another.
        const QString key = QString::fromLatin1(c.name);
        suite.setValue(key, c.stored);
        EXPECT_EQ(suite.boolValue(key), c.asBool) << c.name;
        EXPECT_EQ(suite.integerValue(key), c.asInteger) << c.name;
        EXPECT_DOUBLE_EQ(suite.doubleValue(key), c.asDouble) << c.name;
        EXPECT_EQ(suite.stringValue(key).has_value(), c.isString) << c.name;
        // Containers, data and dates read only as themselves.
        EXPECT_EQ(suite.listValue(key).has_value(), c.stored.typeId() == QMetaType::QVariantList) << c.name;
        EXPECT_EQ(suite.dataValue(key).has_value(), c.stored.typeId() == QMetaType::QByteArray) << c.name;
        EXPECT_EQ(suite.dateValue(key).has_value(), c.stored.typeId() == QMetaType::QDateTime) << c.name;
        // No row stores a dictionary, so the expected answer is the same for the whole table.
        EXPECT_FALSE(suite.dictionaryValue(key).has_value()) << c.name;
    }
    // No defaults are registered in this suite, so an absent key falls all the way to false, 0 or
    // an empty optional.
    EXPECT_FALSE(suite.boolValue(QStringLiteral("missing")));
    EXPECT_EQ(suite.integerValue(QStringLiteral("missing")), 0);
    EXPECT_FALSE(suite.stringValue(QStringLiteral("missing")).has_value());
}

// Reads look at the stored value first and at the registered one second. The test follows one key
// through both layers: default only, unusable stored value, usable stored value, and default again
// after removal.
TEST(DefaultsSuite, RegistrationDomainIsAFallbackThatIsNeverStored)
{
    DefaultsSuite& suite = suiteNamed("test.registered");
    QSignalSpy spy(&suite, &DefaultsSuite::valueChanged);
    suite.registerDefaults({{QStringLiteral("stepGoal"), qint64(10000)},
                            {QStringLiteral("unitSystem"), QStringLiteral("metric")},
                            {QStringLiteral("bad"), QVariant(QPoint())}});
    EXPECT_EQ(spy.count(), 2); // both defaults change what reads give; the unstorable one is skipped
    EXPECT_FALSE(suite.contains(QStringLiteral("bad")));
    EXPECT_EQ(suite.integerValue(QStringLiteral("stepGoal")), 10000);
    // contains() counts a registered default as present; persistentValue() and persistentValues()
    // see only what was stored. Code that asks whether a value was ever set needs the latter.
    EXPECT_TRUE(suite.contains(QStringLiteral("stepGoal")));
    EXPECT_FALSE(suite.persistentValue(QStringLiteral("stepGoal")).isValid());
    EXPECT_TRUE(suite.persistentValues().isEmpty());

    // A stored value of the wrong type reads as absent, so the default applies.
    suite.setValue(QStringLiteral("stepGoal"), QStringLiteral("lots"));
    // The text "lots" is not a number. Without a default an unreadable text gives 0, as "walk"
    // does in the typed reads test; here the registered 10000 takes its place.
    EXPECT_EQ(suite.integerValue(QStringLiteral("stepGoal")), 10000);
    suite.setValue(QStringLiteral("unitSystem"), qint64(3));
    EXPECT_EQ(suite.stringValue(QStringLiteral("unitSystem")), QStringLiteral("metric"));

    suite.setValue(QStringLiteral("stepGoal"), qint64(8000));
    EXPECT_EQ(suite.integerValue(QStringLiteral("stepGoal")), 8000);
    // Cleared so that the count covers the removal alone.
    spy.clear();
    suite.remove(QStringLiteral("stepGoal"));
    EXPECT_EQ(suite.integerValue(QStringLiteral("stepGoal")), 10000);
    // The removal moves what reads give from 8000 back to 10000, which is a change and therefore
    // signals once.
    EXPECT_EQ(spy.count(), 1);
    // Registering the same default again changes nothing.
    suite.registerDefaults({{QStringLiteral("stepGoal"), qint64(10000)}});
    EXPECT_EQ(spy.count(), 1);

    ASSERT_TRUE(suite.synchronize());
    const auto reopened = dumpInAnotherProcess(QStringLiteral("test.registered"));
    ASSERT_TRUE(reopened.has_value());
    // stepGoal was removed, so no row is left for it, and its default is not written in its place.
    // unitSystem stays because its stored 3 is still there, although string reads pass over it.
    EXPECT_EQ(reopened->keys(), QStringList{QStringLiteral("unitSystem")});
}

// A change is judged by type as well as by value: 1, true and 1.0 are three different values, also
// inside a list, while an equal list built anew is no change.
TEST(DefaultsSuite, ValueChangedFiresOncePerRealChange)
{
    DefaultsSuite& suite = suiteNamed("test.changed");
    QSignalSpy spy(&suite, &DefaultsSuite::valueChanged);
    const QString key = QStringLiteral("k");
    struct Step
    {
        const char* what;
        QVariant value; // invalid: remove
        int emitted;
    };
    // The order matters, as each step is compared with what the step before it left under the one
    // key. "same value" emits nothing only because 1 was stored just before, and "remove again"
    // only because the key is already gone.
    const Step steps[] = {
        {"first value", qint64(1), 1},
        {"same value", qint64(1), 0},
        {"same number as a bool is another value", true, 1},
        {"same bool", true, 0},
        {"double", 1.0, 1},
        {"list", QVariantList{qint64(1)}, 1},
        {"equal list", QVariantList{qint64(1)}, 0},
        {"list with a double", QVariantList{1.0}, 1},
        {"remove", QVariant(), 1},
        {"remove again", QVariant(), 0},
    };
    for (const Step& step : steps) {
        spy.clear();
        if (step.value.isValid())
            suite.setValue(key, step.value);
        else
            suite.remove(key);
        // Counted with no event loop in between, so a change made on this thread has to signal
        // before setValue() or remove() returns.
        EXPECT_EQ(spy.count(), step.emitted) << step.what;
        if (step.emitted) {
            EXPECT_EQ(spy.value(0).value(0).toString(), key) << step.what;
        }
    }
    // An invalid variant removes.
    suite.setValue(key, qint64(2));
    spy.clear();
    EXPECT_TRUE(suite.setValue(key, QVariant()));
    EXPECT_FALSE(suite.contains(key));
    // The invalid variant must act like remove(): it succeeds, and it signals once because the key
    // held 2.
    EXPECT_EQ(spy.count(), 1);
}

// Writes may come from another thread. The value is readable as soon as the write returns, while
// the signal is delivered later on the thread the suite belongs to.
TEST(DefaultsSuite, ValueChangedFromAWorkerThreadArrivesOnTheGuiThread)
{
    DefaultsSuite& suite = suiteNamed("test.thread");
    QThread* seenOn = nullptr;
    // The suite is also the context object, so Qt runs the lambda on the suite's thread and queues
    // the call if the signal is emitted elsewhere.
    QObject::connect(&suite, &DefaultsSuite::valueChanged, &suite, [&] { seenOn = QThread::currentThread(); });
    std::unique_ptr<QThread> worker(QThread::create([&] { suite.setValue(QStringLiteral("k"), qint64(1)); }));
    worker->start();
    // Waits without running this thread's event loop, so a queued signal cannot have been
    // delivered by the time of the next check.
    worker->wait();
    EXPECT_EQ(suite.integerValue(QStringLiteral("k")), 1); // visible at once, before any signal
    // Runs the event loop, which is what lets the queued call through.
    ASSERT_TRUE(QTest::qWaitFor([&] { return seenOn != nullptr; }, 2000));
    EXPECT_EQ(seenOn, QCoreApplication::instance()->thread());
}

TEST(DefaultsSuite, SuitesLiveWhereTheirNameSays)
{
    const QString root = DataDirectory::root();
    EXPECT_EQ(DefaultsSuite::filePath(DefaultsSuite::appGroupName()),
              root + QStringLiteral("/groups/group.com.korvanel.Vexlo/Preferences/group.com.korvanel.Vexlo.sqlite3"));
    EXPECT_EQ(DefaultsSuite::filePath(DefaultsSuite::standardName()),
              root + QStringLiteral("/app/Preferences/com.korvanel.Vexlo.sqlite3"));
    // A name that merely starts with "group." gets no container of its own; it lies among the
    // app's own preferences.
    EXPECT_EQ(DefaultsSuite::filePath(QStringLiteral("group.other")),
              root + QStringLiteral("/app/Preferences/group.other.sqlite3"));

    DefaultsSuite& group = DefaultsSuite::appGroupOrStandard();
    EXPECT_EQ(group.name(), DefaultsSuite::appGroupName());
    // Compares addresses: both ways of asking must give one object, or a write through one would
    // not be seen at once through the other, and its signals would be missed.
    EXPECT_EQ(&group, DefaultsSuite::named(DefaultsSuite::appGroupName()));
    EXPECT_TRUE(group.isPersistent());
    EXPECT_EQ(DefaultsSuite::standard().name(), DefaultsSuite::standardName());
    EXPECT_NE(&DefaultsSuite::standard(), &group);
    group.setValue(QStringLiteral("k"), true);
    ASSERT_TRUE(group.synchronize());
    EXPECT_TRUE(QFile::exists(DefaultsSuite::filePath(DefaultsSuite::appGroupName())));
}

TEST(DefaultsSuite, FallsBackToTheStandardSuiteWhenTheAppGroupCannotBeOpened)
{
    // The peer runs in a data directory whose group container path is taken by a file.
    QTemporaryDir dir;
    // Only the parent directory is made. The path of the container itself is then taken by an
    // ordinary file, so no directory can be created there and the suite's file has nowhere to go.
    QDir().mkpath(dir.path() + QStringLiteral("/groups"));
    QFile blocker(dir.path() + QStringLiteral("/groups/group.com.korvanel.Vexlo"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Set for the child only. This process keeps its own data directory, in which the app group
    // suite opens normally.
    env.insert(QStringLiteral("VEXLO_DATA_DIR"), dir.path());
    process.setProcessEnvironment(env);
    process.start(peerPath(), {QStringLiteral("which")});
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0);
    // The peer prints the suite's name and then "file" or "memory". The fallback is therefore the
    // standard suite and one that really persists, not a substitute held in memory.
    EXPECT_EQ(QString::fromUtf8(process.readAllStandardOutput()), QStringLiteral("com.korvanel.Vexlo file\n"));
    // The peer sends its log to standard error, so the fallback has to be logged as well as taken.
    EXPECT_TRUE(QString::fromUtf8(process.readAllStandardError()).contains(QStringLiteral("[Defaults] ")));
}

// The name becomes part of a file path, so separators, dot sequences and control characters are
// refused. The length limit is 200 bytes of UTF-8, not 200 characters.
TEST(DefaultsSuite, RefusesNamesThatWouldLeaveTheDirectory)
{
    const QString refused[] = {
        QString(),
        QStringLiteral("."),
        QStringLiteral(".."),
        QStringLiteral("../app"),
        QStringLiteral("a/b"),
        QStringLiteral("/etc/passwd"),
        QStringLiteral("a\\b"),
        QStringLiteral("a..b"),
        QStringLiteral("tab\there"),
        QStringLiteral("new\nline"),
        QStringLiteral("nul") + QChar(0) + QStringLiteral("x"),
        QString(201, u'a'),
        QString(101, u'é'), // 202 bytes of UTF-8
    };
    // Validation, opening and path building are checked together: a name refused by one of them
    // has to be refused by the others, with a null suite and an empty path.
    for (const QString& name : refused) {
        EXPECT_FALSE(DefaultsSuite::isValidName(name)) << qPrintable(name);
        EXPECT_EQ(DefaultsSuite::named(name), nullptr) << qPrintable(name);
        EXPECT_TRUE(DefaultsSuite::filePath(name).isEmpty()) << qPrintable(name);
    }
    // Shows the limits from the permitted side: exactly 200 bytes, letters outside ASCII, and a
    // single leading dot.
    for (const QString& name : {QStringLiteral("com.korvanel.Vexlo.widgets"), QString(200, u'a'),
                                QStringLiteral("Größe"), QStringLiteral(".hidden")})
        EXPECT_TRUE(DefaultsSuite::isValidName(name)) << qPrintable(name);
    EXPECT_FALSE(QDir(DataDirectory::root()).exists(QStringLiteral("etc")));
}

TEST(DefaultsSuite, CorruptFileIsMovedAsideKeptAndReplaced)
{
    const QString name = QStringLiteral("test.corrupt");
    const QString path = DefaultsSuite::filePath(name);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    // The text at the start is not the header of an SQLite file, so SQLite itself reports that the
    // file is not a database. The log check below looks for that wording.
    const QByteArray garbage = QByteArray("this is not a database at all ") + QByteArray(4096, '\x5a');
    {
        // The block closes the file, and so flushes it, before the suite opens it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(garbage);
    }
    // Has to exist before named() is called, because the damage is found and logged while the
    // suite is opened.
    LogCapture log;
    DefaultsSuite* suite = DefaultsSuite::named(name);
    ASSERT_NE(suite, nullptr);
    EXPECT_TRUE(suite->persistentValues().isEmpty());
    EXPECT_TRUE(suite->setValue(QStringLiteral("k"), qint64(1)));
    ASSERT_TRUE(suite->synchronize());

    const QStringList aside = QDir(QFileInfo(path).absolutePath())
                                  .entryList({QFileInfo(path).fileName() + QStringLiteral(".corrupt-*")}, QDir::Files);
    // Exactly one copy: a write and a synchronize() after the repair must not set the new file
    // aside as well.
    ASSERT_EQ(aside.size(), 1) << qPrintable(aside.join(u' '));
    QFile kept(QFileInfo(path).absolutePath() + u'/' + aside.first());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // The copy holds the original bytes unchanged, so whatever could still be rescued from it is
    // not lost.
    EXPECT_EQ(kept.readAll(), garbage);

    bool logged = false;
    // One single line must carry the prefix, the path and SQLite's reason; three separate lines
    // with one part each would not do.
    for (const QString& line : log.lines())
        logged = logged || (line.startsWith(QStringLiteral("[Defaults] ")) && line.contains(path) &&
                            line.contains(QStringLiteral("not a database")));
    EXPECT_TRUE(logged) << qPrintable(log.lines().join(u'\n'));

    const auto reopened = dumpInAnotherProcess(name);
    ASSERT_TRUE(reopened.has_value());
    EXPECT_EQ(*reopened, (QVariantMap{{QStringLiteral("k"), qint64(1)}}));
}

// A row that cannot be read costs only itself. The others load, and the row stays in the file,
// since another program may still understand it.
TEST(DefaultsSuite, UnreadableRowIsSkippedAndKept)
{
    const QString name = QStringLiteral("test.badrow");
    // Three ways to be unreadable: bytes that do not decode as a list, a type name that is not
    // known, and a text value in a row declared as an integer.
    const QString path = suiteFileWithRows(name, "('good', 'integer', 5), ('broken', 'list', x'ff00ff'), "
                                                 "('odd', 'quaternion', 1), ('mismatch', 'integer', 'text')");
    LogCapture log;
    DefaultsSuite* suite = DefaultsSuite::named(name);
    ASSERT_NE(suite, nullptr);
    EXPECT_EQ(suite->persistentValues(), (QVariantMap{{QStringLiteral("good"), qint64(5)}}));
    // One line names the three that do not read.
    const QStringList skipped = log.lines().filter(QStringLiteral("[Defaults] Skipping"));
    ASSERT_EQ(skipped.size(), 1) << log.lines().join(u'\n').toStdString();
    // The whole line is compared, so it fixes the count, the order of the rows as inserted, and
    // the type each row claims to have.
    EXPECT_EQ(skipped.first(), QStringLiteral("[Defaults] Skipping 3 unreadable values in %1: \"broken\" (type "
                                              "\"list\"), \"odd\" (type \"quaternion\"), \"mismatch\" "
                                              "(type \"integer\")")
                                   .arg(path));
    suite->setValue(QStringLiteral("good"), qint64(6));
    ASSERT_TRUE(suite->synchronize());
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READONLY);
    // Counted over a separate connection, because the suite's own interface does not show the
    // skipped rows. Four means that changing "good" rewrote its row and left the three others in
    // place.
    EXPECT_EQ(db.execAndGet("SELECT count(*) FROM defaults").getInt(), 4);

    // Read again after another process's change: the rows that still do not read are not told again.
    const ProcessResult wrote =
        run(peerPath(), {QStringLiteral("write"), name, QStringLiteral("w"), QStringLiteral("1")});
    ASSERT_EQ(wrote.exitCode, 0) << wrote.err.toStdString();
    EXPECT_EQ(wrote.err.count(QStringLiteral("Skipping")), 1) << "a process of its own tells once";
    // Drops the line from the first load; what is captured from here on belongs to the refresh
    // alone.
    log.clear();
    suite->refresh();
    EXPECT_EQ(suite->persistentValue(QStringLiteral("w-0")), QVariant(qint64(0)));
    EXPECT_TRUE(log.lines().filter(QStringLiteral("Skipping")).isEmpty()) << log.lines().join(u'\n').toStdString();
}

// Three processes write to one file at the same time. The peers commit after each pair of writes
// and exit with 4 if a commit fails, so a write lost to a lock shows in the exit code as well as
// in the final dump.
TEST(DefaultsSuite, TwoProcessesWritingAtOnceLoseNothing)
{
    const QString name = QStringLiteral("test.concurrent");
    DefaultsSuite& suite = suiteNamed("test.concurrent");
    constexpr int count = 300;
    QProcess first;
    QProcess second;
    first.start(peerPath(), {QStringLiteral("write"), name, QStringLiteral("first"), QString::number(count)});
    second.start(peerPath(), {QStringLiteral("write"), name, QStringLiteral("second"), QString::number(count)});
    // This process writes too, through its own handle.
    for (int i = 0; i < count; ++i)
        suite.setValue(QStringLiteral("main-") + QString::number(i), qint64(i));
    ASSERT_TRUE(first.waitForFinished(120000));
    ASSERT_TRUE(second.waitForFinished(120000));
    EXPECT_EQ(first.exitCode(), 0) << first.readAllStandardError().constData();
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().constData();
    // Waits for this process's own 300 writes, which the dump would otherwise miss in part.
    ASSERT_TRUE(suite.synchronize());

    const auto stored = dumpInAnotherProcess(name);
    ASSERT_TRUE(stored.has_value());
    // Three writers with 300 keys each and the one key the peers share: 901.
    EXPECT_EQ(stored->size(), 3 * count + 1);
    for (const char* prefix : {"first", "second", "main"})
        for (int i = 0; i < count; ++i) {
            const QString key = QString::fromLatin1(prefix) + u'-' + QString::number(i);
            EXPECT_TRUE(DefaultsValue::same(stored->value(key), qint64(i))) << qPrintable(key);
        }
    // Both wrote "same" last with their final value: whichever committed last holds.
    const QString same = stored->value(QStringLiteral("same")).toString();
    EXPECT_TRUE(same == QStringLiteral("first-299") || same == QStringLiteral("second-299")) << qPrintable(same);

    // This process catches up with the other two through its poll.
    EXPECT_TRUE(QTest::qWaitFor([&] { return suite.persistentValues().size() == 3 * count + 1; }, 3000));
    EXPECT_EQ(suite.stringValue(QStringLiteral("same")), same);
}

TEST(DefaultsSuite, SeesAWriteFromAnotherProcessWithinOneSecond)
{
    const QString name = DefaultsSuite::appGroupName();
    DefaultsSuite& suite = DefaultsSuite::appGroupOrStandard();
    // Gives the goal a known start, so that the tool's 9000 is a real change and signals.
    suite.setValue(QStringLiteral("appLockStepGoal"), qint64(8000));
    ASSERT_TRUE(suite.synchronize());
    // Created after the setup, which would otherwise be counted.
    QSignalSpy spy(&suite, &DefaultsSuite::valueChanged);

    struct Case
    {
        QStringList args;
        QVariant expected; // invalid: removed
    };
    // The cases run in order and build on each other: the delete signals only because the first
    // case stored the key. The third argument is the key in both the write and the delete form,
    // and the checks read it from there.
    const Case cases[] = {
        {{QStringLiteral("write"), name, QStringLiteral("appLockCurrentSteps"), QStringLiteral("-int"),
          QStringLiteral("4321")},
         qint64(4321)},
        {{QStringLiteral("write"), name, QStringLiteral("appLockStepGoal"), QStringLiteral("-int"),
          QStringLiteral("9000")},
         qint64(9000)},
        {{QStringLiteral("delete"), name, QStringLiteral("appLockCurrentSteps")}, QVariant()},
    };
    for (const Case& c : cases) {
        spy.clear();
        const ProcessResult result = run(toolPath(), c.args);
        ASSERT_EQ(result.exitCode, 0) << qPrintable(result.err);
        // Started once the tool has exited, so its commit is already done and the measured time is
        // the delay of the poll, not the start of a process.
        QElapsedTimer sinceCommit;
        sinceCommit.start();
        ASSERT_TRUE(spy.wait(1000)) << qPrintable(c.args.join(u' '));
        EXPECT_LT(sinceCommit.elapsed(), 1000);
        // One signal, for the key that changed. The keys the poll reads again unchanged must stay
        // quiet.
        EXPECT_EQ(spy.count(), 1);
        EXPECT_EQ(spy.value(0).value(0).toString(), c.args[2]);
        EXPECT_TRUE(DefaultsValue::same(suite.value(c.args[2]), c.expected)) << qPrintable(c.args.join(u' '));
    }
    // What the shield does on each request: a fresh process opens the suite and reads both keys.
    suite.setValue(QStringLiteral("appLockCurrentSteps"), qint64(5000));
    ASSERT_TRUE(suite.synchronize());
    const auto fresh = dumpInAnotherProcess(name);
    ASSERT_TRUE(fresh.has_value());
    EXPECT_TRUE(DefaultsValue::same(fresh->value(QStringLiteral("appLockCurrentSteps")), qint64(5000)));
    EXPECT_TRUE(DefaultsValue::same(fresh->value(QStringLiteral("appLockStepGoal")), qint64(9000)));
}

TEST(DefaultsSuite, RefreshReadsAnotherProcessesWriteAtOnce)
{
    const QString name = DefaultsSuite::appGroupName();
    DefaultsSuite& suite = DefaultsSuite::appGroupOrStandard();
    // The suite is shared with other tests, so the starting value is set here instead of being
    // assumed.
    suite.setValue(QStringLiteral("appLockCurrentSteps"), qint64(100));
    ASSERT_TRUE(suite.synchronize());
    QSignalSpy spy(&suite, &DefaultsSuite::valueChanged);

    // No event loop runs between the other process's commit and the read, so only refresh() can see it.
    const ProcessResult result = run(toolPath(), {QStringLiteral("write"), name, QStringLiteral("appLockCurrentSteps"),
                                                  QStringLiteral("-int"), QStringLiteral("7777")});
    ASSERT_EQ(result.exitCode, 0) << qPrintable(result.err);
    suite.refresh();
    EXPECT_EQ(suite.integerValue(QStringLiteral("appLockCurrentSteps")), 7777);
    // Lets queued signals and a poll that has come due run, so a second report of the same change
    // would be caught by the count.
    QCoreApplication::processEvents();
    EXPECT_EQ(spy.count(), 1);

    suite.refresh(); // nothing new: no signal
    QCoreApplication::processEvents();
    EXPECT_EQ(spy.count(), 1);
}

TEST(DefaultsSuite, OwnPendingWriteIsNotUndoneByAPoll)
{
    // A poll reading the file before this process's newest write commits must keep the newer value.
    DefaultsSuite& suite = suiteNamed("test.pending");
    const QString name = QStringLiteral("test.pending");
    // Each round the tool changes "other" in the file, which gives the poll something to read
    // while this process has writes to "mine" on their way.
    for (int round = 0; round < 20; ++round) {
        ASSERT_EQ(run(toolPath(), {QStringLiteral("write"), name, QStringLiteral("other"), QStringLiteral("-int"),
                                   QString::number(round)})
                      .exitCode,
                  0);
        for (int i = 0; i < 50; ++i) {
            // Every write has a number of its own, such as 307 for round 3 and step 7, so an older
            // value put back by a poll cannot pass for the current one.
            suite.setValue(QStringLiteral("mine"), qint64(round * 100 + i));
            // Gives the poll its chance between the write and the read, which is the moment the
            // test is about.
            QCoreApplication::processEvents();
            EXPECT_EQ(suite.integerValue(QStringLiteral("mine")), round * 100 + i);
        }
    }
    ASSERT_TRUE(suite.synchronize());
    EXPECT_TRUE(QTest::qWaitFor([&] { return suite.integerValue(QStringLiteral("other")) == 19; }, 2000));
    // The last write was in round 19 at step 49: 19 * 100 + 49 = 1949.
    EXPECT_EQ(suite.integerValue(QStringLiteral("mine")), 1949);
}

// Both processes may find the same damage. The slower one has to notice that the file has been
// replaced in the meantime, or it would set aside the fresh file along with what the faster one
// had written.
TEST(DefaultsSuite, TwoProcessesFindingOneCorruptFileMoveItAsideOnce)
{
    const QString name = QStringLiteral("test.corruptrace");
    const QString path = DefaultsSuite::filePath(name);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    for (int round = 0; round < 5; ++round) {
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(QByteArray(8192, '\x11'));
        }
        // A log or shared memory file of another database must not lie beside the new garbage, as
        // SQLite would take it as belonging to that file.
        QFile::remove(path + QStringLiteral("-wal"));
        QFile::remove(path + QStringLiteral("-shm"));
        QProcess first;
        QProcess second;
        first.start(peerPath(), {QStringLiteral("write"), name, QStringLiteral("first"), QStringLiteral("1")});
        second.start(peerPath(), {QStringLiteral("write"), name, QStringLiteral("second"), QStringLiteral("1")});
        ASSERT_TRUE(first.waitForFinished(30000));
        ASSERT_TRUE(second.waitForFinished(30000));
        EXPECT_EQ(first.exitCode(), 0) << first.readAllStandardError().constData();
        EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().constData();
        // Neither moved aside the fresh file the other had started: both values are in it.
        const auto stored = dumpInAnotherProcess(name);
        ASSERT_TRUE(stored.has_value());
        // If either process had set aside the other's fresh file, the value written to it would be
        // missing here.
        EXPECT_TRUE(stored->contains(QStringLiteral("first-0"))) << round;
        EXPECT_TRUE(stored->contains(QStringLiteral("second-0"))) << round;
        // Clears the repaired file but leaves the copy set aside, so the copies add up over the
        // rounds.
        QFile::remove(path);
        QFile::remove(path + QStringLiteral("-wal"));
        QFile::remove(path + QStringLiteral("-shm"));
    }
    const QStringList aside = QDir(QFileInfo(path).absolutePath())
                                  .entryList({QFileInfo(path).fileName() + QStringLiteral(".corrupt-*")}, QDir::Files);
    // One copy for each of the 5 rounds. More would mean that a fresh file was moved too, fewer
    // that a copy was overwritten or never made.
    EXPECT_EQ(aside.size(), 5) << qPrintable(aside.join(u' '));
}

namespace {

/// A settings suite as the app left it before its suites were checkpointed: the model settings and then the chosen
/// model, each committed on its own, all of them in the write-ahead log only.
QByteArray suiteInItsLogOnly(const QString& path)
{
    EXPECT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    // The bytes returned are those of the log, which the caller damages and writes back beside the
    // main file.
    return leaveChangesInTheLogOnly(path, [](SQLite::Database& db) {
        db.exec("CREATE TABLE IF NOT EXISTS defaults (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, "
                "value BLOB)");
        // The first row to be committed, so it stands near the front of the log and survives when
        // the log is cut in half.
        db.exec("INSERT INTO defaults VALUES ('hasCompletedOnboarding', 'bool', 1)");
        // Eight values of 600 characters make the log long enough for a cut in the middle to fall
        // between the first row and the last ones.
        for (int i = 0; i < 8; ++i)
            db.exec("INSERT INTO defaults VALUES ('setting" + std::to_string(i) + "', 'string', '" +
                    std::string(600, char('a' + i)) + "')");
        db.exec("INSERT INTO defaults VALUES ('modelAddress', 'string', 'http://127.0.0.1:8080')");
        // Committed last, so it stands at the end of the log and is gone in both kinds of damage.
        db.exec("INSERT INTO defaults VALUES ('modelName', 'string', 'qwen')");
    });
}

} // namespace

TEST(DefaultsSuite, ASuiteWhoseLogIsDamagedIsSetAsideOnceAndKeepsWhatCanBeRead)
{
    struct Case
    {
        const char* name;
        // Takes the intact log and returns the bytes to put in its place.
        std::function<QByteArray(const QByteArray&)> damage;
        bool keepsOnboarding;
    };
    // Noise leaves no usable log, and as the rows were in the log only, nothing comes back. In a
    // log cut to half its length the commits before the cut are still whole, so SQLite can replay
    // them and the early onboarding row is kept.
    const Case cases[] = {
        {"test.walnoise", [](const QByteArray&) { return noiseBytes(50 * 1024); }, false},
        {"test.walhalf", [](const QByteArray& wal) { return wal.left(wal.size() / 2); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromLatin1(c.name);
        const QString path = DefaultsSuite::filePath(name);
        const QByteArray wal = suiteInItsLogOnly(path);
        // Has to happen before named(), which opens the file and reads the log with it.
        writeFileBytes(path + QStringLiteral("-wal"), c.damage(wal));

        LogCapture log;
        DefaultsSuite* suite = DefaultsSuite::named(name);
        ASSERT_NE(suite, nullptr);
        ASSERT_FALSE(suite->damagedFileKept().isEmpty()) << "the person is told";
        EXPECT_TRUE(QFileInfo::exists(suite->damagedFileKept()));
        // The log is part of the database, so it is kept beside the main file under the matching
        // name; without it the copy would lack the very rows that were at stake.
        EXPECT_TRUE(QFileInfo::exists(suite->damagedFileKept() + QStringLiteral("-wal")));
        EXPECT_EQ(log.lines().filter(QStringLiteral("could not be read whole")).size(), 1)
            << log.lines().join(u'\n').toStdString();
        EXPECT_EQ(suite->boolValue(QStringLiteral("hasCompletedOnboarding")), c.keepsOnboarding);
        EXPECT_FALSE(suite->contains(QStringLiteral("modelName"))) << "the last commit stood in the damaged part";
        // The replacement must be a working suite and not only a readable one.
        ASSERT_TRUE(suite->setValue(QStringLiteral("after"), qint64(1)));
        ASSERT_TRUE(suite->synchronize());

        // The next process finds a whole suite and is told nothing.
        const ProcessResult again = run(peerPath(), {QStringLiteral("dump"), name});
        EXPECT_EQ(again.exitCode, 0);
        EXPECT_FALSE(again.err.contains(QStringLiteral("could not be read whole"))) << again.err.toStdString();
        const auto reopened = dumpInAnotherProcess(name);
        ASSERT_TRUE(reopened.has_value());
        EXPECT_EQ(reopened->value(QStringLiteral("after")), QVariant(qint64(1)));
        EXPECT_EQ(reopened->contains(QStringLiteral("hasCompletedOnboarding")), c.keepsOnboarding);
        // Still one copy after two more processes have opened the suite: the repair is finished
        // and is not repeated at each start.
        EXPECT_EQ(Sqlite::damagedFilesKept(path).size(), 1);
    }
}

TEST(DefaultsSuite, WritesReachTheMainFileOnceTheySettleAndAtExit)
{
    // In this process: a second after the last write the log is copied into the file and emptied.
    DefaultsSuite& suite = suiteNamed("test.settle");
    const QString path = DefaultsSuite::filePath(QStringLiteral("test.settle"));
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(suite.setValue(QStringLiteral("k%1").arg(i), qint64(i)));
    ASSERT_TRUE(suite.synchronize());
    // synchronize() promises that the writes are committed, not that they have left the log.
    // Copying them into the main file is a later step.
    EXPECT_GT(QFileInfo(path + QStringLiteral("-wal")).size(), 0) << "just written: still in the log";
    QElapsedTimer waited;
    waited.start();
    // Sleeps instead of running the event loop, so the copying has to happen without any help from
    // this thread. The 5 seconds only bound the wait; the checks that follow decide.
    while (QFileInfo(path + QStringLiteral("-wal")).size() > 0 && waited.elapsed() < 5000)
        QThread::msleep(50);
    EXPECT_EQ(QFileInfo(path + QStringLiteral("-wal")).size(), 0);
    EXPECT_EQ(rowsInTheMainFileAlone(path, "defaults"), 5);

    // A process that writes and ends at once (as vexlo-defaults does) leaves its writes in the file itself.
    const QString name = QStringLiteral("test.exitcheckpoint");
    const ProcessResult wrote =
        run(peerPath(), {QStringLiteral("write"), name, QStringLiteral("p"), QStringLiteral("3")});
    ASSERT_EQ(wrote.exitCode, 0) << wrote.err.toStdString();
    const QString written = DefaultsSuite::filePath(name);
    // QFileInfo gives 0 for a file that does not exist, so a log that was removed passes just as
    // an emptied one does.
    EXPECT_LE(QFileInfo(written + QStringLiteral("-wal")).size(), 0);
    EXPECT_EQ(rowsInTheMainFileAlone(written, "defaults"), 4) << "p-0, p-1, p-2 and \"same\"";
}

// A write is readable at once, before the file has accepted it. When the file refuses, memory has
// to go back to what is stored, and both the refusal and the return have to be signalled.
TEST(DefaultsSuite, AWriteTheFileRefusesReadsAsStoredAgainAndIsReported)
{
    DefaultsSuite& suite = suiteNamed("test.refused");
    ASSERT_TRUE(suite.setValue(QStringLiteral("showWeather"), false));
    ASSERT_TRUE(suite.setValue(QStringLiteral("name"), QStringLiteral("kept")));
    ASSERT_TRUE(suite.synchronize());
    const std::string path = DefaultsSuite::filePath(QStringLiteral("test.refused")).toStdString();
    // The file takes nothing more, as a full disk would have it.
    const auto refuse = [&](bool on) {
        // A connection of its own, closed again when the lambda returns. The 5000 ms timeout lets
        // it wait if the suite is holding the file.
        SQLite::Database db(path, SQLite::OPEN_READWRITE, 5000);
        if (on) {
            // RAISE(ABORT) makes the statement fail and undoes it. Insert, update and delete each
            // get a trigger, so the refusal does not depend on which statement the suite uses for
            // a write.
            db.exec("CREATE TRIGGER refuseInsert BEFORE INSERT ON defaults BEGIN SELECT RAISE(ABORT, 'full'); END");
            db.exec("CREATE TRIGGER refuseUpdate BEFORE UPDATE ON defaults BEGIN SELECT RAISE(ABORT, 'full'); END");
            db.exec("CREATE TRIGGER refuseDelete BEFORE DELETE ON defaults BEGIN SELECT RAISE(ABORT, 'full'); END");
        } else {
            db.exec("DROP TRIGGER refuseInsert");
            db.exec("DROP TRIGGER refuseUpdate");
            db.exec("DROP TRIGGER refuseDelete");
        }
    };
    refuse(true);
    struct Case
    {
        const char* name;
        std::function<void()> write;
        const char* key;
        // What the key must read as once the refusal has been handled; an invalid variant means
        // that it must be absent.
        QVariant stored;
    };
    // The cases can run one after another because each ends where it began: "name" is still there
    // for the removal, as nothing before it was stored.
    const Case cases[] = {
        {"a changed value", [&] { suite.setValue(QStringLiteral("showWeather"), true); }, "showWeather", false},
        {"a new key", [&] { suite.setValue(QStringLiteral("fresh"), qint64(3)); }, "fresh", QVariant()},
        {"a removal", [&] { suite.remove(QStringLiteral("name")); }, "name", QStringLiteral("kept")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        // Both spies are made anew for each case, so the counts below start at zero.
        QSignalSpy changed(&suite, &DefaultsSuite::valueChanged);
        QSignalSpy refused(&suite, &DefaultsSuite::writeRefused);
        c.write();
        EXPECT_FALSE(suite.synchronize());
        // The refusal is reported through the event loop, so the wait also lets the value's return
        // reach memory before it is read.
        ASSERT_TRUE(QTest::qWaitFor([&] { return refused.count() == 1; }, 2000));
        EXPECT_EQ(refused.at(0).at(0).toString(), QLatin1String(c.key));
        // What this process reads is what the file holds: the value never reads as stored when it is not.
        EXPECT_TRUE(DefaultsValue::same(suite.value(QLatin1String(c.key)), c.stored));
        // For the first case: showWeather goes from false to true with the write and back to false
        // with the refusal, so listeners that followed the first signal are put right by the
        // second.
        ASSERT_EQ(changed.count(), 2) << "once for the write, once for its return";
        EXPECT_EQ(changed.at(1).at(0).toString(), QLatin1String(c.key));
    }
    // Room again: the next try is stored.
    refuse(false);
    // A fresh spy, as the ones above ended with their cases; it must stay at 0 now that the
    // triggers are gone.
    QSignalSpy refused(&suite, &DefaultsSuite::writeRefused);
    QSignalSpy storedAgain(&suite, &DefaultsSuite::writesStoredAgain);
    ASSERT_TRUE(suite.setValue(QStringLiteral("showWeather"), true));
    // Two writes succeed on purpose: the recovery is to be signalled once for the suite and not
    // once per key.
    ASSERT_TRUE(suite.setValue(QStringLiteral("name"), QStringLiteral("later")));
    ASSERT_TRUE(suite.synchronize());
    ASSERT_TRUE(QTest::qWaitFor([&] { return storedAgain.count() == 1; }, 2000));
    // Gives a surplus signal the chance to arrive, since the wait above ends as soon as the first
    // one is counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(storedAgain.count(), 1) << "once after the refusals, not for every write";
    EXPECT_EQ(refused.count(), 0);
    EXPECT_TRUE(suite.boolValue(QStringLiteral("showWeather")));
    const auto reopened = dumpInAnotherProcess(QStringLiteral("test.refused"));
    ASSERT_TRUE(reopened.has_value());
    EXPECT_EQ(reopened->value(QStringLiteral("showWeather")), QVariant(true));
}
