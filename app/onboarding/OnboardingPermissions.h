#pragma once
// The screens of the onboarding that ask the platform something: health access, notifications, and the last
// week's activity that health access makes readable. Each asks once per tap and tells its view when to move on.
#include "app/onboarding/OnboardingModel.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace vexlo {

class HealthPrimerModel : public vexlo::OnboardingModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AuthState authState READ authState NOTIFY authStateChanged)
public:
    enum AuthState { Idle, Requesting, Denied };
    Q_ENUM(AuthState)

    explicit HealthPrimerModel(QObject* parent = nullptr);

    AuthState authState() const { return state_; }

    /// Reports the screen and, on a device without health data, moves on without asking.
    Q_INVOKABLE void appeared();
    /// Asks when nothing was asked yet, opens the health settings after a refusal, nothing while asking.
    Q_INVOKABLE void primaryTapped();
    /// Asks again after a refusal.
    Q_INVOKABLE void recheck();

Q_SIGNALS:
    void authStateChanged();
    /// The screen is done: access was given, or there is no health data to ask for.
    void advance();

private:
    void request();
    void handleResult(bool granted);
    void setState(AuthState state);

    AuthState state_ = Idle;
    bool done_ = false;
};

class NotificationPrimerModel : public vexlo::OnboardingModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isRequesting READ isRequesting NOTIFY isRequestingChanged)
public:
    explicit NotificationPrimerModel(QObject* parent = nullptr);

    /// From the tap until the answer and, after a grant, the day's reminders are in.
    bool isRequesting() const { return requesting_; }

    Q_INVOKABLE void appeared();
    /// Asks for notifications; after a grant switches every kind on and schedules the day's reminders.
    Q_INVOKABLE void turnOn();
    /// Moves on without asking.
    Q_INVOKABLE void skip();

Q_SIGNALS:
    void isRequestingChanged();
    void advance();

private:
    void finish(bool granted, bool skipped);
    void setRequesting(bool requesting);

    bool requesting_ = false;
    bool finished_ = false;
};

class ActivitySnapshotModel : public vexlo::OnboardingModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY totalsChanged)
    Q_PROPERTY(bool hasData READ hasData NOTIFY totalsChanged)
    Q_PROPERTY(QString stepsText READ stepsText NOTIFY totalsChanged)
    Q_PROPERTY(QString kcalText READ kcalText NOTIFY totalsChanged)
    Q_PROPERTY(QString distanceText READ distanceText NOTIFY totalsChanged)
    Q_PROPERTY(QString distanceUnit READ distanceUnit NOTIFY totalsChanged)
    Q_PROPERTY(QString workoutsText READ workoutsText NOTIFY totalsChanged)
public:
    explicit ActivitySnapshotModel(QObject* parent = nullptr);

    bool isLoading() const { return loading_; }
    bool hasData() const;
    QString stepsText() const;
    QString kcalText() const;
    QString distanceText() const;
    QString distanceUnit() const;
    QString workoutsText() const;

    /// Reports the screen and reads the seven days up to now (today and the six before).
    Q_INVOKABLE void appeared();
    /// Takes the totals read for the window.
    void apply(const ActivityTotals& totals);

Q_SIGNALS:
    void totalsChanged();

private:
    bool imperial() const;

    std::optional<qint64> steps_;
    std::optional<qint64> kcal_;
    std::optional<double> distanceMeters_;
    qint64 workouts_ = 0;
    bool loading_ = true;
    QMetaObject::Connection unitSystem_;
};

/// The leaderboard community's line under the preview: how many walk and how far they walked together.
class CommunityStatsModel : public vexlo::OnboardingModel
{
    Q_OBJECT
    QML_ELEMENT
    /// Empty until the totals are in, and when there are none.
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
public:
    using OnboardingModel::OnboardingModel;

    QString text() const { return text_; }
    Q_INVOKABLE void appeared();
    void apply(const CommunityStats& stats);

Q_SIGNALS:
    void textChanged();

private:
    QString text_;
};

} // namespace vexlo
