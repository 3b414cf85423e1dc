/*
 * Checks that `ActivityNavigation` turns the text of a workout id into a `workoutOpened` signal
 * and reports whether it did. The fixture attaches a listener to a new object for each test and
 * gathers the ids in `opened`, so tests can compare the answer with what was heard.
 */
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
        QObject::connect(&navigation, &ActivityNavigation::workoutOpened,
                         [this](const QUuid& id) { opened.append(id); });
    }

    ActivityNavigation navigation{nullptr};
    QList<QUuid> opened;
};

TEST_F(ActivityNavigationTest, OpensTheWorkoutNamedByItsIdText)
{
    const QUuid id = QUuid::createUuid();
    EXPECT_TRUE(navigation.openWorkout(id.toString(QUuid::WithoutBraces).toUpper()));
    EXPECT_TRUE(navigation.openWorkout(id.toString(QUuid::WithoutBraces)));
    // Upper and lower case give the same id, and two entries show that each call signalled once.
    EXPECT_EQ(opened, (QList<QUuid>{id, id}));
}

TEST_F(ActivityNavigationTest, TextThatIsNoIdOpensNothing)
{
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Near misses: braces, a leading space, 35 of the 36 characters, and a well-formed id that is
    // null.
    for (const QString& text : {QString(), QStringLiteral("Running"), QStringLiteral("{") + id + QStringLiteral("}"),
                                QStringLiteral(" ") + id, id.left(35), QUuid().toString(QUuid::WithoutBraces)}) {
        EXPECT_FALSE(navigation.openWorkout(text)) << text.toStdString();
    }
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(ActivityNavigationTest, WithoutAnOpenerNothingOpens)
{
    // Has no listener, unlike the fixture's object.
    ActivityNavigation unheard{nullptr};
    EXPECT_TRUE(navigation.hasOpener());
    EXPECT_FALSE(unheard.hasOpener());
    EXPECT_FALSE(unheard.open(QUuid::createUuid()));
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(ActivityNavigationTest, EachInstanceOpensThroughItsOwnListeners)
{
    ActivityNavigation other{nullptr};
    QList<QUuid> openedByOther;
    QObject::connect(&other, &ActivityNavigation::workoutOpened, [&](const QUuid& id) { openedByOther.append(id); });
    const QUuid a = QUuid::createUuid();
    const QUuid b = QUuid::createUuid();
    EXPECT_TRUE(navigation.openWorkout(a.toString(QUuid::WithoutBraces)));
    EXPECT_TRUE(other.openWorkout(b.toString(QUuid::WithoutBraces)));
    // Each list holds only its own id, so nothing crossed between the instances.
    EXPECT_EQ(opened, QList<QUuid>{a});
    EXPECT_EQ(openedByOther, QList<QUuid>{b});
}

} // namespace
} // namespace vexlo::activity
