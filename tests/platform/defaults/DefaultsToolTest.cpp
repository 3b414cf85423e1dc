/*
 * Runs the command line tool as a separate process and checks its exit code, output and error
 * text. Most tests hand a table of invocations to runCases, which runs the rows in order, so a
 * later row can read what an earlier one wrote. Other tests seed a suite first, through
 * DefaultsSuite in this process or as a hand-built SQLite file. One reads the suite back with
 * dumpInAnotherProcess, which keeps value types that printed text could blur. Suites are files
 * found by name, so each test keeps to names of its own.
 */
#include "DefaultsTestSupport.h"
#include "platform/defaults/DefaultsSuite.h"
#include "tests/support/CommandLineChecks.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace vexlo;
using namespace vexlo::test;

namespace {

// One run of the tool and what it must give. Which of the last two fields is checked depends on
// exitCode, out for 0 and errContains for anything else, so rows leave the other one as {}.
struct ToolCase
{
    QStringList args;
    int exitCode;
    QString out;         // exactly, when exitCode is 0
    QString errContains; // on failure
};

// Runs the rows in order, one process each. The checks are EXPECT, not ASSERT, so a failing row is
// reported with its arguments and the rows after it still run.
void runCases(const QList<ToolCase>& cases)
{
    for (const ToolCase& c : cases) {
        // Only a label for failure messages. An empty argument shows up in it as a double space,
        // as in the row with the empty key.
        const QString what = c.args.join(u' ');
        const ProcessResult result = run(toolPath(), c.args);
        EXPECT_EQ(result.exitCode, c.exitCode) << qPrintable(what) << "\n" << qPrintable(result.err);
        if (c.exitCode == 0) {
            EXPECT_EQ(result.out, c.out) << qPrintable(what);
            // Success must be silent here, so a warning fails the row even when the output is
            // right. A suite with unreadable values warns and still exits with 0, so it cannot be
            // checked through this function.
            EXPECT_EQ(result.err, QString()) << qPrintable(what);
        } else {
            EXPECT_EQ(result.out, QString()) << qPrintable(what);
            // A fragment is enough, but an empty one is contained in every text: a failing row
            // that leaves errContains as {} checks only the exit code, the empty output and the
            // line count.
            EXPECT_TRUE(result.err.contains(c.errContains)) << qPrintable(what) << "\n" << qPrintable(result.err);
            // Every refusal is one line; a usage error points to the help instead of printing it.
            EXPECT_EQ(result.err.count(u'\n'), 1) << qPrintable(what) << "\n" << qPrintable(result.err);
            // In the tables below, 2 stands for bad usage or a value that cannot be parsed, and 1
            // for a well-formed command whose suite or key does not exist. Only 2 must also have
            // the form of a usage error.
            if (c.exitCode == 2) {
                EXPECT_TRUE(isUsageError(result, QStringLiteral("vexlo-defaults"))) << qPrintable(what);
            }
        }
    }
}

// Decodes the literals as UTF-8, so that é or ✓ reaches the tool as one character. An empty
// literal stays in the list as an empty argument, which the row with the empty key needs.
QStringList args(std::initializer_list<const char*> list)
{
    QStringList out;
    for (const char* s : list)
        out.append(QString::fromUtf8(s));
    return out;
}

} // namespace

// The rows are one script over one suite: write, read, list, then delete, so their order cannot be
// changed freely. Dates come out in UTC: 08:30:00.250+02:00 is printed as 06:30:00.250Z, and a
// date without a zone is taken as UTC already. Keys come out sorted, in nested objects too, so the
// "z" written first is printed after "a".
TEST(DefaultsTool, WritesEveryTypeAndPrintsJsonExactly)
{
    // The integer is the lowest a signed 64-bit value can hold; reading its digits as a positive
    // number and negating afterwards would overflow. The second delete of the same key must fail,
    // which shows that the first one removed it.
    runCases({
        {args({"write", "tool.types", "int", "-int", "-9223372036854775808"}), 0, {}, {}},
        {args({"write", "tool.types", "float", "-float", "2.5"}), 0, {}, {}},
        {args({"write", "tool.types", "yes", "-bool", "YES"}), 0, {}, {}},
        {args({"write", "tool.types", "no", "-bool", "0"}), 0, {}, {}},
        {args({"write", "tool.types", "text", "-string", "Hé \"said\" \\ ✓"}), 0, {}, {}},
        {args({"write", "tool.types", "date", "-date", "2024-05-01T08:30:00.250+02:00"}), 0, {}, {}},
        {args({"write", "tool.types", "plainDate", "-date", "2024-05-01T08:30:00"}), 0, {}, {}},
        {args({"write", "tool.types", "json", "-json", R"({"z":[1,2.0,2.5,true,"t",[]],"a":{"b":-1}})"}), 0, {}, {}},
        {args({"write", "tool.types", "jsonScalar", "-json", " 7 "}), 0, {}, {}},
        {args({"read", "tool.types", "int"}), 0, QStringLiteral("-9223372036854775808\n"), {}},
        {args({"read", "tool.types", "text"}), 0, QStringLiteral("\"Hé \\\"said\\\" \\\\ ✓\"\n"), {}},
        {args({"read", "tool.types", "date"}), 0, QStringLiteral("\"2024-05-01T06:30:00.250Z\"\n"), {}},
        {args({"read", "tool.types", "plainDate"}), 0, QStringLiteral("\"2024-05-01T08:30:00.000Z\"\n"), {}},
        {args({"read", "tool.types", "json"}),
         0,
         QStringLiteral("{\"a\":{\"b\":-1},\"z\":[1,2.0,2.5,true,\"t\",[]]}\n"),
         {}},
        {args({"read", "tool.types"}),
         0,
         QStringLiteral(
             "{\"date\":\"2024-05-01T06:30:00.250Z\",\"float\":2.5,\"int\":-9223372036854775808,"
             "\"json\":{\"a\":{\"b\":-1},\"z\":[1,2.0,2.5,true,\"t\",[]]},\"jsonScalar\":7,\"no\":false,"
             "\"plainDate\":\"2024-05-01T08:30:00.000Z\",\"text\":\"Hé \\\"said\\\" \\\\ ✓\",\"yes\":true}\n"),
         {}},
        {args({"list", "tool.types"}),
         0,
         QStringLiteral("date\tdate\t\"2024-05-01T06:30:00.250Z\"\n"
                        "float\tdouble\t2.5\n"
                        "int\tinteger\t-9223372036854775808\n"
                        "json\tdictionary\t{\"a\":{\"b\":-1},\"z\":[1,2.0,2.5,true,\"t\",[]]}\n"
                        "jsonScalar\tinteger\t7\n"
                        "no\tbool\tfalse\n"
                        "plainDate\tdate\t\"2024-05-01T08:30:00.000Z\"\n"
                        "text\tstring\t\"Hé \\\"said\\\" \\\\ ✓\"\n"
                        "yes\tbool\ttrue\n"),
         {}},
        {args({"delete", "tool.types", "int"}), 0, {}, {}},
        {args({"read", "tool.types", "int"}),
         1,
         {},
         QStringLiteral("the key \"int\" does not exist in the suite \"tool.types\"")},
        {args({"delete", "tool.types", "int"}), 1, {}, QStringLiteral("the key \"int\" does not exist")},
    });

    // The types survive as written: whole JSON numbers are integers, 2.0 stays a double.
    const auto stored = dumpInAnotherProcess(QStringLiteral("tool.types"));
    // Empty when the peer process fails or its output does not decode; the lines below dereference
    // it, so the test has to stop here.
    ASSERT_TRUE(stored.has_value());
    const QVariantList z = stored->value(QStringLiteral("json")).toMap().value(QStringLiteral("z")).toList();
    // Guards the indexing below. The array was written as [1,2.0,2.5,true,"t",[]].
    ASSERT_EQ(z.size(), 6);
    EXPECT_EQ(z[0].typeId(), QMetaType::LongLong);
    EXPECT_EQ(z[1].typeId(), QMetaType::Double);
    // A bool kept as an integer would still convert to true, so the type is compared and not the
    // value.
    EXPECT_EQ(z[3].typeId(), QMetaType::Bool);
    EXPECT_EQ(stored->value(QStringLiteral("float")).typeId(), QMetaType::Double);
}

// Writes through DefaultsSuite here and reads with the tool in another process, so both must agree
// on how the file is laid out. Bytes are printed as base64, since JSON has no type for them: 00 01
// 02 ff becomes AAEC/w==.
TEST(DefaultsTool, ReadsWhatTheAppWrote)
{
    DefaultsSuite* suite = DefaultsSuite::named(QStringLiteral("tool.fromapp"));
    ASSERT_NE(suite, nullptr);
    // The length must be given: the first byte is zero, and without a length the array would end
    // there and be empty.
    suite->setValue(QStringLiteral("data"), QByteArray("\x00\x01\x02\xff", 4));
    // One millisecond after the epoch, so that a loss of the fraction would show in the printed
    // .001Z.
    suite->setValue(QStringLiteral("when"), QDateTime::fromMSecsSinceEpoch(1, Qt::UTC));
    // list separates its columns with tabs, so a key that holds one is printed as a quoted string
    // with \t, while plain keys stay bare.
    suite->setValue(QStringLiteral("tab\tkey"), 0.5);
    // The tool sees only what has reached the file, so this has to succeed before the first row
    // runs.
    ASSERT_TRUE(suite->synchronize());
    runCases({
        {args({"read", "tool.fromapp", "data"}), 0, QStringLiteral("\"AAEC/w==\"\n"), {}},
        {args({"read", "tool.fromapp", "when"}), 0, QStringLiteral("\"1970-01-01T00:00:00.001Z\"\n"), {}},
        {args({"list", "tool.fromapp"}),
         0,
         QStringLiteral(
             "data\tdata\t\"AAEC/w==\"\n\"tab\\tkey\"\tdouble\t0.5\nwhen\tdate\t\"1970-01-01T00:00:00.001Z\"\n"),
         {}},
    });
}

// Many rows sit just past a limit. 9223372036854775808 is one more than the largest signed 64-bit
// integer, nan is a float but not a finite one, and 1,2 is two values where one is expected. The
// rows that end with 1 are well formed and fail only because the suite is absent.
TEST(DefaultsTool, RefusesBadUsageAndBadValues)
{
    runCases({
        {{}, 2, {}, QStringLiteral("give a command: read, write, delete or list")},
        {args({"frobnicate"}), 2, {}, QStringLiteral("unknown command \"frobnicate\"")},
        {args({"read"}), 2, {}, QStringLiteral("wrong number of arguments")},
        {args({"read", "a", "b", "c"}), 2, {}, QStringLiteral("wrong number of arguments")},
        {args({"write", "tool.bad", "k", "-int"}), 2, {}, QStringLiteral("wrong number of arguments")},
        {args({"list"}), 2, {}, QStringLiteral("wrong number of arguments")},
        {args({"read", "../escape"}), 2, {}, QStringLiteral("\"../escape\" is not a valid suite name")},
        {args({"write", "a/b", "k", "-int", "1"}), 2, {}, QStringLiteral("is not a valid suite name")},
        {args({"write", "tool.bad", "k", "-int", "12x"}), 2, {}, QStringLiteral("\"12x\" is not a 64-bit integer")},
        {args({"write", "tool.bad", "k", "-int", "9223372036854775808"}),
         2,
         {},
         QStringLiteral("is not a 64-bit integer")},
        {args({"write", "tool.bad", "k", "-float", "nan"}), 2, {}, QStringLiteral("is not a finite number")},
        {args({"write", "tool.bad", "k", "-bool", "maybe"}), 2, {}, QStringLiteral("is not a bool")},
        {args({"write", "tool.bad", "k", "-date", "yesterday"}), 2, {}, QStringLiteral("is not an ISO 8601 date")},
        {args({"write", "tool.bad", "k", "-json", "{"}),
         2,
         {},
         QStringLiteral("is not a JSON value a suite can store")},
        {args({"write", "tool.bad", "k", "-json", "1,2"}),
         2,
         {},
         QStringLiteral("is not a JSON value a suite can store")},
        {args({"write", "tool.bad", "k", "-json", "[1,null]"}), 2, {}, QStringLiteral("null cannot be stored")},
        {args({"write", "tool.bad", "k", "-blob", "x"}), 2, {}, QStringLiteral("unknown value type \"-blob\"")},
        {args({"write", "tool.bad", "", "-int", "1"}), 2, {}, QStringLiteral("the key must not be empty")},
        {args({"read", "tool.missing"}), 1, {}, QStringLiteral("the suite \"tool.missing\" does not exist")},
        {args({"list", "tool.missing"}), 1, {}, QStringLiteral("does not exist")},
        {args({"delete", "tool.missing", "k"}), 1, {}, QStringLiteral("does not exist")},
    });
    // Refused writes and reads of a missing suite create no file.
    EXPECT_FALSE(QFile::exists(DefaultsSuite::filePath(QStringLiteral("tool.bad"))));
    // Read, list and delete have all been run on this name, so looking at a suite must not create
    // it. Both checks need a data directory that does not already hold these suites.
    EXPECT_FALSE(QFile::exists(DefaultsSuite::filePath(QStringLiteral("tool.missing"))));
}

TEST(DefaultsTool, HelpDocumentsTheOutput)
{
    const ProcessResult result = run(toolPath(), {QStringLiteral("--help")});
    EXPECT_TRUE(isHelp(result, QStringLiteral("Usage:")));
    for (const char* phrase :
         {"Usage:", "UTC strings with milliseconds", "base64", "-json", "VEXLO_DATA_DIR", "Exit status"})
        EXPECT_TRUE(result.out.contains(QString::fromLatin1(phrase))) << phrase;
}

// Every row writes to the same key and reads it back in a second process, so an accepted row
// replaces the value of the one before.
TEST(DefaultsTool, JsonInputReadsBackAsTheSameTypes)
{
    struct Case
    {
        const char* json;
        const char* printed; // nullptr: refused
    };
    // Seventy arrays inside each other, with every bracket closed, so that depth is its only
    // fault. It stands apart from the table because its message differs from the one the refused
    // rows share.
    const QString deep = QString(70, u'[') + QString(70, u']');
    const Case cases[] = {
        {"2", "2"},
        {"2.0", "2.0"},
        {"-0.5e-3", "-5e-04"},
        {"1E2", "100.0"},
        {"9223372036854775807", "9223372036854775807"},
        {"9223372036854775808", "9223372036854776000.0"}, // beyond 64 bits: a double
        {R"("\u00e9\ud83d\ude00\n\t\"\\\/")", "\"é😀\\n\\t\\\"\\\\/\""},
        {R"({"b":1,"a":{"d":[],"c":{}}})", R"({"a":{"c":{},"d":[]},"b":1})"},
        {" [ true , false ] ", "[true,false]"},
        {"01", nullptr},
        {"1.", nullptr},
        {"-", nullptr},
        {"[1,]", nullptr},
        {R"({"a" 1})", nullptr},
        {R"("open)", nullptr},
        {R"("\x")", nullptr},
        {R"("\u12g4")", nullptr},
        {"tru", nullptr},
        {"1e999", nullptr},
        {"[] []", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        const QString json = QString::fromUtf8(c.json);
        const ProcessResult written = run(toolPath(), {QStringLiteral("write"), QStringLiteral("tool.json"),
                                                       QStringLiteral("k"), QStringLiteral("-json"), json});
        if (!c.printed) {
            EXPECT_EQ(written.exitCode, 2) << c.json;
            EXPECT_TRUE(written.err.contains(QStringLiteral("is not a JSON value a suite can store"))) << c.json;
            // The key may still hold the value of an earlier row, so reading it would say nothing
            // about this one.
            continue;
        }
        // Stops the test, since a read after a failed write could print an earlier row's value and
        // hide the real cause.
        ASSERT_EQ(written.exitCode, 0) << c.json << qPrintable(written.err);
        const ProcessResult read =
            run(toolPath(), {QStringLiteral("read"), QStringLiteral("tool.json"), QStringLiteral("k")});
        // The text shows the type as well: 2 is an integer and 2.0 a double.
        EXPECT_EQ(read.out, QString::fromUtf8(c.printed) + u'\n') << c.json;
    }
    const ProcessResult tooDeep = run(toolPath(), {QStringLiteral("write"), QStringLiteral("tool.json"),
                                                   QStringLiteral("k"), QStringLiteral("-json"), deep});
    EXPECT_EQ(tooDeep.exitCode, 2);
    EXPECT_TRUE(tooDeep.err.contains(QStringLiteral("nested too deeply")));
}

TEST(DefaultsTool, UnreadableValuesAreToldInOneLineAndTheRestIsPrinted)
{
    const QString name = QStringLiteral("tool.unreadable");
    // One good row and three bad ones: a lone byte ff as a list, text as a date and a number as a
    // dictionary. The suite's file must not hold the table yet, because creating it a second time
    // fails.
    const QString path = suiteFileWithRows(
        name, "('good', 'integer', 5), ('a', 'list', x'ff'), ('b', 'date', 'x'), ('c', 'dictionary', 1)");
    // The second command must again count three, so reading may not drop the bad rows from the
    // file.
    for (const char* command : {"read", "list"}) {
        SCOPED_TRACE(command);
        const ProcessResult result = run(toolPath(), {QString::fromLatin1(command), name});
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.err.count(QLatin1Char('\n')), 1) << result.err.toStdString();
        EXPECT_TRUE(result.err.startsWith(QStringLiteral("[Defaults] Skipping 3 unreadable values in %1: ").arg(path)))
            << result.err.toStdString();
        // The two commands lay out their output differently, so only the digit of the good row is
        // looked for.
        EXPECT_TRUE(result.out.contains(QLatin1String("5"))) << result.out.toStdString();
    }
}
