/*
 * Checks the controller that turns permission requests into one visible question at a time.
 * Requests queue in the order they arrive; an answer goes to the callback of the question on show
 * and brings up the next one. While the controller is held, questions stay queued but hidden, and
 * an answer given then is ignored. The count of questionChanged signals shows when the visible
 * question came, was replaced or went away.
 */
#include "app/notifications/PermissionPromptController.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace vexlo;

TEST(PermissionPromptController, AsksOneQuestionAtATimeAndRemembersTheAnswers)
{
    QTemporaryDir dir;
    // Both services get paths in a new temporary directory, so no earlier answer is found and the
    // questions really are asked.
    notifications::DesktopNotificationCenter center({dir.filePath(QStringLiteral("n.sqlite3")), false});
    location::LocationAuthorization location(dir.filePath(QStringLiteral("location.json")));
    PermissionPromptController prompt;
    // Must come before the two requests below, which reach the prompt through this link.
    prompt.install(center, location);
    QSignalSpy changed(&prompt, &PermissionPromptController::questionChanged);

    std::optional<bool> granted;
    center.requestAuthorization(notifications::AlertOption, [&](bool g, auto) { granted = g; });
    location.request(location::LocationAuthorization::Question::WhenInUse);
    ASSERT_TRUE(prompt.isAsking());
    EXPECT_EQ(prompt.title(), QStringLiteral("“Vexlo” Would Like to Send You Notifications"));
    EXPECT_EQ(prompt.allowText(), QStringLiteral("Allow"));
    EXPECT_EQ(prompt.denyText(), QStringLiteral("Don't Allow"));

    prompt.answer(true);
    // The centre reports to its caller through a callback that may come after answer has returned,
    // so the test waits for it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return granted.has_value(); }));
    EXPECT_TRUE(*granted);
    ASSERT_TRUE(prompt.isAsking()) << "the location question comes next";
    EXPECT_EQ(prompt.title(), QStringLiteral("Allow “Vexlo” to use your location?"));
    prompt.answer(false);
    EXPECT_FALSE(prompt.isAsking());
    EXPECT_TRUE(prompt.title().isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return location.status() == location::AuthorizationStatus::Denied; }));
    // One change when the first question appears, one when the second replaces it and one when
    // nothing is left. The location request added none, as it only joined the queue.
    EXPECT_EQ(changed.count(), 3);
    prompt.answer(true); // nothing asked: ignored
    EXPECT_EQ(location.status(), location::AuthorizationStatus::Denied);
}

TEST(PermissionPromptController, HeldQuestionsWaitInOrderAndAreAskedOnceReleased)
{
    PermissionPromptController prompt;
    QSignalSpy changed(&prompt, &PermissionPromptController::questionChanged);
    QStringList answers;
    prompt.setHeld(true);
    // A bool is written as 1 or 0, so a refusal reads "notifications 0".
    prompt.askNotifications([&](bool allowed) { answers << QStringLiteral("notifications %1").arg(allowed); });
    prompt.askLocation(location::LocationAuthorization::Question::WhenInUse,
                       [&](bool allowed) { answers << QStringLiteral("location %1").arg(allowed); });
    EXPECT_FALSE(prompt.isAsking());
    EXPECT_TRUE(prompt.title().isEmpty());
    EXPECT_EQ(changed.count(), 0);
    prompt.answer(true); // not shown: nobody answered it
    EXPECT_TRUE(answers.isEmpty());

    prompt.setHeld(false);
    ASSERT_TRUE(prompt.isAsking());
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(prompt.title(), QStringLiteral("“Vexlo” Would Like to Send You Notifications"));
    prompt.answer(false);
    // The callback has run by the time answer returns; no event loop is needed in between.
    EXPECT_EQ(answers, QStringList{"notifications 0"});

    // Held again between two questions: the next one waits, then comes as it was asked.
    prompt.setHeld(true);
    EXPECT_FALSE(prompt.isAsking());
    // Holding is a flag and not a counter: after two calls with true, a single false releases the
    // question.
    prompt.setHeld(true);
    // Taken after both holds, so the check below counts only the signal of the release.
    const int beforeRelease = static_cast<int>(changed.count());
    prompt.setHeld(false);
    EXPECT_EQ(changed.count(), beforeRelease + 1);
    EXPECT_EQ(prompt.title(), QStringLiteral("Allow “Vexlo” to use your location?"));
    prompt.answer(true);
    EXPECT_EQ(answers, (QStringList{"notifications 0", "location 1"}));

    // With nothing asked, holding and releasing tells nothing.
    const int settled = static_cast<int>(changed.count());
    prompt.setHeld(true);
    prompt.setHeld(false);
    EXPECT_EQ(changed.count(), settled);
}
