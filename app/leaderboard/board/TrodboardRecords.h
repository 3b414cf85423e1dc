#pragma once
// The leaderboard's public records: what the manager holds and hands to the screens, the month calendar and the
// widget snapshots.

#include "app/settings/SettingsEnums.h"

#include <QDateTime>
#include <QString>
#include <QUuid>

#include <optional>

namespace vexlo::leaderboard {

/// Texts compare by canonical equivalence: "é" typed as one character equals "e" with a combining accent.
bool sameText(const QString& a, const QString& b);
bool sameText(const std::optional<QString>& a, const std::optional<QString>& b);

/// A UUID in its canonical 36-character upper-case form: how ids travel to the backend and into keys.
QString uuidText(const QUuid& id);
/// A 36-character UUID text in either case; none for anything else.
std::optional<QUuid> uuidFromText(QStringView text);

/// Which board is meant: the world board, or one group's.
struct TrodboardBoard
{
    enum class Kind { world, group };
    Kind kind = Kind::world;
    QUuid groupId; ///< null for the world board

    static TrodboardBoard world() { return {}; }
    static TrodboardBoard group(const QUuid& id) { return {Kind::group, id}; }
    bool isWorld() const { return kind == Kind::world; }

    /// "world", or "group:" and the group's UUID in upper case: names the board in snapshots and widgets.
    QString key() const;
    /// "world", or the group's UUID in upper case: the board's part of the cache keys.
    QString cacheText() const;
    /// The board a key names: "world", or "group:" followed by a UUID in either case; none for anything else.
    static std::optional<TrodboardBoard> fromKey(QStringView key);

    bool operator==(const TrodboardBoard& other) const
    {
        return kind == other.kind && (kind == Kind::world || groupId == other.groupId);
    }
};

/// The group id a board key carries: "group:" followed by a UUID in either case.
std::optional<QUuid> groupIdOfBoardKey(QStringView key);

/// One ranked row of a board.
struct TrodboardRow
{
    qint64 rank = 0;
    QUuid userId;
    QString displayName;
    std::optional<QString> avatarURL;
    std::optional<QString> countryCode;
    std::optional<QString> localImageName;
    qint64 steps = 0;
    double distance = 0;

    const QUuid& id() const { return userId; }
    bool operator==(const TrodboardRow&) const = default;
};

/// The winner of one day of a month; told apart by the day.
struct TrodboardMonthWinner
{
    QDateTime date;
    QUuid userId;
    QString displayName;
    std::optional<QString> avatarURL;
    std::optional<QString> countryCode;
    qint64 steps = 0;
    double distance = 0;

    const QDateTime& id() const { return date; }
    bool operator==(const TrodboardMonthWinner& o) const
    {
        return date == o.date && userId == o.userId && sameText(displayName, o.displayName) &&
               sameText(avatarURL, o.avatarURL) && sameText(countryCode, o.countryCode) && steps == o.steps &&
               distance == o.distance;
    }
};

/// Who holds the current daily champion streak, and for how many days (at least 1).
struct TrodboardChampionStreak
{
    QUuid userId;
    qint64 streak = 0;
    bool operator==(const TrodboardChampionStreak&) const = default;
};

/// One group the signed-in user belongs to.
struct TrodboardGroup
{
    QUuid id;
    QString name;
    QString inviteCode;
    bool isAdmin = false;
    qint64 memberCount = 0;
    QDateTime joinedAt;
    bool operator==(const TrodboardGroup& o) const
    {
        return id == o.id && sameText(name, o.name) && sameText(inviteCode, o.inviteCode) && isAdmin == o.isAdmin &&
               memberCount == o.memberCount && joinedAt == o.joinedAt;
    }
};

/// One member of a group.
struct TrodboardGroupMember
{
    QUuid userId;
    QString displayName;
    std::optional<QString> avatarURL;
    std::optional<QString> countryCode;
    QDateTime joinedAt;
    bool isAdmin = false;

    const QUuid& id() const { return userId; }
    bool operator==(const TrodboardGroupMember& o) const
    {
        return userId == o.userId && sameText(displayName, o.displayName) && sameText(avatarURL, o.avatarURL) &&
               sameText(countryCode, o.countryCode) && joinedAt == o.joinedAt && isAdmin == o.isAdmin;
    }
};

/// Totals of the whole community and of the signed-in user; every figure may be missing.
struct WorldStats
{
    std::optional<qint64> total_users;
    std::optional<qint64> active_users;
    std::optional<qint64> all_time_steps;
    std::optional<double> all_time_distance;
    std::optional<qint64> my_steps;
    std::optional<qint64> my_rank;
    bool operator==(const WorldStats&) const = default;
};

/// One country's totals on the world board.
struct TopCountry
{
    QString country_code;
    qint64 total_steps = 0;
    double total_distance = 0;

    const QString& id() const { return country_code; }
    bool operator==(const TopCountry& o) const
    {
        return sameText(country_code, o.country_code) && total_steps == o.total_steps &&
               total_distance == o.total_distance;
    }
};

// Hashes cover the fields that equality compares, texts in their composed form.
size_t qHash(const TrodboardBoard& board, size_t seed = 0);
size_t qHash(const TrodboardGroup& group, size_t seed = 0);
size_t qHash(const TrodboardGroupMember& member, size_t seed = 0);
size_t qHash(const TrodboardMonthWinner& winner, size_t seed = 0);
size_t qHash(const TopCountry& country, size_t seed = 0);

/// The name shown for a member the backend sent without one.
QString anonymousName();

} // namespace vexlo::leaderboard
