/*
 * Turns the ranking widget's snapshots and the joined-groups list into JSON and back, and declares
 * the settings keys they are stored under. A snapshot has two writers: toJson builds an object
 * tree, while jsonText appends the bytes itself in a fixed field order and uses the tree only to
 * check the numbers first. Both must carry the same fields, and fromJson must read them. Reading
 * is all or nothing: one bad row refuses the whole snapshot.
 */
#include "app/leaderboard/board/TrodboardWidgetSnapshot.h"

#include "app/foundation/JsonCoding.h"
#include "app/foundation/RecordJson.h"
#include "app/leaderboard/board/TrodboardRecords.h"

#include <QJsonArray>

namespace vexlo::leaderboard {

namespace {
std::optional<QUuid> uuidAt(const QJsonObject& object, const char* key)
{
    // A missing key yields an undefined value, which is no string, so missing and wrongly typed
    // both end as none.
    const QJsonValue v = object.value(QLatin1String(key));
    return v.isString() ? uuidFromText(v.toString()) : std::nullopt;
}
std::optional<QString> stringAt(const QJsonObject& object, const char* key)
{
    const QJsonValue v = object.value(QLatin1String(key));
    return v.isString() ? std::optional(v.toString()) : std::nullopt;
}
} // namespace

QJsonObject TrodboardWidgetRow::toJson() const
{
    QJsonObject object{{QStringLiteral("rank"), rank},
                       {QStringLiteral("userId"), uuidText(userId)},
                       {QStringLiteral("displayName"), displayName},
                       {QStringLiteral("steps"), steps},
                       {QStringLiteral("distance"), distance},
                       {QStringLiteral("isCurrentUser"), isCurrentUser}};
    // An absent country leaves the key out instead of writing null, because fromJson refuses a
    // null here.
    if (countryCode)
        object.insert(QStringLiteral("countryCode"), *countryCode);
    return object;
}

std::optional<TrodboardWidgetRow> TrodboardWidgetRow::fromJson(const QJsonObject& object)
{
    const auto rank = RecordCoding::integerOf(object.value(QLatin1String("rank")));
    const auto userId = uuidAt(object, "userId");
    const auto displayName = stringAt(object, "displayName");
    const auto steps = RecordCoding::integerOf(object.value(QLatin1String("steps")));
    const QJsonValue distance = object.value(QLatin1String("distance"));
    const QJsonValue isCurrentUser = object.value(QLatin1String("isCurrentUser"));
    const QJsonValue countryCode = object.value(QLatin1String("countryCode"));
    // Each of these fields is required; there are no defaults, so a row lacking even its distance
    // is refused.
    if (!rank || !userId || !displayName || !steps || !distance.isDouble() || !isCurrentUser.isBool())
        return std::nullopt;
    // The country may be missing, but if the key is there it must hold a string.
    if (!countryCode.isUndefined() && !countryCode.isString())
        return std::nullopt;
    // The values are matched to the fields by position, so the country's place is held by none
    // until it is filled in below.
    TrodboardWidgetRow row{
        *rank, *userId, *displayName, std::nullopt, *steps, distance.toDouble(), isCurrentUser.toBool()};
    if (countryCode.isString())
        row.countryCode = countryCode.toString();
    return row;
}

// Writes the row straight to bytes, in the order of the calls below. A QJsonObject would sort its
// keys by name instead, putting countryCode before rank.
void TrodboardWidgetRow::appendJson(QByteArray& out) const
{
    out += '{';
    RecordCoding::appendKey(out, "rank");
    RecordCoding::appendInteger(out, rank);
    out += ',';
    RecordCoding::appendKey(out, "userId");
    RecordCoding::appendUuid(out, userId);
    out += ',';
    RecordCoding::appendKey(out, "displayName");
    RecordCoding::appendString(out, displayName);
    // The optional field brings its own leading comma, so leaving it out cannot produce two commas
    // in a row.
    if (countryCode) {
        out += ',';
        RecordCoding::appendKey(out, "countryCode");
        RecordCoding::appendString(out, *countryCode);
    }
    out += ',';
    RecordCoding::appendKey(out, "steps");
    RecordCoding::appendInteger(out, steps);
    out += ',';
    RecordCoding::appendKey(out, "distance");
    RecordCoding::appendNumber(out, distance);
    out += ',';
    RecordCoding::appendKey(out, "isCurrentUser");
    out += isCurrentUser ? "true" : "false";
    out += '}';
}

std::optional<QString> TrodboardWidgetSnapshot::jsonText() const
{
    // JSON has no way to write infinity or NaN, so the numbers are checked on the tree before any
    // byte is written. A number field that is missing from toJson would escape this check.
    if (!Json::isFinite(toJson()))
        return std::nullopt;
    QByteArray out;
    out += '{';
    RecordCoding::appendKey(out, "boardKey");
    RecordCoding::appendString(out, boardKey);
    out += ',';
    RecordCoding::appendKey(out, "boardDisplayName");
    RecordCoding::appendString(out, boardDisplayName);
    out += ',';
    RecordCoding::appendKey(out, "dateString");
    RecordCoding::appendString(out, dateString);
    out += ',';
    RecordCoding::appendKey(out, "rankMode");
    RecordCoding::appendString(out, rankMode);
    out += ',';
    RecordCoding::appendKey(out, "topRows");
    out += '[';
    for (qsizetype i = 0; i < topRows.size(); ++i) {
        // The comma goes before each row except the first: two rows give [a,b], none gives [].
        if (i > 0)
            out += ',';
        topRows[i].appendJson(out);
    }
    out += ']';
    // Without a current user the key is left out altogether, which fromJson accepts; it would
    // refuse a null.
    if (currentUser) {
        out += ',';
        RecordCoding::appendKey(out, "currentUser");
        currentUser->appendJson(out);
    }
    out += ',';
    RecordCoding::appendKey(out, "fetchedAt");
    RecordCoding::appendDate(out, fetchedAt);
    out += '}';
    return QString::fromUtf8(out);
}

// Stores each snapshot as its own JSON text under its map key. An empty map encodes to an empty
// map, which is a value and not a failure.
std::optional<QVariant> WidgetSnapshotsCodec::encode(const QMap<QString, TrodboardWidgetSnapshot>& value)
{
    QVariantMap map;
    for (auto it = value.begin(); it != value.end(); ++it) {
        const auto text = it.value().jsonText();
        // A single snapshot that cannot be written fails the whole map, so the caller never gets a
        // partial one.
        if (!text)
            return std::nullopt;
        map.insert(it.key(), *text);
    }
    return QVariant(map);
}

std::optional<QMap<QString, TrodboardWidgetSnapshot>> WidgetSnapshotsCodec::decode(const QVariant& stored)
{
    // Reading goes through the general codec for the same map type; only the writing is particular
    // to this codec.
    return SettingsCodec<QMap<QString, TrodboardWidgetSnapshot>>::decode(stored);
}

QJsonObject TrodboardWidgetSnapshot::toJson() const
{
    QJsonArray rows;
    for (const auto& row : topRows)
        rows.append(row.toJson());
    // The date goes in as a plain number of seconds, so the finite check in jsonText covers it as
    // well.
    QJsonObject object{{QStringLiteral("boardKey"), boardKey},
                       {QStringLiteral("boardDisplayName"), boardDisplayName},
                       {QStringLiteral("dateString"), dateString},
                       {QStringLiteral("rankMode"), rankMode},
                       {QStringLiteral("topRows"), rows},
                       {QStringLiteral("fetchedAt"), Json::secondsSinceReferenceDate(fetchedAt)}};
    if (currentUser)
        object.insert(QStringLiteral("currentUser"), currentUser->toJson());
    return object;
}

std::optional<TrodboardWidgetSnapshot> TrodboardWidgetSnapshot::fromJson(const QJsonObject& object)
{
    const auto boardKey = stringAt(object, "boardKey");
    const auto boardDisplayName = stringAt(object, "boardDisplayName");
    const auto dateString = stringAt(object, "dateString");
    const auto rankMode = stringAt(object, "rankMode");
    const auto fetchedAt = Json::readDate(object.value(QLatin1String("fetchedAt")));
    const QJsonValue topRows = object.value(QLatin1String("topRows"));
    const QJsonValue currentUser = object.value(QLatin1String("currentUser"));
    // Only the current user is optional. An empty topRows array passes, as it is still an array.
    if (!boardKey || !boardDisplayName || !dateString || !rankMode || !fetchedAt || !topRows.isArray())
        return std::nullopt;
    // Filled by position: the empty list and the none stand for topRows and currentUser, which are
    // read below.
    TrodboardWidgetSnapshot snapshot{*boardKey, *boardDisplayName, *dateString, *rankMode,
                                     {},        std::nullopt,      *fetchedAt};
    for (const QJsonValue element : topRows.toArray()) {
        const auto row = element.isObject() ? TrodboardWidgetRow::fromJson(element.toObject()) : std::nullopt;
        // An element that is no object and a row that fails to parse are treated alike. Skipping
        // the bad one would leave a ranking with a silent gap.
        if (!row)
            return std::nullopt;
        snapshot.topRows.append(*row);
    }
    // A missing key means no current user; a key holding null or an unreadable row refuses the
    // snapshot.
    if (!currentUser.isUndefined()) {
        const auto row = currentUser.isObject() ? TrodboardWidgetRow::fromJson(currentUser.toObject()) : std::nullopt;
        if (!row)
            return std::nullopt;
        snapshot.currentUser = row;
    }
    return snapshot;
}

QJsonObject TrodboardJoinedGroupCache::toJson() const
{
    return {{QStringLiteral("id"), uuidText(id)}, {QStringLiteral("name"), name}};
}

std::optional<TrodboardJoinedGroupCache> TrodboardJoinedGroupCache::fromJson(const QJsonObject& object)
{
    const auto id = uuidAt(object, "id");
    const auto name = stringAt(object, "name");
    // Both fields must be present as strings, and the id must be a full UUID; an empty name is
    // accepted.
    if (!id || !name)
        return std::nullopt;
    return TrodboardJoinedGroupCache{*id, *name};
}

namespace LeaderboardSettings {

const SettingsKey<QMap<QString, TrodboardWidgetSnapshot>, WidgetSnapshotsCodec>& trodboardWidgetSnapshots()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference. The codec is named explicitly so that writing goes through jsonText.
    static const SettingsKey<QMap<QString, TrodboardWidgetSnapshot>, WidgetSnapshotsCodec> key(
        QStringLiteral("trodboardWidgetSnapshots"), {});
    return key;
}

const SettingsKey<QList<TrodboardJoinedGroupCache>>& trodboardJoinedGroupsCache()
{
    // No codec is named here, so this list is stored the way SettingsKey does by default.
    static const SettingsKey<QList<TrodboardJoinedGroupCache>> key(QStringLiteral("trodboardJoinedGroupsCache"), {});
    return key;
}

} // namespace LeaderboardSettings
} // namespace vexlo::leaderboard
