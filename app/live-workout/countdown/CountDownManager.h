#pragma once
// The three-second countdown before a workout: ticks every 0.1 s on the installed clock, keeps the seconds left
// and ends with one finished event. The displayed count and its word are read from here, so the view only
// lays them out.
#include "platform/core/Timer.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace vexlo {

class CountDownManager : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double timeRemaining READ timeRemaining NOTIFY timeRemainingChanged)
    Q_PROPERTY(double duration READ duration WRITE setDuration NOTIFY durationChanged)
    Q_PROPERTY(bool isRunning READ isRunning NOTIFY endDateChanged)
    /// The whole seconds left, rounded up: 3, 2, 1 (never 0: the last positive time is kept).
    Q_PROPERTY(int displayedCount READ displayedCount NOTIFY displayedCountChanged)
    Q_PROPERTY(QString word READ word NOTIFY displayedCountChanged)

public:
    explicit CountDownManager(QObject* parent = nullptr);

    double timeRemaining() const { return timeRemaining_; }
    double duration() const { return duration_; }
    void setDuration(double duration);
    const std::optional<QDateTime>& endDate() const { return endDate_; }
    bool isRunning() const { return endDate_.has_value(); }
    int displayedCount() const { return displayedCount(timeRemaining_); }
    QString word() const { return word(displayedCount()); }

    /// The integer ceiling of the seconds left (2.95 gives 3, 2.0 gives 2, 0.05 gives 1).
    static int displayedCount(double timeRemaining);
    /// "Ready" for 3, "Set" for 2, "Go" for any other count; shown as they are, not translated.
    static QString word(int count);

    /// Starts over: the full duration left, the end `duration` from now, ticks every 0.1 s.
    Q_INVOKABLE void startCountdown();
    /// Ends the ticks and forgets the end; the seconds left stay as they are.
    Q_INVOKABLE void stopCountdown();

Q_SIGNALS:
    void timeRemainingChanged();
    void durationChanged();
    void endDateChanged();
    void displayedCountChanged();
    /// Once for each countdown that runs out.
    void timerFinished();

private:
    void tick();
    void setTimeRemaining(double value);
    void setEndDate(const std::optional<QDateTime>& date);

    double timeRemaining_ = 3.0;
    double duration_ = 3.0;
    std::optional<QDateTime> endDate_;
    Timer ticks_;
};

} // namespace vexlo
