/*
 * Checks how a feature request is read from a server row and written back, and the fixed texts of
 * its status. Most cases start from one complete row, change a single key and look at what
 * fromJson() makes of it, so a failure points at that key. Decoding either gives a whole record or
 * nothing; it does not return a half-filled one. Status words are the exception to strictness: the
 * record keeps the raw word, and parsedStatus() interprets it on demand.
 */
#include "app/profile/FeatureRequest.h"
#include "tests/support/TestPrinting.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>
#include <gtest/gtest.h>

using namespace vexlo;

namespace {

// Holds all nine keys, required and optional, with valid values. Each call parses a new object, so
// a test may change its copy freely.
QJsonObject fullRow()
{
    return QJsonDocument::fromJson(R"json({"id": "6F1D8A52-3C4B-4E0A-9D7E-2B5C8F1A4E36",
        "created_at": "2026-12-30T10:15:00.250+00:00", "content": "Dark mode for the map", "upvotes": 12,
        "status": "accepted", "user_email": "a@example.org", "response": "Coming soon",
        "tags": ["map", "ui"], "app_version": "2.3 (41)"})json")
        .object();
}

TEST(FeatureRequest, DecodesEveryFieldAndEncodesItBack)
{
    const auto request = FeatureRequest::fromJson(fullRow());
    ASSERT_TRUE(request.has_value());
    EXPECT_EQ(request->id, QStringLiteral("6F1D8A52-3C4B-4E0A-9D7E-2B5C8F1A4E36"));
    // The row's time has a fraction and a numeric offset: ".250" must survive as 250 milliseconds,
    // and "+00:00" must be read as UTC.
    EXPECT_EQ(request->createdAt, QDateTime(QDate(2026, 12, 30), QTime(10, 15, 0, 250), QTimeZone::utc()));
    EXPECT_EQ(request->content, QStringLiteral("Dark mode for the map"));
    EXPECT_EQ(request->upvotes, 12);
    EXPECT_EQ(request->parsedStatus(), RequestStatus::accepted);
    EXPECT_EQ(request->userEmail, QStringLiteral("a@example.org"));
    EXPECT_EQ(request->response, QStringLiteral("Coming soon"));
    EXPECT_EQ(request->tags, (QStringList{QStringLiteral("map"), QStringLiteral("ui")}));
    EXPECT_EQ(request->appVersion, QStringLiteral("2.3 (41)"));
    EXPECT_EQ(FeatureRequest::fromJson(request->toJson()), request) << "a round trip keeps the record";
}

// Words are matched exactly, including case, so "inProgress" and "Done" are unknown although they
// look close. An unknown word does not fail the row and is written back unchanged, so a status
// added on the server is not lost on the way through.
TEST(FeatureRequest, KeepsAStatusWordItDoesNotKnow)
{
    struct Case
    {
        const char* word;
        std::optional<RequestStatus> parsed;
    };
    const Case cases[] = {{"inprogress", RequestStatus::inprogress},
                          {"inProgress", std::nullopt},
                          {"in_progress", std::nullopt},
                          {"Done", std::nullopt},
                          {"done", RequestStatus::done},
                          {"archived", std::nullopt}};
    for (const Case& c : cases) {
        QJsonObject row = fullRow();
        row.insert(QStringLiteral("status"), QString::fromLatin1(c.word));
        const auto request = FeatureRequest::fromJson(row);
        ASSERT_TRUE(request.has_value()) << c.word;
        EXPECT_EQ(request->status, QString::fromLatin1(c.word));
        EXPECT_EQ(request->parsedStatus(), c.parsed) << c.word;
        EXPECT_EQ(request->toJson().value(QStringLiteral("status")).toString(), QString::fromLatin1(c.word));
    }
}

// Absent and null both decode to no value and are both written as an absent key, so null does not
// survive a round trip. An empty array is a value of its own and comes back as an empty array.
TEST(FeatureRequest, AbsentNullAndEmptyTagsStayApart)
{
    QJsonObject missing = fullRow();
    missing.remove(QStringLiteral("tags"));
    QJsonObject null = fullRow();
    null.insert(QStringLiteral("tags"), QJsonValue::Null);
    QJsonObject empty = fullRow();
    empty.insert(QStringLiteral("tags"), QJsonArray());

    for (const QJsonObject& row : {missing, null}) {
        const auto request = FeatureRequest::fromJson(row);
        ASSERT_TRUE(request.has_value());
        EXPECT_FALSE(request->tags.has_value());
        EXPECT_FALSE(request->toJson().contains(QStringLiteral("tags")));
    }
    const auto request = FeatureRequest::fromJson(empty);
    ASSERT_TRUE(request.has_value());
    ASSERT_TRUE(request->tags.has_value());
    EXPECT_TRUE(request->tags->isEmpty());
    EXPECT_EQ(request->toJson().value(QStringLiteral("tags")), QJsonValue(QJsonArray()));
}

TEST(FeatureRequest, ARowWithoutARequiredKeyOrWithAWrongTypeFailsWhole)
{
    // Taking out one required key at a time shows that none of the five has a silent default when
    // a row is read, not even upvotes.
    for (const char* key : {"id", "created_at", "content", "upvotes", "status"}) {
        QJsonObject row = fullRow();
        row.remove(QString::fromLatin1(key));
        EXPECT_FALSE(FeatureRequest::fromJson(row).has_value()) << "without " << key;
    }
    // Nothing is converted: a number in a string, a fraction for a count or a number for a date
    // fails the row. An optional key may be missing, but once it holds a value of the wrong type
    // the whole row fails, and one number among the tags is enough for that.
    const std::pair<const char*, QJsonValue> wrong[] = {
        {"upvotes", QStringLiteral("12")},
        {"upvotes", 1.5},
        {"created_at", 1798740245},
        {"created_at", QStringLiteral("last week")},
        {"content", QJsonValue::Null},
        {"tags", QStringLiteral("map")},
        {"tags", QJsonArray{QStringLiteral("map"), 3}},
        {"response", 7},
        {"user_email", QJsonArray()},
        {"app_version", true},
    };
    for (const auto& [key, value] : wrong) {
        QJsonObject row = fullRow();
        row.insert(QString::fromLatin1(key), value);
        EXPECT_FALSE(FeatureRequest::fromJson(row).has_value()) << key;
    }
}

TEST(FeatureRequest, WritesOptionalKeysOnlyWhenPresent)
{
    // The votes are left unset on purpose: the check at the end shows that a new record starts at
    // 0 and that the key is written even then.
    FeatureRequest request;
    request.id = QStringLiteral("6F1D8A52-3C4B-4E0A-9D7E-2B5C8F1A4E36");
    request.createdAt = QDateTime(QDate(2026, 12, 30), QTime(10, 15), QTimeZone::utc());
    request.content = QStringLiteral("Widgets");
    request.status = QStringLiteral("pending");
    const QJsonObject json = request.toJson();
    // QJsonObject returns its keys sorted, so the list is alphabetical whatever order toJson()
    // inserts them in.
    EXPECT_EQ(json.keys(), (QStringList{QStringLiteral("content"), QStringLiteral("created_at"), QStringLiteral("id"),
                                        QStringLiteral("status"), QStringLiteral("upvotes")}));
    // The time is written in UTC with three digits of milliseconds, even when they are zero, and
    // with "Z" instead of a numeric offset.
    EXPECT_EQ(json.value(QStringLiteral("created_at")).toString(), QStringLiteral("2026-12-30T10:15:00.000Z"));
    EXPECT_EQ(json.value(QStringLiteral("upvotes")).toInteger(), 0);
}

TEST(RequestStatus, CasesTextsAndDisplayNames)
{
    // The order is part of the check: inprogress comes last, after done, in both the cases and the
    // raw texts. Its display name also has a space that the raw word lacks.
    EXPECT_EQ(allCases<RequestStatus>(),
              (QList<RequestStatus>{RequestStatus::pending, RequestStatus::accepted, RequestStatus::rejected,
                                    RequestStatus::done, RequestStatus::inprogress}));
    EXPECT_EQ(rawValues<RequestStatus>(),
              (QStringList{QStringLiteral("pending"), QStringLiteral("accepted"), QStringLiteral("rejected"),
                           QStringLiteral("done"), QStringLiteral("inprogress")}));
    EXPECT_EQ(displayName(RequestStatus::inprogress), QStringLiteral("In Progress"));
    EXPECT_EQ(displayName(RequestStatus::pending), QStringLiteral("Pending"));
    EXPECT_EQ(displayName(RequestStatus::done), QStringLiteral("Done"));
}

} // namespace
