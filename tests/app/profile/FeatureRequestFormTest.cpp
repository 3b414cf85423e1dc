// The new request form over an in-memory backend: the word count and its hint, the one insert a tap sends, what a
// failure leaves; and the rows, order and age texts the board's view shows.
#include "app/profile/FeatureRequestForm.h"
#include "app/profile/FeatureRequestBoard.h"
#include "app/settings/Settings.h"
#include "platform/core/Clock.h"
#include "platform/defaults/DefaultsSuite.h"
#include "tests/support/FakeBackendClient.h"
#include "tests/support/TestPrinting.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>
#include <QUuid>
#include <gtest/gtest.h>

using namespace vexlo;
using vexlo::test::FakeBackendClient;

namespace {

// A fixed instant in UTC, so that ages and day offsets counted from it come out the same on any
// machine and in any local time zone.
const QDateTime now(QDate(2027, 1, 2), QTime(9, 0), QTimeZone::utc());

class FeatureRequestFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Installed before the board exists, so code that asks Clock for the time gets the fixed
        // instant. The installation outlives the fixture object, which is why TearDown has to take
        // it out again.
        Clock::install(std::make_shared<FixedClock>(now));
        // The sort order is a stored setting, not a member of the board. A value left behind by an
        // earlier test would change the row order the board test expects at its start, so it is
        // reset on both sides.
        Settings::featureRequestsSortOption().reset();
        // The random name gives each test an empty store of votes. With a shared name, the vote
        // kept by the submit test could still be there when the failure test expects
        // upvotedRequests() to be empty.
        suite = DefaultsSuite::named(QStringLiteral("form-test-") + QUuid::createUuid().toString(QUuid::Id128));
        ASSERT_NE(suite, nullptr);
        board = std::make_unique<FeatureRequestBoard>(backend, *suite);
        board->setAppVersion(QStringLiteral("1.32 (140)"));
        form.setBoard(board.get());
    }
    void TearDown() override
    {
        Settings::featureRequestsSortOption().reset();
        Clock::install(nullptr);
    }

    // Members are destroyed in reverse order: the form goes first, then the board it points to,
    // then the backend the board was built over. Keep this order when adding members.
    FakeBackendClient backend;
    DefaultsSuite* suite = nullptr;
    std::unique_ptr<FeatureRequestBoard> board;
    FeatureRequestForm form;
};

// Any run of spaces, tabs and line breaks counts as one separator, and white space at the ends
// adds no word. Punctuation does not split: "step-count comparisons, please!" is three words.
TEST(FeatureRequestWordsTest, WordsArePiecesBetweenWhiteSpace)
{
    struct Case
    {
        const char* text;
        int words;
    };
    const Case cases[] = {
        {"", 0},
        {"   \n\t  ", 0},
        {"one", 1},
        {"one two three four", 4},
        {"  one   two\n\n\nthree\tfour   five  ", 5},
        {"step-count comparisons, please!", 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FeatureRequestForm::wordCount(QString::fromUtf8(c.text)), c.words) << c.text;
}

// The hint has three states: empty while there is no word at all, a count from the first word up
// to one below the minimum, and empty again once the text is valid. An empty hint alone therefore
// does not mean that the text may be sent, which is why both values are checked for each text.
TEST_F(FeatureRequestFormTest, TheHintAndTheButtonFollowTheWordCount)
{
    struct Case
    {
        const char* text;
        const char* hint;
        bool valid;
    };
    const Case cases[] = {
        {"", "", false},
        {"  \n  \n ", "", false},
        {"Compare   my\n\nweeks please", "Please write at least 5 words (4/5)", false},
        {"Compare my weeks please", "Please write at least 5 words (4/5)", false},
        {"one", "Please write at least 5 words (1/5)", false},
        {"Compare  my\nsteps with\n\n last", "", true},
    };
    for (const Case& c : cases) {
        form.setRequestText(QString::fromUtf8(c.text));
        EXPECT_EQ(form.wordCountHint(), QString::fromUtf8(c.hint)) << c.text;
        EXPECT_EQ(form.isFormValid(), c.valid) << c.text;
    }
    // The minimum of five is a default that can be changed on the form. With 2 the text "just one"
    // is exactly at the limit, which shows that reaching the minimum is enough.
    form.setMinWordCount(2);
    form.setRequestText(QStringLiteral("just one"));
    EXPECT_TRUE(form.isFormValid());
}

TEST_F(FeatureRequestFormTest, ATapSendsOneTrimmedRequestAndRemembersItAsVoted)
{
    form.setRequestText(QStringLiteral("\n  Show my steps against last week  \n"));
    form.setEmail(QStringLiteral("  ann@example.org \n"));
    QSignalSpy submitted(&form, &FeatureRequestForm::requestSubmitted);
    QSignalSpy dismissed(&form, &FeatureRequestForm::dismissRequested);
    // The fake keeps its answer back until releaseHeld(), so the state between the tap and the
    // answer can be looked at without racing against it.
    backend.holdAnswers = true;
    form.submitRequest();
    EXPECT_TRUE(form.isSubmitting());
    // The text itself is still valid here; it is isSubmitting() that turns the button off. The
    // expression combines the two values in the way a button has to.
    EXPECT_FALSE(form.isFormValid() && !form.isSubmitting()) << "the button is off while it sends";
    form.submitRequest();
    form.submitRequest();
    // An ASSERT, because the checks below read the first request and would be meaningless with
    // none or with several.
    ASSERT_EQ(backend.requests.size(), 1) << "taps while it sends send nothing more";
    backend.holdAnswers = false;
    backend.releaseHeld(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.showingSuccessAlert(); }));
    EXPECT_FALSE(form.isSubmitting());

    const QJsonObject row = backend.requests.first().body.toObject();
    EXPECT_EQ(backend.requests.first().kind, QStringLiteral("insert"));
    EXPECT_EQ(backend.requests.first().table, QStringLiteral("feature_request"));
    // QUuid writes its text in lower case, so the comparison with toUpper() fails if the form
    // sends the plain QUuid text. The upper-case id is also the one that isUpvoted() is asked for
    // further down.
    const QString id = row.value("id").toString();
    EXPECT_FALSE(QUuid::fromString(id).isNull());
    EXPECT_EQ(id, id.toUpper());
    EXPECT_EQ(row.value("content").toString(), QStringLiteral("Show my steps against last week"));
    // The sender's own vote is part of the inserted row: it starts at 1, and no separate vote
    // request follows, as the request count above shows.
    EXPECT_EQ(row.value("upvotes").toInt(), 1);
    EXPECT_EQ(row.value("status").toString(), QStringLiteral("pending"));
    EXPECT_EQ(row.value("user_email").toString(), QStringLiteral("ann@example.org"));
    EXPECT_EQ(row.value("app_version").toString(), QStringLiteral("1.32 (140)"));
    EXPECT_FALSE(row.contains("response"));
    EXPECT_TRUE(board->isUpvoted(id)) << "the board shows the sent request as voted";

    EXPECT_EQ(submitted.count(), 0) << "the board reloads only once the alert is confirmed";
    // Confirming the alert is what emits both signals and hides the alert; the server's answer by
    // itself leaves requestSubmitted at 0.
    form.confirmSuccess();
    EXPECT_EQ(submitted.count(), 1);
    EXPECT_EQ(dismissed.count(), 1);
    EXPECT_FALSE(form.showingSuccessAlert());
}

TEST_F(FeatureRequestFormTest, AFailureKeepsTheTextAndASecondTryHasANewId)
{
    form.setRequestText(QStringLiteral("Please add a weekly step comparison"));
    form.setEmail(QStringLiteral("   "));
    // The prepared error is used up by one request: the second submit further down succeeds
    // without anything being reset.
    backend.nextError = FakeBackendClient::error(backend::BackendError::Kind::network, QStringLiteral("offline"));
    form.submitRequest();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.isSubmitting(); }));
    EXPECT_EQ(form.errorMessage(), QStringLiteral("Failed to submit request. Please try again.\noffline"));
    EXPECT_FALSE(form.showingSuccessAlert());
    EXPECT_EQ(form.requestText(), QStringLiteral("Please add a weekly step comparison"));
    EXPECT_TRUE(board->upvotedRequests().isEmpty()) << "a failed request is no vote";
    // White space trims to nothing, and then the key is left out of the row altogether instead of
    // being sent as an empty string.
    EXPECT_FALSE(backend.requests.first().body.toObject().contains("user_email")) << "a blank e-mail is not sent";

    form.clearError();
    EXPECT_TRUE(form.errorMessage().isEmpty());
    // No text is set again before this try, so it also shows that the kept text can be sent as it
    // stands.
    form.submitRequest();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.showingSuccessAlert(); }));
    ASSERT_EQ(backend.requests.size(), 2);
    EXPECT_NE(backend.requests.at(0).body.toObject().value("id"), backend.requests.at(1).body.toObject().value("id"));
}

TEST_F(FeatureRequestFormTest, TheRowsFollowTheStoredOrderAndTellStatusAndAge)
{
    // Rows are stored through toJson(), so the board decodes the same form that a sent request
    // has. Leaving out the response gives a row without that key, while passing QString() gives
    // one with an empty answer.
    auto put = [&](const char* id, const char* status, QDateTime created, int votes,
                   std::optional<QString> response = std::nullopt) {
        FeatureRequest r;
        r.id = QString::fromLatin1(id);
        r.createdAt = created;
        r.content = QStringLiteral("<b>Request</b> ") + r.id;
        r.upvotes = votes;
        r.status = QString::fromLatin1(status);
        r.response = response;
        backend.tables[QStringLiteral("feature_request")].append(r.toJson());
    };
    // Row a is the newest. Rows b and c share one instant three days back, so their order depends
    // on the votes, 9 against 4. The status "someday" is no known word, and "done" puts d among
    // the archived rows.
    put("a", "pending", now.addSecs(-30), 2);
    put("b", "accepted", now.addDays(-3), 9, QString());
    put("c", "someday", now.addDays(-3), 4);
    put("d", "done", now.addDays(-40), 7, QStringLiteral("Shipped in 1.30"));
    board->load(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return board->hasLoaded(); }));

    // Collects one value from each row as text; booleans become "true" or "false", so flags and
    // texts can be compared in the same way.
    auto column = [](const QVariantList& rows, const char* key) {
        QStringList values;
        for (const QVariant& row : rows)
            values << row.toMap().value(QString::fromLatin1(key)).toString();
        return values;
    };
    EXPECT_EQ(column(board->openRows(), "id"), (QStringList{"a", "b", "c"})) << "same day: more votes first";
    board->setSortOptionText(QStringLiteral("mostVoted"));
    EXPECT_EQ(Settings::featureRequestsSortOption().read(), SortOption::mostVoted) << "the order is remembered";
    EXPECT_EQ(column(board->openRows(), "id"), (QStringList{"b", "c", "a"}));
    // Oldest first turns the dates round but not the tie: b still stands before c, because more
    // votes win among equal dates in this order too.
    board->setSortOptionText(QStringLiteral("oldest"));
    EXPECT_EQ(column(board->openRows(), "id"), (QStringList{"b", "c", "a"}));
    board->setSortOptionText(QStringLiteral("sideways"));
    EXPECT_EQ(board->sortOptionText(), QStringLiteral("oldest")) << "an unknown order is ignored";

    const QList<presentation::MenuSection> menu = board->sortMenu();
    ASSERT_EQ(menu.size(), 1);
    EXPECT_EQ(menu.first().title, QStringLiteral("Sort by"));
    ASSERT_EQ(menu.first().items.size(), 3);
    // The order in force is still "oldest", since "sideways" was ignored, and its entry is the
    // second one in the menu.
    EXPECT_TRUE(menu.first().items.at(1).selected);
    EXPECT_EQ(menu.first().items.at(2).text, QStringLiteral("Most Voted"));

    // From here on the rows are in the order b, c, a. The unknown status of c gets a neutral text
    // and colour, yet the row stays open and can be voted for.
    EXPECT_EQ(column(board->openRows(), "statusText"), (QStringList{"Accepted", "Unknown", "Pending"}));
    EXPECT_EQ(column(board->openRows(), "statusColor"), (QStringList{"green", "gray", "orange"}));
    EXPECT_EQ(column(board->openRows(), "votable"), (QStringList{"true", "true", "true"}));
    EXPECT_EQ(column(board->openRows(), "hasResponse"), (QStringList{"true", "false", "false"}))
        << "an empty answer is still an answer";
    EXPECT_EQ(column(board->openRows(), "content").last(), QStringLiteral("<b>Request</b> a"))
        << "server text is handed on as it is, for plain-text display";
    EXPECT_EQ(column(board->archivedRows(), "votable"), QStringList{"false"});
    EXPECT_EQ(column(board->archivedRows(), "response"), QStringList{"Shipped in 1.30"});
    EXPECT_EQ(column(board->archivedRows(), "createdText"), QStringList{"1 mo. ago"});
    EXPECT_EQ(column(board->openRows(), "upvoteLabel"),
              (QStringList{"Upvote, 9 votes", "Upvote, 4 votes", "Upvote, 2 votes"}));
}

// Only 1 takes the singular; 0 is plural. Large numbers are written without a thousands separator,
// as 12345 shows.
TEST(FeatureRequestVoteLabelTest, CountsVotesWithTheirPlural)
{
    struct Case
    {
        qint64 upvotes;
        const char* text;
    };
    const Case cases[] = {
        {0, "Upvote, 0 votes"},
        {1, "Upvote, 1 vote"},
        {2, "Upvote, 2 votes"},
        {12345, "Upvote, 12345 votes"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(upvoteAccessibleName(c.upvotes), QString::fromLatin1(c.text)) << c.upvotes;
}

// The cases sit on both sides of the unit borders, and parts of a unit are cut off, not rounded:
// 3599 seconds are 59 minutes and 86399 seconds are 23 hours. A time in the future, such as -120
// for a server clock that runs ahead, reads as "just now" instead of a negative age.
TEST(FeatureRequestAgeTest, AgesInShortUnits)
{
    struct Case
    {
        qint64 secondsAgo;
        const char* text;
    };
    const Case cases[] = {
        {-120, "just now"},        {0, "just now"},          {59, "just now"},          {60, "1 min. ago"},
        {3599, "59 min. ago"},     {3600, "1 hr. ago"},      {86399, "23 hr. ago"},     {86400, "1 day ago"},
        {3 * 86400, "3 days ago"}, {7 * 86400, "1 wk. ago"}, {45 * 86400, "1 mo. ago"}, {400 * 86400, "1 yr. ago"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(relativeCreatedText(now.addSecs(-c.secondsAgo), now), QString::fromLatin1(c.text)) << c.secondsAgo;
}

} // namespace
