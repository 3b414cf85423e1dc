/*
 * Carries out what the onboarding screens ask for: it hands them catalogue content as variant rows
 * and maps, checks each choice against the catalogue, stores it and captures an event. The flow
 * object keeps the current step, the activity level and whether it has completed. Earlier answers
 * feed later screens, so order matters: the level determines the suggested goal, and the stored
 * pain points determine the solutions. Attribution, the welcome emoji rows and the reviews are
 * separate objects that share only the catalogue.
 */
#include "app/onboarding/OnboardingFlow.h"

#include "app/foundation/DayKey.h"
#include "app/onboarding/OnboardingServices.h"
#include "app/settings/Settings.h"
#include "app/settings/SettingsManager.h"
#include "app/settings/StepGoalHistory.h"
#include "platform/core/Clock.h"

#include <QRandomGenerator>

#include <algorithm>

namespace vexlo {

using namespace onboarding;

OnboardingFlow::OnboardingFlow(QObject* parent) : OnboardingModel(parent) {}

QString OnboardingFlow::selectedActivityLevel() const
{
    return ActivityLevels::rawValue(activityLevel_);
}

void OnboardingFlow::setSelectedActivityLevel(const QString& rawValue)
{
    const auto level = ActivityLevels::fromRawValue(rawValue);
    // An unknown value leaves the level as it was, and setting the same level again emits nothing.
    if (!level || *level == activityLevel_)
        return;
    activityLevel_ = *level;
    Q_EMIT selectedActivityLevelChanged();
}

void OnboardingFlow::advance()
{
    // On the last step, 11, next is 12 and the call does nothing, not even signal. Finishing is
    // left to completeOnboarding().
    const int next = static_cast<int>(step_) + 1;
    if (next >= stepCount)
        return;
    step_ = static_cast<Step>(next);
    Q_EMIT currentStepChanged();
}

void OnboardingFlow::completeOnboarding()
{
    // Makes repeated calls harmless for this object: the completion time is not overwritten and
    // the event is captured once.
    if (completed_)
        return;
    completed_ = true;
    // Written ahead of the flag, so code that reacts to the flag already finds the time. The
    // review prompt's eligibility check prefers this time to the flag.
    Settings::onboardingCompletedAt().write(Clock::now());
    capture(QStringLiteral("onboarding_completed"));
    // The settings object is optional here; without it the value goes straight to the store.
    if (settings_)
        settings_->setHasCompletedOnboarding(true);
    else
        Settings::hasCompletedOnboarding().write(true);
    Q_EMIT completedChanged();
}

void OnboardingFlow::screenViewed(const QString& screen)
{
    capture(QStringLiteral("onboarding_") + screen + QStringLiteral("_viewed"));
}

QVariantMap OnboardingFlow::drawHeadline() const
{
    const QList<Headline> variants = headlineVariants();
    // bounded() excludes its argument, so the index stays within the list. Each call draws anew,
    // so a caller that wants a stable headline has to keep the result.
    const Headline& headline = variants.at(QRandomGenerator::system()->bounded(variants.size()));
    return {{QStringLiteral("title"), headline.title},
            {QStringLiteral("title2"), headline.title2},
            {QStringLiteral("subtitle"), headline.subtitle}};
}

QVariantList OnboardingFlow::primaryGoals() const
{
    QVariantList rows;
    // The dereference holds because the codes and the lookup come from the same table.
    for (const QString& code : primaryGoalCodes())
        rows << primaryGoal(code)->toVariant();
    return rows;
}

bool OnboardingFlow::choosePrimaryGoal(const QString& code)
{
    // Refuses an unknown code before anything is stored or captured, and the result tells the
    // caller so.
    if (!primaryGoal(code))
        return false;
    if (settings_)
        settings_->setOnboardingPrimaryGoal(code);
    capture(QStringLiteral("onboarding_primary_goal_selected"), {{QStringLiteral("goal"), code}});
    return true;
}

QVariantList OnboardingFlow::activityLevels() const
{
    // Indexed by the numeric value of ActivityLevel, so the order has to follow that enum and a
    // new level needs an emoji here.
    static const QStringList emoji{QStringLiteral("\U0001FA91"), QStringLiteral("\U0001F6B6"),
                                   QStringLiteral("\U0001F3C3"), QStringLiteral("\u26A1")};
    QVariantList rows;
    for (const ActivityLevel level : ActivityLevels::allCases())
        rows << Answer{ActivityLevels::rawValue(level), emoji.at(static_cast<int>(level)),
                       ActivityLevels::localizedTitle(level), ActivityLevels::localizedDescription(level)}
                    .toVariant();
    return rows;
}

void OnboardingFlow::chooseActivityLevel(const QString& rawValue)
{
    // Checked here as well because the setter ignores unknown values silently, and the event would
    // still be captured. Picking the current level again does capture an event, though no change
    // is signalled.
    if (!ActivityLevels::fromRawValue(rawValue))
        return;
    setSelectedActivityLevel(rawValue);
    capture(QStringLiteral("activity_level_selected"), {{QStringLiteral("level"), rawValue}});
}

QVariantList OnboardingFlow::painPoints() const
{
    QVariantList rows;
    // The question lists the pain points alone; their answers wait for the next screen.
    for (const QString& code : painPointCodes()) {
        // A copy, so clearing the detail touches nothing shared; the row still has a "detail" key,
        // only empty.
        Answer answer = painPoint(code)->answer;
        answer.detail.clear();
        rows << answer.toVariant();
    }
    return rows;
}

void OnboardingFlow::choosePainPoints(const QStringList& codes)
{
    // Storage and event use the same filtered list, so the count covers distinct known codes. An
    // empty selection is accepted and leads to the three standard solutions.
    const QStringList stored = storedPainPoints(codes);
    if (settings_)
        settings_->setOnboardingPainPoints(stored);
    capture(QStringLiteral("onboarding_pain_points_selected"),
            {{QStringLiteral("pain_points"), stored}, {QStringLiteral("count"), stored.size()}});
}

QVariantList OnboardingFlow::solutions() const
{
    QVariantList rows;
    // No settings object means an empty list, for which solutionsFor() returns the standard
    // solutions.
    const QStringList stored = settings_ ? settings_->onboardingPainPoints() : QStringList{};
    // The answer that fixes it is the row's title; the pain point is the caption above it.
    for (const PainPoint& point : solutionsFor(stored))
        rows << Answer{point.answer.code, point.solutionEmoji, point.answer.detail, point.answer.title}.toVariant();
    return rows;
}

qint64 OnboardingFlow::suggestedGoal() const
{
    // Qualified because the member of the same name hides the free function.
    return onboarding::suggestedGoal(activityLevel_);
}

QVariantList OnboardingFlow::goalRange() const
{
    QVariantList values;
    for (const qint64 goal : onboarding::goalRange())
        values << goal;
    return values;
}

void OnboardingFlow::chooseGoal(qint64 goal)
{
    // Only values the wheel offers pass, so 10250 is refused before any of the writes below.
    if (!onboarding::goalRange().contains(goal))
        return;
    if (settings_)
        settings_->setStepGoal(goal);
    else
        Settings::stepGoal().write(goal);
    // Has to run before the log is read: the whole list is written back below, and an earlier copy
    // would overwrite anything this call put there.
    StepGoalHistory::recordGoalChange(goal);
    // A baseline entry that sorts before every day: the days before onboarding count against this goal too.
    QList<GoalChangeEntry> log = Settings::goalChangeLog().read();
    const QString baseline = dayKey(QDate(1, 1, 1));
    const auto found =
        std::find_if(log.begin(), log.end(), [&](const GoalChangeEntry& e) { return e.date == baseline; });
    // Choosing 8000 and then 10000 leaves one baseline entry, holding 10000. A new one goes to the
    // front, ahead of the dated entries.
    if (found != log.end())
        found->goal = goal;
    else
        log.prepend({baseline, goal});
    Settings::goalChangeLog().write(log);
    capture(QStringLiteral("onboarding_goal_set"), {{QStringLiteral("goal"), goal}});
}

OnboardingAttribution::OnboardingAttribution(QObject* parent) : OnboardingModel(parent) {}

QVariantList OnboardingAttribution::sources() const
{
    QVariantList rows;
    for (const AttributionSource& source : attributionSources())
        rows << QVariantMap{{QStringLiteral("id"), source.id},
                            {QStringLiteral("label"), source.label},
                            {QStringLiteral("assetName"), source.assetName}};
    return rows;
}

void OnboardingAttribution::viewed()
{
    if (services_)
        services_->capture(QStringLiteral("onboarding_attribution_viewed"), {});
}

void OnboardingAttribution::submit(const QString& sourceId, const QString& otherText)
{
    const QList<AttributionSource> all = attributionSources();
    // Without services, or with an id that is not in the catalogue, nothing is captured or
    // submitted.
    if (!services_ || std::none_of(all.begin(), all.end(), [&](const auto& s) { return s.id == sourceId; }))
        return;
    services_->capture(QStringLiteral("onboarding_attribution_submitted"), {{QStringLiteral("source"), sourceId}});
    // The text is passed on only for "other" and only when something is left after trimming.
    services_->submitAttribution(sourceId, attributionOtherText(sourceId, otherText));
}

// Each row is a separate draw made at construction, so reading the rows again does not reshuffle
// them.
WelcomeEmojiRows::WelcomeEmojiRows(QObject* parent)
    : QObject(parent), emojis1_(welcomeEmojiRow(*QRandomGenerator::system())),
      emojis2_(welcomeEmojiRow(*QRandomGenerator::system())), emojis3_(welcomeEmojiRow(*QRandomGenerator::system()))
{
}

QVariantList ReviewsModel::reviews() const
{
    QVariantList rows;
    // The region code is replaced by its flag here, so the rows do not expose the code itself.
    for (const Review& review : onboarding::reviews())
        rows << QVariantMap{{QStringLiteral("title"), review.title},
                            {QStringLiteral("body"), review.body},
                            {QStringLiteral("author"), review.author},
                            {QStringLiteral("flag"), flagEmoji(review.countryCode)}};
    return rows;
}

QVariantMap ReviewsModel::indicatorWindow(int count, int currentIndex, double dotSize, double capsuleWidth,
                                          double spacing, int maxVisible) const
{
    // The qualified name reaches the free function instead of this member; the plain struct is
    // then unpacked into a map.
    const IndicatorWindow window =
        onboarding::indicatorWindow(count, currentIndex, dotSize, capsuleWidth, spacing, maxVisible);
    return {{QStringLiteral("width"), window.width}, {QStringLiteral("offset"), window.offset}};
}

} // namespace vexlo
