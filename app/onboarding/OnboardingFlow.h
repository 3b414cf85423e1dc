#pragma once
// The onboarding container's logic: which step is shown, the activity level handed from its screen to the goal
// screen, the answers the screens store, and the end of the flow.
#include "app/onboarding/OnboardingCatalog.h"

#include "app/onboarding/OnboardingModel.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace vexlo {

class OnboardingFlow : public vexlo::OnboardingModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int currentStep READ currentStep NOTIFY currentStepChanged)
    Q_PROPERTY(QString stepName READ stepName NOTIFY currentStepChanged)
    Q_PROPERTY(vexlo::onboarding::OnboardingSteps::Step step READ step NOTIFY currentStepChanged)
    Q_PROPERTY(double progress READ progress NOTIFY currentStepChanged)
    Q_PROPERTY(QString selectedActivityLevel READ selectedActivityLevel WRITE setSelectedActivityLevel NOTIFY
                   selectedActivityLevelChanged)
    Q_PROPERTY(bool completed READ completed NOTIFY completedChanged)
public:
    explicit OnboardingFlow(QObject* parent = nullptr);

    int currentStep() const { return static_cast<int>(step_); }
    onboarding::Step step() const { return step_; }
    QString stepName() const { return onboarding::stepName(step_); }
    double progress() const { return onboarding::progress(step_); }
    QString selectedActivityLevel() const;
    void setSelectedActivityLevel(const QString& rawValue);
    bool completed() const { return completed_; }

    /// To the next step; nothing past the last one.
    Q_INVOKABLE void advance();
    /// Ends the flow once: the completion date, the event, then the flag the root view follows.
    Q_INVOKABLE void completeOnboarding();

    /// "onboarding_" + screen + "_viewed", with no properties.
    Q_INVOKABLE void screenViewed(const QString& screen);

    /// One of the welcome headlines, drawn at random: {title, title2, subtitle}.
    Q_INVOKABLE QVariantMap drawHeadline() const;

    Q_INVOKABLE QVariantList primaryGoals() const;
    /// Stores the picked goal's code and reports it; an unknown code stores nothing.
    Q_INVOKABLE bool choosePrimaryGoal(const QString& code);

    /// {level, emoji, title, detail} for each activity level.
    Q_INVOKABLE QVariantList activityLevels() const;
    /// Keeps the level for the goal screen and reports it.
    Q_INVOKABLE void chooseActivityLevel(const QString& rawValue);

    Q_INVOKABLE QVariantList painPoints() const;
    /// Stores the picked codes sorted, and reports them with their count.
    Q_INVOKABLE void choosePainPoints(const QStringList& codes);
    /// What the solution screen lists for the stored pain points: {code, emoji, title: the solution, detail: the
    /// pain point}.
    Q_INVOKABLE QVariantList solutions() const;

    Q_INVOKABLE qint64 suggestedGoal() const;
    Q_INVOKABLE QVariantList goalRange() const;
    /// Makes `goal` the daily goal, for today and for every day before the goal history.
    Q_INVOKABLE void chooseGoal(qint64 goal);

Q_SIGNALS:
    void currentStepChanged();
    void selectedActivityLevelChanged();
    void completedChanged();

private:
    onboarding::Step step_ = onboarding::Step::Welcome;
    ActivityLevel activityLevel_ = ActivityLevel::moderate;
    bool completed_ = false;
};

/// The attribution question's logic, for the root view's cover.
class OnboardingAttribution : public vexlo::OnboardingModel
{
    Q_OBJECT
    QML_ELEMENT
public:
    explicit OnboardingAttribution(QObject* parent = nullptr);

    /// {id, label, assetName} of the twelve sources.
    Q_INVOKABLE QVariantList sources() const;
    Q_INVOKABLE void viewed();
    /// Reports the pick and starts the backend write; nothing waits for it.
    Q_INVOKABLE void submit(const QString& sourceId, const QString& otherText);
};

/// The review carousel's data and its dot indicator's geometry.
/// The welcome screen's three rows of emoji, each shuffled on its own when the screen is made.
class WelcomeEmojiRows : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList emojis1 MEMBER emojis1_ CONSTANT)
    Q_PROPERTY(QStringList emojis2 MEMBER emojis2_ CONSTANT)
    Q_PROPERTY(QStringList emojis3 MEMBER emojis3_ CONSTANT)
public:
    explicit WelcomeEmojiRows(QObject* parent = nullptr);

private:
    QStringList emojis1_;
    QStringList emojis2_;
    QStringList emojis3_;
};

class ReviewsModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList reviews READ reviews CONSTANT)
public:
    using QObject::QObject;
    QVariantList reviews() const;
    /// {width, offset} of the indicator's window.
    Q_INVOKABLE QVariantMap indicatorWindow(int count, int currentIndex, double dotSize, double capsuleWidth,
                                            double spacing, int maxVisible) const;
    Q_INVOKABLE double indicatorScale(int distance) const { return onboarding::indicatorScale(distance); }
};

} // namespace vexlo
