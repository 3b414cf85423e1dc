#pragma once
// What the ranking widget reads from the app-group suite: a snapshot of each board as last loaded, and the
// groups the user has joined. Stored as JSON texts (dates as seconds since 2001-01-01 UTC, UUIDs upper case,
// optional keys only when present).

#include "app/settings/SettingsKey.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QUuid>

#include <optional>

namespace vexlo::leaderboard {

/// The widget kind whose timelines the leaderboard reloads.
inline constexpr const char* rankingWidgetKind = "TrodboardRankingWidget";

/// One ranked person in a widget snapshot.
struct TrodboardWidgetRow
{
    qint64 rank = 0;
    QUuid userId;
    QString displayName;
    std::optional<QString> countryCode;
    qint64 steps = 0;
    double distance = 0;
    bool isCurrentUser = false;

    QJsonObject toJson() const;
    static std::optional<TrodboardWidgetRow> fromJson(const QJsonObject& object);
    /// The JSON text with the keys in field order.
    void appendJson(QByteArray& out) const;
    bool operator==(const TrodboardWidgetRow&) const = default;
};

/// A board as it was last loaded: its name, day, rank mode, top five rows and the user's own row.
struct TrodboardWidgetSnapshot
{
    QString boardKey;
    QString boardDisplayName;
    QString dateString;
    QString rankMode;
    QList<TrodboardWidgetRow> topRows;
    std::optional<TrodboardWidgetRow> currentUser;
    QDateTime fetchedAt;

    QJsonObject toJson() const;
    static std::optional<TrodboardWidgetSnapshot> fromJson(const QJsonObject& object);
    /// The JSON text with the keys in field order, as the widget's reader expects the record; none when a number
    /// cannot be carried (not finite).
    std::optional<QString> jsonText() const;
    bool operator==(const TrodboardWidgetSnapshot&) const = default;
};

/// A joined group, for the widget's board choice and the search index.
struct TrodboardJoinedGroupCache
{
    QUuid id;
    QString name;

    QJsonObject toJson() const;
    static std::optional<TrodboardJoinedGroupCache> fromJson(const QJsonObject& object);
    bool operator==(const TrodboardJoinedGroupCache&) const = default;
};

/// The snapshot dictionary's stored form: a dictionary of the snapshots' JSON texts, keys in field order.
struct WidgetSnapshotsCodec
{
    static std::optional<QVariant> encode(const QMap<QString, TrodboardWidgetSnapshot>& value);
    static std::optional<QMap<QString, TrodboardWidgetSnapshot>> decode(const QVariant& stored);
};

namespace LeaderboardSettings {
/// Board key to snapshot.
const SettingsKey<QMap<QString, TrodboardWidgetSnapshot>, WidgetSnapshotsCodec>& trodboardWidgetSnapshots();
/// The user's groups, in the order of the group list.
const SettingsKey<QList<TrodboardJoinedGroupCache>>& trodboardJoinedGroupsCache();
} // namespace LeaderboardSettings

} // namespace vexlo::leaderboard
