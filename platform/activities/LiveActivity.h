#pragma once
// One live activity: a small, changing status of something under way (a workout), shown outside the app's
// screens until it is dismissed. Its attributes are fixed at the request; its content is replaced by each update.
#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace vexlo::activities {

class ActivityCenter;

enum class ActivityState {
    active,    ///< shown and current
    ended,     ///< ended by the app; still shown until its dismissal time
    dismissed, ///< gone: removed from the screen and from the centre
    stale,     ///< shown, but its stale date passed without an update
};

QString activityStateName(ActivityState state);

/// What an activity shows: the app's content state (its own keyed JSON), when it goes stale and how relevant
/// it is next to other activities.
struct ActivityContent
{
    QJsonObject state;
    std::optional<QDateTime> staleDate;
    double relevanceScore = 0;

    bool operator==(const ActivityContent& other) const;
};

/// When an ended activity leaves the screen.
struct DismissalPolicy
{
    enum class Kind {
        byDefault, ///< four hours after the end, as the platform keeps an ended activity
        immediate,
        after, ///< at `date`, at the latest four hours after the end
    };
    Kind kind = Kind::byDefault;
    QDateTime date;

    static DismissalPolicy standard() { return {}; }
    static DismissalPolicy immediately() { return {Kind::immediate, {}}; }
    static DismissalPolicy at(const QDateTime& date) { return {Kind::after, date}; }
    bool operator==(const DismissalPolicy&) const = default;
};

enum class PushType { none, token };

/// The text an activity shows on the desktop and in the app's banner, made by the formatter its caller
/// registered for its attributes type.
struct ActivityPresentation
{
    QString symbol;
    QString title;
    QStringList lines;
    bool operator==(const ActivityPresentation&) const = default;
};

using ActivityFormatter =
    std::function<ActivityPresentation(const QJsonObject& attributes, const ActivityContent& content)>;

/// The handle of one activity. The centre drives it; the app holds it (a shared pointer, so a handle kept
/// after the dismissal stays safe to ask and to call, and does nothing). Lives on the GUI thread.
class LiveActivity : public QObject
{
    Q_OBJECT
public:
    ~LiveActivity() override;

    QString id() const { return id_; }
    QString attributesType() const { return attributesType_; }
    QJsonObject attributes() const { return attributes_; }
    ActivityState activityState() const { return state_; }
    ActivityContent content() const { return content_; }
    /// Given when the request asked for a push token; none otherwise.
    std::optional<QByteArray> pushToken() const { return pushToken_; }
    /// When an ended activity is dismissed; none before the end.
    std::optional<QDateTime> dismissalDate() const { return dismissalDate_; }

    /// Replaces the content; a stale activity is active again. No effect once ended or dismissed.
    void update(const ActivityContent& content);
    /// Ends the activity, with `content` as its last content when given, and arms its dismissal. An ended
    /// activity may be ended again (a new last content, a new dismissal); a dismissed one is left alone.
    void end(const std::optional<ActivityContent>& content,
             const DismissalPolicy& policy = DismissalPolicy::standard());

Q_SIGNALS:
    /// Every change of `activityState`, in order; `dismissed` is the last.
    void activityStateUpdated(vexlo::activities::ActivityState state);
    /// Every new content, from an update or the end.
    void contentUpdated(const vexlo::activities::ActivityContent& content);

private:
    friend class ActivityCenter;
    LiveActivity(ActivityCenter* center, QString id, QString attributesType, QJsonObject attributes,
                 ActivityContent content, std::optional<QByteArray> pushToken);

    void setState(ActivityState state);

    QPointer<ActivityCenter> center_;
    QString id_;
    QString attributesType_;
    QJsonObject attributes_;
    ActivityContent content_;
    std::optional<QByteArray> pushToken_;
    ActivityState state_ = ActivityState::active;
    std::optional<QDateTime> dismissalDate_;
};

} // namespace vexlo::activities

Q_DECLARE_METATYPE(vexlo::activities::ActivityState)
Q_DECLARE_METATYPE(vexlo::activities::ActivityContent)
