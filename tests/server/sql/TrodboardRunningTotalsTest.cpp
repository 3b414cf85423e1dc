// The boards, winners, streaks, world statistics and countries, which read running totals, against straightforward
// queries over the daily rows, on a fixture with ties, gaps, a month boundary, streak breaks, countries and
// members who leave, after every kind of change a member can make.
#include "SqlTestEnvironment.h"

#include <chrono>
#include <cmath>
#include <thread>

using namespace vexlo::test;

namespace {

using Params = QList<std::optional<QByteArray>>;

// The users of a board: the world board's members, or a group's.
constexpr const char* kBoardUsers = "(SELECT m.user_id FROM trodboard_members m WHERE $4::uuid IS NULL "
                                    "UNION ALL SELECT g.user_id FROM trodboard_group_members g WHERE g.group_id = $4)";

// The board the running totals have to reproduce, added up from the daily rows: $1 is the last
// day, $2 the lowest rank to return, $3 the rank mode, $4 the group or null for the world board,
// and $5 the first day or null for $1 alone. Rows come back in rank order, with upper-case ids and
// the profile columns null where a user has no profile.
QByteArray referenceBoard()
{
    // Ties go to the other measure and then to user_id, so row_number gives each user a rank of
    // their own. On 29 January by steps Bob and Dee both have 8000, Dee's 6.5 beats Bob's 6.0, and
    // Ann's row of zeros still takes rank 3, because nothing here filters zeros. A user with no
    // row in the range is not on the board.
    return QByteArrayLiteral("WITH totals AS (SELECT s.user_id, sum(s.steps)::bigint AS steps, sum(s.distance) AS "
                             "distance FROM user_daily_stats s JOIN ") +
           kBoardUsers +
           " b ON b.user_id = s.user_id WHERE s.date BETWEEN coalesce($5::date, $1::date) AND $1::date "
           "GROUP BY s.user_id), ranked AS (SELECT row_number() OVER (ORDER BY "
           "CASE WHEN $3 = 'distance' THEN t.distance ELSE t.steps END DESC, "
           "CASE WHEN $3 = 'distance' THEN t.steps ELSE t.distance END DESC, t.user_id) AS rank, t.* FROM totals t) "
           "SELECT r.rank, upper(r.user_id::text), p.display_name, p.avatar_url, p.country_code, r.steps, "
           "r.distance FROM ranked r LEFT JOIN profiles p ON p.id = r.user_id WHERE r.rank <= $2::int ORDER BY r.rank";
}

// The board's row of the user $6, ranked on the whole board.
QByteArray referenceOwnRow()
{
    // PostgreSQL names an unaliased function column after the function, so the upper-case user id
    // in the inner query is the column "upper", and $6 has to be upper case as well. The inner
    // query still applies $2, so the caller must pass a limit larger than the board.
    return "SELECT * FROM (" + referenceBoard() + ") b WHERE b.upper = $6";
}

// Each day's winner between $1 and $2 ($3 the rank mode, $4 the group or null).
QByteArray referenceWinners()
{
    // DISTINCT ON keeps the first row of each date in the ORDER BY, so the sort decides the winner
    // with the same tie rules as the board. A day on which nobody has steps or distance gives no
    // row at all, and the streak reference relies on that gap.
    return QByteArrayLiteral("SELECT DISTINCT ON (s.date) s.date, upper(s.user_id::text), p.display_name, "
                             "p.avatar_url, p.country_code, s.steps, s.distance FROM user_daily_stats s JOIN ") +
           kBoardUsers +
           " b ON b.user_id = s.user_id LEFT JOIN profiles p ON p.id = s.user_id "
           "WHERE s.date BETWEEN $1::date AND $2::date AND (s.steps > 0 OR s.distance > 0) ORDER BY s.date, "
           "CASE WHEN $3 = 'distance' THEN s.distance ELSE s.steps END DESC, "
           "CASE WHEN $3 = 'distance' THEN s.steps ELSE s.distance END DESC, s.user_id";
}

// The LEFT JOIN keeps members without any day in the member count; their "active" is null, which
// the second count leaves out. Rank is by steps alone, then user_id, among members with steps
// above zero. The caller's steps and rank are therefore null for an anonymous caller ($1 null),
// for someone off the world board and for a member who has not walked.
constexpr const char* kReferenceWorldStats =
    "WITH totals AS (SELECT m.user_id, coalesce(sum(s.steps), 0)::bigint AS steps, "
    "coalesce(sum(s.distance), 0) AS distance, bool_or(s.date >= current_date - 30 AND s.steps > 0) AS active "
    "FROM trodboard_members m LEFT JOIN user_daily_stats s ON s.user_id = m.user_id GROUP BY m.user_id), "
    "ranked AS (SELECT t.*, row_number() OVER (ORDER BY t.steps DESC, t.user_id) AS rank FROM totals t "
    "WHERE t.steps > 0) "
    "SELECT (SELECT count(*) FROM totals), (SELECT count(*) FROM totals WHERE active), "
    "(SELECT coalesce(sum(steps), 0)::bigint FROM totals), (SELECT coalesce(sum(distance), 0) FROM totals), "
    "(SELECT r.steps FROM ranked r WHERE r.user_id = $1::uuid), (SELECT r.rank FROM ranked r WHERE r.user_id = "
    "$1::uuid)";

// Codes are folded with upper, so Ann's "SE" and Bob's "se" make one row: 23000 + 17000 = 40000
// steps in the fixture. A country appears only if a member from it has a daily row, and equal
// steps are ordered by code.
constexpr const char* kReferenceCountries =
    "SELECT upper(p.country_code), coalesce(sum(s.steps), 0)::bigint, coalesce(sum(s.distance), 0) "
    "FROM trodboard_members m JOIN profiles p ON p.id = m.user_id AND p.country_code IS NOT NULL "
    "JOIN user_daily_stats s ON s.user_id = m.user_id GROUP BY upper(p.country_code) ORDER BY 2 DESC, 1 LIMIT 1000";

/// Same rows in the same order; numbers equal to a relative 1e-9 (sums of distances may be added in another order).
testing::AssertionResult sameRows(const PgReply& actual, const PgReply& expected)
{
    // A failed query is a mismatch even when both sides fail; otherwise two empty replies would
    // pass as equal.
    if (!actual.ok || !expected.ok)
        return testing::AssertionFailure()
               << "failed: " << actual.message.toStdString() << " / " << expected.message.toStdString();
    if (actual.rows.size() != expected.rows.size())
        return testing::AssertionFailure() << actual.rows.size() << " rows, expected " << expected.rows.size();
    for (size_t row = 0; row < actual.rows.size(); ++row) {
        if (actual.rows[row].size() != expected.rows[row].size())
            return testing::AssertionFailure() << "row " << row << " has another shape";
        for (size_t column = 0; column < actual.rows[row].size(); ++column) {
            const std::optional<QString>& a = actual.rows[row][column];
            const std::optional<QString>& e = expected.rows[row][column];
            bool aNumber = false;
            bool eNumber = false;
            // A null leaves its flag false, so null against 0 falls through to the comparison of
            // the optionals and counts as different.
            const double aValue = a ? a->toDouble(&aNumber) : 0;
            const double eValue = e ? e->toDouble(&eNumber) : 0;
            // The tolerance is relative, with a floor of 1e-9 for expected values below 1. For
            // 40000 steps it is 0.00004, so a total that is off by a single step still fails.
            // Dates and ids do not parse as numbers and must match exactly.
            const bool equal =
                aNumber && eNumber ? std::abs(aValue - eValue) <= 1e-9 * std::max(1.0, std::abs(eValue)) : a == e;
            if (!equal)
                return testing::AssertionFailure()
                       << "row " << row << " column " << column << ": " << a.value_or("<null>").toStdString()
                       << ", expected " << e.value_or("<null>").toStdString();
        }
    }
    return testing::AssertionSuccess();
}

// ISO form, such as 2019-02-01, which PostgreSQL reads the same way whatever its DateStyle, and
// which the fixture's date literals use too.
QByteArray day(const QDate& date)
{
    return date.toString(Qt::ISODate).toLatin1();
}

// Builds the same world for each test. SetUp fills the ids and the group, a test changes rows, and
// expectAllAgree then compares each answer with a query over whatever the daily rows hold at that
// moment, so no expected totals are written down anywhere.
class RunningTotals : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Eve and Cy join by invite code further down, so the table of attempts is emptied first
        // and their joins start from no earlier entries.
        admin().exec("DELETE FROM private.invite_attempts");
        // Ann's and Bob's country codes differ only in case, to check that the country totals put
        // them together.
        ann_ = makeUser(QStringLiteral("Ann"), QStringLiteral("SE"));
        bob_ = makeUser(QStringLiteral("Bob"), QStringLiteral("se"));
        cy_ = makeUser(QStringLiteral("Cy"));
        dee_ = makeUser(QStringLiteral("Dee"), QStringLiteral("DE"));
        eve_ = makeUser(QStringLiteral("Eve"), QStringLiteral("NO"));
        fay_ = makeUser(QStringLiteral("Fay"), QStringLiteral("NO"));
        gus_ = makeUser(QStringLiteral("Gus"), QStringLiteral("IS"));
        hal_ = makeUser(QStringLiteral("Hal"), QStringLiteral("IS"));
        // Eve is left out on purpose: she has days and a place in the group, but no world rank
        // until a later change adds her.
        for (const QString& user : {ann_, bob_, cy_, dee_, fay_, gus_, hal_})
            ASSERT_OK(admin().exec("INSERT INTO trodboard_members (user_id) VALUES ($1)", {user.toUtf8()}));
        const PgReply created = asUser(ann_, "SELECT id::text, invite_code FROM create_trodboard_group('Trio')");
        ASSERT_OK(created);
        // Ids are kept as upper-case text, the form the queries return through upper(); as a
        // parameter the uuid type takes either case.
        group_ = created.rows[0][0]->toUpper().toUtf8();
        for (const QString& user : {eve_, cy_})
            ASSERT_OK(asUser(user, "SELECT join_trodboard_group($1)", {created.rows[0][1]->toUtf8()}));

        // Exact ties (Ann and Bob on the 28th), a tie on steps broken by distance (Bob and Dee on the 29th), a day
        // of zeros, a day nobody walks (the 30th), someone off the world board who out-walks it (Eve), gaps within
        // a month (Ann on 2 February) and a member with no days (Gus).
        put(bob_, "2019-01-02", 3000, 2.5);
        // By steps this day goes to Ann or Bob, who are equal on both measures, so user_id alone
        // decides. By distance it goes to Cy, whose 5.5 beats their 4.0, so the two modes have
        // different winners.
        put(ann_, "2019-01-28", 5000, 4.0);
        put(bob_, "2019-01-28", 5000, 4.0);
        put(cy_, "2019-01-28", 3000, 5.5);
        // In the group this is the only row of the 29th, so Ann is ranked first on that day's
        // board and yet the day has no winner.
        put(ann_, "2019-01-29", 0, 0);
        put(bob_, "2019-01-29", 8000, 6.0);
        put(dee_, "2019-01-29", 8000, 6.5);
        put(cy_, "2019-01-31", 9000, 7.0);
        put(fay_, "2019-01-31", 12000, 9.0);
        // Eve's 20000 wins the 31st in the group, while the world board, which she is not on,
        // gives the day to Fay with 12000.
        put(eve_, "2019-01-31", 20000, 15.0);
        // Ann and Dee tie on both measures on the first day of a month, where the month to date
        // equals the day itself.
        put(ann_, "2019-02-01", 4000, 3.0);
        put(dee_, "2019-02-01", 4000, 3.0);
        put(fay_, "2019-02-01", 100, 0.25);
        put(dee_, "2019-02-02", 6000, 4.5);
        put(ann_, "2019-02-03", 7000, 5.25);
        put(bob_, "2019-02-03", 1000, 0.75);
        // With the 3rd this gives Ann two wins in a row on both boards: the world board's 2nd
        // belongs to Dee, and in the group nobody walked that day.
        put(ann_, "2019-02-04", 7000, 5.25);
        // Brings Cy to 3000 + 9000 + 2000 = 14000 steps, the total that Hal reaches with one old
        // day.
        put(cy_, "2019-02-04", 2000, 1.5);
        // Someone who has not walked for a while counts as a member, not as an active one; all time, Hal and Cy
        // tie on steps.
        ASSERT_OK(admin().exec("INSERT INTO user_daily_stats VALUES ($1, current_date - 45, 14000, 0.5, 0, 0)",
                               {hal_.toUtf8()}));
    }

    // Writes as the administrator with a plain INSERT, so a day listed twice for one user fails on
    // the (user_id, date) key instead of quietly replacing the first.
    static void put(const QString& user, const char* date, int steps, double distance)
    {
        ASSERT_OK(
            admin().exec("INSERT INTO user_daily_stats (user_id, date, steps, distance, calories, "
                         "flights_climbed) VALUES ($1, $2, $3, $4, 0, 0)",
                         {user.toUtf8(), QByteArray(date), QByteArray::number(steps), QByteArray::number(distance)}));
    }

    /// Every call the app makes, on every day and board of the fixture, against its reference.
    void expectAllAgree(const char* after)
    {
        // Names the change just made in each failure below, since the same checks run again after
        // every change.
        SCOPED_TRACE(after);
        // Eleven days, starting the day before the busy stretch and ending two days after it. On
        // the 27th the day board is empty while the month to date still holds Bob's 2 January. The
        // last two days are empty here and are filled by the test of simultaneous uploads.
        const QDate first(2019, 1, 27);
        const QDate last(2019, 2, 6);
        // The empty optional becomes a null $4, which selects the world board; the second pass
        // asks for the group.
        for (const std::optional<QByteArray>& group :
             {std::optional<QByteArray>(), std::optional<QByteArray>(group_)}) {
            for (const char* mode : {"steps", "distance"}) {
                for (QDate date = first; date <= last; date = date.addDays(1)) {
                    // For 3 February this is 2019-02-01, so January must not leak in: Ann has 4000
                    // + 7000 = 11000 steps for the month to date and leads Dee's 4000 + 6000 =
                    // 10000.
                    const QByteArray monthStart = day(QDate(date.year(), date.month(), 1));
                    // The day, the month to date (the only range a board has), and cuts inside a tie.
                    const Params boards[] = {{day(date), "100", mode, group, std::nullopt},
                                             {day(date), "100", mode, group, monthStart},
                                             {day(date), "2", mode, group, monthStart},
                                             {day(date), "3", mode, group, monthStart},
                                             {day(date), "1", mode, group, std::nullopt}};
                    // The order is day, limit, mode, group, first day. The app's function and the
                    // reference number their parameters alike, so one list serves both.
                    for (const Params& params : boards) {
                        SCOPED_TRACE(QStringLiteral("board %1 %2 limit %3 from %4 group %5")
                                         .arg(QString::fromLatin1(*params[0]), QLatin1String(mode),
                                              QString::fromLatin1(*params[1]),
                                              QString::fromLatin1(params[4].value_or("-")),
                                              QString::fromLatin1(group.value_or("-")))
                                         .toStdString());
                        EXPECT_TRUE(sameRows(asUser(ann_,
                                                    "SELECT rank, upper(user_id::text), display_name, avatar_url, "
                                                    "country_code, steps, distance "
                                                    "FROM get_trodboard($1, $2::int, $3, $4, $5)",
                                                    params),
                                             admin().exec(referenceBoard(), params)));
                        // An own row has no limit, so it is checked once for the day and once for
                        // the month to date; the boards cut at 1, 2 or 3 would only repeat those.
                        if (*params[1] != "100")
                            continue;
                        // Each member's own place: their row of the whole board, however far down.
                        const QStringList callers = group ? QStringList{ann_, cy_, eve_}
                                                          : QStringList{ann_, bob_, cy_, dee_, eve_, fay_, gus_, hal_};
                        // Includes callers who may have no place, such as Eve on the world board
                        // at first or Gus before he walks. For them both sides must return no row.
                        for (const QString& caller : callers) {
                            SCOPED_TRACE("own place of " + caller.toStdString());
                            // The reference gets a limit far above the size of the board and the
                            // caller's id as $6. The app's function takes no limit, which is why
                            // its list skips params[1].
                            Params whole = params;
                            whole[1] = "1000000";
                            whole.append(caller.toUtf8());
                            EXPECT_TRUE(sameRows(asUser(caller,
                                                        "SELECT rank, upper(user_id::text), display_name, avatar_url, "
                                                        "country_code, steps, distance "
                                                        "FROM get_trodboard_own_row($1, $2, $3, $4)",
                                                        {params[0], params[2], params[3], params[4]}),
                                                 admin().exec(referenceOwnRow(), whole)));
                        }
                    }
                    SCOPED_TRACE(QStringLiteral("streak %1 %2").arg(date.toString(Qt::ISODate), mode).toStdString());
                    // Both sides are turned into one text, so a wrong champion and a wrong length
                    // both show up in a single readable mismatch.
                    EXPECT_EQ(streak(asUser(ann_,
                                            "SELECT upper(user_id::text), streak "
                                            "FROM get_trodboard_streak($1, $2, $3)",
                                            {day(date), QByteArray(mode), group})),
                              referenceStreak(date, mode, group));
                }
                for (const QDate month : {QDate(2019, 1, 1), QDate(2019, 2, 1)}) {
                    SCOPED_TRACE(QStringLiteral("winners %1 %2").arg(month.toString(Qt::ISODate), mode).toStdString());
                    // The reference needs the month's last day: 2019-02-01 plus a month is
                    // 2019-03-01, and minus a day 2019-02-28, which keeps it right for months of
                    // any length.
                    EXPECT_TRUE(sameRows(
                        asUser(ann_,
                               "SELECT date, upper(user_id::text), display_name, avatar_url, country_code, steps, "
                               "distance FROM get_trodboard_month_winners($1::int, $2::int, $3, $4)",
                               {QByteArray::number(month.year()), QByteArray::number(month.month()), mode, group}),
                        admin().exec(referenceWinners(),
                                     {day(month), day(month.addMonths(1).addDays(-1)), mode, group})));
                }
            }
        }
        // The empty id at the end stands for an anonymous caller, who gets the same world totals
        // with null for their own steps and rank.
        for (const QString& caller : {ann_, bob_, cy_, dee_, eve_, fay_, gus_, hal_, QString()}) {
            SCOPED_TRACE("world stats of " + caller.toStdString());
            const QByteArray sql = "SELECT * FROM get_world_stats()";
            EXPECT_TRUE(sameRows(caller.isEmpty() ? asAnon(sql) : asUser(caller, sql),
                                 admin().exec(kReferenceWorldStats,
                                              {caller.isEmpty() ? std::optional<QByteArray>() : caller.toUtf8()})));
        }
        // Asks for 1000 countries because the reference stops at 1000 too; the two limits have to
        // stay equal.
        EXPECT_TRUE(sameRows(asAnon("SELECT * FROM get_top_countries(1000)"), admin().exec(kReferenceCountries)));
    }

    /// A streak answer as "USER x N", or "none".
    static QString streak(const PgReply& reply)
    {
        // Must come before the rows are looked at. The message becomes part of the text, so a
        // failed call appears in the comparison as its own error.
        if (!reply.ok)
            return QStringLiteral("<error: ") + reply.message + QLatin1Char('>');
        if (reply.rows.empty())
            return QStringLiteral("none");
        return *reply.rows[0][0] + QStringLiteral(" x ") + *reply.rows[0][1];
    }

    // Counts the streak the slow way: it takes the daily winners of the year up to asOf and walks
    // back from the newest while the days are consecutive and the winner stays the same. In the
    // fixture, by steps on the world board as of 4 February, Ann wins the 4th and the 3rd and Dee
    // the 2nd, so the answer is Ann x 2.
    static QString referenceStreak(const QDate& asOf, const char* mode, const std::optional<QByteArray>& group)
    {
        const PgReply winners = admin().exec(referenceWinners(), {day(asOf.addDays(-365)), day(asOf), mode, group});
        if (!winners.ok)
            return QStringLiteral("<error: ") + winners.message + QLatin1Char('>');
        QString champion;
        int days = 0;
        // The winners come sorted by date ascending, so the walk runs in reverse.
        for (auto row = winners.rows.rbegin(); row != winners.rows.rend(); ++row) {
            // With days still 0 the newest winner must be of asOf itself. As of 30 January the
            // newest row is the 29th, so the loop ends at once and the answer is "none". Later the
            // same test stops at the first day without a winner.
            if (QDate::fromString(*(*row)[0], Qt::ISODate) != asOf.addDays(-days))
                break;
            if (!champion.isEmpty() && *(*row)[1] != champion)
                break;
            champion = *(*row)[1];
            ++days;
        }
        return champion.isEmpty() ? QStringLiteral("none") : champion + QStringLiteral(" x ") + QString::number(days);
    }

    // Upper-case ids as text. They stay set after an account is deleted, so Bob is still asked for
    // his place afterwards and must match the reference like anyone else.
    QString ann_, bob_, cy_, dee_, eve_, fay_, gus_, hal_;
    QByteArray group_;
};

// Each change is what a member does through the gateway (as that member) or what the database does for them.
TEST_F(RunningTotals, AgreeWithTheDailyRowsAfterEveryChange)
{
    // Checks the starting state first, so that a later failure can be put down to the change named
    // in its trace.
    expectAllAgree("the fixture");

    // One step of the test: the text for the trace, who runs the statement, and the statement
    // itself, which takes no parameters and finds its member through auth.uid().
    struct Change
    {
        const char* what;
        QString* user; // the member who makes it, or null for the database itself
        QByteArray sql;
    };
    // The day rows replace %1. On a conflict only steps and distance are overwritten, the two
    // measures the boards use.
    const auto upsert = QByteArrayLiteral("INSERT INTO user_daily_stats (user_id, date, steps, distance, calories, "
                                          "flights_climbed) VALUES %1 ON CONFLICT (user_id, date) DO UPDATE SET "
                                          "steps = EXCLUDED.steps, distance = EXCLUDED.distance");
    // The order matters, because each change works on what the earlier ones left. Bob's 9000 on 3
    // February takes that day from Ann and cuts her streak to the 4th alone. Her filled gap on 2
    // February then ties Dee's 6000 and 4.5 exactly, until Dee deletes that day. Bob must upload
    // before his account goes, and Fay must leave before she can come back. The rebuilds stand
    // last, so they start from the most varied rows.
    const Change changes[] = {
        {"a past day uploaded again with more steps", &bob_,
         QString::fromLatin1(upsert).arg("(auth.uid(), '2019-02-03', 9000, 7.0, 0, 0)").toUtf8()},
        {"the same days uploaded again unchanged", &ann_,
         QString::fromLatin1(upsert)
             .arg("(auth.uid(), '2019-02-03', 7000, 5.25, 0, 0), (auth.uid(), '2019-02-04', 7000, 5.25, 0, 0)")
             .toUtf8()},
        {"days across the month boundary filling the gaps", &ann_,
         QString::fromLatin1(upsert)
             .arg("(auth.uid(), '2019-01-30', 300, 0.5, 0, 0), (auth.uid(), '2019-02-02', 6000, 4.5, 0, 0), "
                  "(auth.uid(), '2019-01-31', 9000, 7.0, 0, 0)")
             .toUtf8()},
        {"a day deleted", &dee_, "DELETE FROM user_daily_stats WHERE user_id = auth.uid() AND date = '2019-02-02'"},
        {"a day's steps lowered to nothing", &cy_,
         "UPDATE user_daily_stats SET steps = 0, distance = 0 WHERE user_id = auth.uid() AND date = '2019-01-31'"},
        {"a country set", &cy_, "UPDATE profiles SET country_code = 'de' WHERE id = auth.uid()"},
        {"a country removed", &ann_, "UPDATE profiles SET country_code = NULL WHERE id = auth.uid()"},
        {"a name changed", &dee_, "UPDATE profiles SET display_name = 'Dee D.' WHERE id = auth.uid()"},
        {"a member leaves the world board", &fay_, "DELETE FROM trodboard_members WHERE user_id = auth.uid()"},
        {"a group member joins the world board", &eve_, "INSERT INTO trodboard_members (user_id) VALUES (auth.uid())"},
        {"an account deleted", &bob_, "SELECT delete_own_account()"},
        {"a member comes back", &fay_, "INSERT INTO trodboard_members (user_id) VALUES (auth.uid())"},
        {"today walked", &gus_,
         QString::fromLatin1(upsert).arg("(auth.uid(), current_date, 4321, 3.125, 0, 0)").toUtf8()},
        {"the running totals built again at once", nullptr,
         "SELECT private.world_bulk_refresh(array_agg(user_id), array_agg('-infinity'::date)) "
         "FROM trodboard_members"},
        // Members without totals are built straight from their rows, the others refreshed as usual.
        {"the running totals built at once from nothing", nullptr,
         "DO $$ BEGIN "
         "TRUNCATE private.world_days, private.world_months, private.world_members, private.world_slots, "
         "private.world_countries, private.world_last_active, private.world_step_counts; "
         "PERFORM private.world_bulk_refresh(array_agg(user_id), array_agg('-infinity'::date)) "
         "FROM trodboard_members; END $$"},
        // A member named twice, once from its first day and once from a later one, is still counted once.
        {"the running totals built at once from nothing, every member asked for twice", nullptr,
         "DO $$ BEGIN "
         "TRUNCATE private.world_days, private.world_months, private.world_members, private.world_slots, "
         "private.world_countries, private.world_last_active, private.world_step_counts; "
         "PERFORM private.world_bulk_refresh(array_agg(t.user_id), array_agg(t.from_day)) "
         "FROM (SELECT user_id, '-infinity'::date AS from_day FROM trodboard_members UNION ALL "
         "SELECT user_id, '2019-02-01'::date FROM trodboard_members UNION ALL "
         "SELECT user_id, '-infinity'::date FROM trodboard_members) t; END $$"},
        {"half the running totals built one by one, the rest at once", nullptr,
         "DO $$ BEGIN "
         "TRUNCATE private.world_days, private.world_months, private.world_members, private.world_slots, "
         "private.world_countries, private.world_last_active, private.world_step_counts; "
         "PERFORM private.world_refresh(array_agg(h.user_id), array_agg('-infinity'::date)) "
         "FROM (SELECT user_id FROM trodboard_members ORDER BY user_id "
         "LIMIT (SELECT count(*) / 2 FROM trodboard_members)) h; "
         "PERFORM private.world_bulk_refresh(array_agg(user_id), array_agg('-infinity'::date)) "
         "FROM trodboard_members; END $$"},
    };
    for (const Change& change : changes) {
        const PgReply done = change.user != nullptr ? asUser(*change.user, change.sql) : admin().exec(change.sql);
        // Stops at the first change that fails, since the ones after it assume it took place.
        ASSERT_OK(done);
        expectAllAgree(change.what);
    }
    // pg_indexes also lists the indexes behind primary keys, so the 8 includes those of the two
    // tables.
    EXPECT_EQ(scalar("SELECT count(*) FROM pg_indexes WHERE schemaname = 'private' "
                     "AND tablename IN ('world_days', 'world_months')"),
              QStringLiteral("8"))
        << "the bulk build puts back every index";
    // A table has at most one primary key, so 3 over three tables means that each of them has its
    // own. This count also covers world_members, which the index count leaves out.
    EXPECT_EQ(scalar("SELECT count(*) FROM pg_constraint WHERE contype = 'p' AND conrelid IN "
                     "('private.world_days'::regclass, 'private.world_months'::regclass, "
                     "'private.world_members'::regclass)"),
              QStringLiteral("3"))
        << "and every key";
}

// Two devices of one member upload different days at the same moment: the second waits for the first and both
// days count.
TEST_F(RunningTotals, TwoUploadsOfOneMemberAtOnceBothCount)
{
    // The claims name Dee as the caller. This test sets them by hand because it has to hold its
    // transaction open between statements.
    const QByteArray claims = "{\"sub\":\"" + dee_.toUtf8() + "\",\"role\":\"authenticated\"}";
    const QByteArray upload = "INSERT INTO user_daily_stats (user_id, date, steps, distance, calories, "
                              "flights_climbed) VALUES (auth.uid(), $1, 2500, 2.0, 0, 0)";
    PgClient first(cluster().authenticatorConnInfo());
    // SET LOCAL and set_config with true last only until the transaction ends, so the role, the
    // claims and the insert must all share this one.
    ASSERT_OK(first.exec("BEGIN"));
    ASSERT_OK(first.exec("SET LOCAL ROLE authenticated"));
    ASSERT_OK(first.exec("SELECT set_config('request.jwt.claims', $1, true)", {claims}));
    ASSERT_OK(first.exec(upload, {QByteArray("2019-02-05")}));

    // Written by the other thread and read only after join, which is what orders the two accesses.
    PgReply second;
    std::thread other([&] {
        // A connection of its own is needed: two statements on one connection would run one after
        // the other and never meet.
        PgClient client(cluster().authenticatorConnInfo());
        second = client.call(PgCaller::user(dee_), upload, {QByteArray("2019-02-06")});
    });
    // Gives the second upload time to reach its insert while the first is still uncommitted. If it
    // starts later than that, the uploads simply run in turn and the result must be the same.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // The commit has to come before the join: the second upload waits for this transaction, so
    // joining first would wait forever.
    ASSERT_OK(first.exec("COMMIT"));
    other.join();
    ASSERT_OK(second);
    // Both new days lie inside the checked range. By steps Dee's February to the 6th must come to
    // 4000 + 6000 + 2500 + 2500 = 15000, and a lost upload would leave 12500.
    expectAllAgree("two uploads at once");
}

} // namespace
