/*
 * Supplies equality, hashing and text forms for the leaderboard records. The hashes follow the
 * equality operators, so two records that compare equal land in the same bucket even when their
 * texts are composed differently. Ids turn into upper-case text on the way out and pass a strict
 * parser on the way back, and the board keys are built on that pair.
 */
#include "app/leaderboard/board/TrodboardRecords.h"

#include <QCoreApplication>
#include <QHash>

namespace vexlo::leaderboard {

namespace {
const QLatin1String groupPrefix("group:");
}

bool sameText(const QString& a, const QString& b)
{
    // Plain equality comes first, so identical texts skip the two normalizations.
    return a == b || a.normalized(QString::NormalizationForm_C) == b.normalized(QString::NormalizationForm_C);
}

bool sameText(const std::optional<QString>& a, const std::optional<QString>& b)
{
    // Two absent texts are equal, but an absent text differs from an empty one.
    return a.has_value() == b.has_value() && (!a || sameText(*a, *b));
}

namespace {
size_t textHash(const QString& text, size_t seed)
{
    return qHash(text.normalized(QString::NormalizationForm_C), seed);
}
size_t textHash(const std::optional<QString>& text, size_t seed)
{
    seed = qHashMulti(seed, text.has_value());
    // The presence flag is mixed in before the text, since absent and empty are unequal.
    return text ? textHash(*text, seed) : seed;
}
} // namespace

size_t qHash(const TrodboardBoard& board, size_t seed)
{
    // The world board leaves its group id out, as equality ignores it there.
    return board.isWorld() ? qHashMulti(seed, 0) : qHashMulti(seed, 1, board.groupId);
}

size_t qHash(const TrodboardGroup& group, size_t seed)
{
    seed = qHashMulti(seed, group.id);
    seed = textHash(group.name, seed);
    seed = textHash(group.inviteCode, seed);
    return qHashMulti(seed, group.isAdmin, group.memberCount, group.joinedAt);
}

size_t qHash(const TrodboardGroupMember& member, size_t seed)
{
    seed = qHashMulti(seed, member.userId);
    seed = textHash(member.displayName, seed);
    seed = textHash(member.avatarURL, seed);
    seed = textHash(member.countryCode, seed);
    return qHashMulti(seed, member.joinedAt, member.isAdmin);
}

size_t qHash(const TrodboardMonthWinner& winner, size_t seed)
{
    seed = qHashMulti(seed, winner.date, winner.userId);
    seed = textHash(winner.displayName, seed);
    seed = textHash(winner.avatarURL, seed);
    seed = textHash(winner.countryCode, seed);
    return qHashMulti(seed, winner.steps, winner.distance);
}

size_t qHash(const TopCountry& country, size_t seed)
{
    return qHashMulti(textHash(country.country_code, seed), country.total_steps, country.total_distance);
}

QString uuidText(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

std::optional<QUuid> uuidFromText(QStringView text)
{
    // Refuses the braced form (38 characters) and the form without hyphens (32) before parsing.
    if (text.size() != 36)
        return std::nullopt;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool hyphenPlace = i == 8 || i == 13 || i == 18 || i == 23;
        // One test catches both faults: a hyphen out of place, and another character at index 8,
        // 13, 18 or 23.
        if (hyphenPlace != (c == u'-'))
            return std::nullopt;
        if (!hyphenPlace && !((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')))
            return std::nullopt;
    }
    return QUuid::fromString(text);
}

QString TrodboardBoard::key() const
{
    return isWorld() ? QStringLiteral("world") : groupPrefix + uuidText(groupId);
}

QString TrodboardBoard::cacheText() const
{
    // Without the prefix, a group's text here is not a key that fromKey can read.
    return isWorld() ? QStringLiteral("world") : uuidText(groupId);
}

std::optional<TrodboardBoard> TrodboardBoard::fromKey(QStringView key)
{
    if (key == QLatin1String("world"))
        return world();
    if (const auto id = groupIdOfBoardKey(key))
        return group(*id);
    return std::nullopt;
}

std::optional<QUuid> groupIdOfBoardKey(QStringView key)
{
    if (!key.startsWith(groupPrefix))
        return std::nullopt;
    // What follows the six-character prefix must be exactly a UUID, so "group:" alone gives none.
    return uuidFromText(key.mid(groupPrefix.size()));
}

QString anonymousName()
{
    //: Name of a leaderboard member who set none
    return QCoreApplication::translate("TrodboardManager", "Anonymous");
}

} // namespace vexlo::leaderboard
