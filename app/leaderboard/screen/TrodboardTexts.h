#pragma once
// The texts of the leaderboard screens, in the current locale: ranks, figures, initials, dates, the community
// figures and the invite link. Names and other texts from the backend stay as they came.

#include "app/foundation/Units.h"
#include "app/leaderboard/board/TrodboardRecords.h"

#include <QDateTime>
#include <QString>
#include <QUrl>

#include <optional>

namespace vexlo::leaderboard::TrodboardTexts {

/// "🥇", "🥈", "🥉" for the first three places; "" for every other rank.
QString medal(qint64 rank);
/// The rank as a localized integer (also 0 and below).
QString rankNumber(qint64 rank);
/// The first user-perceived character of a name, upper-cased; "" for an empty name.
QString initial(const QString& displayName);
/// A row's name: "%1 (You)" for the signed-in user, the name as it came otherwise.
QString rowName(const QString& displayName, bool isCurrentUser);
/// The figure of a row: steps with grouping, or "%.2f km" / "%.2f mi" with a full stop whatever the locale.
QString figure(const TrodboardRow& row, TrodboardRankMode mode, UnitSystem units);
/// "Daily" or "Month to date".
QString periodName(TrodboardPeriod period);
/// The empty board's description for a period.
QString emptyDescription(TrodboardPeriod period);
/// "Today" when `date` falls on today, else the full date without time.
QString titleDate(const QDateTime& date, const QDateTime& now);
/// "Today" when `date` falls on today, else the abbreviated month and day ("Mar 7").
QString shortDate(const QDateTime& date, const QDateTime& now);
/// A community figure: grouped below a million, then "%1 million" and "%1 billion" with at most one fraction
/// digit.
QString communityFigure(qint64 value);
/// "1 member" or "%n members".
QString memberCount(qint64 count);
/// "Invited by %1", or the fallback when the name is missing or empty.
QString invitedBy(const std::optional<QString>& adminFirstName);
/// A code the join link accepts: four characters of A-Z and 2-9 once upper-cased.
bool isInviteCode(const QString& code);
/// "https://HOST/join/CODE"; none when the code fails the code rule or the text does not form a URL.
std::optional<QUrl> inviteLink(const QString& host, const QString& inviteCode);
/// The share sheet's subject and message.
QString shareSubject();
QString shareMessage(const QString& groupName);

} // namespace vexlo::leaderboard::TrodboardTexts
