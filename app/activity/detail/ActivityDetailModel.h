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
    Q_PROPERTY(QVariant workout MEMBER m_workout NOTIFY workoutChanged)
    /// The stores and managers the screen asks, handed in by its view; before `start`, which waits for them.
    Q_PROPERTY(vexlo::activity::ActivityDetailServices* services READ services WRITE setServices NOTIFY servicesChanged
                   REQUIRED)

    // Route
    Q_PROPERTY(bool isLoadingRoute MEMBER m_isLoadingRoute NOTIFY routeChanged)
    Q_PROPERTY(bool hasRoute MEMBER m_hasRoute NOTIFY routeChanged)
    /// `coordinate` values as drawn (smoothed, or the single stored place).
    Q_PROPERTY(QList<vexlo::maps::Coordinate> routeCoordinates MEMBER m_routeCoordinates NOTIFY routeChanged)
    /// The smoothed route's locations.
    Q_PROPERTY(QList<vexlo::activity::RouteLocation> routeLocations MEMBER m_routeLocations NOTIFY routeChanged)

    // Samples and derived values
    /// A whole number, or undefined.
    Q_PROPERTY(QVariant stepCount MEMBER m_stepCount NOTIFY metricsChanged)
    Q_PROPERTY(QVariantList heartRateSamples MEMBER m_heartRateSamples NOTIFY metricsChanged)
    /// `splitValues` in the current unit system.
    Q_PROPERTY(QVariantList splits MEMBER m_splits NOTIFY metricsChanged)
    Q_PROPERTY(QVariantList previousWorkouts MEMBER m_previousWorkouts NOTIFY metricsChanged)
    /// `effortScoreValues`.
    Q_PROPERTY(QVariantMap previousEffortScores MEMBER m_previousEffortScores NOTIFY metricsChanged)
    Q_PROPERTY(vexlo::activity::RecordingDeviceValue recordingDevice MEMBER m_recordingDevice NOTIFY metricsChanged)
    /// `heartRateZonesValue`.
    Q_PROPERTY(QVariant heartRateZones MEMBER m_heartRateZones NOTIFY metricsChanged)
    Q_PROPERTY(bool zonesResolved MEMBER m_zonesResolved NOTIFY metricsChanged)
    Q_PROPERTY(bool heartRateResolved MEMBER m_heartRateResolved NOTIFY metricsChanged)
    Q_PROPERTY(bool stepCountResolved MEMBER m_stepCountResolved NOTIFY metricsChanged)
    Q_PROPERTY(bool distanceSamplesResolved MEMBER m_distanceSamplesResolved NOTIFY metricsChanged)
    Q_PROPERTY(bool workoutMetricsLoaded MEMBER m_workoutMetricsLoaded NOTIFY metricsChanged)

    // Effort
    /// `effortValue`.
    Q_PROPERTY(QVariant effort MEMBER m_effort NOTIFY effortChanged)
    Q_PROPERTY(bool isSavingEffort MEMBER m_isSavingEffort NOTIFY effortChanged)
    Q_PROPERTY(bool effortWriteDenied MEMBER m_effortWriteDenied NOTIFY effortChanged)
    /// The alert is up while it holds an error.
    Q_PROPERTY(vexlo::activity::EffortErrorValue effortError MEMBER m_effortError NOTIFY effortChanged)

    // Coach feedback: undefined, or {feedback, tips, tryNextTime} (`feedbackValue`); it grows while it streams in.
    Q_PROPERTY(QVariant aiFeedback READ aiFeedback NOTIFY feedbackChanged)
    Q_PROPERTY(bool isGeneratingFeedback READ isGeneratingFeedback NOTIFY feedbackChanged)
    /// The lookup or generation has ended, with or without content.
    Q_PROPERTY(bool feedbackResolved READ feedbackResolved NOTIFY feedbackChanged)
    /// Full feedback; a very short workout gets the short note instead.
    Q_PROPERTY(bool isFeedbackEligible READ isFeedbackEligible NOTIFY workoutChanged)

    // Coach chat
    Q_PROPERTY(bool showWorkoutChat MEMBER m_showWorkoutChat NOTIFY presentationChanged)
    /// From system version 26, while the coach chat can be offered.
    Q_PROPERTY(bool showsChatButton READ showsChatButton NOTIFY chatChanged)
    Q_PROPERTY(QString chatButtonSymbol READ chatButtonSymbol CONSTANT)
    Q_PROPERTY(QString chatButtonAccessibleName READ chatButtonAccessibleName CONSTANT)
    /// "Indoor Walk", "Outdoor Row", or the kind's name alone.
    Q_PROPERTY(QString chatSheetTitle READ chatSheetTitle NOTIFY workoutChanged)
    /// The workout's chat once prepared (a WorkoutChatSession); null before. The screen keeps it while it lives.
    Q_PROPERTY(QObject* chatSession READ chatSessionObject NOTIFY chatChanged)
    /// What the chat is about: seconds by zone number (keys as text) and the splits with their average heart rate.
    Q_PROPERTY(QVariantMap timeInZones READ timeInZonesValue NOTIFY metricsChanged)

    // Presentation flags
    Q_PROPERTY(bool isStatsSheetPresented MEMBER m_isStatsSheetPresented NOTIFY presentationChanged)
    /// A StatsPanelPresenter.Detent; medium at first.
    Q_PROPERTY(int selectedDetent MEMBER m_selectedDetent NOTIFY presentationChanged)
    Q_PROPERTY(bool isPresentingSharePreview MEMBER m_isPresentingSharePreview NOTIFY presentationChanged)
    Q_PROPERTY(bool showDeleteConfirmation MEMBER m_showDeleteConfirmation NOTIFY presentationChanged)
    Q_PROPERTY(bool showMapSettingsSheet MEMBER m_showMapSettingsSheet NOTIFY presentationChanged)

    // Deletion
    Q_PROPERTY(bool isDeleting MEMBER m_isDeleting NOTIFY deletionChanged)
    /// Why the last deletion failed; the alert is up while it is not empty.
    Q_PROPERTY(QString deletionFailureText MEMBER m_deletionFailureText NOTIFY deletionChanged)

public:
    intents::UserActivityCenter* userActivities() const { return m_activity.center(); }
    void setUserActivities(intents::UserActivityCenter* center);

    /// The user activity the screen advertises while it shows a workout.
    static QString userActivityType() { return QStringLiteral("com.korvanel.Vexlo.viewingWorkout"); }

    explicit ActivityDetailModel(QObject* parent = nullptr);
    ~ActivityDetailModel() override;

    ActivityDetailServices* services() const { return m_services; }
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

    QVariant aiFeedback() const { return m_aiFeedback; }
    bool isGeneratingFeedback() const { return m_isGeneratingFeedback; }
    bool feedbackResolved() const { return m_feedbackResolved; }
    bool isFeedbackEligible();
    bool showsChatButton() const { return m_showsChatButton; }
    static QString chatButtonSymbol() { return QStringLiteral("apple.intelligence"); }
    static QString chatButtonAccessibleName();
    QString chatSheetTitle();
    QObject* chatSessionObject() const { return m_chatSession.get(); }
    const std::shared_ptr<QObject>& chatSession() const { return m_chatSession; }
    /// The language the coach writes in: stored feedback of another language is ignored.
    QString feedbackLanguageCode() const;
    /// Seconds in each zone from the readings, by zone number.
    std::map<int, double> timeInZones() const;
    QVariantMap timeInZonesValue() const;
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

    QPointer<ActivityDetailServices> m_services;
    std::optional<WorkoutData> m_record;
    QList<DistanceSample> m_distanceSamples;
    quint64 m_generation = 0;
    quint64 m_routeRequest = 0;
    bool m_started = false;
    intents::UserActivity m_activity{userActivityType()};

    QVariant m_workout;
    bool m_isLoadingRoute = true;
    bool m_hasRoute = false;
    QList<maps::Coordinate> m_routeCoordinates;
    QList<RouteLocation> m_routeLocations;
    QVariant m_stepCount;
    QVariantList m_heartRateSamples;
    QVariantList m_splits;
    QVariantList m_previousWorkouts;
    QVariantMap m_previousEffortScores;
    RecordingDeviceValue m_recordingDevice;
    QVariant m_heartRateZones;
    bool m_zonesResolved = false;
    bool m_heartRateResolved = false;
    bool m_stepCountResolved = false;
    bool m_distanceSamplesResolved = false;
    bool m_workoutMetricsLoaded = false;
    QVariant m_effort;
    bool m_isSavingEffort = false;
    bool m_effortWriteDenied = false;
    EffortErrorValue m_effortError;
    QVariant m_aiFeedback;
    bool m_isGeneratingFeedback = false;
    bool m_feedbackResolved = false;
    WorkoutCoach::Writing m_feedbackGeneration;
    bool m_showWorkoutChat = false;
    bool m_showsChatButton = false;
    bool m_feedbackReady = false;
    std::shared_ptr<QObject> m_chatSession;
    bool m_isStatsSheetPresented = false;
    int m_selectedDetent = 1;
    bool m_isPresentingSharePreview = false;
    bool m_showDeleteConfirmation = false;
    bool m_showMapSettingsSheet = false;
    bool m_isDeleting = false;
    QString m_deletionFailureText;
    SettingsFollower settings_;
};

template <typename T, typename Apply> std::function<void(T)> ActivityDetailModel::onMain(Apply apply)
{
    QPointer<ActivityDetailModel> self(this);
    const quint64 generation = m_generation;
    return [self, generation, apply = std::move(apply)](T value) {
        MainThread::dispatch([self, generation, apply, value = std::move(value)]() mutable {
            if (self && self->m_generation == generation)
                apply(*self, std::move(value));
        });
    };
}

} // namespace vexlo::activity
