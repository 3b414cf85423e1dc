#pragma once
// What a link asks of the app: custom-scheme links (vexlo://open?screen=...) and web links on the product's
// domain (https://<domain>/join/CODE). Deciding is pure: it reads the link and returns the request and the log
// lines, so every case can be tested and fuzzed; LinkHandler carries the request out.
#include "app/shell/links/StartWorkoutOption.h"
#include "app/shell/links/TrodboardBoard.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <optional>
#include <variant>

namespace vexlo::links {

/// One diagnostic line: written as "[tag] message".
struct LogLine
{
    QString tag;
    QString message;
    bool operator==(const LogLine&) const = default;
};

/// Show one tab of the tab container.
struct SelectTab
{
    qint64 tab = 0;
    bool operator==(const SelectTab&) const = default;
};

/// Start a workout (or show the workout tab when one is set up already); the option is none when the link names
/// no known kind. Whether it may start depends on the running app, so the handler decides that.
struct StartWorkout
{
    std::optional<StartWorkoutOption> option;
    bool operator==(const StartWorkout&) const = default;
};

/// Show tab 0 and have the leaderboard open this board.
struct OpenBoard
{
    TrodboardBoard board;
    bool operator==(const OpenBoard&) const = default;
};

/// Show tab 0 and hand this invite code (four characters of the invite alphabet) to the join flow.
struct JoinGroup
{
    QString code;
    bool operator==(const JoinGroup&) const = default;
};

/// Open the detail screen of the stored workout with this identifier, if there is one.
struct ShowWorkoutDetail
{
    QUuid workoutId;
    bool operator==(const ShowWorkoutDetail&) const = default;
};

/// Why a link was turned away.
enum class LinkRefusal {
    /// Not a link of ours: another scheme or host, a web link off the product domain or off its join path, text
    /// that is no link.
    notOurs,
    /// A link of ours that names no screen, or one the app does not have.
    unknownScreen,
    /// An invite whose code is missing or cannot be one.
    invalidInvite,
    /// A workout detail link whose identifier is missing or no UUID.
    invalidWorkoutId,
    /// A workout detail link for a workout that is not stored.
    unknownWorkout,
    /// A start link without a kind of workout the app knows.
    unknownWorkoutKind,
    /// A start link on a system version that cannot start workouts from links.
    workoutStartUnavailable,
    /// A start link before onboarding is finished.
    notSetUp,
};

/// Nothing but telling the person why: the link is turned away.
struct TurnAway
{
    LinkRefusal reason = LinkRefusal::notOurs;
    bool operator==(const TurnAway&) const = default;
};

using LinkRequest = std::variant<TurnAway, SelectTab, StartWorkout, OpenBoard, JoinGroup, ShowWorkoutDetail>;

/// What the person is told about a link turned away, in one short sentence.
QString refusalText(LinkRefusal reason);

struct LinkDecision
{
    LinkRequest request;
    QList<LogLine> log;
};

/// The tab that the workout link and a started workout show.
inline constexpr qint64 workoutTab = 3;
/// From this system version the tab container holds tab 3 (the workout) only while a workout is set up, and lists
/// the workouts in tab 1; before it, tab 3 is the list of workouts.
inline constexpr int workoutTabWhileSetUpVersion = 26;
inline constexpr qint64 activitiesTabFromVersion26 = 1;

/// The tab a link that asks for the workout tab shows: the workout tab where the tab container has it, else the
/// list of workouts (selecting a tab that is not there would leave the person where they were).
qint64 tabShowingWorkouts(int systemVersion, bool hasWorkoutConfiguration);

/// Any URL the system opens in the app. Web links on the product domain go on to `decideUniversalLink`.
LinkDecision decideDeepLink(const QUrl& url, const QString& productWebDomain);
/// A web link: only https://<product domain>/join/<invite code> is accepted; every other one is rejected with a
/// log line.
LinkDecision decideUniversalLink(const QUrl& url, const QString& productWebDomain);

/// True for exactly four characters, each a capital letter A to Z or a digit 2 to 9.
bool isInviteCode(QStringView code);
/// An invite code as logs may show it: the first two characters and a star for each further one ("AB**"), so
/// that a full code, which lets anyone into a group, never reaches a log.
QString maskInviteCode(QStringView code);

/// The longest link text the app takes, in bytes.
inline constexpr qsizetype maximumLinkLength = 4096;

/// A link as it arrives from outside (the command line, a second instance, a desktop action), checked before
/// anything else reads it.
struct LinkText
{
    std::optional<QUrl> url;
    /// Why the text is not taken ("" when it is).
    QString rejection;
};

/// Takes absolute URLs only, at most `maximumLinkLength` bytes of UTF-8 without control characters or blanks.
LinkText linkFromText(const QByteArray& text);

} // namespace vexlo::links
