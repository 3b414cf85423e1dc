#pragma once
// The state of the workout detail screen: the workout it was opened with, everything its loads bring in (route,
// samples, splits, zones, effort, earlier workouts, recording device), the flags of its sheets and alerts, and the
// effort and deletion commands. Views read it through QML values (ActivityDetailValues.h).
//
// SKELETON: the names below are the contract between the screen and its views; the implementation comes next.
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace vexlo::activity {

class ActivityDetailModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    /// The workout as a `workoutValue`; set once, before `start`.
    Q_PROPERTY(QVariant workout MEMBER m_workout NOTIFY workoutChanged)

    // Route
    Q_PROPERTY(bool isLoadingRoute MEMBER m_isLoadingRoute NOTIFY routeChanged)
    Q_PROPERTY(bool hasRoute MEMBER m_hasRoute NOTIFY routeChanged)
    /// `coordinate` values as drawn (smoothed, or the single stored place).
    Q_PROPERTY(QVariantList routeCoordinates MEMBER m_routeCoordinates NOTIFY routeChanged)
    /// `locationValues` of the smoothed route.
    Q_PROPERTY(QVariantList routeLocations MEMBER m_routeLocations NOTIFY routeChanged)

    // Samples and derived values
    /// A whole number, or undefined.
    Q_PROPERTY(QVariant stepCount MEMBER m_stepCount NOTIFY metricsChanged)
    Q_PROPERTY(QVariantList heartRateSamples MEMBER m_heartRateSamples NOTIFY metricsChanged)
    /// `splitValues` in the current unit system.
    Q_PROPERTY(QVariantList splits MEMBER m_splits NOTIFY metricsChanged)
    Q_PROPERTY(QVariantList previousWorkouts MEMBER m_previousWorkouts NOTIFY metricsChanged)
    /// `effortScoreValues`.
    Q_PROPERTY(QVariantMap previousEffortScores MEMBER m_previousEffortScores NOTIFY metricsChanged)
    /// `recordingDeviceValue`.
    Q_PROPERTY(QVariant recordingDevice MEMBER m_recordingDevice NOTIFY metricsChanged)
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
    /// `effortErrorValue`; the alert is up while it holds one.
    Q_PROPERTY(QVariant effortError MEMBER m_effortError NOTIFY effortChanged)

    // Coach feedback: resolved without content while no language model is available.
    Q_PROPERTY(QVariant aiFeedback MEMBER m_aiFeedback NOTIFY feedbackChanged)
    Q_PROPERTY(bool isGeneratingFeedback MEMBER m_isGeneratingFeedback NOTIFY feedbackChanged)
    Q_PROPERTY(bool feedbackResolved MEMBER m_feedbackResolved NOTIFY feedbackChanged)

    // Presentation flags
    Q_PROPERTY(bool isStatsSheetPresented MEMBER m_isStatsSheetPresented NOTIFY presentationChanged)
    /// A StatsPanelRules.Detent; medium at first.
    Q_PROPERTY(int selectedDetent MEMBER m_selectedDetent NOTIFY presentationChanged)
    Q_PROPERTY(bool isPresentingSharePreview MEMBER m_isPresentingSharePreview NOTIFY presentationChanged)
    Q_PROPERTY(bool showDeleteConfirmation MEMBER m_showDeleteConfirmation NOTIFY presentationChanged)
    Q_PROPERTY(bool showMapSettingsSheet MEMBER m_showMapSettingsSheet NOTIFY presentationChanged)

    // Deletion
    Q_PROPERTY(bool isDeleting MEMBER m_isDeleting NOTIFY deletionChanged)
    /// Why the last deletion failed; the alert is up while it is not empty.
    Q_PROPERTY(QString deletionFailureText MEMBER m_deletionFailureText NOTIFY deletionChanged)

public:
    explicit ActivityDetailModel(QObject* parent = nullptr) : QObject(parent) {}

    /// The screen appeared: the three loads start and the user activity becomes current.
    Q_INVOKABLE void start() {}
    /// The screen went away: every answer and timer still outstanding is dropped.
    Q_INVOKABLE void stop() {}
    /// Asks for the route again (the map placeholder's Retry).
    Q_INVOKABLE void loadRoute() {}
    Q_INVOKABLE void saveEffort(int score) { Q_UNUSED(score) }
    Q_INVOKABLE void clearEffort() {}
    /// The effort alert was closed by any button.
    Q_INVOKABLE void clearEffortError() {}
    /// "Delete" in the confirmation; the screen leaves on `dismissRequested` only once the workout is gone.
    Q_INVOKABLE void confirmDeleteWorkout() {}
    Q_INVOKABLE void clearDeletionFailure() {}
    /// "Open Health": the health store's access screen.
    Q_INVOKABLE void openHealthAccess() {}

Q_SIGNALS:
    void workoutChanged();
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

private:
    QVariant m_workout;
    bool m_isLoadingRoute = true;
    bool m_hasRoute = false;
    QVariantList m_routeCoordinates;
    QVariantList m_routeLocations;
    QVariant m_stepCount;
    QVariantList m_heartRateSamples;
    QVariantList m_splits;
    QVariantList m_previousWorkouts;
    QVariantMap m_previousEffortScores;
    QVariant m_recordingDevice;
    QVariant m_heartRateZones;
    bool m_zonesResolved = false;
    bool m_heartRateResolved = false;
    bool m_stepCountResolved = false;
    bool m_distanceSamplesResolved = false;
    bool m_workoutMetricsLoaded = false;
    QVariant m_effort;
    bool m_isSavingEffort = false;
    bool m_effortWriteDenied = false;
    QVariant m_effortError;
    QVariant m_aiFeedback;
    bool m_isGeneratingFeedback = false;
    bool m_feedbackResolved = false;
    bool m_isStatsSheetPresented = false;
    int m_selectedDetent = 1;
    bool m_isPresentingSharePreview = false;
    bool m_showDeleteConfirmation = false;
    bool m_showMapSettingsSheet = false;
    bool m_isDeleting = false;
    QString m_deletionFailureText;
};

} // namespace vexlo::activity
