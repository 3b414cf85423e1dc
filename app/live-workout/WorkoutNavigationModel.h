#pragma once
// Which screen the workout tab shows, following the live workout's session state: the countdown before the
// workout runs, the session screen from the start until the workout is reset. Also whether the "Saving workout"
// cover is up.
#include "app/live-workout/manager/LiveWorkoutSource.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace vexlo {

class WorkoutNavigationModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(NavigationState viewState READ viewState NOTIFY viewStateChanged)
    /// True in the ended and stopped states, while the finished workout is saved.
    Q_PROPERTY(bool showsSavingOverlay READ showsSavingOverlay NOTIFY showsSavingOverlayChanged)
    Q_PROPERTY(QString savingTitle READ savingTitle CONSTANT)

public:
    enum NavigationState { StartView, CountdownView, SessionView };
    Q_ENUM(NavigationState)

    explicit WorkoutNavigationModel(QObject* parent = nullptr) : QObject(parent) {}

    NavigationState viewState() const { return viewState_; }
    bool showsSavingOverlay() const { return showsSavingOverlay_; }
    static QString savingTitle();

    /// The screen for a session state number; none for a number the session never has.
    static std::optional<NavigationState> viewStateFor(int sessionState);
    static bool savingOverlayFor(int sessionState);

    /// Maps the workout's state now, and again after each change of it, for as long as both live. A change
    /// is taken up on the next turn of the event loop, and several changes before it as one.
    Q_INVOKABLE void observeWorkoutManager(vexlo::LiveWorkoutSource* workoutManager);

Q_SIGNALS:
    void viewStateChanged();
    void showsSavingOverlayChanged();

private:
    void map();
    void stateWillChange();
    void setViewState(NavigationState state);

    QPointer<LiveWorkoutSource> source_;
    QMetaObject::Connection stateConnection_;
    bool mappingQueued_ = false;
    NavigationState viewState_ = StartView;
    bool showsSavingOverlay_ = false;
};

} // namespace vexlo
