/*
 * Builds display strings from plain values and keeps no state between calls. Wording goes through
 * one translation helper, while numbers and dates are mostly left to the locale helpers. Callers
 * pass in the current time, the unit system and the rank mode, so a text follows from its
 * arguments, the locale and the installed translations. The invite link is the one result that can
 * be absent, because its code and host are checked first.
 */
#include "app/leaderboard/screen/TrodboardTexts.h"

#include "app/foundation/DayCalendar.h"
#include "app/foundation/GraphemeText.h"
#include "platform/core/LocaleFormat.h"

#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace vexlo::leaderboard::TrodboardTexts {

namespace {
QString tr(const char* text, const char* comment = nullptr, int n = -1)
{
    // Qt looks a translation up by context, source text and comment together, so changing any of
    // the three here or in a caller loses the existing translation.
    return QCoreApplication::translate("TrodboardView", text, comment, n);
}

/// At most one fraction digit, none when it is zero.
QString oneFraction(double value)
{
    // Rounds to tenths first, then tests for a whole number, so 1.04 becomes 1.0 and prints as
    // "1", while 1.25 becomes 1.3. Testing the raw value would print 1.04 as "1.0".
    const double rounded = std::round(value * 10.0) / 10.0;
    const bool whole = std::fabs(rounded - std::round(rounded)) < 1e-9;
    return QLocale().toString(rounded, 'f', whole ? 0 : 1);
}
} // namespace

QString medal(qint64 rank)
{
    switch (rank) {
    case 1:
        return QStringLiteral("🥇");
    case 2:
        return QStringLiteral("🥈");
    case 3:
        return QStringLiteral("🥉");
    default:
        return {};
    }
}

QString rankNumber(qint64 rank)
{
    return LocaleFormat::integer(rank);
}

QString initial(const QString& displayName)
{
    // Cuts by grapheme, so a letter with combining marks stays in one piece. Upper-casing comes
    // last and can lengthen the text: "ß" becomes "SS".
    return GraphemeText::prefix(displayName, 1).toUpper();
}

QString rowName(const QString& displayName, bool isCurrentUser)
{
    //: User's display name
    return isCurrentUser ? tr("%1 (You)", "User's display name").arg(displayName) : displayName;
}

QString figure(const TrodboardRow& row, TrodboardRankMode mode, UnitSystem units)
{
    // Steps return before the unit system is looked at. Distances are held in kilometres and
    // converted only for display.
    if (mode == TrodboardRankMode::steps)
        return LocaleFormat::integer(row.steps);
    const bool metric = units == UnitSystem::metric;
    const double value = metric ? row.distance : row.distance * Units::milesPerKilometer;
    // Without a locale: the decimal sign is always a full stop.
    return QString::asprintf("%.2f ", value) + (metric ? QStringLiteral("km") : QStringLiteral("mi"));
}

QString periodName(TrodboardPeriod period)
{
    return period == TrodboardPeriod::monthToDate ? tr("Month to date", "Leaderboard period")
                                                  : tr("Daily", "Leaderboard period");
}

QString emptyDescription(TrodboardPeriod period)
{
    return period == TrodboardPeriod::monthToDate
               ? tr("No steps recorded this month yet.", "Empty leaderboard, month to date")
               : tr("No steps recorded for this day yet.", "Empty leaderboard, one day");
}

QString titleDate(const QDateTime& date, const QDateTime& now)
{
    // Compares calendar days, not elapsed hours: 23:59 yesterday is not "Today" even when `now` is
    // 00:01.
    if (DayCalendar::current().isSameDay(date, now))
        return tr("Today", "Leaderboard date label");
    return LocaleFormat::dateSkeleton(date, u"yMMMMEEEEd");
}

QString shortDate(const QDateTime& date, const QDateTime& now)
{
    if (DayCalendar::current().isSameDay(date, now))
        return tr("Today", "Leaderboard date label");
    return LocaleFormat::datePattern(date, u"MMM d");
}

QString communityFigure(qint64 value)
{
    // The limits are tested on the unrounded value: 999,999 stays a grouped integer, 1,000,000
    // gives "1 million" and 1,230,000,000 gives "1.2 billion". Zero and negative values take this
    // first branch too.
    if (value < 1'000'000)
        return LocaleFormat::integer(value);
    if (value < 1'000'000'000)
        //: Trodboard community stats: millions suffix, e.g. '76 million'
        return tr("%1 million", "Trodboard community stats: millions suffix, e.g. '76 million'")
            .arg(oneFraction(double(value) / 1e6));
    //: Trodboard community stats: billions suffix, e.g. '1.2 billion'
    return tr("%1 billion", "Trodboard community stats: billions suffix, e.g. '1.2 billion'")
        .arg(oneFraction(double(value) / 1e9));
}

QString memberCount(qint64 count)
{
    if (count == 1)
        return tr("1 member", "Member count: singular");
    // Zero also takes the plural: "0 members". The count goes in as formatted text, which gives it
    // the locale's grouping.
    return tr("%1 members", "Member count: plural").arg(LocaleFormat::integer(count));
}

QString invitedBy(const std::optional<QString>& adminFirstName)
{
    if (adminFirstName && !adminFirstName->isEmpty())
        return tr("Invited by %1", "Invite sheet: invited by admin first name").arg(*adminFirstName);
    return tr("Invited to join this Trodboard group", "Invite sheet: fallback when admin name missing");
}

bool isInviteCode(const QString& code)
{
    // Static, so the pattern is built once. "ab2c" passes because it is upper-cased for the test,
    // while "AB1C" fails on the 1.
    static const QRegularExpression rule(QStringLiteral("^[A-Z2-9]{4}$"));
    return rule.match(code.toUpper()).hasMatch();
}

std::optional<QUrl> inviteLink(const QString& host, const QString& inviteCode)
{
    // The code is checked before it is joined into the path, so a slash or a question mark in it
    // cannot change the link's shape. An empty host is caught by the URL test below.
    if (!isInviteCode(inviteCode))
        return std::nullopt;
    const QUrl url(QStringLiteral("https://") + host + QStringLiteral("/join/") + inviteCode, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    return url;
}

QString shareSubject()
{
    return tr("Join my Trodboard group", "Share Sheet subject");
}

QString shareMessage(const QString& groupName)
{
    return tr("Join my Trodboard group \"%1\" on Vexlo 👟", "Share Sheet message body").arg(groupName);
}

} // namespace vexlo::leaderboard::TrodboardTexts
