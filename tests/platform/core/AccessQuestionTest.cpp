#include "platform/core/AccessQuestion.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <thread>

using namespace vexlo;

TEST(AccessQuestion, ShowsTheAskersWordsUntilAnsweredAndAnswersOnce)
{
    for (const bool allow : {true, false}) {
        AccessQuestion question(QStringLiteral("Allow"), QStringLiteral("Don't Allow"));
        QSignalSpy changed(&question, &AccessQuestion::questionChanged);
        EXPECT_FALSE(question.isShown());
        EXPECT_EQ(question.title(), QString());

        int answers = 0;
        std::optional<bool> answer;
        question.ask(QStringLiteral("“Vexlo” Would Like to Add to your Photos"), QStringLiteral("Why"),
                     [&](bool allowed) {
                         ++answers;
                         answer = allowed;
                         // The asker already sees the question gone.
                         EXPECT_FALSE(question.isShown());
                     });
        EXPECT_TRUE(question.isShown());
        EXPECT_EQ(question.title(), QStringLiteral("“Vexlo” Would Like to Add to your Photos"));
        EXPECT_EQ(question.message(), QStringLiteral("Why"));
        EXPECT_EQ(question.allowText(), QStringLiteral("Allow"));
        EXPECT_EQ(question.denyText(), QStringLiteral("Don't Allow"));

        question.answer(allow);
        question.answer(!allow); // nothing is up any more
        EXPECT_EQ(answers, 1);
        EXPECT_EQ(answer, allow);
        EXPECT_FALSE(question.isShown());
        EXPECT_EQ(question.title(), QString());
        EXPECT_EQ(question.message(), QString());
        EXPECT_EQ(question.allowText(), QStringLiteral("Allow")); // the buttons stay
        EXPECT_EQ(changed.count(), 2);
    }
}

TEST(AccessQuestion, ANewQuestionTakesThePlaceOfOneStillUp)
{
    AccessQuestion question(QStringLiteral("Allow"), QStringLiteral("Don't Allow"));
    std::optional<bool> first;
    std::optional<bool> second;
    question.ask(QStringLiteral("First"), {}, [&](bool allowed) { first = allowed; });
    question.ask(QStringLiteral("Second"), {}, [&](bool allowed) { second = allowed; });
    EXPECT_EQ(question.title(), QStringLiteral("Second"));
    question.answer(true);
    EXPECT_FALSE(first.has_value());
    EXPECT_EQ(second, true);
}

TEST(AccessQuestion, ThePromptAsksOnTheGuiThreadAndNotAtAllOnceTheQuestionIsGone)
{
    auto question = std::make_unique<AccessQuestion>(QStringLiteral("Allow"), QStringLiteral("Don't Allow"));
    const AccessQuestion::Prompt prompt = question->prompt();
    std::optional<bool> answer;
    std::thread asker([&] { prompt(QStringLiteral("Title"), QStringLiteral("Message"), [&](bool a) { answer = a; }); });
    asker.join();
    EXPECT_FALSE(question->isShown()); // not inside the asker's call
    ASSERT_TRUE(QTest::qWaitFor([&] { return question->isShown(); }, 2000));
    EXPECT_EQ(question->message(), QStringLiteral("Message"));

    // Gone while asked: the asker stays unanswered, and a later prompt asks nothing.
    question.reset();
    bool askedAgain = false;
    prompt(QStringLiteral("Title"), {}, [&](bool) { askedAgain = true; });
    QCoreApplication::processEvents();
    EXPECT_FALSE(answer.has_value());
    EXPECT_FALSE(askedAgain);
}
