#pragma once
// The JSON the leaderboard sends to the backend and reads back. Results decode strictly: a required key that is
// missing, null or of another type fails the whole answer; optional keys may be missing or null; keys nobody
// reads are skipped. Ids sent are upper-case UUID texts; ids read may be in either case.

#include "app/leaderboard/board/TrodboardRecords.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>
#include <variant>

namespace vexlo::leaderboard::wire {

/// A decoded answer, or why it could not be read.
template <typename T> using Decoded = std::variant<T, QString>;

template <typename T> const T* value(const Decoded<T>& decoded)
{
    return std::get_if<T>(&decoded);
}
template <typename T> QString error(const Decoded<T>& decoded)
{
    const QString* text = std::get_if<QString>(&decoded);
    return text ? *text : QString();
}

// Answers.

/// A row of the membership table as the membership query reads it.
struct MembershipRow
{
    QString user_id;
    QString joined_at;
};

struct GroupRow
{
    QUuid id;
    QString name;
    QString invite_code;
    bool is_admin = false;
    qint64 member_count = 0;
    QString joined_at;
};

struct CreateResult
{
    QUuid id;
    QString invite_code;
};

/// A row of a group's member list.
struct MemberListRow
{
    QUuid user_id;
    std::optional<QString> display_name;
    std::optional<QString> avatar_url;
    std::optional<QString> country_code;
    QString joined_at;
    bool is_admin = false;
};

/// A ranked row of a board.
struct BoardRow
{
    qint64 rank = 0;
    QUuid user_id;
    std::optional<QString> display_name;
    std::optional<QString> avatar_url;
    std::optional<QString> country_code;
    qint64 steps = 0;
    double distance = 0;
};

struct WinnerRow
{
    QString date;
    QUuid user_id;
    std::optional<QString> display_name;
    std::optional<QString> avatar_url;
    std::optional<QString> country_code;
    qint64 steps = 0;
    double distance = 0;
};

struct StreakRow
{
    QUuid user_id;
    qint64 streak = 0;
};

/// A group as an invite code previews it.
struct InvitePreviewRow
{
    QUuid id;
    QString name;
    qint64 member_count = 0;
    QString admin_first_name;
};

Decoded<QList<MembershipRow>> decodeMembershipRows(const QJsonValue& answer);
Decoded<QList<GroupRow>> decodeGroupRows(const QJsonValue& answer);
Decoded<QList<CreateResult>> decodeCreateResults(const QJsonValue& answer);
/// The join answers one JSON string: the joined group's id.
Decoded<QUuid> decodeJoinResult(const QJsonValue& answer);
Decoded<QList<MemberListRow>> decodeMemberListRows(const QJsonValue& answer);
Decoded<QList<BoardRow>> decodeBoardRows(const QJsonValue& answer);
Decoded<QList<WinnerRow>> decodeWinnerRows(const QJsonValue& answer);
Decoded<QList<StreakRow>> decodeStreakRows(const QJsonValue& answer);
Decoded<QList<WorldStats>> decodeWorldStats(const QJsonValue& answer);
Decoded<QList<TopCountry>> decodeTopCountries(const QJsonValue& answer);
Decoded<QList<InvitePreviewRow>> decodeInvitePreviewRows(const QJsonValue& answer);

// Parameters. Optional values are left out, never sent as null.

QJsonObject memberInsert(const QUuid& userId, const QString& joinedDayKey);
/// The rows a board answers at most: its page.
constexpr int boardPageSize = 100;
QJsonObject boardParams(const QString& day, TrodboardRankMode rankBy, const std::optional<QUuid>& groupId,
                        const std::optional<QString>& startDay);
/// The signed-in caller's own place on the same board ("get_trodboard_own_row"): the board's parameters without
/// the page's limit.
QJsonObject ownRowParams(const QString& day, TrodboardRankMode rankBy, const std::optional<QUuid>& groupId,
                         const std::optional<QString>& startDay);
QJsonObject monthWinnersParams(int year, int month, TrodboardRankMode rankBy, const std::optional<QUuid>& groupId);
QJsonObject streakParams(const QString& asOfDay, TrodboardRankMode rankBy, const std::optional<QUuid>& groupId);
QJsonObject groupIdParams(const QUuid& groupId);

/// One day of statistics for the daily upload.
struct UpsertData
{
    QUuid user_id;
    QString date;
    qint64 steps = 0;
    double distance = 0;
    double calories = 0;
    qint64 flights_climbed = 0;

    QJsonObject toJson() const;
};

// Conversions into the public records.

/// A "yyyy-MM-dd" text as the start of that day on the current calendar; none when it does not read.
std::optional<QDateTime> dayStart(const QString& text);

TrodboardRow toRow(const BoardRow& row);
/// `now` stands in for a joined day that does not read.
TrodboardGroup toGroup(const GroupRow& row, const QDateTime& now);
TrodboardGroupMember toMember(const MemberListRow& row, const QDateTime& now);
/// None when the day text does not read.
std::optional<TrodboardMonthWinner> toWinner(const WinnerRow& row);
/// Only the first row counts; none when there is none or its streak is below 1.
std::optional<TrodboardChampionStreak> toStreak(const QList<StreakRow>& rows);

} // namespace vexlo::leaderboard::wire
