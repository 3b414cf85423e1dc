/*
 * Checks that a later record replaces the earlier one under the same workout id, that an id never
 * stored yields std::nullopt, and that record equality depends on the order of the tips.
 */
#include "app/coach/feedback/WorkoutFeedbackContent.h"

#include <gtest/gtest.h>

using namespace vexlo;

TEST(WorkoutFeedbackCache, KeepsTheLatestRecordPerWorkoutAndNothingForOthers)
{
    WorkoutFeedbackCache cache;
    const QUuid workout = QUuid::createUuid();
    const WorkoutFeedbackContent first{QStringLiteral("First."), {QStringLiteral("A")}, QStringLiteral("B")};
    const WorkoutFeedbackContent second{QStringLiteral("Second."), {}, {}};
    cache.setContent(workout, first);
    cache.setContent(workout, second);
    EXPECT_EQ(cache.content(workout), second);
    // A fresh random id plays the part of a workout that was never stored.
    EXPECT_EQ(cache.content(QUuid::createUuid()), std::nullopt);
}

TEST(WorkoutFeedbackContent, TipsInAnotherOrderMakeADifferentRecord)
{
    const WorkoutFeedbackContent a{
        QStringLiteral("x"), {QStringLiteral("1"), QStringLiteral("2")}, QStringLiteral("y")};
    WorkoutFeedbackContent b = a;
    EXPECT_EQ(a, b);
    b.tips = {QStringLiteral("2"), QStringLiteral("1")};
    EXPECT_NE(a, b);
}
