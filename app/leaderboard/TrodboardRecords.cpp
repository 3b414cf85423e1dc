/*
 * Turns group ids and boards into text and back. A board's key() can be read again by fromKey(),
 * which hands the part after the prefix to the strict uuidFromText(); a text of another shape
 * gives nullopt.
 */
#include "app/leaderboard/TrodboardRecords.h"

#include <QCoreApplication>

namespace vexlo::leaderboard {

namespace {
const QLatin1String groupPrefix("group:");
}

QString uuidText(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

std::optional<QUuid> uuidFromText(QStringView text)
{
    // QUuid::fromString also takes a UUID in braces, so length and shape are checked first: groups
    // of 8, 4, 4, 4 and 12 hex digits.
    if (text.size() != 36)
        return std::nullopt;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool hyphenPlace = i == 8 || i == 13 || i == 18 || i == 23;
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
    // Without the prefix a group's text is no key: fromKey() refuses it.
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
    return uuidFromText(key.mid(groupPrefix.size()));
}

QString anonymousName()
{
    //: Name of a leaderboard member who set none
    return QCoreApplication::translate("TrodboardManager", "Anonymous");
}

} // namespace vexlo::leaderboard
