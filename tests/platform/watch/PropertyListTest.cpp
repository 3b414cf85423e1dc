// The values a watch dictionary may hold, their tagged JSON form on the link, the lines the tool prints, and the
// cutting of the link's byte stream into frames.
#include "platform/watch/PropertyList.h"
#include "platform/watch/WatchLink.h"

#include <QDateTime>
#include <QJsonDocument>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vexlo::watch;

namespace {

// Text that is no JSON object gives an empty object, so the cases must be valid JSON for a refusal
// to be about their tags.
QJsonObject parse(const char* json)
{
    return QJsonDocument::fromJson(json).object();
}

// Sends a dictionary through toJson() and fromJson() and compares first the values, then the
// types.
TEST(PropertyListTest, EveryKindSurvivesTheLinkWithItsType)
{
    const Dictionary values{
        {QStringLiteral("yes"), true},
        {QStringLiteral("no"), false},
        {QStringLiteral("small"), 42},
        {QStringLiteral("large"), qint64(1) << 60}, // beyond what a JSON number holds exactly
        {QStringLiteral("negative"), qint64(-7)},
        {QStringLiteral("whole double"), 3.0},
        {QStringLiteral("double"), 0.1},
        {QStringLiteral("text"), QStringLiteral("Grüße \"quoted\"")},
        {QStringLiteral("data"), QByteArray("\x00\xff{", 3)},
        {QStringLiteral("empty data"), QByteArray()},
    };
    const auto json = PropertyList::toJson(values);
    ASSERT_TRUE(json.has_value());
    const auto back = PropertyList::fromJson(*json);
    ASSERT_TRUE(back.has_value());
    // QVariant compares numbers by value across types: the int 42 equals the 64-bit 42 that comes
    // back, and 3.0 would equal a whole 3. That is why the types are checked separately below.
    EXPECT_EQ(*back, values);
    EXPECT_EQ(back->value(QStringLiteral("whole double")).typeId(), QMetaType::Double);
    // Whole numbers come back as 64-bit, even one that went in as an int.
    EXPECT_EQ(back->value(QStringLiteral("small")).typeId(), QMetaType::LongLong);
    EXPECT_EQ(back->value(QStringLiteral("large")).toLongLong(), qint64(1) << 60);
    EXPECT_EQ(back->value(QStringLiteral("data")).typeId(), QMetaType::QByteArray);
}

// Each bad value sits beside a good one: the bad key must be named, and the whole dictionary
// refused rather than sent without it.
TEST(PropertyListTest, ValuesThatAreNoPropertyListValuesAreRefused)
{
    struct Case
    {
        const char* name;
        QVariant value;
    };
    const Case cases[] = {
        {"a list", QVariantList{1, 2}},
        {"a map", QVariantMap{{QStringLiteral("a"), 1}}},
        {"a date", QDateTime::currentDateTimeUtc()},
        {"nothing", QVariant()},
        {"an unsigned beyond 64-bit signed", QVariant::fromValue(std::numeric_limits<quint64>::max())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Dictionary d{{QStringLiteral("fine"), 1}, {QStringLiteral("bad"), c.value}};
        EXPECT_EQ(PropertyList::unsupportedKey(d), QStringLiteral("bad"));
        EXPECT_FALSE(PropertyList::toJson(d).has_value());
    }
    EXPECT_FALSE(PropertyList::unsupportedKey({{QStringLiteral("fine"), 1.5}}).has_value());
    // NaN and infinity have the supported type double, but JSON has no number for them, so they
    // are refused by value.
    EXPECT_FALSE(PropertyList::toJson({{QStringLiteral("x"), std::nan("")}}).has_value());
    EXPECT_FALSE(PropertyList::toJson({{QStringLiteral("x"), std::numeric_limits<double>::infinity()}}).has_value());
}

// Each case is valid JSON that breaks the tagged form in one way, and one bad entry is enough to
// refuse the dictionary.
TEST(PropertyListTest, MalformedTaggedFormsAreRefused)
{
    const char* const cases[] = {
        R"({"a": true})",                       // untagged
        R"({"a": {"bool": 1}})",                // wrong type under the tag
        R"({"a": {"int": 5}})",                 // a whole number travels as text
        R"({"a": {"int": "5x"}})",              // not a whole number
        R"({"a": {"double": "1.5"}})",          //
        R"({"a": {"data": "!!!"}})",            // not base64
        R"({"a": {"date": 1}})",                // unknown tag
        R"({"a": {"bool": true, "int": "1"}})", // two tags
    };
    for (const char* json : cases) {
        SCOPED_TRACE(json);
        EXPECT_FALSE(PropertyList::fromJson(parse(json)).has_value());
    }
    // The counterpart to the refused whole numbers: as text under its tag, 5 is accepted and comes
    // back as a 64-bit value.
    EXPECT_EQ(PropertyList::fromJson(parse(R"({"a": {"int": "5"}})")), (Dictionary{{QStringLiteral("a"), qint64(5)}}));
}

// Expects keys in sorted order and one form for each kind: text in quotes, a double with its
// fraction even when whole, an integer without.
TEST(PropertyListTest, TheReadableLineShowsDataAsTheJsonItHolds)
{
    const Dictionary d{
        {QStringLiteral("records"), QByteArray(R"([{"stepCount":5,"hourlySteps":[]}])")},
        {QStringLiteral("blob"), QByteArray("\x01\x02\x03", 3)},
        {QStringLiteral("steps"), 4200.0},
        {QStringLiteral("timestamp"), 1798767550.58},
        {QStringLiteral("streak"), 12},
        {QStringLiteral("unit"), QStringLiteral("metric")},
        {QStringLiteral("on"), true},
    };
    // The bytes of records parse as JSON and are printed as such, with hourlySteps now ahead of
    // stepCount. The three bytes of blob do not, so only their number is shown.
    EXPECT_EQ(PropertyList::readable(d).toStdString(),
              R"({blob=<3 bytes>, on=true, records=[{"hourlySteps":[],"stepCount":5}], steps=4200.0, )"
              R"(streak=12, timestamp=1798767550.58, unit="metric"})");
}

TEST(FrameReaderTest, CutsLinesIntoFramesAcrossReads)
{
    WatchLink::FrameReader reader;
    // Holds one whole line and the start of a second. Only the first may come out; the rest stays
    // in the reader.
    ASSERT_TRUE(reader.append(R"({"type":"status"})"
                              "\n"
                              R"({"type":"mess)"));
    EXPECT_EQ(reader.take().size(), 1);
    // Completes the type that was cut as mess and age, so the frame must be joined from both
    // reads.
    ASSERT_TRUE(reader.append(R"(age","id":1})"
                              "\n"));
    const auto frames = reader.take();
    ASSERT_EQ(frames.size(), 1);
    EXPECT_EQ(frames[0].value(QStringLiteral("id")).toInt(), 1);
    // take() empties the reader, so a frame is handed out once.
    EXPECT_TRUE(reader.take().isEmpty());
}

// After the first bad input even a well-formed frame is refused and nothing can be taken: once a
// line is wrong, the stream's later content no longer counts.
TEST(FrameReaderTest, ABrokenStreamStaysBroken)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
    };
    // The last case has no line end at all. The limit must apply while a line is still growing, or
    // an endless line would be buffered without bound.
    const Case cases[] = {
        {"not JSON", "hello\n"},
        {"not an object", "[1,2]\n"},
        {"an over-long line", QByteArray(WatchLink::maximumFrameSize + 10, 'x') + "\n"},
        {"an over-long line without its end", QByteArray(WatchLink::maximumFrameSize, ' ')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new reader for each case, since a broken one would refuse the next input whatever it
        // held.
        WatchLink::FrameReader reader;
        EXPECT_FALSE(reader.append(c.bytes));
        EXPECT_FALSE(reader.append("{}\n"));
        EXPECT_TRUE(reader.take().isEmpty());
    }
}

} // namespace
