#pragma once
// What the session screen shows of the running (or mirrored) workout: the tiles, the workout clock, the
// controls, the route and the user's position. Pace and speed are refreshed at most every 5 s while the workout
// runs, the weather every 300 s; the clock redraws on the timeline schedule. Every timer runs on the installed
// clock.
#include "app/live-workout/manager/LiveWorkoutSource.h"
#include "app/live-workout/metrics/MetricsTimelineSchedule.h"
#include "app/live-workout/session/SessionTileModel.h"
#include "app/settings/SettingsFollower.h"
#include "platform/core/Timer.h"
#include "platform/maps/MapCoordinate.h"

#include "platform/ui/Services.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace vexlo {

class LocationManager;

class SessionPresenter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    /// What plays the feedback (the view hands in the `Haptics` singleton); while none is set there is none.
    Q_PROPERTY(vexlo::ui::Haptics* haptics READ haptics WRITE setHaptics NOTIFY hapticsChanged REQUIRED)
    /// The settings whose unit changes the tiles follow (a SettingsManager), set by its view; none keeps the
    /// units until the next refresh.
    Q_PROPERTY(QObject* settings READ settingsObject WRITE setSettingsObject NOTIFY settingsManagerChanged REQUIRED)
    Q_PROPERTY(vexlo::LiveWorkoutSource* workoutManager READ workoutManager WRITE setWorkoutManager NOTIFY
                   workoutManagerChanged)
    /// The app's location manager (a LocationManager); the map follows its current location.
    Q_PROPERTY(
        QObject* locationManager READ locationManagerObject WRITE setLocationManager NOTIFY locationManagerChanged)
    /// The wide layout (regular width) instead of the compact one.
    Q_PROPERTY(bool regular READ regular WRITE setRegular NOTIFY regularChanged)
    /// The dimmed screen's mode: the clock redraws once a second.
    Q_PROPERTY(bool lowFrequency READ lowFrequency WRITE setLowFrequency NOTIFY lowFrequencyChanged)

    Q_PROPERTY(vexlo::SessionTileModel* tiles READ tiles CONSTANT)
    Q_PROPERTY(int columns READ columns NOTIFY tilesChanged)
    Q_PROPERTY(double elapsedTime READ elapsedTime NOTIFY elapsedTimeChanged)
    Q_PROPERTY(QString elapsedText READ elapsedText NOTIFY elapsedTimeChanged)
    Q_PROPERTY(QString durationTitle READ durationTitle CONSTANT)

    Q_PROPERTY(bool isPaused READ isPaused NOTIFY stateChanged)
    Q_PROPERTY(bool isMirrored READ isMirrored NOTIFY stateChanged)
    Q_PROPERTY(bool showsControls READ showsControls NOTIFY stateChanged)
    Q_PROPERTY(bool showsEndButton READ showsEndButton NOTIFY stateChanged)
    Q_PROPERTY(QString pauseTitle READ pauseTitle NOTIFY stateChanged)
    Q_PROPERTY(QString pauseSymbol READ pauseSymbol NOTIFY stateChanged)
    Q_PROPERTY(QString endTitle READ endTitle CONSTANT)
    Q_PROPERTY(QString liveTitle READ liveTitle CONSTANT)
    Q_PROPERTY(QString startLine READ startLine NOTIFY tilesChanged)

    /// `coordinate` values of the route so far. It changes only when the route is replaced; a batch of a
    /// recording workout comes as `routeAppended` with just its points, for the map to add to its line.
    Q_PROPERTY(QList<vexlo::maps::Coordinate> routeCoordinates READ routeCoordinates NOTIFY routeChanged)
    /// The route has a point; read it rather than `routeCoordinates`, which converts every point.
    Q_PROPERTY(bool hasRoute READ hasRoute NOTIFY routeSummaryChanged)
    Q_PROPERTY(bool showsRouteLine READ showsRouteLine NOTIFY routeSummaryChanged)
    Q_PROPERTY(bool showsStartAnnotation READ showsStartAnnotation NOTIFY routeSummaryChanged)
    Q_PROPERTY(vexlo::maps::Coordinate startCoordinate READ startCoordinate NOTIFY routeSummaryChanged)
    Q_PROPERTY(QString startTitle READ startTitle CONSTANT)
    Q_PROPERTY(bool hasUserLocation READ hasUserLocation NOTIFY userLocationChanged)
    Q_PROPERTY(vexlo::maps::Coordinate userLocation READ userLocation NOTIFY userLocationChanged)

public:
    ui::Haptics* haptics() const { return haptics_; }
    void setHaptics(ui::Haptics* haptics)
    {
        if (haptics == haptics_)
            return;
        haptics_ = haptics;
        Q_EMIT hapticsChanged();
    }
    enum class Feedback { success, warning, error };
    Q_ENUM(Feedback)

    explicit SessionPresenter(QObject* parent = nullptr);
    ~SessionPresenter() override;

    LiveWorkoutSource* workoutManager() const { return source_; }
    void setWorkoutManager(LiveWorkoutSource* source);
    QObject* settingsObject() const { return settings_.manager(); }
    void setSettingsObject(QObject* settings);
    QObject* locationManagerObject() const;
    void setLocationManager(QObject* manager);
    bool regular() const { return regular_; }
    void setRegular(bool regular);
    bool lowFrequency() const { return lowFrequency_; }
    void setLowFrequency(bool lowFrequency);

    SessionTileModel* tiles() { return &tiles_; }
    int columns() const { return columns_; }
    double elapsedTime() const { return elapsedTime_; }
    QString elapsedText() const;
    static QString durationTitle();
    bool isPaused() const;
    bool isRunning() const;
    bool isMirrored() const { return source_ && source_->isMirrored(); }
    bool showsControls() const { return !isMirrored(); }
    /// While paused, and while a pause could not be recorded: the person can still end the workout.
    bool showsEndButton() const { return showsControls() && (isPaused() || (source_ && source_->isPauseUnsaved())); }
    QString pauseTitle() const;
    QString pauseSymbol() const;
    static QString endTitle();
    static QString liveTitle();
    QString startLine() const { return startLine_; }
    const QList<maps::Coordinate>& routeCoordinates() const { return route_; }
    bool hasRoute() const { return !route_.isEmpty(); }
    bool showsRouteLine() const { return route_.size() >= 2; }
    bool showsStartAnnotation() const;
    maps::Coordinate startCoordinate() const { return route_.isEmpty() ? maps::Coordinate{} : route_.first(); }
    static QString startTitle();
    bool hasUserLocation() const { return userLocation_.has_value(); }
    maps::Coordinate userLocation() const { return userLocation_.value_or(maps::Coordinate{}); }

    const std::optional<double>& throttledPace() const { return throttledPace_; }
    const std::optional<double>& throttledSpeed() const { return throttledSpeed_; }

    /// The route line's colours: the activity colour at 90 % at the top, 40 % at the bottom.
    Q_INVOKABLE QColor routeTopColor(bool dark) const;
    Q_INVOKABLE QColor routeBottomColor(bool dark) const;
    Q_INVOKABLE QColor activityColor(bool dark) const;

    /// Pause or Resume: a warning haptic before resuming, an error haptic before pausing.
    Q_INVOKABLE void togglePause();
    /// End (offered while paused): a success haptic, then the workout ends.
    Q_INVOKABLE void endWorkout();

Q_SIGNALS:
    void hapticsChanged();
    void settingsManagerChanged();
    void workoutManagerChanged();
    void locationManagerChanged();
    void regularChanged();
    void lowFrequencyChanged();
    void tilesChanged();
    void elapsedTimeChanged();
    void stateChanged();
    void routeChanged();
    /// `coordinate` values of the points added after the route's last one.
    void routeAppended(const QVariantList& coordinates);
    /// Whether the line and the start show, and where the start is.
    void routeSummaryChanged();
    void userLocationChanged();
    /// The location manager reported a new current location: the map goes back to following the user.
    void followUserLocation();
    void feedbackPlayed(vexlo::SessionPresenter::Feedback feedback);

private:
    QPointer<ui::Haptics> haptics_;
    void play(Feedback feedback);
    void onStateChanged();
    void refreshThrottled();
    void requestWeather();
    void refreshTiles();
    void refreshRoute();
    void appendRoute(int count, bool mirrored);
    void refreshUserLocation();
    void refreshElapsedTime();
    void scheduleClock();

    QPointer<LiveWorkoutSource> source_;
    QList<QMetaObject::Connection> sourceConnections_;
    QPointer<LocationManager> locationManager_;
    QMetaObject::Connection locationConnection_;
    bool regular_ = false;
    bool lowFrequency_ = false;
    int lastState_ = 0;

    SessionTileModel tiles_;
    int columns_ = 3;
    QString startLine_;
    std::optional<double> throttledPace_;
    std::optional<double> throttledSpeed_;
    double elapsedTime_ = 0;
    QList<maps::Coordinate> route_;
    std::optional<maps::Coordinate> userLocation_;

    Timer paceTimer_;
    Timer weatherTimer_;
    Timer clockTimer_;
    SettingsFollower settings_;
};

} // namespace vexlo
