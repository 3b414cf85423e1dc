#pragma once
// The live-activity service on a Linux desktop. Each activity is shown as one desktop notification, replaced in
// place as its content changes and closed when the activity is dismissed, and as the app's own banner
// (LiveActivityBanner.qml) while the app is open. Times (stale dates, dismissal) run on the injected clock.
#include "platform/activities/LiveActivity.h"

#include <QHash>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <map>
#include <memory>
#include <vector>

namespace vexlo {
class DefaultsSuite;
class Timer;
} // namespace vexlo

namespace vexlo::activities {

/// Why a request was refused.
struct ActivityRequestError
{
    enum class Code {
        disabled,          ///< live activities are switched off for the app
        invalidAttributes, ///< no attributes type was given
        tooMany,           ///< the app already runs `maximumOngoingActivities` that have not ended
    };
    Code code = Code::disabled;
    QString message;
};

class ActivityCenter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The live-activity centre is built by the app")
    /// The activity the banner shows: the most relevant one that is not dismissed (the newest among equals).
    Q_PROPERTY(bool bannerVisible READ bannerVisible NOTIFY bannerChanged)
    Q_PROPERTY(QString bannerSymbol READ bannerSymbol NOTIFY bannerChanged)
    Q_PROPERTY(QString bannerTitle READ bannerTitle NOTIFY bannerChanged)
    Q_PROPERTY(QStringList bannerLines READ bannerLines NOTIFY bannerChanged)
    /// The lines in one row, as the banner shows them.
    Q_PROPERTY(QString bannerDetail READ bannerDetail NOTIFY bannerChanged)
    /// A text for assistive technology: the title and the lines.
    Q_PROPERTY(QString bannerAccessibleText READ bannerAccessibleText NOTIFY bannerChanged)

public:
    struct Options
    {
        /// Where the switch lives (key "enabled", on by default): the app's is the suite `settingsSuiteName()`.
        DefaultsSuite& settings;
        /// False: never talk to the desktop (tests of everything but the notification).
        bool useSessionBus = true;
        QString applicationName = QStringLiteral("Vexlo");
        QString desktopEntry = QStringLiteral("vexlo");
        QString iconName = QStringLiteral("vexlo");
    };

    struct Request
    {
        /// Names the kind of attributes, which picks the formatter.
        QString attributesType;
        QJsonObject attributes;
        ActivityContent content;
        PushType pushType = PushType::none;
    };

    /// One of the two is set.
    struct RequestResult
    {
        std::shared_ptr<LiveActivity> activity;
        std::optional<ActivityRequestError> error;
    };

    /// Activities an app may run at once that have not ended, as the platform allows.
    static constexpr int maximumOngoingActivities = 5;
    /// The platform keeps an ended activity on screen this long unless told otherwise.
    static constexpr qint64 longestDismissalDelaySeconds = 4 * 60 * 60;

    explicit ActivityCenter(Options options, QObject* parent = nullptr);
    ~ActivityCenter() override;

    /// The defaults suite that holds the switch: `vexlo-defaults` turns it off with key "enabled".
    static QString settingsSuiteName() { return QStringLiteral("com.korvanel.Vexlo.LiveActivities"); }

    bool areActivitiesEnabled() const;
    void setActivitiesEnabled(bool enabled);

    /// Starts an activity, active, with `request.content`; refused while activities are switched off.
    RequestResult request(const Request& request);
    /// The activities not yet dismissed, oldest first.
    std::vector<std::shared_ptr<LiveActivity>> activities() const { return activities_; }

    /// Installs how activities of `attributesType` are put into words; without one the app's name is shown.
    void registerFormatter(const QString& attributesType, ActivityFormatter formatter);
    ActivityPresentation presentation(const LiveActivity& activity) const;

    /// Takes every activity's notification off the desktop: the activities live in this process and end with
    /// it. Runs by itself when the application quits.
    void closeDesktopNotifications();

    /// The desktop's id of the notification that shows `activity`; 0 while none is known.
    quint32 desktopNotificationId(const QString& activityId) const;

    bool bannerVisible() const { return banner_.has_value(); }
    QString bannerSymbol() const { return banner_ ? banner_->symbol : QString(); }
    QString bannerTitle() const { return banner_ ? banner_->title : QString(); }
    QStringList bannerLines() const { return banner_ ? banner_->lines : QStringList(); }
    QString bannerDetail() const { return banner_ ? banner_->lines.join(QStringLiteral("  ·  ")) : QString(); }
    QString bannerAccessibleText() const;

Q_SIGNALS:
    void activitiesEnabledChanged(bool enabled);
    void bannerChanged();

private:
    friend class LiveActivity;

    struct Desktop
    {
        quint32 id = 0;
        bool waitingForId = false;
        bool closeWhenShown = false;
        std::optional<ActivityPresentation> next;
        std::optional<ActivityPresentation> shown;
    };

    void contentChanged(LiveActivity& activity);
    void ended(LiveActivity& activity, const QDateTime& dismissalDate);
    void dismiss(const QString& id);
    void armStale(LiveActivity& activity);
    void present(const LiveActivity& activity);
    void showOnDesktop(const QString& id, const ActivityPresentation& presentation);
    void closeOnDesktop(const QString& id);
    void logRefusal(const QString& id, const QString& error);
    void refreshBanner();

    Options options_;
    DefaultsSuite* settings_;
    bool busAvailable_ = false;
    std::vector<std::shared_ptr<LiveActivity>> activities_;
    QHash<QString, ActivityFormatter> formatters_;
    std::map<QString, std::unique_ptr<Timer>> staleTimers_;
    std::map<QString, std::unique_ptr<Timer>> dismissalTimers_;
    std::map<QString, Desktop> desktop_;
    std::optional<ActivityPresentation> banner_;
    /// The reason of the last refusal logged; none since a notification was shown.
    std::optional<QString> loggedRefusal_;
};

} // namespace vexlo::activities
