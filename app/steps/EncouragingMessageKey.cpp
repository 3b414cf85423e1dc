/*
 * Holds a fixed table of encouraging lines and turns message keys into names, texts and random
 * choices. A key's ordinal is the position of its row in the table, and the ordinal after the last
 * row stands for no message. select goes from steps and goal to a band of progress, from the band
 * to a run of neighbouring rows, and picks one of them; localizedText later turns the picked key
 * into a sentence with the numbers given to it. The enum, the order of the table and the runs in
 * pool therefore have to change together. The lookup by name is filled on first use and then kept.
 */
#include "app/steps/EncouragingMessageKey.h"

#include "app/foundation/CountText.h"

#include <QCoreApplication>
#include <QHash>
#include <QLocale>
#include <QRandomGenerator>

#include <array>
#include <cmath>

namespace vexlo {
namespace {

// Says which of localizedText's optional numbers goes into a place of the text. none has to remain
// the value zero: rows write {} or a single number, and the array places they leave out are
// zero-initialised, which must read as no number.
enum class MessageNumber : quint8 { none, goal, extra, remaining };

// Receives the braces that QT_TRANSLATE_NOOP3 expands to, text first and comment second, so the
// order of the fields matters. The macro drops its first argument, the context, which is why
// "EncouragingMessage" is spelled out again where a text is looked up.
struct TranslatedText
{
    // The English text is both the key under which a translation is found and what the user reads
    // when there is none. Changing a single character, an emoji included, detaches the row from
    // its existing translations.
    const char* source;
    // More than a hint for translators: it is handed to the lookup along with the text, which can
    // tell equal texts apart by it.
    const char* comment;
};

// One row for each message key that has a text, found by ordinal alone. Nothing in a row says
// which key it belongs to, so inserting or moving one shifts the meaning of the keys behind it
// unless the enum moves too. The static_assert after the table notices a wrong number of rows, but
// not a wrong order.
struct Entry
{
    // The text form of the key, given out by rawValue and read back by fromRawValue. It must be
    // unique, since a second row with the same name would take over the lookup, and plain ASCII,
    // since it is converted as Latin-1. After a rename, fromRawValue no longer recognises the old
    // name.
    const char* name;
    TranslatedText text;
    // What fills %1 and %2, in that order, up to the first none. The row "Incredible! %1 + %2
    // bonus!" has goal and extra, so the goal goes to %1 and the surplus to %2. A none placed
    // before a number would hide that number, because localizedText stops there.
    std::array<MessageNumber, 2> numbers;
};

// clang-format off
constexpr Entry entries[] = {
    {"dailyJourneyStarts", QT_TRANSLATE_NOOP3("EncouragingMessage", "Every journey starts with a single step! 🚶", "Encouraging message for under 25% of daily goal"), {}},
    {"dailyGetRolling", QT_TRANSLATE_NOOP3("EncouragingMessage", "Let's get those steps rolling! 🌟", "Encouraging message for under 25% of daily goal"), {}},
    {"dailyGreatStart", QT_TRANSLATE_NOOP3("EncouragingMessage", "Great start! Keep building momentum! ⏰", "Encouraging message for under 25% of daily goal"), {}},
    {"dailyGoalWaiting", QT_TRANSLATE_NOOP3("EncouragingMessage", "Your goal is waiting for you! 🎯", "Encouraging message for under 25% of daily goal"), {}},
    {"dailySmallStepsBigDreams", QT_TRANSLATE_NOOP3("EncouragingMessage", "Small steps, big dreams! 🌈", "Encouraging message for under 25% of daily goal"), {}},
    {"dailyOnYourWay", QT_TRANSLATE_NOOP3("EncouragingMessage", "You're on your way to %1 steps! 🚀", "Encouraging message with step goal"), {MessageNumber::goal}},
    {"dailyQuarterThere", QT_TRANSLATE_NOOP3("EncouragingMessage", "Quarter of the way there! 💪", "Encouraging message for under 25% of daily goal"), {}},
    {"dailyBuildingTowardsGoal", QT_TRANSLATE_NOOP3("EncouragingMessage", "Building towards your %1 goal! 🏗️", "Encouraging message with step goal"), {MessageNumber::goal}},
    {"dailyEveryStepCloser", QT_TRANSLATE_NOOP3("EncouragingMessage", "Every step brings you closer! 👟", "Encouraging message for under 25% of daily goal"), {}},
    {"dailyHalfwayToGoal", QT_TRANSLATE_NOOP3("EncouragingMessage", "Halfway to your %1 goal! 🎯", "Encouraging message at 50% of goal"), {MessageNumber::goal}},
    {"dailySolidProgress", QT_TRANSLATE_NOOP3("EncouragingMessage", "You're making solid progress! 💪", "Encouraging message for 25-50% of goal"), {}},
    {"dailyFiftyPercent", QT_TRANSLATE_NOOP3("EncouragingMessage", "50% there - keep the momentum! 🚶‍♂️", "Encouraging message at 50% of goal"), {}},
    {"dailyGoodRhythm", QT_TRANSLATE_NOOP3("EncouragingMessage", "Good rhythm towards your goal! 🎵", "Encouraging message for 25-50% of goal"), {}},
    {"dailyHalfwayGroove", QT_TRANSLATE_NOOP3("EncouragingMessage", "Half way mark - you're in the groove! 🎶", "Encouraging message at 50% of goal"), {}},
    {"dailyMakingGreatProgress", QT_TRANSLATE_NOOP3("EncouragingMessage", "Making great progress to %1! 📈", "Encouraging message with step goal"), {MessageNumber::goal}},
    {"dailyKeepMomentum", QT_TRANSLATE_NOOP3("EncouragingMessage", "Keep that momentum to your goal! 🚀", "Encouraging message for 25-50% of goal"), {}},
    {"dailyOnARoll", QT_TRANSLATE_NOOP3("EncouragingMessage", "You're on a roll to %1! 🎲", "Encouraging message with step goal"), {MessageNumber::goal}},
    {"dailyHalfwayMilestone", QT_TRANSLATE_NOOP3("EncouragingMessage", "Halfway milestone reached! 👣", "Encouraging message at 50% of goal"), {}},
    {"dailyNiceSteadyPace", QT_TRANSLATE_NOOP3("EncouragingMessage", "Nice steady pace to your goal! 🏃‍♀️", "Encouraging message for 25-50% of goal"), {}},
    {"dailyBuildingUpBeautifully", QT_TRANSLATE_NOOP3("EncouragingMessage", "Building up beautifully to %1! 🏗️", "Encouraging message with step goal"), {MessageNumber::goal}},
    {"dailyGettingWarmedUp", QT_TRANSLATE_NOOP3("EncouragingMessage", "You're getting warmed up! 🔥", "Encouraging message for 25-50% of goal"), {}},
    {"dailySolidFoundation", QT_TRANSLATE_NOOP3("EncouragingMessage", "Solid foundation for your goal! 🧱", "Encouraging message for 25-50% of goal"), {}},
    {"dailyMovingRightDirection", QT_TRANSLATE_NOOP3("EncouragingMessage", "Moving in the right direction! ➡️", "Encouraging message for 25-50% of goal"), {}},
    {"dailyEffortsAddingUp", QT_TRANSLATE_NOOP3("EncouragingMessage", "Your efforts are adding up! ➕", "Encouraging message for 25-50% of goal"), {}},
    {"dailyConsistencyKey", QT_TRANSLATE_NOOP3("EncouragingMessage", "Consistency towards %1! 🗝️", "Encouraging message with step goal"), {MessageNumber::goal}},
    {"dailyFindingStride", QT_TRANSLATE_NOOP3("EncouragingMessage", "You're finding your stride! 🦵", "Encouraging message for 25-50% of goal"), {}},
    {"dailyProgressOverPerfection", QT_TRANSLATE_NOOP3("EncouragingMessage", "Progress over perfection! ⭐", "Encouraging message for 25-50% of goal"), {}},
    {"dailyEveryStepMatters", QT_TRANSLATE_NOOP3("EncouragingMessage", "Every step matters to your goal! 👟", "Encouraging message for 25-50% of goal"), {}},
    {"dailyBuildingHealthyHabits", QT_TRANSLATE_NOOP3("EncouragingMessage", "Building healthy habits! 💚", "Encouraging message for 25-50% of goal"), {}},
    {"dailyStepByStep", QT_TRANSLATE_NOOP3("EncouragingMessage", "Step by step to %1! 🏁", "Encouraging message with step goal"), {MessageNumber::goal}},
    {"dailyFutureSelfThanks", QT_TRANSLATE_NOOP3("EncouragingMessage", "Your future self will thank you! 🙏", "Encouraging message for 25-50% of goal"), {}},
    {"dailyMomentumBuilding", QT_TRANSLATE_NOOP3("EncouragingMessage", "Momentum building to your goal! 📊", "Encouraging message for 25-50% of goal"), {}},
    {"dailyOnTrack", QT_TRANSLATE_NOOP3("EncouragingMessage", "You're on track to %1! 🛤️", "Encouraging message with step goal"), {MessageNumber::goal}},
    {"dailySmallWinsBigVictories", QT_TRANSLATE_NOOP3("EncouragingMessage", "Small wins lead to big victories! 🏆", "Encouraging message for 25-50% of goal"), {}},
    {"dailySeventyFivePercent", QT_TRANSLATE_NOOP3("EncouragingMessage", "75% to your %1 goal! 🔥", "Encouraging message at 75% of goal"), {MessageNumber::goal}},
    {"dailyThreeQuarters", QT_TRANSLATE_NOOP3("EncouragingMessage", "Three quarters there - amazing! ⚡", "Encouraging message at 75% of goal"), {}},
    {"dailyStandingOvation", QT_TRANSLATE_NOOP3("EncouragingMessage", "Your feet deserve a standing ovation! 👏", "Encouraging message for 50-75% of goal"), {}},
    {"dailyAlmostAtGoal", QT_TRANSLATE_NOOP3("EncouragingMessage", "Almost at your %1 goal! 🏃", "Encouraging message with step goal"), {MessageNumber::goal}},
    {"dailyUnstoppable", QT_TRANSLATE_NOOP3("EncouragingMessage", "You're unstoppable today! 💫", "Encouraging message for 50-75% of goal"), {}},
    {"dailyWalkingChampion", QT_TRANSLATE_NOOP3("EncouragingMessage", "Walking like a champion to %1! 🏆", "Encouraging message with step goal"), {MessageNumber::goal}},
    {"dailyPureExcellence", QT_TRANSLATE_NOOP3("EncouragingMessage", "Pure walking excellence! ⭐", "Encouraging message for 50-75% of goal"), {}},
    {"dailyInTheZone", QT_TRANSLATE_NOOP3("EncouragingMessage", "You're in the zone to your goal! 🎯", "Encouraging message for 50-75% of goal"), {}},
    {"dailyStepMaster", QT_TRANSLATE_NOOP3("EncouragingMessage", "Step master approaching %1! 👑", "Encouraging message with step goal"), {MessageNumber::goal}},
    {"dailyFantasticPace", QT_TRANSLATE_NOOP3("EncouragingMessage", "Fantastic pace to your goal! 🚀", "Encouraging message for 50-75% of goal"), {}},
    {"dailyWinningStreak", QT_TRANSLATE_NOOP3("EncouragingMessage", "You're on a winning streak! 🎲", "Encouraging message for 50-75% of goal"), {}},
    {"dailyWalkingWarrior", QT_TRANSLATE_NOOP3("EncouragingMessage", "Walking warrior mode activated! ⚔️", "Encouraging message for 50-75% of goal"), {}},
    {"dailyImpressiveProgress", QT_TRANSLATE_NOOP3("EncouragingMessage", "Impressive progress to %1! 💯", "Encouraging message with step goal"), {MessageNumber::goal}},
    {"dailyDeterminationShows", QT_TRANSLATE_NOOP3("EncouragingMessage", "Your determination shows! 💪", "Encouraging message for 50-75% of goal"), {}},
    {"dailySoCloseToGoal", QT_TRANSLATE_NOOP3("EncouragingMessage", "So close to your %1 goal! 🎭", "Encouraging message with step goal"), {MessageNumber::goal}},
    {"dailyExcellenceInMotion", QT_TRANSLATE_NOOP3("EncouragingMessage", "Excellence in motion! 🌟", "Encouraging message for 50-75% of goal"), {}},
    {"dailySteppingIntoGreatness", QT_TRANSLATE_NOOP3("EncouragingMessage", "You're stepping into greatness! 👣", "Encouraging message for 50-75% of goal"), {}},
    {"dailyPhenomenalProgress", QT_TRANSLATE_NOOP3("EncouragingMessage", "Phenomenal progress to %1! 📈", "Encouraging message with step goal"), {MessageNumber::goal}},
    {"dailyWalkingLikeYouMeanIt", QT_TRANSLATE_NOOP3("EncouragingMessage", "Walking like you mean it! 💥", "Encouraging message for 50-75% of goal"), {}},
    {"dailyEnergyContagious", QT_TRANSLATE_NOOP3("EncouragingMessage", "Your energy is contagious! ⚡", "Encouraging message for 50-75% of goal"), {}},
    {"dailyStepByStepVictory", QT_TRANSLATE_NOOP3("EncouragingMessage", "Step by step to %1! 🏅", "Encouraging message with step goal"), {MessageNumber::goal}},
    {"dailyAbsolutelyKillingIt", QT_TRANSLATE_NOOP3("EncouragingMessage", "You're absolutely killing it! 🔥", "Encouraging message for 50-75% of goal"), {}},
    {"dailyWalkingPerfection", QT_TRANSLATE_NOOP3("EncouragingMessage", "Walking perfection in progress! ✨", "Encouraging message for 50-75% of goal"), {}},
    {"dailyFeetPureMagic", QT_TRANSLATE_NOOP3("EncouragingMessage", "Your feet are pure magic! 🪄", "Encouraging message for 50-75% of goal"), {}},
    {"dailyIncredibleMomentum", QT_TRANSLATE_NOOP3("EncouragingMessage", "Incredible momentum to your goal! 🌪️", "Encouraging message for 50-75% of goal"), {}},
    {"dailySoCloseRemaining", QT_TRANSLATE_NOOP3("EncouragingMessage", "So close! Just %1 step(s) to go! 👑", "Encouraging message with remaining steps"), {MessageNumber::remaining}},
    {"dailyAlmostAtGoalRemaining", QT_TRANSLATE_NOOP3("EncouragingMessage", "You're almost at your %1 goal! 🚶‍♀️", "Encouraging message with step goal"), {MessageNumber::goal}},
    {"dailyOnlyStepsLeft", QT_TRANSLATE_NOOP3("EncouragingMessage", "Only %1 step(s) left! 💯", "Encouraging message with remaining steps"), {MessageNumber::remaining}},
    {"dailyFeetTiredGoalNear", QT_TRANSLATE_NOOP3("EncouragingMessage", "Feet tired, but your goal is near! 💪", "Encouraging message for 75-100% of goal"), {}},
    {"dailyFinalStretch", QT_TRANSLATE_NOOP3("EncouragingMessage", "Final stretch to %1! 🏁", "Encouraging message with step goal"), {MessageNumber::goal}},
    {"dailyGoalWithinReach", QT_TRANSLATE_NOOP3("EncouragingMessage", "Your %1 goal is within reach! 🙏", "Encouraging message with step goal"), {MessageNumber::goal}},
    {"dailyAlmostThereRemaining", QT_TRANSLATE_NOOP3("EncouragingMessage", "Almost there - %1 to go! 🎯", "Encouraging message with remaining steps"), {MessageNumber::remaining}},
    {"dailyHomeStretch", QT_TRANSLATE_NOOP3("EncouragingMessage", "This is the home stretch! 🌟", "Encouraging message for 75-100% of goal"), {}},
    {"dailyFinalPush", QT_TRANSLATE_NOOP3("EncouragingMessage", "Final push to your goal! 👑", "Encouraging message for 75-100% of goal"), {}},
    {"dailyTasteVictory", QT_TRANSLATE_NOOP3("EncouragingMessage", "You can taste that %1 victory! 🏆", "Encouraging message with step goal"), {MessageNumber::goal}},
    {"dailyLegendaryEffort", QT_TRANSLATE_NOOP3("EncouragingMessage", "Legendary effort - almost done! 🎭", "Encouraging message for 75-100% of goal"), {}},
    {"dailyStepSuperstar", QT_TRANSLATE_NOOP3("EncouragingMessage", "You're a step superstar! ⭐", "Encouraging message for 75-100% of goal"), {}},
    {"dailySoCloseExcellence", QT_TRANSLATE_NOOP3("EncouragingMessage", "So close to %1 excellence! 💫", "Encouraging message with step goal"), {MessageNumber::goal}},
    {"dailyFinishLineInSight", QT_TRANSLATE_NOOP3("EncouragingMessage", "The finish line is in sight! 🏃‍♂️", "Encouraging message for 75-100% of goal"), {}},
    {"dailyJustStepsToVictory", QT_TRANSLATE_NOOP3("EncouragingMessage", "Just %1 step(s) to victory! 🚀", "Encouraging message with remaining steps"), {MessageNumber::remaining}},
    {"dailyGoalCrushed", QT_TRANSLATE_NOOP3("EncouragingMessage", "Goal crushed! %1 conquered! 🎯", "Encouraging message for goal achieved"), {MessageNumber::goal}},
    {"dailyHitGoalKeptGoing", QT_TRANSLATE_NOOP3("EncouragingMessage", "You hit your %1 and kept going! 🚀", "Encouraging message with step goal"), {MessageNumber::goal}},
    {"dailyGoalAchievedUnstoppable", QT_TRANSLATE_NOOP3("EncouragingMessage", "Goal achieved! You're unstoppable! 👑", "Encouraging message for goal achieved"), {}},
    {"dailyMissionAccomplished", QT_TRANSLATE_NOOP3("EncouragingMessage", "Mission accomplished - %1 done! ✅", "Encouraging message with step goal"), {MessageNumber::goal}},
    {"dailyExceededGoal", QT_TRANSLATE_NOOP3("EncouragingMessage", "You didn't just meet your goal, you exceeded it! 💯", "Encouraging message for goal exceeded"), {}},
    {"dailyStepGoalCrushed", QT_TRANSLATE_NOOP3("EncouragingMessage", "Step goal? Crushed it! 🔥", "Encouraging message for goal achieved"), {}},
    {"dailyVictoryBeyond", QT_TRANSLATE_NOOP3("EncouragingMessage", "Victory! %1 steps and beyond! 🏆", "Encouraging message with step goal"), {MessageNumber::goal}},
    {"dailyGoalAchievedStyle", QT_TRANSLATE_NOOP3("EncouragingMessage", "Goal achieved with style! 💫", "Encouraging message for goal achieved"), {}},
    {"dailyWalkedTheWalk", QT_TRANSLATE_NOOP3("EncouragingMessage", "You walked the walk to %1! 🚶‍♀️", "Encouraging message with step goal"), {MessageNumber::goal}},
    {"dailyPerfectGoalSurpassed", QT_TRANSLATE_NOOP3("EncouragingMessage", "Perfect! Goal reached and surpassed! ⭐", "Encouraging message for goal exceeded"), {}},
    {"dailyChampionLevelSmashed", QT_TRANSLATE_NOOP3("EncouragingMessage", "Champion level - goal smashed! 👑", "Encouraging message for goal achieved"), {}},
    {"dailyGoalIsHistory", QT_TRANSLATE_NOOP3("EncouragingMessage", "Your %1 goal is history! 📚", "Encouraging message with step goal"), {MessageNumber::goal}},
    {"dailyOutstandingGoalCompleted", QT_TRANSLATE_NOOP3("EncouragingMessage", "Outstanding! Goal completed! 🌟", "Encouraging message for goal achieved"), {}},
    {"dailyLegendaryExtra", QT_TRANSLATE_NOOP3("EncouragingMessage", "Legendary! %1 step(s) beyond your goal! 👑", "Encouraging message with extra steps"), {MessageNumber::extra}},
    {"dailyShatteredGoal", QT_TRANSLATE_NOOP3("EncouragingMessage", "You shattered your %1 goal! 🤯", "Encouraging message with step goal"), {MessageNumber::goal}},
    {"dailyEpicAchievement", QT_TRANSLATE_NOOP3("EncouragingMessage", "Epic achievement! Way beyond %1! 🌟", "Encouraging message with step goal"), {MessageNumber::goal}},
    {"dailyGoalObliterated", QT_TRANSLATE_NOOP3("EncouragingMessage", "Your goal of %1? Obliterated! 💥", "Encouraging message with step goal"), {MessageNumber::goal}},
    {"dailySuperhumanBeginning", QT_TRANSLATE_NOOP3("EncouragingMessage", "Superhuman! %1 was just the beginning! 🦸‍♂️", "Encouraging message with step goal"), {MessageNumber::goal}},
    {"dailyMindBlowingExtra", QT_TRANSLATE_NOOP3("EncouragingMessage", "Mind-blowing! %1 extra step(s)! 🧠", "Encouraging message with extra steps"), {MessageNumber::extra}},
    {"dailyTurnedGoalToDust", QT_TRANSLATE_NOOP3("EncouragingMessage", "You turned your %1 goal into dust! 💨", "Encouraging message with step goal"), {MessageNumber::goal}},
    {"dailyPhenomenalExceeded", QT_TRANSLATE_NOOP3("EncouragingMessage", "Phenomenal! Goal exceeded by %1! 📈", "Encouraging message with extra steps"), {MessageNumber::extra}},
    {"dailyGoalNoChance", QT_TRANSLATE_NOOP3("EncouragingMessage", "Your %1 goal didn't stand a chance! ⚡", "Encouraging message with step goal"), {MessageNumber::goal}},
    {"dailyIncredibleBonus", QT_TRANSLATE_NOOP3("EncouragingMessage", "Incredible! %1 + %2 bonus! 🎁", "Encouraging message with step goal and extra"), {MessageNumber::goal, MessageNumber::extra}},
    {"dailyRewritingRules", QT_TRANSLATE_NOOP3("EncouragingMessage", "You're rewriting the step count rules! 📚", "Encouraging message for 150%+ of goal"), {}},
    {"dailyInOrbit", QT_TRANSLATE_NOOP3("EncouragingMessage", "Goal? What goal? You're in orbit! 🚀", "Encouraging message for 150%+ of goal"), {}},
    {"dailyGoalWasWarmup", QT_TRANSLATE_NOOP3("EncouragingMessage", "Amazing! %1 was just your warm-up! 🔥", "Encouraging message with step goal"), {MessageNumber::goal}},
    {"weeklyJustStarted", QT_TRANSLATE_NOOP3("EncouragingMessage", "Week just started! Build that momentum! 🚀", "Weekly message for under 25%"), {}},
    {"weeklyFreshOpportunity", QT_TRANSLATE_NOOP3("EncouragingMessage", "Every week is a fresh opportunity! 🌟", "Weekly message for under 25%"), {}},
    {"weeklyMakeItCount", QT_TRANSLATE_NOOP3("EncouragingMessage", "Let's make this week count! 💪", "Weekly message for under 25%"), {}},
    {"weeklyLooksPromising", QT_TRANSLATE_NOOP3("EncouragingMessage", "Week ahead looks promising! 🌈", "Weekly message for under 25%"), {}},
    {"weeklyBuildingTowardsGreat", QT_TRANSLATE_NOOP3("EncouragingMessage", "Building towards a great week! 🏗️", "Weekly message for under 25%"), {}},
    {"weeklyHalfwayToGoal", QT_TRANSLATE_NOOP3("EncouragingMessage", "Halfway through the weekly goal! 🎯", "Weekly message for 25-50%"), {}},
    {"weeklyShapingUpNicely", QT_TRANSLATE_NOOP3("EncouragingMessage", "Week is shaping up nicely! 📈", "Weekly message for 25-50%"), {}},
    {"weeklyGoodRhythm", QT_TRANSLATE_NOOP3("EncouragingMessage", "Good weekly rhythm building! 🎵", "Weekly message for 25-50%"), {}},
    {"weeklySolidProgress", QT_TRANSLATE_NOOP3("EncouragingMessage", "Solid progress this week! 💪", "Weekly message for 25-50%"), {}},
    {"weeklyMomentumStrong", QT_TRANSLATE_NOOP3("EncouragingMessage", "Weekly momentum is strong! 🚀", "Weekly message for 25-50%"), {}},
    {"weeklyFantasticProgress", QT_TRANSLATE_NOOP3("EncouragingMessage", "Fantastic weekly progress! 🔥", "Weekly message for 50-75%"), {}},
    {"weeklyGoingAmazing", QT_TRANSLATE_NOOP3("EncouragingMessage", "This week is going amazing! ⚡", "Weekly message for 50-75%"), {}},
    {"weeklyGoalsWithinReach", QT_TRANSLATE_NOOP3("EncouragingMessage", "Weekly goals within reach! 🎯", "Weekly message for 50-75%"), {}},
    {"weeklyOutstandingSoFar", QT_TRANSLATE_NOOP3("EncouragingMessage", "Outstanding week so far! 🌟", "Weekly message for 50-75%"), {}},
    {"weeklyWeekOfChampions", QT_TRANSLATE_NOOP3("EncouragingMessage", "Week of champions! 👑", "Weekly message for 50-75%"), {}},
    {"weeklyAlmostConquered", QT_TRANSLATE_NOOP3("EncouragingMessage", "Almost conquered this week! 👑", "Weekly message for 75-100%"), {}},
    {"weeklyFinishLineInSight", QT_TRANSLATE_NOOP3("EncouragingMessage", "Weekly finish line in sight! 🏁", "Weekly message for 75-100%"), {}},
    {"weeklyNearlyPerfect", QT_TRANSLATE_NOOP3("EncouragingMessage", "This week is nearly perfect! ⭐", "Weekly message for 75-100%"), {}},
    {"weeklyVictoryApproaching", QT_TRANSLATE_NOOP3("EncouragingMessage", "Weekly victory approaching! 🏆", "Weekly message for 75-100%"), {}},
    {"weeklyGoalsAlmostAchieved", QT_TRANSLATE_NOOP3("EncouragingMessage", "Week goals almost achieved! 💯", "Weekly message for 75-100%"), {}},
    {"weeklyGoalCrushed", QT_TRANSLATE_NOOP3("EncouragingMessage", "Weekly goal crushed! 🎯", "Weekly message for 100-150%"), {}},
    {"weeklyConqueredSuccessfully", QT_TRANSLATE_NOOP3("EncouragingMessage", "Week conquered successfully! 👑", "Weekly message for 100-150%"), {}},
    {"weeklyMissionAccomplished", QT_TRANSLATE_NOOP3("EncouragingMessage", "Weekly mission accomplished! ✅", "Weekly message for 100-150%"), {}},
    {"weeklyPerfectWeek", QT_TRANSLATE_NOOP3("EncouragingMessage", "Perfect week achieved! ⭐", "Weekly message for 100-150%"), {}},
    {"weeklyExcellenceUnlocked", QT_TRANSLATE_NOOP3("EncouragingMessage", "Weekly excellence unlocked! 💫", "Weekly message for 100-150%"), {}},
    {"weeklyLegendaryExtra", QT_TRANSLATE_NOOP3("EncouragingMessage", "Legendary week! %1 extra step(s)! 👑", "Weekly message with extra steps"), {MessageNumber::extra}},
    {"weeklyGoalsObliterated", QT_TRANSLATE_NOOP3("EncouragingMessage", "Week goals obliterated! 💥", "Weekly message for 150%+"), {}},
    {"weeklyEpicAchievement", QT_TRANSLATE_NOOP3("EncouragingMessage", "Epic weekly achievement! 🌟", "Weekly message for 150%+"), {}},
    {"weeklyRecordsShattered", QT_TRANSLATE_NOOP3("EncouragingMessage", "Weekly records shattered! 🤯", "Weekly message for 150%+"), {}},
    {"weeklySuperhumanPerformance", QT_TRANSLATE_NOOP3("EncouragingMessage", "Superhuman weekly performance! 🦸‍♂️", "Weekly message for 150%+"), {}},
    {"monthlyJustStarted", QT_TRANSLATE_NOOP3("EncouragingMessage", "Month just started! Great potential ahead! 🚀", "Monthly message for under 25%"), {}},
    {"monthlyFreshCanvas", QT_TRANSLATE_NOOP3("EncouragingMessage", "Every month is a fresh canvas! 🎨", "Monthly message for under 25%"), {}},
    {"monthlyPaintWithSteps", QT_TRANSLATE_NOOP3("EncouragingMessage", "Let's paint this month with steps! 🌟", "Monthly message for under 25%"), {}},
    {"monthlyJourneyBegins", QT_TRANSLATE_NOOP3("EncouragingMessage", "Monthly journey begins! 🏗️", "Monthly message for under 25%"), {}},
    {"monthlyBuildingAmazing", QT_TRANSLATE_NOOP3("EncouragingMessage", "Building towards an amazing month! 💪", "Monthly message for under 25%"), {}},
    {"monthlyHalfwayToGoal", QT_TRANSLATE_NOOP3("EncouragingMessage", "Halfway through your monthly goal! 🎯", "Monthly message for 25-50%"), {}},
    {"monthlyDevelopingBeautifully", QT_TRANSLATE_NOOP3("EncouragingMessage", "Month is developing beautifully! 📈", "Monthly message for 25-50%"), {}},
    {"monthlyGreatRhythm", QT_TRANSLATE_NOOP3("EncouragingMessage", "Great monthly rhythm building! 🎵", "Monthly message for 25-50%"), {}},
    {"monthlySolidFoundation", QT_TRANSLATE_NOOP3("EncouragingMessage", "Solid monthly foundation! 💪", "Monthly message for 25-50%"), {}},
    {"monthlyMomentumStrong", QT_TRANSLATE_NOOP3("EncouragingMessage", "Monthly momentum is strong! 🚀", "Monthly message for 25-50%"), {}},
    {"monthlyFantasticProgress", QT_TRANSLATE_NOOP3("EncouragingMessage", "Fantastic monthly progress! 🔥", "Monthly message for 50-75%"), {}},
    {"monthlyPhenomenal", QT_TRANSLATE_NOOP3("EncouragingMessage", "This month is phenomenal! ⚡", "Monthly message for 50-75%"), {}},
    {"monthlyGoalsWithinReach", QT_TRANSLATE_NOOP3("EncouragingMessage", "Monthly goals within reach! 🎯", "Monthly message for 50-75%"), {}},
    {"monthlyOutstandingSoFar", QT_TRANSLATE_NOOP3("EncouragingMessage", "Outstanding month so far! 🌟", "Monthly message for 50-75%"), {}},
    {"monthlyMonthOfChampions", QT_TRANSLATE_NOOP3("EncouragingMessage", "Month of champions! 👑", "Monthly message for 50-75%"), {}},
    {"monthlyAlmostConquered", QT_TRANSLATE_NOOP3("EncouragingMessage", "Almost conquered this month! 👑", "Monthly message for 75-100%"), {}},
    {"monthlyFinishLineInSight", QT_TRANSLATE_NOOP3("EncouragingMessage", "Monthly finish line in sight! 🏁", "Monthly message for 75-100%"), {}},
    {"monthlyNearlyPerfect", QT_TRANSLATE_NOOP3("EncouragingMessage", "This month is nearly perfect! ⭐", "Monthly message for 75-100%"), {}},
    {"monthlyVictoryApproaching", QT_TRANSLATE_NOOP3("EncouragingMessage", "Monthly victory approaching! 🏆", "Monthly message for 75-100%"), {}},
    {"monthlyGoalsAlmostAchieved", QT_TRANSLATE_NOOP3("EncouragingMessage", "Month goals almost achieved! 💯", "Monthly message for 75-100%"), {}},
    {"monthlyGoalCrushed", QT_TRANSLATE_NOOP3("EncouragingMessage", "Monthly goal crushed! 🎯", "Monthly message for 100-150%"), {}},
    {"monthlyConqueredSuccessfully", QT_TRANSLATE_NOOP3("EncouragingMessage", "Month conquered successfully! 👑", "Monthly message for 100-150%"), {}},
    {"monthlyMissionAccomplished", QT_TRANSLATE_NOOP3("EncouragingMessage", "Monthly mission accomplished! ✅", "Monthly message for 100-150%"), {}},
    {"monthlyPerfectMonth", QT_TRANSLATE_NOOP3("EncouragingMessage", "Perfect month achieved! ⭐", "Monthly message for 100-150%"), {}},
    {"monthlyExcellenceUnlocked", QT_TRANSLATE_NOOP3("EncouragingMessage", "Monthly excellence unlocked! 💫", "Monthly message for 100-150%"), {}},
    {"monthlyLegendaryExtra", QT_TRANSLATE_NOOP3("EncouragingMessage", "Legendary month! %1 extra step(s)! 👑", "Monthly message with extra steps"), {MessageNumber::extra}},
    {"monthlyGoalsObliterated", QT_TRANSLATE_NOOP3("EncouragingMessage", "Month goals obliterated! 💥", "Monthly message for 150%+"), {}},
    {"monthlyEpicAchievement", QT_TRANSLATE_NOOP3("EncouragingMessage", "Epic monthly achievement! 🌟", "Monthly message for 150%+"), {}},
    {"monthlyRecordsShattered", QT_TRANSLATE_NOOP3("EncouragingMessage", "Monthly records shattered! 🤯", "Monthly message for 150%+"), {}},
    {"monthlySuperhumanPerformance", QT_TRANSLATE_NOOP3("EncouragingMessage", "Superhuman monthly performance! 🦸‍♂️", "Monthly message for 150%+"), {}},
};
// clang-format on

static_assert(std::size(entries) == encouragingMessageKeyCount - 1);

// The reverse of rawValue, kept as a hash so that reading a name need not walk the table. It is
// built with rawValue and fromOrdinal, so neither of them may call back into it: entering the
// initialisation of a static local again from within itself is undefined behaviour.
const QHash<QString, EncouragingMessageKey>& keysByName()
{
    // Built on the first call, while C++ makes any other thread that arrives meanwhile wait for
    // the end. Afterwards the map is const and only read, so the returned reference can be used
    // for as long as the program runs.
    static const QHash<QString, EncouragingMessageKey> map = [] {
        QHash<QString, EncouragingMessageKey> m;
        // Runs over the full key count, one more than there are rows, so that "empty" becomes a
        // known name too. The table has 160 rows, ordinals 0 to 159, and the last round, 160,
        // stores the name rawValue gives beyond the table.
        for (int i = 0; i < encouragingMessageKeyCount; ++i)
            m.insert(EncouragingMessages::rawValue(EncouragingMessages::fromOrdinal(i)),
                     EncouragingMessages::fromOrdinal(i));
        return m;
    }();
    return map;
}

} // namespace

namespace EncouragingMessages {

// The bare enum value, which the functions below use as an index into the table once they have
// compared it with the number of rows. This relies on the enum numbering its keys from 0 without
// gaps, in the order of the rows.
int ordinal(EncouragingMessageKey key)
{
    return static_cast<int>(key);
}

EncouragingMessageKey fromOrdinal(int ordinal)
{
    // Both ends are checked before the cast, because a number outside the keys would otherwise
    // travel on as a key and later be used as a row index. With 161 keys, 0 to 160 pass, while -1
    // and 161 give empty.
    if (ordinal < 0 || ordinal >= encouragingMessageKeyCount)
        return EncouragingMessageKey::empty;
    return static_cast<EncouragingMessageKey>(ordinal);
}

QString rawValue(EncouragingMessageKey key)
{
    const int i = ordinal(key);
    // The limit is the number of rows, one less than the number of keys. A key at or past it has
    // no row, and indexing the table with it would read beyond the array. Ordinal 159 still gives
    // "monthlySuperhumanPerformance"; 160 gives "empty".
    if (i >= encouragingMessageKeyCount - 1)
        return QStringLiteral("empty");
    return QString::fromLatin1(entries[i].name);
}

// The match is exact and case-sensitive. A text that names no key gives nullopt, whereas "empty"
// is a known name and gives a key, so callers can tell an unknown name from the name of no
// message.
std::optional<EncouragingMessageKey> fromRawValue(QStringView raw)
{
    const auto& map = keysByName();
    // The hash is keyed by QString, so the view has to be copied into one for the lookup.
    const auto it = map.constFind(raw.toString());
    if (it == map.constEnd())
        return std::nullopt;
    return *it;
}

int band(double progress)
{
    // A NaN fails every comparison and so lands in the last band, as an infinite progress does.
    static constexpr double upperBounds[] = {0.25, 0.5, 0.75, 1.0, 1.5};
    // The 5 is the number of bounds. Another bound would also change the final return here, the
    // clamp in pool and the runs listed there.
    for (int b = 0; b < 5; ++b) {
        if (progress < upperBounds[b])
            return b;
    }
    return 5;
}

// Gives the run of rows for a family and band, as first ordinal and length. The families lie one
// after another in the table: daily 0 to 99, weekly 100 to 129, monthly 130 to 159. Adding a daily
// row pushes back everything behind it, so the later daily runs and both starting points, 100 and
// 130, have to move with it.
Pool pool(MessageFamily family, int band)
{
    // A band outside 0 to 5 would index past the six daily runs, or spill from one family into the
    // next: weekly band 6 would start at 100 + 30 = 130, which is the first monthly row.
    band = std::clamp(band, 0, 5);
    switch (family) {
    case MessageFamily::daily: {
        // Each run starts where the one before it ends: 0 + 9 = 9, 9 + 25 = 34, 34 + 25 = 59, 59 +
        // 15 = 74, 74 + 13 = 87 and 87 + 13 = 100, the first weekly row. A gap would leave rows
        // that are never picked, and an overlap would show lines of the neighbouring band.
        static constexpr Pool daily[] = {{0, 9}, {9, 25}, {34, 25}, {59, 15}, {74, 13}, {87, 13}};
        return daily[band];
    }
    case MessageFamily::weekly:
        // Six runs of five rows each. Band 3, from three quarters of the goal to just below it,
        // starts at 100 + 15 = 115 and covers 115 to 119, from "weeklyAlmostConquered" to
        // "weeklyGoalsAlmostAchieved".
        return {100 + 5 * band, 5};
    case MessageFamily::monthly:
        // The same layout, thirty rows further on. Band 5 starts at 130 + 25 = 155, and its fifth
        // row, 159, is the last of the table; a longer run would hand out ordinal 160, which has
        // no text.
        return {130 + 5 * band, 5};
    }
    // Reached only by a family value that none of the cases handles. The first daily run stands
    // in, so that select still has a positive count to draw from.
    return {0, 9};
}

// The choice is random, so two calls with the same numbers may return different keys. A line that
// should stay has to be kept by its key, as DayLoading::apply does for a day's record, and not
// selected anew. For example, 6000 steps of a daily goal of 8000 are 0.75, which is band 3 and the
// run of 15 rows from 59, so the result is one of the ordinals 59 to 73.
EncouragingMessageKey select(MessageFamily family, qint64 steps, qint64 goal)
{
    // Both numbers are converted before the division. Dividing integers would cut each progress
    // between 0 and 1 down to 0, and a goal of 0 would be undefined behaviour, whereas here it
    // gives an infinity or a NaN, which band can place.
    const double progress = static_cast<double>(steps) / static_cast<double>(goal);
    const Pool p = pool(family, band(progress));
    // bounded leaves out its upper limit, so the pick runs from 0 to count - 1 and cannot reach
    // into the next run. It needs a count above zero, which each run in pool has.
    const int pick = static_cast<int>(QRandomGenerator::system()->bounded(p.count));
    return fromOrdinal(p.firstOrdinal + pick);
}

// The text as written in the table, with %1 and %2 still in it; localizedText gives the form meant
// for display. The pointer leads to a string literal, so it stays valid for the whole run of the
// program and must not be freed.
const char* sourceText(EncouragingMessageKey key)
{
    const int i = ordinal(key);
    // A key without a row also gets a literal, so the result is never null.
    return i < encouragingMessageKeyCount - 1 ? entries[i].text.source : "";
}

// The companion of sourceText: both read the same row, so their two results together name one
// translation within the "EncouragingMessage" context.
const char* translatorComment(EncouragingMessageKey key)
{
    const int i = ordinal(key);
    return i < encouragingMessageKeyCount - 1 ? entries[i].text.comment : "";
}

// Builds the sentence anew on each call from the installed translators and the default locale, so
// a change of language shows with the next call and a kept key is enough to get its line back. A
// row reads only the numbers it names, and a caller may leave out the others. Rows with exactly
// one number go through countText; rows with none or two are filled in here.
QString localizedText(EncouragingMessageKey key, std::optional<qint64> goal, std::optional<qint64> extra,
                      std::optional<qint64> remaining)
{
    const int i = ordinal(key);
    // Has to come before the table is indexed below, since a key at or past the number of rows has
    // no entry to read.
    if (i >= encouragingMessageKeyCount - 1)
        return QString();
    const Entry& entry = entries[i];
    // A default-constructed QLocale follows QLocale::setDefault, or the system's locale when none
    // was set. It supplies the digits and the group separators: 10000 reads 10,000 in US English
    // and 10.000 in German.
    const QLocale locale;
    // A message with one count of steps in front of its noun takes the noun's form for that count ("Just 1 step to
    // go"); the others carry the goal, which is never one step.
    const bool oneCount = entry.numbers[0] != MessageNumber::none &&
                          (entry.numbers.size() < 2 || entry.numbers[1] == MessageNumber::none);
    // Returns a reference to one of the parameters, which live until localizedText returns. All
    // three have the same type, so the conditional yields the parameter itself and not a temporary
    // copy that would dangle. none would end up at remaining, so both callers of the lambda rule
    // it out first.
    const auto valueOf = [&](MessageNumber number) -> const std::optional<qint64>& {
        return number == MessageNumber::goal ? goal : (number == MessageNumber::extra ? extra : remaining);
    };
    if (oneCount) {
        const std::optional<qint64>& value = valueOf(entry.numbers[0]);
        // The count is passed twice: as a number, by which the noun's form is chosen, and as the
        // text in the locale's writing. With 1 step remaining, "Only %1 step(s) left!" is asked
        // for with the count 1. A number the caller left out counts as 0 for the choice of form.
        return countText("EncouragingMessage", entry.text.source, entry.text.comment, value.value_or(0),
                         value ? locale.toString(*value) : QStringLiteral(""));
    }
    // Only rows with no number or with two get this far. Context, text and comment have to be the
    // ones given to the macro in the table; when no translation matches them, translate returns
    // the English text.
    QString text = QCoreApplication::translate("EncouragingMessage", entry.text.source, entry.text.comment);
    // arg fills the lowest-numbered place still open, so the numbers must come in the order of the
    // array, while a translation is free to put %2 before %1. With a goal of 8000 and 4500 extra
    // in US English, "Incredible! %1 + %2 bonus!" takes 8,000 first and 4,500 second.
    for (MessageNumber number : entry.numbers) {
        // Marks the end of the row's numbers. Going on would call arg on a text with no place
        // left, which Qt reports with a warning.
        if (number == MessageNumber::none)
            break;
        const std::optional<qint64>& value = valueOf(number);
        // A number that was left out still has to use up its place. If it were skipped, the next
        // one would move forward, and the extra steps would appear in %1 where the goal belongs.
        text = text.arg(value ? locale.toString(*value) : QString());
    }
    return text;
}

} // namespace EncouragingMessages
} // namespace vexlo
