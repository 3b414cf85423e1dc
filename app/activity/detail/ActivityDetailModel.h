#pragma once
// The state of the workout detail screen: the workout it was opened with, everything its loads bring in (route,
// samples, splits, zones, effort, earlier workouts, recording device), the flags of its sheets and alerts, and the
// effort and deletion commands. Views read it through QML values (ActivityDetailPresenter.h).
//
// Store answers arrive on any thread; each hops to the GUI thread and is dropped there when the model has been
// stopped since it asked (or is gone).
#include "app/activity/detail/ActivityDetailPresenter.h"
#include "app/activity/detail/ActivityDetailServices.h"
#include "app/settings/SettingsFollower.h"
#include "platform/core/MainThread.h"
#include "platform/intents/UserActivity.h"
#include "platform/maps/MapCoordinate.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace vexlo::activity {

class ActivityDetailModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    /// The settings whose changes redraw it, set by its view; none while it has none.
    Q_PROPERTY(QObject* settings READ settings WRITE setSettingsObject NOTIFY settingsChanged REQUIRED)
    /// Where the screen advertises what it shows: the Vexlo.UI singleton `UserActivities`.
    Q_PROPERTY(vexlo::intents::UserActivityCenter* userActivities READ userActivities WRITE setUserActivities NOTIFY
                   userActivitiesChanged REQUIRED)

    /// The workout as a `workoutValue`; set once, before `start`.
    Q_PROPERTY(QVariant workout MEMBER workout_ NOTIFY workoutChanged)
    /// The stores and managers the screen asks, handed in by its view; before `start`, which waits for them.
    Q_PROPERTY(vexlo::activity::ActivityDetailServices* services READ services WRITE setServices NOTIFY servicesChanged
                   REQUIRED)

    // Route
    Q_PROPERTY(bool isLoadingRoute MEMBER isLoadingRoute_ NOTIFY routeChanged)
    Q_PROPERTY(bool hasRoute MEMBER hasRoute_ NOTIFY routeChanged)
    /// `coordinate` values as drawn (smoothed, or the single stored place).
    Q_PROPERTY(QList<vexlo::maps::Coordinate> routeCoordinates MEMBER routeCoordinates_ NOTIFY routeChanged)
    /// The smoothed route's locations.
    Q_PROPERTY(QList<vexlo::activity::RouteLocation> routeLocations MEMBER routeLocations_ NOTIFY routeChanged)

    // Samples and derived values
    /// A whole number, or undefined.
    Q_PROPERTY(QVariant stepCount MEMBER stepCount_ NOTIFY metricsChanged)
    Q_PROPERTY(
        QList<vexlo::activity::HeartRateSampleValue> heartRateSamples MEMBER heartRateSamples_ NOTIFY metricsChanged)
    /// `splitValues` in the current unit system.
    Q_PROPERTY(QVariantList splits MEMBER splits_ NOTIFY metricsChanged)
    Q_PROPERTY(QVariantList previousWorkouts MEMBER previousWorkouts_ NOTIFY metricsChanged)
    /// `effortScoreValues`.
    Q_PROPERTY(QVariantMap previousEffortScores MEMBER previousEffortScores_ NOTIFY metricsChanged)
    Q_PROPERTY(vexlo::activity::RecordingDeviceValue recordingDevice MEMBER recordingDevice_ NOTIFY metricsChanged)
    /// `heartRateZonesValue`.
    Q_PROPERTY(QVariant heartRateZones MEMBER heartRateZones_ NOTIFY metricsChanged)
    Q_PROPERTY(bool zonesResolved MEMBER zonesResolved_ NOTIFY metricsChanged)
    Q_PROPERTY(bool heartRateResolved MEMBER heartRateResolved_ NOTIFY metricsChanged)
    Q_PROPERTY(bool stepCountResolved MEMBER stepCountResolved_ NOTIFY metricsChanged)
    Q_PROPERTY(bool distanceSamplesResolved MEMBER distanceSamplesResolved_ NOTIFY metricsChanged)
    Q_PROPERTY(bool workoutMetricsLoaded MEMBER workoutMetricsLoaded_ NOTIFY metricsChanged)

    // Effort
    /// `effortValue`.
    Q_PROPERTY(QVariant effort MEMBER effort_ NOTIFY effortChanged)
    Q_PROPERTY(bool isSavingEffort MEMBER isSavingEffort_ NOTIFY effortChanged)
    Q_PROPERTY(bool effortWriteDenied MEMBER effortWriteDenied_ NOTIFY effortChanged)
    /// The alert is up while it holds an error.
    Q_PROPERTY(vexlo::activity::EffortErrorValue effortError MEMBER effortError_ NOTIFY effortChanged)

    // Coach feedback: undefined, or {feedback, tips, tryNextTime} (`feedbackValue`); it grows while it streams in.
    Q_PROPERTY(QVariant aiFeedback READ aiFeedback NOTIFY feedbackChanged)
    Q_PROPERTY(bool isGeneratingFeedback READ isGeneratingFeedback NOTIFY feedbackChanged)
    /// The lookup or generation has ended, with or without content.
    Q_PROPERTY(bool feedbackResolved READ feedbackResolved NOTIFY feedbackChanged)
    /// Full feedback; a very short workout gets the short note instead.
    Q_PROPERTY(bool isFeedbackEligible READ isFeedbackEligible NOTIFY workoutChanged)

    // Coach chat
    Q_PROPERTY(bool showWorkoutChat MEMBER showWorkoutChat_ NOTIFY presentationChanged)
    /// From system version 26, while the coach chat can be offered.
    Q_PROPERTY(bool showsChatButton READ showsChatButton NOTIFY chatChanged)
    Q_PROPERTY(QString chatButtonSymbol READ chatButtonSymbol CONSTANT)
    Q_PROPERTY(QString chatButtonAccessibleName READ chatButtonAccessibleName CONSTANT)
    /// "Indoor Walk", "Outdoor Row", or the kind's name alone.
    Q_PROPERTY(QString chatSheetTitle READ chatSheetTitle NOTIFY workoutChanged)
    /// The workout's chat once prepared (a WorkoutChatSession); null before. The screen keeps it while it lives.
    Q_PROPERTY(QObject* chatSession READ chatSessionObject NOTIFY chatChanged)
    /// What the chat is about: seconds by zone number and the splits with their average heart rate.
    Q_PROPERTY(QList<vexlo::activity::ZoneTimeValue> timeInZones READ timeInZonesValue NOTIFY metricsChanged)

    // Presentation flags
    Q_PROPERTY(bool isStatsSheetPresented MEMBER isStatsSheetPresented_ NOTIFY presentationChanged)
    /// A StatsPanelPresenter.Detent; medium at first.
    Q_PROPERTY(int selectedDetent MEMBER selectedDetent_ NOTIFY presentationChanged)
    Q_PROPERTY(bool isPresentingSharePreview MEMBER isPresentingSharePreview_ NOTIFY presentationChanged)
    Q_PROPERTY(bool showDeleteConfirmation MEMBER showDeleteConfirmation_ NOTIFY presentationChanged)
    Q_PROPERTY(bool showMapSettingsSheet MEMBER showMapSettingsSheet_ NOTIFY presentationChanged)

    // Deletion
    Q_PROPERTY(bool isDeleting MEMBER isDeleting_ NOTIFY deletionChanged)
    /// Why the last deletion failed; the alert is up while it is not empty.
    Q_PROPERTY(QString deletionFailureText MEMBER deletionFailureText_ NOTIFY deletionChanged)

public:
    intents::UserActivityCenter* userActivities() const { return activity_.center(); }
    void setUserActivities(intents::UserActivityCenter* center);

    /// The user activity the screen advertises while it shows a workout.
    static QString userActivityType() { return QStringLiteral("com.korvanel.Vexlo.viewingWorkout"); }

    explicit ActivityDetailModel(QObject* parent = nullptr);
    ~ActivityDetailModel() override;

    ActivityDetailServices* services() const { return services_; }
    void setServices(ActivityDetailServices* services);

    /// The screen appeared: the three loads start and the user activity becomes current.
    Q_INVOKABLE void start();
    /// The screen went away: every answer and timer still outstanding is dropped.
    Q_INVOKABLE void stop();
    /// Asks for the route again (the map placeholder's Retry).
    Q_INVOKABLE void loadRoute();
    Q_INVOKABLE void saveEffort(int score);
    Q_INVOKABLE void clearEffort();
    /// The effort alert was closed by any button.
    Q_INVOKABLE void clearEffortError();
    /// "Delete" in the confirmation; the screen leaves on `dismissRequested` only once the workout is gone.
    Q_INVOKABLE void confirmDeleteWorkout();
    Q_INVOKABLE void clearDeletionFailure();
    /// "Open Health": the health store's access screen.
    Q_INVOKABLE void openHealthAccess();

    /// `splits` from the distance samples at the split length of the current unit system.
    void recomputeSplits();
    /// Sets `workoutMetricsLoaded` once every answer the workout's kind waits for has come.
    void updateWorkoutMetricsLoaded();

    /// The cached feedback, else the stored one in the current language, else (once the metrics are loaded) a new
    /// generation.
    Q_INVOKABLE void loadFeedback();
    /// Drops the feedback and writes it anew; ignored while a generation runs.
    Q_INVOKABLE void regenerateFeedback();
    /// Gets the workout's chat from the chat store once the feedback is ready.
    Q_INVOKABLE void prepareChatSession();
    /// The chat button: the sheet opens with the workout's chat.
    Q_INVOKABLE void openWorkoutChat();

    QVariant aiFeedback() const { return aiFeedback_; }
    bool isGeneratingFeedback() const { return isGeneratingFeedback_; }
    bool feedbackResolved() const { return feedbackResolved_; }
    bool isFeedbackEligible();
    bool showsChatButton() const { return showsChatButton_; }
    static QString chatButtonSymbol() { return QStringLiteral("apple.intelligence"); }
    static QString chatButtonAccessibleName();
    QString chatSheetTitle();
    QObject* chatSessionObject() const { return chatSession_.get(); }
    const std::shared_ptr<QObject>& chatSession() const { return chatSession_; }
    /// The language the coach writes in: stored feedback of another language is ignored.
    QString feedbackLanguageCode() const;
    /// Seconds in each zone from the readings, by zone number.
    std::map<int, double> timeInZones() const;
    QList<ZoneTimeValue> timeInZonesValue() const;
    /// Each split with the average of the readings inside it, rounded.
    QList<WorkoutSplitStat> splitStats() const;
    /// Feedback for a workout shorter than 300 seconds, or a walk, run or hike with a distance under 1000 m, is
    /// the short note.
    static bool isFeedbackEligible(const WorkoutData& workout);

    /// The kinds that count steps, and the kinds that have distance samples and splits.
    static bool isStepWorkout(const QString& workoutType);
    static bool isDistanceWorkout(const QString& workoutType);

    SettingsManager* settings() const { return settings_.manager(); }
    void setSettings(SettingsManager* settings);
    void setSettingsObject(QObject* settings) { setSettings(qobject_cast<SettingsManager*>(settings)); }

Q_SIGNALS:
    void settingsChanged();
    void userActivitiesChanged();
    void workoutChanged();
    void servicesChanged();
    void routeChanged();
    /// The route is known (after a load or a retry): the screen fits the camera to it.
    void routeLoaded();
    void metricsChanged();
    void effortChanged();
    void feedbackChanged();
    void presentationChanged();
    void deletionChanged();
    /// The workout is gone: the screen closes.
    void dismissRequested();
    /// "Open Health" was chosen: the screen shows the health store's access settings.
    void healthAccessRequested();
    /// The review manager chose to ask for a store rating (after the workout's metrics loaded).
    void reviewRequested();
    void chatChanged();

private:
    /// A completion that carries its answer to the GUI thread and applies it there only while this model lives
    /// and has not been stopped since the completion was made.
    template <typename T, typename Apply> std::function<void(T)> onMain(Apply apply);

    /// The workout of the `workout` value, read once.
    const std::optional<WorkoutData>& record();
    void loadWorkoutDetails();
    void applyRoute(const std::optional<std::vector<health::Location>>& locations);
    void loadPreviousEffortScores();
    void fetchPreviousEffort(const std::shared_ptr<QList<WorkoutData>>& pending, QHash<QUuid, int> scores);
    void loadHeartRateZones();
    void loadEffort();
    bool effortLoadsAvailable() const;
    void finishEffortWrite(const WorkoutEffort::WriteResult& result, const WorkoutEffort& previous,
                           const WorkoutEffort& optimistic, bool isSave, int score);
    void revertEffort(const WorkoutEffort& previous, const WorkoutEffort& optimistic, const WorkoutEffortError& error);
    void setMetricsLoaded();
    void updateUserActivity();
    void askForReview();
    /// Reads whether the chat can be offered now.
    void updateChatAvailability();
    bool coachChatAvailable() const;
    /// Applies a stored or cached record and marks the feedback resolved; false when there is none.
    bool takeKnownFeedback();
    /// Streams new feedback into `aiFeedback`; resolves the feedback when it ends.
    void generateFeedback();
    /// `feedbackReady` may have changed: the chat is prepared when it has turned true.
    void feedbackStateChanged();
    /// Gets the workout's chat from the store and keeps it.
    void holdChatSession();
    void setFeedback(const std::optional<WorkoutFeedbackContent>& content);

    QPointer<ActivityDetailServices> services_;
    std::optional<WorkoutData> record_;
    QList<DistanceSample> distanceSamples_;
    quint64 generation_ = 0;
    quint64 routeRequest_ = 0;
    bool started_ = false;
    intents::UserActivity activity_{userActivityType()};

    QVariant workout_;
    bool isLoadingRoute_ = true;
    bool hasRoute_ = false;
    QList<maps::Coordinate> routeCoordinates_;
    QList<RouteLocation> routeLocations_;
    QVariant stepCount_;
    QList<HeartRateSampleValue> heartRateSamples_;
    QVariantList splits_;
    QVariantList previousWorkouts_;
    QVariantMap previousEffortScores_;
    RecordingDeviceValue recordingDevice_;
    QVariant heartRateZones_;
    bool zonesResolved_ = false;
    bool heartRateResolved_ = false;
    bool stepCountResolved_ = false;
    bool distanceSamplesResolved_ = false;
    bool workoutMetricsLoaded_ = false;
    QVariant effort_;
    bool isSavingEffort_ = false;
    bool effortWriteDenied_ = false;
    EffortErrorValue effortError_;
    QVariant aiFeedback_;
    bool isGeneratingFeedback_ = false;
    bool feedbackResolved_ = false;
    WorkoutCoach::Writing feedbackGeneration_;
    bool showWorkoutChat_ = false;
    bool showsChatButton_ = false;
    bool feedbackReady_ = false;
    std::shared_ptr<QObject> chatSession_;
    bool isStatsSheetPresented_ = false;
    int selectedDetent_ = 1;
    bool isPresentingSharePreview_ = false;
    bool showDeleteConfirmation_ = false;
    bool showMapSettingsSheet_ = false;
    bool isDeleting_ = false;
    QString deletionFailureText_;
    SettingsFollower settings_;
};

template <typename T, typename Apply> std::function<void(T)> ActivityDetailModel::onMain(Apply apply)
{
    QPointer<ActivityDetailModel> self(this);
    const quint64 generation = generation_;
    return [self, generation, apply = std::move(apply)](T value) {
        MainThread::dispatch([self, generation, apply, value = std::move(value)]() mutable {
            if (self && self->generation_ == generation)
                apply(*self, std::move(value));
        });
    };
}

} // namespace vexlo::activity
