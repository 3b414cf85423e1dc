#pragma once

#include "platform/location/LocationService.h"
#include "platform/notifications/DesktopNotificationCenter.h"

#include <QObject>
#include <QQueue>

#include <functional>

namespace vexlo {

/// The app's own permission questions on the desktop (the phone platform asks them itself): the notification
/// centre and the location service ask here, a dialog in the view shows `title` and `message` while
/// `isAsking`, and the person's choice comes back through `answer`. One question at a time, in order.
class PermissionPromptController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isAsking READ isAsking NOTIFY questionChanged)
    Q_PROPERTY(QString title READ title NOTIFY questionChanged)
    Q_PROPERTY(QString message READ message NOTIFY questionChanged)
    Q_PROPERTY(QString allowText READ allowText NOTIFY questionChanged)
    Q_PROPERTY(QString denyText READ denyText NOTIFY questionChanged)
public:
    using QObject::QObject;

    /// Becomes the question of both; call once at launch, before anything asks.
    void install(notifications::DesktopNotificationCenter& center, location::LocationAuthorization& location);

    bool isAsking() const { return !held_ && !questions_.isEmpty(); }
    QString title() const { return isAsking() ? questions_.head().title : QString(); }
    QString message() const { return isAsking() ? questions_.head().message : QString(); }
    QString allowText() const { return isAsking() ? questions_.head().allow : QString(); }
    QString denyText() const { return isAsking() ? questions_.head().deny : QString(); }

    /// The person's choice for the question shown; none while none is shown.
    Q_INVOKABLE void answer(bool allowed);

    /// While held, the questions wait in their order and none is shown: another alert is up, and two on top of
    /// each other can be read by nobody. Released, the first of them is asked.
    void setHeld(bool held);
    bool isHeld() const { return held_; }

    void askNotifications(std::function<void(bool)> answer);
    void askLocation(location::LocationAuthorization::Question question, std::function<void(bool)> answer);

Q_SIGNALS:
    void questionChanged();

private:
    struct Question
    {
        QString title;
        QString message;
        QString allow;
        QString deny;
        std::function<void(bool)> answer;
    };
    void ask(Question question);

    QQueue<Question> questions_;
    bool held_ = false;
};

} // namespace vexlo
