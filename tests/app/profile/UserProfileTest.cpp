/*
 * Pins down how a profile crosses the JSON boundary in both directions. Reading takes backend rows
 * whose timestamps are text, and gives no profile when the id is unusable. Writing leaves unset
 * fields out and stores dates as numbers, so the last test feeds the written object back through
 * the reader to show that it takes both date forms. The tests share no state and can run in any
 * order.
 */
#include "app/profile/UserProfile.h"
#include "app/foundation/JsonCoding.h"

#include <QTimeZone>
#include <gtest/gtest.h>

using namespace vexlo;

TEST(UserProfileTest, ReadsRowsAsTheBackendSendsThem)
{
    // The two dates differ in form on purpose: a T with microseconds, and a space with an
    // hour-only offset. 09:30 at +01 is 08:30 UTC, and .123456 comes back as 123 ms, since
    // QDateTime holds milliseconds.
    const auto full = UserProfile::fromJson(QJsonObject{{"id", "6f1c1e9a-4b59-4e0e-9f7a-0d3f5a1b2c3d"},
                                                        {"display_name", "Ann"},
                                                        {"avatar_url", "http://h/a.jpg"},
                                                        {"country_code", "DE"},
                                                        {"created_at", "2026-12-01T10:00:00.123456+00:00"},
                                                        {"updated_at", "2027-01-01 09:30:00+01"}});
    ASSERT_TRUE(full.has_value());
    // The id arrives in lower case but its text form is upper case, so comparing it with the raw
    // backend string needs care.
    EXPECT_EQ(full->idText(), QStringLiteral("6F1C1E9A-4B59-4E0E-9F7A-0D3F5A1B2C3D"));
    EXPECT_EQ(full->display_name, QStringLiteral("Ann"));
    EXPECT_EQ(full->created_at, QDateTime(QDate(2026, 12, 1), QTime(10, 0, 0, 123), QTimeZone::utc()));
    EXPECT_EQ(full->updated_at, QDateTime(QDate(2027, 1, 1), QTime(8, 30), QTimeZone::utc()));

    const auto bare = UserProfile::fromJson(QJsonObject{{"id", "6f1c1e9a-4b59-4e0e-9f7a-0d3f5a1b2c3d"}});
    ASSERT_TRUE(bare.has_value());
    EXPECT_FALSE(bare->display_name || bare->avatar_url || bare->country_code || bare->created_at || bare->updated_at);

    // An explicit null reads the same as a missing key, not as an empty string.
    const auto nulls = UserProfile::fromJson(QJsonObject{{"id", "6f1c1e9a-4b59-4e0e-9f7a-0d3f5a1b2c3d"},
                                                         {"display_name", QJsonValue::Null},
                                                         {"avatar_url", QJsonValue::Null}});
    ASSERT_TRUE(nulls.has_value());
    EXPECT_FALSE(nulls->display_name.has_value());
    EXPECT_FALSE(nulls->avatar_url.has_value());

    // Only the id is required: missing, malformed or numeric, it rejects the whole row, even when
    // other fields are valid.
    for (const QJsonObject& broken : {QJsonObject{}, QJsonObject{{"id", "not-a-uuid"}}, QJsonObject{{"id", 42}},
                                      QJsonObject{{"display_name", "Ann"}}})
        EXPECT_FALSE(UserProfile::fromJson(broken).has_value());
}

TEST(UserProfileTest, TimestampForms)
{
    // QDateTime equality compares instants, so 10:00 at +0200 matches 08:00 UTC. Text without an
    // offset is taken as UTC, and a date without a time is refused.
    const QDateTime eight(QDate(2027, 1, 1), QTime(8, 0), QTimeZone::utc());
    const struct
    {
        const char* text;
        std::optional<QDateTime> expected;
    } cases[] = {
        {"2027-01-01T08:00:00Z", eight},     {"2027-01-01T08:00:00+00:00", eight},
        {"2027-01-01T10:00:00+0200", eight}, {"2027-01-01T08:00:00.5", eight.addMSecs(500)},
        {"2027-01-01", std::nullopt},        {"yesterday", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UserProfile::parseTimestamp(QString::fromUtf8(c.text)), c.expected) << c.text;
}

TEST(UserProfileTest, WritesOnlyThePresentFields)
{
    UserProfile profile;
    profile.id = QUuid::fromString(QStringLiteral("6f1c1e9a-4b59-4e0e-9f7a-0d3f5a1b2c3d"));
    profile.display_name = QStringLiteral("Ann");
    // One minute past the start of 2001 in UTC, the point dates are counted from in seconds, hence
    // the 60.0 expected below.
    profile.created_at = QDateTime(QDate(2001, 1, 1), QTime(0, 1), QTimeZone::utc());
    const QJsonObject json = profile.toJson();
    EXPECT_EQ(json.value("id").toString(), QStringLiteral("6F1C1E9A-4B59-4E0E-9F7A-0D3F5A1B2C3D"));
    EXPECT_FALSE(json.contains("avatar_url"));
    EXPECT_FALSE(json.contains("country_code"));
    EXPECT_FALSE(json.contains("updated_at"));
    EXPECT_EQ(json.value("created_at").toDouble(), 60.0);
    const auto back = UserProfile::fromJson(json);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->display_name, profile.display_name);
    EXPECT_EQ(back->created_at, profile.created_at);
}
