#pragma once
// A user activity: what the user is doing on screen right now (a type, a title and optionally the app entity it
// shows), advertised while its screen makes it current. Linux has no system service that reads activities, so
// the app's own intents read the current one through `UserActivity::current()`.
#include <QString>

#include <optional>

namespace vexlo::intents {

/// What the current activity advertises, as a copy.
struct ActivityInfo
{
    QString type;
    QString title;
    std::optional<QString> entityIdentifier;

    friend bool operator==(const ActivityInfo&, const ActivityInfo&) = default;
};

/// One activity of one screen; main thread only. At most one activity of the process is current: making one
/// current replaces the one before it. An activity that goes away resigns.
class UserActivity
{
public:
    explicit UserActivity(QString type);
    ~UserActivity();
    UserActivity(const UserActivity&) = delete;
    UserActivity& operator=(const UserActivity&) = delete;

    const QString& type() const { return m_type; }
    const QString& title() const { return m_title; }
    void setTitle(QString title);
    /// The app entity the screen shows (its identifier); none when the system version has no entity links.
    const std::optional<QString>& entityIdentifier() const { return m_entityIdentifier; }
    void setEntityIdentifier(std::optional<QString> identifier);

    void becomeCurrent();
    /// Stops advertising this activity; another current activity stays current.
    void resignCurrent();
    bool isCurrent() const;

    /// The current activity's type, title and entity as they are now; none when no activity is current.
    static std::optional<ActivityInfo> current();

private:
    QString m_type;
    QString m_title;
    std::optional<QString> m_entityIdentifier;
};

} // namespace vexlo::intents
