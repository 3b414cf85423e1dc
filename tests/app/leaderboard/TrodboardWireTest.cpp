#include "app/leaderboard/board/TrodboardWire.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace vexlo;
using namespace vexlo::leaderboard;

namespace {

// Malformed text gives a null document here, which falls through to an empty object without any
// complaint. A case that expects rejection therefore needs well-formed JSON, or it passes for the
// wrong reason.
QJsonValue json(const char* text)
{
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(text));
    if (document.isArray())
        return document.array();
    return document.object();
}

// One id in two spellings. QUuid keeps the value and not the letter case, so both parse to the
// same id, and uuidText writes it back in the upper case form.
const char* userA = "5B0C7F0E-1D2A-4C3B-9E8F-A1B2C3D4E5F6";
const char* userALower = "5b0c7f0e-1d2a-4c3b-9e8f-a1b2c3d4e5f6";

// One answer text and whether it must decode; a rejected answer must also come with an error text.
struct BoardCase
{
    const char* name;
    const char* answer;
    bool decodes;
};

} // namespace

TEST(TrodboardWire, BoardRowsDecodeStrictly)
{
    // rank, user_id, steps and distance are required, while the name, avatar and country may be
    // missing. Optional does not mean lenient: a display_name of 7 fails the row. Whole numbers
    // are checked as such, so rank 1.5 fails, and so does 1e30 steps, far above the 64-bit limit
    // of about 9.2e18, while distance takes both 0 and 8.5. One bad row rejects the whole array,
    // yet an empty array is a valid answer with no rows.
    const BoardCase cases[] = {
        {"all keys", R"([{"rank":1,"user_id":"5B0C7F0E-1D2A-4C3B-9E8F-A1B2C3D4E5F6","display_name":"Ann",
            "avatar_url":"http://a/b.png","country_code":"de","steps":12000,"distance":8.5}])",
         true},
        {"null name, no avatar key", R"([{"rank":1,"user_id":"5b0c7f0e-1d2a-4c3b-9e8f-a1b2c3d4e5f6",
            "display_name":null,"steps":1,"distance":0}])",
         true},
        {"extra keys skipped", R"([{"rank":1,"user_id":"5B0C7F0E-1D2A-4C3B-9E8F-A1B2C3D4E5F6","steps":1,
            "distance":1.5,"created_at":"x","rank_text":"first"}])",
         true},
        {"empty array", "[]", true},
        {"steps missing", R"([{"rank":1,"user_id":"5B0C7F0E-1D2A-4C3B-9E8F-A1B2C3D4E5F6","distance":1}])", false},
        {"steps null", R"([{"rank":1,"user_id":"5B0C7F0E-1D2A-4C3B-9E8F-A1B2C3D4E5F6","steps":null,
            "distance":1}])",
         false},
        {"steps a string", R"([{"rank":1,"user_id":"5B0C7F0E-1D2A-4C3B-9E8F-A1B2C3D4E5F6","steps":"12",
            "distance":1}])",
         false},
        {"rank not whole", R"([{"rank":1.5,"user_id":"5B0C7F0E-1D2A-4C3B-9E8F-A1B2C3D4E5F6","steps":1,
            "distance":1}])",
         false},
        {"steps beyond 64 bits", R"([{"rank":1,"user_id":"5B0C7F0E-1D2A-4C3B-9E8F-A1B2C3D4E5F6",
            "steps":1e30,"distance":1}])",
         false},
        {"distance a string", R"([{"rank":1,"user_id":"5B0C7F0E-1D2A-4C3B-9E8F-A1B2C3D4E5F6","steps":1,
            "distance":"1"}])",
         false},
        {"user id not a UUID", R"([{"rank":1,"user_id":"user-1","steps":1,"distance":1}])", false},
        {"user id in braces", R"([{"rank":1,"user_id":"{5B0C7F0E-1D2A-4C3B-9E8F-A1B2C3D4E5F6}","steps":1,
            "distance":1}])",
         false},
        {"optional name mistyped", R"([{"rank":1,"user_id":"5B0C7F0E-1D2A-4C3B-9E8F-A1B2C3D4E5F6",
            "display_name":7,"steps":1,"distance":1}])",
         false},
        {"one bad element fails all", R"([{"rank":1,"user_id":"5B0C7F0E-1D2A-4C3B-9E8F-A1B2C3D4E5F6","steps":1,
            "distance":1},{"rank":2,"user_id":"5B0C7F0E-1D2A-4C3B-9E8F-A1B2C3D4E5F6","distance":1}])",
         false},
        {"an object, not an array", R"({"rank":1})", false},
        {"element not an object", "[1]", false},
        {"keys matched by case", R"([{"Rank":1,"user_id":"5B0C7F0E-1D2A-4C3B-9E8F-A1B2C3D4E5F6","steps":1,
            "distance":1}])",
         false},
    };
    for (const auto& c : cases) {
        const auto decoded = wire::decodeBoardRows(json(c.answer));
        EXPECT_EQ(wire::value(decoded) != nullptr, c.decodes) << c.name << ": " << wire::error(decoded).toStdString();
        if (!c.decodes) {
            // The result has to say why it failed, since a null value alone gives a caller nothing
            // to report.
            EXPECT_FALSE(wire::error(decoded).isEmpty()) << c.name;
        }
    }
}

TEST(TrodboardWire, BoardRowsConvertWithAnonymousAndBothUuidCases)
{
    const auto decoded = wire::decodeBoardRows(json(R"([
        {"rank":3,"user_id":"5b0c7f0e-1d2a-4c3b-9e8f-a1b2c3d4e5f6","display_name":null,"steps":5,"distance":2.5},
        {"rank":4,"user_id":"5B0C7F0E-1D2A-4C3B-9E8F-A1B2C3D4E5F6","display_name":"","country_code":"se",
         "avatar_url":"http://x/y.png","steps":6,"distance":3}])"));
    const auto* rows = wire::value(decoded);
    ASSERT_NE(rows, nullptr);
    // Fatal checks, because the lines below dereference rows and read indexes 0 and 1.
    ASSERT_EQ(rows->size(), 2);
    const TrodboardRow first = wire::toRow(rows->at(0));
    const TrodboardRow second = wire::toRow(rows->at(1));
    // Only a null name is replaced; the second row sends an empty string, which counts as a name
    // that was given.
    EXPECT_EQ(first.displayName, QStringLiteral("Anonymous"));
    EXPECT_EQ(second.displayName, QString()); // an empty name stays empty
    EXPECT_EQ(first.userId, second.userId);
    EXPECT_EQ(uuidText(first.userId), QLatin1String(userA));
    EXPECT_EQ(first.rank, 3);
    // The first row has no avatar_url key, and that reaches the record as an optional without a
    // value, not as an empty text.
    EXPECT_FALSE(first.avatarURL);
    EXPECT_EQ(second.avatarURL, QStringLiteral("http://x/y.png"));
    EXPECT_EQ(second.countryCode, QStringLiteral("se"));
    EXPECT_FALSE(second.localImageName);
    EXPECT_DOUBLE_EQ(first.distance, 2.5);
}

TEST(TrodboardWire, GroupRowsAndOtherAnswers)
{
    // The decoders return different row types, so each is wrapped in a function that reduces its
    // result to decoded or not, which lets one table hold them all.
    struct Case
    {
        const char* name;
        std::function<bool(const QJsonValue&)> decodes;
        const char* answer;
        bool expected;
    };
    const auto groups = [](const QJsonValue& v) { return wire::value(wire::decodeGroupRows(v)) != nullptr; };
    const auto members = [](const QJsonValue& v) { return wire::value(wire::decodeMemberListRows(v)) != nullptr; };
    const auto membership = [](const QJsonValue& v) { return wire::value(wire::decodeMembershipRows(v)) != nullptr; };
    const auto stats = [](const QJsonValue& v) { return wire::value(wire::decodeWorldStats(v)) != nullptr; };
    const auto countries = [](const QJsonValue& v) { return wire::value(wire::decodeTopCountries(v)) != nullptr; };
    const auto streak = [](const QJsonValue& v) { return wire::value(wire::decodeStreakRows(v)) != nullptr; };
    const auto preview = [](const QJsonValue& v) { return wire::value(wire::decodeInvitePreviewRows(v)) != nullptr; };
    // Strictness differs by answer. A membership's user_id may be any text, while a member's must
    // be a UUID. World stats may lack every field or hold nulls, but a number sent as the string
    // "12" still fails. Flags must be JSON booleans, so is_admin 1 is refused. A preview needs
    // admin_first_name as a string: empty passes, null does not.
    const Case cases[] = {
        {"group with extra key", groups, R"([{"id":"5B0C7F0E-1D2A-4C3B-9E8F-A1B2C3D4E5F6","name":"Run",
            "invite_code":"AB2C","is_admin":true,"member_count":3,"joined_at":"2025-03-09","created_at":"x"}])",
         true},
        {"group admin flag as number", groups, R"([{"id":"5B0C7F0E-1D2A-4C3B-9E8F-A1B2C3D4E5F6","name":"Run",
            "invite_code":"AB2C","is_admin":1,"member_count":3,"joined_at":"2025-03-09"}])",
         false},
        {"group without joined_at", groups, R"([{"id":"5B0C7F0E-1D2A-4C3B-9E8F-A1B2C3D4E5F6","name":"Run",
            "invite_code":"AB2C","is_admin":true,"member_count":3}])",
         false},
        {"group name null", groups, R"([{"id":"5B0C7F0E-1D2A-4C3B-9E8F-A1B2C3D4E5F6","name":null,
            "invite_code":"AB2C","is_admin":true,"member_count":3,"joined_at":"2025-03-09"}])",
         false},
        {"member with nulls", members, R"([{"user_id":"5b0c7f0e-1d2a-4c3b-9e8f-a1b2c3d4e5f6","display_name":null,
            "avatar_url":null,"country_code":null,"joined_at":"2025-03-09","is_admin":false}])",
         true},
        {"member id not a UUID", members, R"([{"user_id":"me","joined_at":"2025-03-09","is_admin":false}])", false},
        {"membership user id any text", membership, R"([{"user_id":"not-a-uuid","joined_at":"2025-03-09"}])", true},
        {"membership without joined_at", membership, R"([{"user_id":"x"}])", false},
        {"world stats from an empty object", stats, "[{}]", true},
        {"world stats all null", stats, R"([{"total_users":null,"my_rank":null}])", true},
        {"world stats mistyped", stats, R"([{"total_users":"12"}])", false},
        {"country without distance", countries, R"([{"country_code":"DE","total_steps":5}])", false},
        {"country", countries, R"([{"country_code":"DE","total_steps":5,"total_distance":2}])", true},
        {"streak not whole", streak, R"([{"user_id":"5B0C7F0E-1D2A-4C3B-9E8F-A1B2C3D4E5F6","streak":2.5}])", false},
        {"preview with null admin", preview, R"([{"id":"5B0C7F0E-1D2A-4C3B-9E8F-A1B2C3D4E5F6","name":"Run",
            "member_count":2,"admin_first_name":null}])",
         false},
        {"preview", preview, R"([{"id":"5B0C7F0E-1D2A-4C3B-9E8F-A1B2C3D4E5F6","name":"Run",
            "member_count":2,"admin_first_name":""}])",
         true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.decodes(json(c.answer)), c.expected) << c.name;
}

// This answer is a bare JSON string and not an array of rows, so the same id wrapped in an array
// or object is refused.
TEST(TrodboardWire, JoinAnswersOneString)
{
    struct Case
    {
        const char* name;
        QJsonValue answer;
        bool decodes;
    };
    // The values are built directly because the json helper can only return an array or an object.
    const Case cases[] = {
        {"upper case", QJsonValue(QLatin1String(userA)), true},
        {"lower case", QJsonValue(QLatin1String(userALower)), true},
        {"an array holding it", QJsonArray{QLatin1String(userA)}, false},
        {"an object", QJsonObject{{QStringLiteral("id"), QLatin1String(userA)}}, false},
        {"not a UUID", QJsonValue(QStringLiteral("ABCD")), false},
        {"null", QJsonValue(QJsonValue::Null), false},
    };
    for (const auto& c : cases) {
        const auto decoded = wire::decodeJoinResult(c.answer);
        // Fatal, since the branch below dereferences the value; a mismatch here also ends the test
        // before the remaining cases run.
        ASSERT_EQ(wire::value(decoded) != nullptr, c.decodes) << c.name;
        if (c.decodes) {
            EXPECT_EQ(uuidText(*wire::value(decoded)), QLatin1String(userA)) << c.name;
        }
    }
}

TEST(TrodboardWire, ConversionsReadDaysAndStreaks)
{
    // Differs from the joined day in both date and time, so a fallback to now cannot be mistaken
    // for a parsed date.
    const QDateTime now = QDateTime(QDate(2025, 3, 20), QTime(10, 0), QTimeZone::utc());
    wire::GroupRow group{QUuid::createUuid(),         QStringLiteral("Run"), QStringLiteral("AB2C"), true, 3,
                         QStringLiteral("2025-03-09")};
    EXPECT_EQ(wire::toGroup(group, now).joinedAt, QDateTime(QDate(2025, 3, 9), QTime(0, 0), QTimeZone::utc()));
    // A day that cannot be read does not drop the group: toGroup falls back to the time passed in.
    group.joined_at = QStringLiteral("09.03.2025");
    EXPECT_EQ(wire::toGroup(group, now).joinedAt, now);

    // An empty day means toWinner must give no winner at all; unlike toGroup it has no fallback
    // date.
    struct WinnerCase
    {
        const char* date;
        std::optional<QDate> day;
    };
    // Month and day need no leading zero, so "2025-3-9" reads as 9 March, but all three parts must
    // be there, be numeric and come year first.
    const WinnerCase winners[] = {
        {"2025-03-09", QDate(2025, 3, 9)}, {"2025-3-9", QDate(2025, 3, 9)}, {"2025-03", std::nullopt},
        {"09.03.2025", std::nullopt},      {"2025-03-x", std::nullopt},
    };
    for (const auto& c : winners) {
        const auto winner = wire::toWinner(
            {QString::fromLatin1(c.date), QUuid::createUuid(), std::nullopt, std::nullopt, std::nullopt, 1, 1});
        ASSERT_EQ(winner.has_value(), c.day.has_value()) << c.date;
        if (winner) {
            EXPECT_EQ(winner->date, c.day->startOfDay(QTimeZone::utc())) << c.date;
            EXPECT_EQ(winner->displayName, QStringLiteral("Anonymous"));
        }
    }

    // The first row alone decides. A leading 0 means no streak even though a 5 follows, and a
    // leading 3 wins over the later 9. No rows also means no streak.
    const QUuid champion = QUuid::createUuid();
    EXPECT_FALSE(wire::toStreak({}));
    EXPECT_FALSE(wire::toStreak({{champion, 0}, {champion, 5}}));
    EXPECT_EQ(wire::toStreak({{champion, 3}, {QUuid::createUuid(), 9}}), (TrodboardChampionStreak{champion, 3}));
}

TEST(TrodboardWire, ParametersLeaveOutWhatHasNoValue)
{
    const QUuid group = *uuidFromText(QString::fromLatin1(userALower));
    // Comparing the whole object also proves that absent options add no key, not even one holding
    // null, and that the limit of 100 is sent without being asked for.
    const QJsonObject world =
        wire::boardParams(QStringLiteral("2025-03-17"), TrodboardRankMode::steps, std::nullopt, std::nullopt);
    EXPECT_EQ(world, (QJsonObject{{"p_date", "2025-03-17"}, {"p_limit", 100}, {"p_rank_by", "steps"}}));
    const QJsonObject month = wire::boardParams(QStringLiteral("2025-03-17"), TrodboardRankMode::distance, group,
                                                QStringLiteral("2025-03-01"));
    // The id was parsed from lower case text but is sent in upper case.
    EXPECT_EQ(month.value("p_group_id"), QLatin1String(userA));
    EXPECT_EQ(month.value("p_start_date"), QStringLiteral("2025-03-01"));
    EXPECT_EQ(month.value("p_rank_by"), QStringLiteral("distance"));
    EXPECT_FALSE(wire::monthWinnersParams(2025, 3, TrodboardRankMode::steps, std::nullopt).contains("p_group_id"));
    EXPECT_FALSE(wire::streakParams("2025-03-13", TrodboardRankMode::steps, std::nullopt).contains("p_group_id"));
    EXPECT_EQ(wire::streakParams("2025-03-13", TrodboardRankMode::steps, group).value("p_group_id"),
              QLatin1String(userA));
    EXPECT_EQ(wire::memberInsert(group, QStringLiteral("2025-03-09")),
              (QJsonObject{{"user_id", QLatin1String(userA)}, {"joined_at", "2025-03-09"}}));
}

TEST(TrodboardWire, BoardKeys)
{
    const QUuid id = *uuidFromText(QString::fromLatin1(userALower));
    EXPECT_EQ(TrodboardBoard::group(id).key(), QStringLiteral("group:") + QLatin1String(userA));
    EXPECT_EQ(TrodboardBoard::world().key(), QStringLiteral("world"));
    // Reading a key accepts either letter case, although key() writes the id in upper case.
    EXPECT_EQ(groupIdOfBoardKey(QStringLiteral("group:") + QLatin1String(userALower)), id);
    EXPECT_FALSE(groupIdOfBoardKey(QStringLiteral("world")));
    // The prefix alone is not enough; what follows it has to be a UUID.
    EXPECT_FALSE(groupIdOfBoardKey(QStringLiteral("group:nope")));
    EXPECT_FALSE(TrodboardBoard::fromKey(QStringLiteral("groups")));
    EXPECT_EQ(TrodboardBoard::group(*uuidFromText(QString::fromLatin1(userA))), TrodboardBoard::group(id));
    EXPECT_FALSE(TrodboardBoard::group(id) == TrodboardBoard::world());
}

// Canonically equivalent texts are different code unit sequences for the same characters: é is
// either U+00E9 or an e followed by U+0301. QString's own == compares code units and would call
// them different, so the records need their own comparison.
TEST(TrodboardRecords, TextsCompareAndHashByCanonicalEquivalence)
{
    const QUuid id = QUuid::createUuid();
    const QDateTime joined = QDateTime(QDate(2025, 3, 9), QTime(0, 0), QTimeZone::utc());
    const TrodboardGroup composed{id, QStringLiteral("Caf\u00e9"), "AB2C", true, 2, joined};
    const TrodboardGroup decomposed{id, QStringLiteral("Cafe\u0301"), "AB2C", true, 2, joined};
    EXPECT_EQ(composed, decomposed);
    // Equal records must hash alike, or a QHash or QSet would miss an entry stored under the other
    // spelling.
    EXPECT_EQ(qHash(composed), qHash(decomposed));
    TrodboardGroup renamed = composed;
    // Equivalence does not ignore accents: without the é it is another name.
    renamed.name = QStringLiteral("Cafe");
    EXPECT_FALSE(composed == renamed);
    EXPECT_EQ(qHash(TrodboardBoard::group(id)), qHash(TrodboardBoard::group(id)));
    EXPECT_NE(qHash(TrodboardBoard::group(id)), qHash(TrodboardBoard::world()));
    const TrodboardMonthWinner a{joined, id, "x", std::nullopt, std::nullopt, 1, 1};
    TrodboardMonthWinner b = a;
    // Assigning even a null QString gives the optional a value, so b holds a text while a holds
    // none.
    b.avatarURL = QString();
    EXPECT_FALSE(a == b); // an empty text is a value, not its absence
}
