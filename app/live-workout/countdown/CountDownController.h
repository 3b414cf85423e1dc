#pragma once
// What the countdown screen does: it runs one countdown per appearance, plays a selection tick for each
// second, starts the workout when the countdown runs out and abandons the workout on Cancel. A question over the
// screen (the location access alert) holds the countdown back until it is answered.
#include "app/live-workout/countdown/CountDownManager.h"
#include "app/live-workout/manager/LiveWorkoutSource.h"

#include "platform/ui/Services.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace vexlo {

class CountDownController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    /// What plays the feedback (the view hands in the `Haptics` singleton); while none is set there is none.
    Q_PROPERTY(vexlo::ui::Haptics* haptics READ haptics WRITE setHaptics NOTIFY hapticsChanged REQUIRED)
    Q_PROPERTY(vexlo::LiveWorkoutSource* workoutManager READ workoutManager WRITE setWorkoutManager NOTIFY
                   workoutManagerChanged)
    Q_PROPERTY(vexlo::CountDownManager* manager READ manager CONSTANT)
    /// The count as the screen shows it ("3").
    Q_PROPERTY(QString countText READ countText NOTIFY countChanged)
    Q_PROPERTY(QString word READ word NOTIFY countChanged)
    Q_PROPERTY(QString accessibleCount READ accessibleCount NOTIFY countChanged)
    Q_PROPERTY(QString cancelTitle READ cancelTitle CONSTANT)
    /// The screen is on show (its appearance), and nothing is presented over it.
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)
    Q_PROPERTY(bool frontmost READ frontmost WRITE setFrontmost NOTIFY frontmostChanged)

public:
    ui::Haptics* haptics() const { return haptics_; }
    void setHaptics(ui::Haptics* haptics)
    {
        if (haptics == haptics_)
            return;
        haptics_ = haptics;
        Q_EMIT hapticsChanged();
    }
    /// The feedback the screen plays (the platform's haptics).
    enum class Feedback { selection, success };
    Q_ENUM(Feedback)

    explicit CountDownController(QObject* parent = nullptr);

    LiveWorkoutSource* workoutManager() const { return source_; }
    void setWorkoutManager(LiveWorkoutSource* source);
    CountDownManager* manager() { return &manager_; }
    QString countText() const;
    QString word() const { return manager_.word(); }
    QString accessibleCount() const;
    static QString cancelTitle();

    bool shown() const { return shown_; }
    void setShown(bool shown);
    bool frontmost() const { return frontmost_; }
    void setFrontmost(bool frontmost);

    /// The countdown starts from the full duration.
    Q_INVOKABLE void start();
    /// Abandons the workout: stops the countdown, shows the Activities tab, resets the workout and clears its
    /// configuration 0.1 s later.
    Q_INVOKABLE void cancel();

Q_SIGNALS:
    void hapticsChanged();
    void workoutManagerChanged();
    void countChanged();
    void shownChanged();
    void frontmostChanged();
    /// A countdown started: the screen shows its first number afresh.
    void started();
    void feedbackPlayed(vexlo::CountDownController::Feedback feedback);

private:
    QPointer<ui::Haptics> haptics_;
    void play(Feedback feedback);
    void finish();
    void follow();

    CountDownManager manager_;
    QPointer<LiveWorkoutSource> source_;
    bool shown_ = false;
    bool frontmost_ = true;
    /// This appearance has counted down to its end (or was cancelled): it starts no second countdown.
    bool done_ = false;
};

} // namespace vexlo
