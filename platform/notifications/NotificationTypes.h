#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <QVariantMap>

#include <optional>

namespace vexlo::notifications {

/// Whether the user lets the app post notifications; raw values as the phone platform numbers them.
enum class AuthorizationStatus : int {
    NotDetermined = 0,
    Denied = 1,
    Authorized = 2,
    Provisional = 3,
    Ephemeral = 4,
};

/// What an authorization request asks for; bits as the phone platform numbers them.
enum AuthorizationOption : int {
    BadgeOption = 1 << 0,
    SoundOption = 1 << 1,
    AlertOption = 1 << 2,
    ProvisionalOption = 1 << 6,
};
using AuthorizationOptions = int;

/// What `getNotificationSettings` reports.
struct NotificationSettings
{
    AuthorizationStatus authorizationStatus = AuthorizationStatus::NotDetermined;
    bool operator==(const NotificationSettings&) const = default;
};

/// What a notification shows and carries back when it is tapped.
struct NotificationContent
{
    QString title;
    QString body;
    /// "default" for the platform's notification sound; empty for none.
    QString sound;
    QString categoryIdentifier;
    /// Plain JSON values only (text, numbers, booleans, lists, maps): they are stored and handed back on a tap.
    QVariantMap userInfo;

    bool operator==(const NotificationContent&) const = default;
    QJsonObject toJson() const;
    static std::optional<NotificationContent> fromJson(const QJsonObject& object);
};

/// Calendar fields a calendar trigger matches; an absent field matches any value.
/// `weekday` counts as the platform does: 1 Sunday ... 7 Saturday.
struct DateComponents
{
    std::optional<int> year = std::nullopt;
    std::optional<int> month = std::nullopt;
    std::optional<int> day = std::nullopt;
    std::optional<int> hour = std::nullopt;
    std::optional<int> minute = std::nullopt;
    std::optional<int> second = std::nullopt;
    std::optional<int> weekday = std::nullopt;

    bool operator==(const DateComponents&) const = default;
    bool isEmpty() const { return !year && !month && !day && !hour && !minute && !second && !weekday; }
    /// False when a field lies outside its range (month 13, minute 60 ...).
    bool isValid() const;
    QJsonObject toJson() const;
    static DateComponents fromJson(const QJsonObject& object);

    /// The first moment strictly after `after` whose fields in `zone` match these components. Fields below the
    /// smallest one given are taken at their minimum (hour 8 alone means 08:00:00); a local time that the zone
    /// skips moves to the next existing time, a repeated one takes its first occurrence. nullopt when no such
    /// moment exists within eight years (for example a date in the past).
    std::optional<QDateTime> nextMatch(const QDateTime& after, const QTimeZone& zone) const;
};

/// When a scheduled request fires. An immediate request has no trigger at all.
struct NotificationTrigger
{
    enum class Kind { TimeInterval, Calendar };
    Kind kind = Kind::TimeInterval;
    /// Seconds after the request was added (or after the last firing, when it repeats).
    double timeInterval = 0;
    DateComponents dateComponents;
    bool repeats = false;

    static NotificationTrigger afterInterval(double seconds, bool repeats = false);
    static NotificationTrigger calendar(DateComponents components, bool repeats = false);

    bool operator==(const NotificationTrigger&) const = default;
    QJsonObject toJson() const;
    static std::optional<NotificationTrigger> fromJson(const QJsonObject& object);

    /// The firing after `base` (the moment the request was added, or its last firing).
    std::optional<QDateTime> nextFireDate(const QDateTime& base, const QTimeZone& zone) const;
};

struct NotificationRequest
{
    QString identifier;
    NotificationContent content;
    /// nullopt: deliver at once.
    std::optional<NotificationTrigger> trigger;

    bool operator==(const NotificationRequest&) const = default;
    QJsonObject toJson() const;
    static std::optional<NotificationRequest> fromJson(const QJsonObject& object);
};

/// A notification that reached the user and is still in the notification list.
struct DeliveredNotification
{
    NotificationRequest request;
    QDateTime date;
    bool operator==(const DeliveredNotification&) const = default;
};

/// A button shown with notifications of a category.
struct NotificationAction
{
    enum Option : int {
        Foreground = 1 << 2, ///< opens the app (as the platform numbers the option)
    };
    QString identifier;
    QString title;
    int options = 0;
    bool operator==(const NotificationAction&) const = default;
};

struct NotificationCategory
{
    QString identifier;
    QList<NotificationAction> actions;
    QStringList intentIdentifiers;
    int options = 0;
    bool operator==(const NotificationCategory&) const = default;
};

/// The user tapped a notification (`actionIdentifier` is `defaultActionIdentifier`) or one of its buttons.
struct NotificationResponse
{
    /// The action of a tap on the notification itself (the freedesktop protocol's "default" key).
    static QString defaultActionIdentifier() { return QStringLiteral("default"); }

    QString requestIdentifier;
    QString actionIdentifier;
    QVariantMap userInfo;
    NotificationContent content;
    bool operator==(const NotificationResponse&) const = default;
};

/// Why the notification centre refused a call.
struct NotificationError
{
    enum class Code {
        NotificationsNotAllowed,
        InvalidTrigger,
        InvalidIdentifier,
        PromptUnavailable,
    };
    Code code;
    QString message;
};

QString toString(AuthorizationStatus status);

} // namespace vexlo::notifications
