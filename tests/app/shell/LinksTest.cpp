#include "app/shell/links/Links.h"
#include "app/shell/links/UuidText.h"
#include "app/workouts/model/WorkoutTypeCatalogue.h"
#include "tests/app/shell/ShellTestSupport.h"

#include <gtest/gtest.h>

using namespace vexlo;
using namespace vexlo::links;

namespace {

const QString domain = QStringLiteral("vexlo.example");
const QString groupId = QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF");

QString refusalName(LinkRefusal reason)
{
    switch (reason) {
    case LinkRefusal::notOurs:
        return QStringLiteral("not ours");
    case LinkRefusal::unknownScreen:
        return QStringLiteral("unknown screen");
    case LinkRefusal::invalidInvite:
        return QStringLiteral("invalid invite");
    case LinkRefusal::invalidWorkoutId:
        return QStringLiteral("invalid workout id");
    case LinkRefusal::unknownWorkout:
        return QStringLiteral("unknown workout");
    case LinkRefusal::unknownWorkoutKind:
        return QStringLiteral("unknown workout kind");
    case LinkRefusal::workoutStartUnavailable:
        return QStringLiteral("workout start unavailable");
    case LinkRefusal::notSetUp:
        return QStringLiteral("not set up");
    }
    return QStringLiteral("?");
}

QString describe(const LinkRequest& request)
{
    return std::visit(
        [](const auto& r) -> QString {
            using R = std::decay_t<decltype(r)>;
            if constexpr (std::is_same_v<R, TurnAway>)
                return QStringLiteral("away: ") + refusalName(r.reason);
            else if constexpr (std::is_same_v<R, SelectTab>)
                return QStringLiteral("tab %1").arg(r.tab);
            else if constexpr (std::is_same_v<R, StartWorkout>)
                return QStringLiteral("start %1").arg(r.option ? rawValue(*r.option) : QStringLiteral("unknown kind"));
            else if constexpr (std::is_same_v<R, OpenBoard>)
                return QStringLiteral("board %1").arg(r.board.key());
            else if constexpr (std::is_same_v<R, JoinGroup>)
                return QStringLiteral("join %1").arg(r.code);
            else
                return QStringLiteral("workout %1").arg(r.workoutId.toString(QUuid::WithoutBraces).toUpper());
        },
        request);
}

QStringList lines(const LinkDecision& decision)
{
    QStringList out;
    for (const auto& line : decision.log)
        out << QLatin1Char('[') + line.tag + QLatin1String("] ") + line.message;
    return out;
}

QUrl url(const char* text)
{
    return QUrl(QString::fromUtf8(text));
}

} // namespace

TEST(DeepLink, AsksForWhatTheLinkNames)
{
    struct Case
    {
        const char* link;
        QString request;
    };
    const QString uuid = groupId;
    const QList<Case> cases{
        // The item name is matched ignoring case and the value upper-cased; host and scheme must be exact.
        {"vexlo://open?screen=workout", QStringLiteral("tab 3")},
        {"vexlo://open?SCREEN=Workout", QStringLiteral("tab 3")},
        {"vexlo://show?screen=workout", QStringLiteral("away: not ours")},
        {"other://open?screen=workout", QStringLiteral("away: not ours")},
        {"vexlo://open", QStringLiteral("away: unknown screen")},
        {"vexlo://open?screen=", QStringLiteral("away: unknown screen")},
        {"vexlo://open?screen=unknown", QStringLiteral("away: unknown screen")},
        // The first "screen" item decides, even when it has no value.
        {"vexlo://open?screen=workout&screen=trodboard", QStringLiteral("tab 3")},
        {"vexlo://open?screen&screen=workout", QStringLiteral("away: unknown screen")},
        // Start a workout: the kind is a raw value, compared exactly.
        {"vexlo://open?screen=start_workout&type=outdoorRun", QStringLiteral("start outdoorRun")},
        {"vexlo://open?screen=START_WORKOUT&TYPE=yoga", QStringLiteral("start yoga")},
        {"vexlo://open?screen=start_workout&type=OutdoorRun", QStringLiteral("start unknown kind")},
        {"vexlo://open?screen=start_workout", QStringLiteral("start unknown kind")},
        // Boards: a group's for "group:" and a valid UUID, the world board for anything else.
        {"vexlo://open?screen=trodboard", QStringLiteral("board world")},
        {"vexlo://open?screen=trodboard&board=world", QStringLiteral("board world")},
        {"vexlo://open?screen=trodboard&board=group:xyz", QStringLiteral("board world")},
        {"vexlo://open?screen=trodboard&board=group:{6F9619FF-8B86-D011-B42D-00C04FC964FF}",
         QStringLiteral("board world")},
        {"vexlo://open?screen=trodboard&board=GROUP:6F9619FF-8B86-D011-B42D-00C04FC964FF",
         QStringLiteral("board world")},
        {"vexlo://open?screen=trodboard&board=group:6f9619ff-8b86-d011-b42d-00c04fc964ff",
         QStringLiteral("board group:") + uuid},
        {"vexlo://open?screen=trodboard&board", QStringLiteral("board world")},
        // Invite codes: four of A-Z and 2-9 after upper-casing, nothing else.
        {"vexlo://open?screen=join_group&code=ab7k", QStringLiteral("join AB7K")},
        {"vexlo://open?screen=join_group&Code=Z9Z9", QStringLiteral("join Z9Z9")},
        {"vexlo://open?screen=join_group&code=AB1K", QStringLiteral("away: invalid invite")},
        {"vexlo://open?screen=join_group&code=AB0K", QStringLiteral("away: invalid invite")},
        {"vexlo://open?screen=join_group&code=ABC", QStringLiteral("away: invalid invite")},
        {"vexlo://open?screen=join_group&code=ABCDE", QStringLiteral("away: invalid invite")},
        {"vexlo://open?screen=join_group&code=AB7K%0A", QStringLiteral("away: invalid invite")},
        {"vexlo://open?screen=join_group&code=%C3%A4B7K", QStringLiteral("away: invalid invite")},
        {"vexlo://open?screen=join_group&code=", QStringLiteral("away: invalid invite")},
        {"vexlo://open?screen=join_group", QStringLiteral("away: invalid invite")},
        // Workout detail: the identifier must be a UUID.
        {"vexlo://open?screen=workout_detail&workoutId=6F9619FF-8B86-D011-B42D-00C04FC964FF",
         QStringLiteral("workout ") + uuid},
        {"vexlo://open?screen=WORKOUT_DETAIL&workoutid=6f9619ff-8b86-d011-b42d-00c04fc964ff",
         QStringLiteral("workout ") + uuid},
        {"vexlo://open?screen=workout_detail&workoutId=not-a-uuid", QStringLiteral("away: invalid workout id")},
        {"vexlo://open?screen=workout_detail&workoutId=6F9619FF8B86D011B42D00C04FC964FF",
         QStringLiteral("away: invalid workout id")},
        {"vexlo://open?screen=workout_detail", QStringLiteral("away: invalid workout id")},
        // Web links on the product domain go on to the universal-link handler; other https links do nothing.
        {"https://vexlo.example/join/ab7k", QStringLiteral("join AB7K")},
        {"https://VEXLO.example/join/ab7k", QStringLiteral("join AB7K")},
        {"https://vexlo.example/join/ab7k/more", QStringLiteral("away: not ours")},
        {"http://vexlo.example/join/ab7k", QStringLiteral("away: not ours")},
        {"https://other.example/join/ab7k", QStringLiteral("away: not ours")},
        {"https://vexlo.example.evil.example/join/ab7k", QStringLiteral("away: not ours")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(describe(decideDeepLink(url(c.link), domain).request), c.request) << c.link;
}

TEST(DeepLink, ALinkTurnedAwaySaysWhyInTheWordsThePersonReads)
{
    const QList<std::pair<LinkRefusal, QString>> texts{
        {LinkRefusal::notOurs, QStringLiteral("Vexlo can't open this link.")},
        {LinkRefusal::unknownScreen, QStringLiteral("Vexlo can't open this link.")},
        // The invite flow's own words for a code that opens no group.
        {LinkRefusal::invalidInvite, QStringLiteral("This invite is no longer valid.")},
        {LinkRefusal::invalidWorkoutId, QStringLiteral("This workout link isn't complete.")},
        {LinkRefusal::unknownWorkout, QStringLiteral("This workout is no longer in Vexlo.")},
        {LinkRefusal::unknownWorkoutKind, QStringLiteral("Vexlo can't start this kind of workout.")},
        {LinkRefusal::workoutStartUnavailable,
         QStringLiteral("Workouts can't be started from a link on this system version.")},
        {LinkRefusal::notSetUp, QStringLiteral("Finish setting up Vexlo to start a workout.")},
    };
    for (const auto& [reason, text] : texts)
        EXPECT_EQ(refusalText(reason), text) << refusalName(reason).toStdString();
}

TEST(DeepLink, WritesTheFiredLineWithInviteCodesMasked)
{
    struct Case
    {
        const char* link;
        QStringList log;
    };
    const QList<Case> cases{
        {"vexlo://open?screen=workout", {"[DeepLink] fired: vexlo://open?screen=workout scheme=vexlo host=open"}},
        {"vexlo://open?screen=join_group&code=ab7k",
         {"[DeepLink] fired: vexlo://open?screen=join_group&code=ab** scheme=vexlo host=open"}},
        {"vexlo://open?screen=join_group&CODE=AB7KQQ&code=x",
         {"[DeepLink] fired: vexlo://open?screen=join_group&CODE=AB****&code=* scheme=vexlo host=open"}},
        {"mailto:someone@example.com", {"[DeepLink] fired: mailto:someone@example.com scheme=mailto host=nil"}},
        {"https://other.example/join/ab7k",
         {"[DeepLink] fired: https://other.example/join/ab** scheme=https host=other.example"}},
        // A web link that is not a join link: the routing line, then the universal link's fired and path lines.
        // "help" reads as a code as well, so it is masked like one.
        {"https://vexlo.example/help",
         {"[DeepLink] fired: https://vexlo.example/he** scheme=https host=vexlo.example",
          "[DeepLink] routing https://vexlo.example link \u2192 handleUniversalLink",
          "[UniversalLink] fired: https://vexlo.example/he** host=vexlo.example path=/he**",
          "[UniversalLink] REJECTED \u2014 path parts=[\"/\", \"he**\"]"}},
        {"https://vexlo.example/about",
         {"[DeepLink] fired: https://vexlo.example/about scheme=https host=vexlo.example",
          "[DeepLink] routing https://vexlo.example link \u2192 handleUniversalLink",
          "[UniversalLink] fired: https://vexlo.example/about host=vexlo.example path=/about",
          "[UniversalLink] REJECTED \u2014 path parts=[\"/\", \"about\"]"}},
        {"https://vexlo.example/join/ab7k",
         {"[DeepLink] fired: https://vexlo.example/join/ab** scheme=https host=vexlo.example",
          "[DeepLink] routing https://vexlo.example link \u2192 handleUniversalLink",
          "[UniversalLink] fired: https://vexlo.example/join/ab** host=vexlo.example path=/join/ab**",
          "[UniversalLink] DISPATCH code=AB** \u2192 selectedTab=0 + pendingGroupInviteCode"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lines(decideDeepLink(url(c.link), domain)), c.log) << c.link;
}

TEST(DeepLink, MasksCodesInEveryPartAndLeavesOutTheUserInfo)
{
    struct Case
    {
        const char* link;
        const char* shown; // the link as the fired line shows it
    };
    const QList<Case> cases{
        {"https://vexlo.example/AB7K", "https://vexlo.example/AB**"},
        {"https://vexlo.example/%41b7k", "https://vexlo.example/Ab**"},
        {"https://vexlo.example/ab7k/join", "https://vexlo.example/ab**/jo**"},
        {"https://vexlo.example/join/AB7K/x%20AB7K", "https://vexlo.example/join/AB**/x%20AB**"},
        {"vexlo://open?screen=join_group&invite=AB7K", "vexlo://open?screen=join_group&invite=AB**"},
        {"vexlo://open?screen=workout&AB7K", "vexlo://open?screen=workout&AB**"},
        {"vexlo://open?screen=workout&AB7K=1", "vexlo://open?screen=workout&AB**=1"},
        {"vexlo://open?screen=workout&redirect=https%3A%2F%2Fvexlo.example%2Fjoin%2FAB7K",
         "vexlo://open?screen=workout&redirect=https://vexlo.example/jo**/AB**"},
        {"vexlo://open?screen=workout#AB7K", "vexlo://open?screen=workout#AB**"},
        {"vexlo://open?screen=workout#/join/ab7k?code=AB7K", "vexlo://open?screen=workout#/jo**/ab**?co**=AB**"},
        {"https://AB7K@vexlo.example/join/CD8L", "https://vexlo.example/join/CD**"},
        {"https://someone:s3cret@vexlo.example/about", "https://vexlo.example/about"},
        {"vexlo://AB7K:hunter2@open?screen=workout", "vexlo://open?screen=workout"},
        {"vexlo://AB7K?screen=workout", "vexlo://ab**?screen=workout"},
        {"https://vexlo.example:8443/join/AB7K", "https://vexlo.example:8443/join/AB**"},
        {"https://[::1]:8080/AB7K", "https://[::1]:8080/AB**"},
        // Our own names and values stay readable: item names, UUIDs, screens and kinds.
        {"vexlo://open?screen=trodboard&board=group:6f9619ff-8b86-d011-b42d-00c04fc964ff",
         "vexlo://open?screen=trodboard&board=group:6f9619ff-8b86-d011-b42d-00c04fc964ff"},
        {"vexlo://open?screen=start_workout&TYPE=outdoorRun", "vexlo://open?screen=start_workout&TYPE=outdoorRun"},
    };
    for (const auto& c : cases) {
        const LinkDecision decision = decideDeepLink(url(c.link), domain);
        ASSERT_FALSE(decision.log.isEmpty()) << c.link;
        EXPECT_TRUE(decision.log.first().message.startsWith(QLatin1String("fired: ") + QLatin1String(c.shown) +
                                                            QLatin1Char(' ')))
            << c.link << "\n"
            << decision.log.first().message.toStdString();
        for (const QString& line : lines(decision)) {
            for (const char* secret : {"AB7K", "ab7k", "CD8L", "s3cret", "someone", "hunter2"})
                EXPECT_FALSE(line.contains(QLatin1String(secret))) << c.link << ": " << line.toStdString();
        }
    }
}

TEST(DeepLink, RedactsSecretsAndLeavesOutTheQueryOfOtherAddresses)
{
    struct Case
    {
        const char* link;
        QStringList log;
    };
    const QList<Case> cases{
        // Our links keep the screen, the kind and the ids; what names a secret loses its value.
        {"vexlo://open?screen=workout&access_token=eyJhbGciOi.x.y",
         {"[DeepLink] fired: vexlo://open?screen=workout&access_token=(redacted) scheme=vexlo host=open"}},
        {"vexlo://open?screen=START_WORKOUT&type=outdoorRun&apikey=sk-live-123&API_KEY=sk-2&Api-Key=sk-3",
         {"[DeepLink] fired: vexlo://open?screen=START_WORKOUT&type=outdoorRun&apikey=(redacted)&API_KEY=(redacted)"
          "&Api-Key=(redacted) scheme=vexlo host=open"}},
        {"vexlo://open?screen=workout_detail&workoutId=6F9619FF-8B86-D011-B42D-00C04FC964FF&password=hunter2"
         "&token=t0k&client_secret=s3c&session=q1w2&sessionId=e3r4&key=k3y",
         {"[DeepLink] fired: vexlo://open?screen=workout_detail&workoutId=6F9619FF-8B86-D011-B42D-00C04FC964FF"
          "&password=(redacted)&token=(redacted)&client_secret=(redacted)&session=(redacted)&sessionId=(redacted)"
          "&key=(redacted) scheme=vexlo host=open"}},
        // A name that only looks like one stays readable, and so does its value.
        {"vexlo://open?screen=workout&keyboard=on&monkey=1",
         {"[DeepLink] fired: vexlo://open?screen=workout&keyboard=on&monkey=1 scheme=vexlo host=open"}},
        {"https://vexlo.example/join/ab7k?token=t0k",
         {"[DeepLink] fired: https://vexlo.example/join/ab**?token=(redacted) scheme=https host=vexlo.example",
          "[DeepLink] routing https://vexlo.example link \u2192 handleUniversalLink",
          "[UniversalLink] fired: https://vexlo.example/join/ab**?token=(redacted) host=vexlo.example "
          "path=/join/ab**",
          "[UniversalLink] DISPATCH code=AB** \u2192 selectedTab=0 + pendingGroupInviteCode"}},
        // Somebody else's address: no query, no fragment, whatever they hold.
        {"https://other.example/callback?session=abc123&state=xyz#access_token=zzz",
         {"[DeepLink] fired: https://other.example/callback scheme=https host=other.example"}},
        {"http://vexlo.example.evil.example/join?password=hunter2",
         {"[DeepLink] fired: http://vexlo.example.evil.example/join scheme=http host=vexlo.example.evil.example"}},
        {"mailto:someone@example.com?subject=reset&body=password%3Dhunter2",
         {"[DeepLink] fired: mailto:someone@example.com scheme=mailto host=nil"}},
    };
    for (const auto& c : cases) {
        const LinkDecision decision = decideDeepLink(url(c.link), domain);
        EXPECT_EQ(lines(decision), c.log) << c.link;
        for (const QString& line : lines(decision)) {
            for (const char* secret :
                 {"eyJhbGciOi", "sk-", "hunter2", "t0k", "s3c", "q1w2", "e3r4", "k3y", "abc123", "zzz"})
                EXPECT_FALSE(line.contains(QLatin1String(secret))) << c.link << ": " << line.toStdString();
        }
    }
    // The universal-link handler reached by itself treats another host the same way.
    const QStringList universal = lines(decideUniversalLink(url("https://other.example/join/AB7K?token=t0k"), domain));
    ASSERT_FALSE(universal.isEmpty());
    EXPECT_EQ(
        universal.first(),
        QStringLiteral("[UniversalLink] fired: https://other.example/join/AB** host=other.example path=/join/AB**"));
}

TEST(UniversalLink, AcceptsOnlyJoinLinksOnTheProductDomain)
{
    struct Case
    {
        const char* link;
        QString request;
        QString lastLine;
    };
    const QList<Case> cases{
        {"https://vexlo.example/join/ab7k", QStringLiteral("join AB7K"),
         QStringLiteral("[UniversalLink] DISPATCH code=AB** \u2192 selectedTab=0 + pendingGroupInviteCode")},
        // The universal-link handler does not look at the scheme.
        {"http://vexlo.example/join/Z9Z9", QStringLiteral("join Z9Z9"),
         QStringLiteral("[UniversalLink] DISPATCH code=Z9** \u2192 selectedTab=0 + pendingGroupInviteCode")},
        {"https://vexlo.example/join/ab7k/", QStringLiteral("join AB7K"),
         QStringLiteral("[UniversalLink] DISPATCH code=AB** \u2192 selectedTab=0 + pendingGroupInviteCode")},
        {"https://other.example/join/ab7k", QStringLiteral("away: not ours"),
         QStringLiteral("[UniversalLink] REJECTED \u2014 host other.example is not the product domain vexlo.example")},
        {"vexlo:join/ab7k", QStringLiteral("away: not ours"),
         QStringLiteral("[UniversalLink] REJECTED \u2014 host nil is not the product domain vexlo.example")},
        {"https://vexlo.example/join/ab7k/more", QStringLiteral("away: not ours"),
         QStringLiteral("[UniversalLink] REJECTED \u2014 path parts=[\"/\", \"join\", \"ab**\", \"mo**\"]")},
        {"https://vexlo.example/invite/AB7K", QStringLiteral("away: not ours"),
         QStringLiteral("[UniversalLink] REJECTED \u2014 path parts=[\"/\", \"invite\", \"AB**\"]")},
        {"https://vexlo.example/join", QStringLiteral("away: not ours"),
         QStringLiteral("[UniversalLink] REJECTED \u2014 path parts=[\"/\", \"join\"]")},
        {"https://vexlo.example", QStringLiteral("away: not ours"),
         QStringLiteral("[UniversalLink] REJECTED \u2014 path parts=[]")},
        {"https://vexlo.example/Join/ab7k", QStringLiteral("away: not ours"),
         QStringLiteral("[UniversalLink] REJECTED \u2014 path parts=[\"/\", \"Jo**\", \"ab**\"]")},
        {"https://vexlo.example/AB7K", QStringLiteral("away: not ours"),
         QStringLiteral("[UniversalLink] REJECTED \u2014 path parts=[\"/\", \"AB**\"]")},
        {"https://vexlo.example/invite/AB7K,CD8L", QStringLiteral("away: not ours"),
         QStringLiteral("[UniversalLink] REJECTED \u2014 path parts=[\"/\", \"invite\", \"AB**,CD**\"]")},
        {"https://vexlo.example/join/ab1k", QStringLiteral("away: invalid invite"),
         QStringLiteral("[UniversalLink] REJECTED \u2014 code regex mismatch: AB**")},
        {"https://vexlo.example/join/abcdefghijklmnop", QStringLiteral("away: invalid invite"),
         QStringLiteral("[UniversalLink] REJECTED \u2014 code regex mismatch: AB********\u2026(16 characters)")},
        // Decoded path parts are escaped: outside text never starts a line of its own.
        {"https://vexlo.example/join/a%0Ab7", QStringLiteral("away: invalid invite"),
         QStringLiteral("[UniversalLink] REJECTED \u2014 code regex mismatch: \"A\\n**\"")},
        {"https://vexlo.example/x%22y/%0D", QStringLiteral("away: not ours"),
         QStringLiteral("[UniversalLink] REJECTED \u2014 path parts=[\"/\", \"x\\\"y\", \"\\r\"]")},
    };
    for (const auto& c : cases) {
        const LinkDecision decision = decideUniversalLink(url(c.link), domain);
        EXPECT_EQ(describe(decision.request), c.request) << c.link;
        EXPECT_EQ(lines(decision).value(0).left(23), QStringLiteral("[UniversalLink] fired: ")) << c.link;
        EXPECT_EQ(lines(decision).last(), c.lastLine) << c.link;
        for (const auto& line : lines(decision))
            EXPECT_FALSE(line.contains(QLatin1Char('\n')) || line.contains(QLatin1Char('\r'))) << c.link;
    }
}

TEST(UniversalLink, RejectsEverythingWhileNoProductDomainIsSet)
{
    const LinkDecision decision = decideDeepLink(url("https://vexlo.example/join/ab7k"), QString());
    EXPECT_EQ(describe(decision.request), QStringLiteral("away: not ours"));
    EXPECT_EQ(decision.log.size(), 1);
}

TEST(InviteCode, PatternAndMask)
{
    const QList<std::pair<QString, bool>> codes{
        {"AB7K", true}, {"ZZZZ", true},   {"2345", true}, {"ab7k", false},   {"AB1K", false},      {"AB0K", false},
        {"ABC", false}, {"ABCDE", false}, {"", false},    {"AB7K\n", false}, {"AB7\u212A", false}, // Kelvin sign, which
                                                                                                   // upper-cases to
                                                                                                   // itself
    };
    for (const auto& [code, valid] : codes)
        EXPECT_EQ(isInviteCode(code), valid) << qPrintable(code);

    const QList<std::pair<QString, QString>> masks{
        {"AB7K", "AB**"},
        {"ABC", "AB*"},
        {"AB", "**"},
        {"A", "*"},
        {"", ""},
        {"ABCDEFGHIJ", "AB********"},
        {"ABCDEFGHIJK", "AB********\u2026(11 characters)"},
    };
    for (const auto& [code, masked] : masks)
        EXPECT_EQ(maskInviteCode(code), masked) << qPrintable(code);
}

TEST(LinkText, TakesOnlyShortAbsoluteUrlsOfPlainText)
{
    struct Case
    {
        QByteArray text;
        bool taken;
    };
    const QList<Case> cases{
        {"vexlo://open?screen=workout", true},
        {"https://vexlo.example/join/AB7K", true},
        {"vexlo://open?screen=join_group&code=%41B7K", true},
        {"vexlo://open?screen=w\xC3\xB6rk", true}, // UTF-8 is fine; it is percent-encoded
        {"", false},
        {"open?screen=workout", false},
        {"//vexlo.example/join/AB7K", false},
        {"vexlo://open?screen=work out", false},
        {"vexlo://open?screen=workout\n", false},
        {"vexlo://open?screen=\tworkout", false},
        {QByteArray("vexlo://open?screen=\0workout", 28), false},
        {"vexlo://open?screen=\xFF\xFE", false},     // not UTF-8
        {"vexlo://open?screen=\xE2\x80\xA8", false}, // a line separator
        {"vexlo://open?screen=\xEF\xBF\xBD", false}, // a replacement character: undecodable text upstream
        {"vexlo://open?screen=" + QByteArray(maximumLinkLength, 'a'), false},
        {"vexlo://open?x=" + QByteArray(maximumLinkLength - 15, 'a'), true},
    };
    for (const auto& c : cases) {
        const LinkText link = linkFromText(c.text);
        EXPECT_EQ(link.url.has_value(), c.taken) << c.text.left(60).toStdString();
        EXPECT_EQ(link.rejection.isEmpty(), c.taken) << c.text.left(60).toStdString();
    }
}

TEST(StartWorkoutOptions, AreTheStartMenusWorkoutsInItsOrder)
{
    QList<health::WorkoutConfiguration> options;
    for (int i = 0; i <= int(StartWorkoutOption::yoga); ++i)
        options << workoutConfiguration(StartWorkoutOption(i));
    EXPECT_EQ(options, WorkoutTypeCatalogue::availableWorkoutConfigurations());
}

TEST(StartWorkoutOptions, RawValuesAndWhatTheyRecord)
{
    using health::WorkoutActivityType;
    using health::WorkoutSessionLocationType;
    struct Case
    {
        const char* raw;
        WorkoutActivityType activity;
        WorkoutSessionLocationType location;
    };
    const QList<Case> cases{
        {"outdoorWalk", WorkoutActivityType::walking, WorkoutSessionLocationType::outdoor},
        {"indoorWalk", WorkoutActivityType::walking, WorkoutSessionLocationType::indoor},
        {"outdoorRun", WorkoutActivityType::running, WorkoutSessionLocationType::outdoor},
        {"indoorRun", WorkoutActivityType::running, WorkoutSessionLocationType::indoor},
        {"outdoorCycle", WorkoutActivityType::cycling, WorkoutSessionLocationType::outdoor},
        {"indoorCycle", WorkoutActivityType::cycling, WorkoutSessionLocationType::indoor},
        {"hike", WorkoutActivityType::hiking, WorkoutSessionLocationType::unknown},
        {"functionalStrength", WorkoutActivityType::functionalStrengthTraining, WorkoutSessionLocationType::unknown},
        {"traditionalStrength", WorkoutActivityType::traditionalStrengthTraining, WorkoutSessionLocationType::unknown},
        {"mixedCardio", WorkoutActivityType::mixedCardio, WorkoutSessionLocationType::unknown},
        {"soccer", WorkoutActivityType::soccer, WorkoutSessionLocationType::unknown},
        {"elliptical", WorkoutActivityType::elliptical, WorkoutSessionLocationType::unknown},
        {"hiit", WorkoutActivityType::highIntensityIntervalTraining, WorkoutSessionLocationType::unknown},
        {"jumpRope", WorkoutActivityType::jumpRope, WorkoutSessionLocationType::unknown},
        {"yoga", WorkoutActivityType::yoga, WorkoutSessionLocationType::unknown},
    };
    for (const auto& c : cases) {
        const auto option = startWorkoutOptionFromRawValue(QString::fromLatin1(c.raw));
        ASSERT_TRUE(option) << c.raw;
        EXPECT_EQ(rawValue(*option), QString::fromLatin1(c.raw));
        EXPECT_EQ(workoutConfiguration(*option), (health::WorkoutConfiguration{c.activity, c.location})) << c.raw;
    }
    for (const char* other : {"OutdoorRun", "outdoorrun", "run", "", " yoga"})
        EXPECT_FALSE(startWorkoutOptionFromRawValue(QString::fromLatin1(other))) << other;
}

TEST(BoardKeys, WorldAndGroupBoards)
{
    const QUuid id = *uuidFromText(groupId);
    EXPECT_EQ(TrodboardBoard::world().key(), QStringLiteral("world"));
    EXPECT_EQ(TrodboardBoard::group(id).key(), QStringLiteral("group:") + groupId);
    EXPECT_EQ(TrodboardBoard::fromKey(QStringLiteral("group:") + groupId), TrodboardBoard::group(id));
    EXPECT_EQ(TrodboardBoard::fromKey(QStringLiteral("group:") + groupId.toLower()), TrodboardBoard::group(id));
    for (const QString& other : {QStringLiteral("world"), QStringLiteral("group:"), QStringLiteral("group: ") + groupId,
                                 QStringLiteral("group:") + groupId + QLatin1Char('0'), groupId, QString()})
        EXPECT_EQ(TrodboardBoard::fromKey(other), TrodboardBoard::world()) << qPrintable(other);
    // The nil UUID is a UUID like any other.
    EXPECT_EQ(uuidFromText(u"00000000-0000-0000-0000-000000000000"), QUuid());
}
