#pragma once
// A user activity: what the user is doing on screen right now (a type, a title and optionally the app entity it
// shows), advertised while its screen makes it current in the activity centre. Linux has no system service that
// reads activities, so the app's own intents read the current one from the centre the composition root built.
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

namespace vexlo::intents {

class UserActivity;

/// What the current activity advertises, as a copy.
struct ActivityInfo
{
    QString type;
    QString title;
    std::optional<QString> entityIdentifier;

    friend bool operator==(const ActivityInfo&, const ActivityInfo&) = default;
};

/// Where the activities of the screens are advertised: at most one of them is current, and making one current
/// replaces the one before it. Main thread only. QML reads it as the Vexlo.UI singleton `UserActivities`.
class UserActivityCenter : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~UserActivityCenter() override;

    /// The current activity's type, title and entity as they are now; none when no activity is current.
    std::optional<ActivityInfo> current() const;

private:
    friend class UserActivity;
    UserActivity* current_ = nullptr;
};

/// One activity of one screen; main thread only. An activity that goes away resigns.
class UserActivity
{
public:
    explicit UserActivity(QString type);
    ~UserActivity();
    UserActivity(const UserActivity&) = delete;
    UserActivity& operator=(const UserActivity&) = delete;

    const QString& type() const { return type_; }
    const QString& title() const { return title_; }
    void setTitle(QString title);
    /// The app entity the screen shows (its identifier); none when the system version has no entity links.
    const std::optional<QString>& entityIdentifier() const { return entityIdentifier_; }
    void setEntityIdentifier(std::optional<QString> identifier);

    /// Where the activity is advertised; none (the start) advertises nowhere. A current activity that changes
    /// centre resigns in the one before.
    void setCenter(UserActivityCenter* center);
    UserActivityCenter* center() const { return center_; }

    /// Makes this the current activity of its centre (nothing without a centre).
    void becomeCurrent();
    /// Stops advertising this activity; another current activity stays current.
    void resignCurrent();
    bool isCurrent() const;

private:
    friend class UserActivityCenter;
    QString type_;
    QString title_;
    std::optional<QString> entityIdentifier_;
    QPointer<UserActivityCenter> center_;
};

} // namespace vexlo::intents
