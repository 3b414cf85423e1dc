#pragma once

#include <QString>

#include <optional>

namespace vexlo {

/// The encouraging line of a day, week or month. Stored in every day record by case name, so the
/// order and the names below are part of the stored form: append only, never rename.
enum class EncouragingMessageKey : quint8 {
    dailyJourneyStarts,
    dailyGetRolling,
    dailyGreatStart,
    dailyGoalWaiting,
    dailySmallStepsBigDreams,
    dailyOnYourWay,
    dailyQuarterThere,
    dailyBuildingTowardsGoal,
    dailyEveryStepCloser,
    dailyHalfwayToGoal,
    dailySolidProgress,
    dailyFiftyPercent,
    dailyGoodRhythm,
    dailyHalfwayGroove,
    dailyMakingGreatProgress,
    dailyKeepMomentum,
    dailyOnARoll,
    dailyHalfwayMilestone,
    dailyNiceSteadyPace,
    dailyBuildingUpBeautifully,
    dailyGettingWarmedUp,
    dailySolidFoundation,
    dailyMovingRightDirection,
    dailyEffortsAddingUp,
    dailyConsistencyKey,
    dailyFindingStride,
    dailyProgressOverPerfection,
    dailyEveryStepMatters,
    dailyBuildingHealthyHabits,
    dailyStepByStep,
    dailyFutureSelfThanks,
    dailyMomentumBuilding,
    dailyOnTrack,
    dailySmallWinsBigVictories,
    dailySeventyFivePercent,
    dailyThreeQuarters,
    dailyStandingOvation,
    dailyAlmostAtGoal,
    dailyUnstoppable,
    dailyWalkingChampion,
    dailyPureExcellence,
    dailyInTheZone,
    dailyStepMaster,
    dailyFantasticPace,
    dailyWinningStreak,
    dailyWalkingWarrior,
    dailyImpressiveProgress,
    dailyDeterminationShows,
    dailySoCloseToGoal,
    dailyExcellenceInMotion,
    dailySteppingIntoGreatness,
    dailyPhenomenalProgress,
    dailyWalkingLikeYouMeanIt,
    dailyEnergyContagious,
    dailyStepByStepVictory,
    dailyAbsolutelyKillingIt,
    dailyWalkingPerfection,
    dailyFeetPureMagic,
    dailyIncredibleMomentum,
    dailySoCloseRemaining,
    dailyAlmostAtGoalRemaining,
    dailyOnlyStepsLeft,
    dailyFeetTiredGoalNear,
    dailyFinalStretch,
    dailyGoalWithinReach,
    dailyAlmostThereRemaining,
    dailyHomeStretch,
    dailyFinalPush,
    dailyTasteVictory,
    dailyLegendaryEffort,
    dailyStepSuperstar,
    dailySoCloseExcellence,
    dailyFinishLineInSight,
    dailyJustStepsToVictory,
    dailyGoalCrushed,
    dailyHitGoalKeptGoing,
    dailyGoalAchievedUnstoppable,
    dailyMissionAccomplished,
    dailyExceededGoal,
    dailyStepGoalCrushed,
    dailyVictoryBeyond,
    dailyGoalAchievedStyle,
    dailyWalkedTheWalk,
    dailyPerfectGoalSurpassed,
    dailyChampionLevelSmashed,
    dailyGoalIsHistory,
    dailyOutstandingGoalCompleted,
    dailyLegendaryExtra,
    dailyShatteredGoal,
    dailyEpicAchievement,
    dailyGoalObliterated,
    dailySuperhumanBeginning,
    dailyMindBlowingExtra,
    dailyTurnedGoalToDust,
    dailyPhenomenalExceeded,
    dailyGoalNoChance,
    dailyIncredibleBonus,
    dailyRewritingRules,
    dailyInOrbit,
    dailyGoalWasWarmup,
    weeklyJustStarted,
    weeklyFreshOpportunity,
    weeklyMakeItCount,
    weeklyLooksPromising,
    weeklyBuildingTowardsGreat,
    weeklyHalfwayToGoal,
    weeklyShapingUpNicely,
    weeklyGoodRhythm,
    weeklySolidProgress,
    weeklyMomentumStrong,
    weeklyFantasticProgress,
    weeklyGoingAmazing,
    weeklyGoalsWithinReach,
    weeklyOutstandingSoFar,
    weeklyWeekOfChampions,
    weeklyAlmostConquered,
    weeklyFinishLineInSight,
    weeklyNearlyPerfect,
    weeklyVictoryApproaching,
    weeklyGoalsAlmostAchieved,
    weeklyGoalCrushed,
    weeklyConqueredSuccessfully,
    weeklyMissionAccomplished,
    weeklyPerfectWeek,
    weeklyExcellenceUnlocked,
    weeklyLegendaryExtra,
    weeklyGoalsObliterated,
    weeklyEpicAchievement,
    weeklyRecordsShattered,
    weeklySuperhumanPerformance,
    monthlyJustStarted,
    monthlyFreshCanvas,
    monthlyPaintWithSteps,
    monthlyJourneyBegins,
    monthlyBuildingAmazing,
    monthlyHalfwayToGoal,
    monthlyDevelopingBeautifully,
    monthlyGreatRhythm,
    monthlySolidFoundation,
    monthlyMomentumStrong,
    monthlyFantasticProgress,
    monthlyPhenomenal,
    monthlyGoalsWithinReach,
    monthlyOutstandingSoFar,
    monthlyMonthOfChampions,
    monthlyAlmostConquered,
    monthlyFinishLineInSight,
    monthlyNearlyPerfect,
    monthlyVictoryApproaching,
    monthlyGoalsAlmostAchieved,
    monthlyGoalCrushed,
    monthlyConqueredSuccessfully,
    monthlyMissionAccomplished,
    monthlyPerfectMonth,
    monthlyExcellenceUnlocked,
    monthlyLegendaryExtra,
    monthlyGoalsObliterated,
    monthlyEpicAchievement,
    monthlyRecordsShattered,
    monthlySuperhumanPerformance,
    empty,
};

/// The period a line is chosen for.
enum class MessageFamily { daily, weekly, monthly };

/// Number of cases, `empty` included.
inline constexpr int encouragingMessageKeyCount = 161;

namespace EncouragingMessages {

/// The case name, as stored.
QString rawValue(EncouragingMessageKey key);
/// The case whose name is exactly `raw` (case-sensitive); nullopt for any other text.
std::optional<EncouragingMessageKey> fromRawValue(QStringView raw);

/// Position of the key in the declaration order (0 to 160).
int ordinal(EncouragingMessageKey key);
EncouragingMessageKey fromOrdinal(int ordinal);

/// Progress band 0 (A, below 0.25) to 5 (F, 1.5 and more, or not a number).
int band(double progress);

/// The band's pool of keys for a family, in declaration order; never empty.
struct Pool
{
    int firstOrdinal;
    int count;
};
Pool pool(MessageFamily family, int band);

/// Picks one key of the family's pool for `steps` against `goal`, uniformly at random.
EncouragingMessageKey select(MessageFamily family, qint64 steps, qint64 goal);

/// The English text with its numbers marked %1, %2 (the translation source) and its translator comment.
const char* sourceText(EncouragingMessageKey key);
const char* translatorComment(EncouragingMessageKey key);

/// The key's text in the user's language with the given numbers formatted in the current locale;
/// a number the text needs but the caller did not pass renders as empty text. `empty` gives "".
QString localizedText(EncouragingMessageKey key, std::optional<qint64> goal, std::optional<qint64> extra,
                      std::optional<qint64> remaining);

} // namespace EncouragingMessages
} // namespace vexlo
