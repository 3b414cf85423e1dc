#include "app/activity/ActivityNavigation.h"

#include <QList>

#include <gtest/gtest.h>

namespace vexlo::activity {
namespace {

class ActivityNavigationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ActivityNavigation::setOpener([this](QUuid id) { opened.append(id); });
    }
    void TearDown() override { ActivityNavigation::setOpener({}); }

    QList<QUuid> opened;
};

TEST_F(ActivityNavigationTest, OpensTheWorkoutNamedByItsIdText)
{
    const QUuid id = QUuid::createUuid();
    ActivityNavigation navigation;
    EXPECT_TRUE(navigation.openWorkout(id.toString(QUuid::WithoutBraces).toUpper()));
    EXPECT_TRUE(navigation.openWorkout(id.toString(QUuid::WithoutBraces)));
    EXPECT_EQ(opened, (QList<QUuid>{id, id}));
}

TEST_F(ActivityNavigationTest, TextThatIsNoIdOpensNothing)
{
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    ActivityNavigation navigation;
    for (const QString& text : {QString(), QStringLiteral("Running"), QStringLiteral("{") + id + QStringLiteral("}"),
                                QStringLiteral(" ") + id, id.left(35), QUuid().toString(QUuid::WithoutBraces)}) {
        EXPECT_FALSE(navigation.openWorkout(text)) << text.toStdString();
    }
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(ActivityNavigationTest, WithoutAnOpenerNothingOpens)
{
    ActivityNavigation::setOpener({});
    EXPECT_FALSE(ActivityNavigation::hasOpener());
    EXPECT_FALSE(ActivityNavigation::open(QUuid::createUuid()));
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(ActivityNavigationTest, EveryInstanceSharesTheOneOpener)
{
    ActivityNavigation first;
    ActivityNavigation second;
    const QUuid a = QUuid::createUuid();
    const QUuid b = QUuid::createUuid();
    EXPECT_TRUE(first.openWorkout(a.toString(QUuid::WithoutBraces)));
    EXPECT_TRUE(second.openWorkout(b.toString(QUuid::WithoutBraces)));
    EXPECT_TRUE(ActivityNavigation::hasOpener());
    EXPECT_EQ(opened, (QList<QUuid>{a, b}));
}

} // namespace
} // namespace vexlo::activity
