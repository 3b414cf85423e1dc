// Requests are taken in turn by client address, a few at a time per address, with a bounded wait.
#include "server/gateway/FairQueue.h"

#include <QStringList>

#include <gtest/gtest.h>

using vexlo::server::FairQueue;

namespace {

/// Pushes a job that notes `name` when it runs.
bool pushNamed(FairQueue& queue, const QString& key, const QString& name, QStringList& ran)
{
    return queue.push(key, [&ran, name] { ran.append(name); });
}

/// Takes and runs the next job; its key, or empty when none could be taken.
QString runNext(FairQueue& queue)
{
    auto next = queue.take();
    if (!next)
        return {};
    next->second();
    return next->first;
}

} // namespace

TEST(FairQueue, AnotherAddressIsServedNextHoweverManyOneHasWaiting)
{
    FairQueue queue(2, 100);
    QStringList ran;
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(pushNamed(queue, QStringLiteral("flood"), QStringLiteral("flood%1").arg(i), ran));
    ASSERT_TRUE(pushNamed(queue, QStringLiteral("person"), QStringLiteral("person"), ran));
    EXPECT_EQ(runNext(queue), QStringLiteral("flood"));
    EXPECT_EQ(runNext(queue), QStringLiteral("person")) << "the person came after five of the flood's";
    EXPECT_EQ(runNext(queue), QStringLiteral("flood"));
    // Two of the flood's run now: its third waits until one of them ends.
    EXPECT_EQ(runNext(queue), QString());
    queue.finish(QStringLiteral("flood"));
    EXPECT_EQ(runNext(queue), QStringLiteral("flood"));
    EXPECT_EQ(ran, (QStringList{QStringLiteral("flood0"), QStringLiteral("person"), QStringLiteral("flood1"),
                                QStringLiteral("flood2")}))
        << "one address's requests keep their order";
    EXPECT_EQ(queue.runningOf(QStringLiteral("flood")), 2);
    EXPECT_EQ(queue.waitingOf(QStringLiteral("flood")), 2);
    EXPECT_EQ(queue.waiting(), 2);
}

TEST(FairQueue, TurnsGoRoundEveryAddressWithWorkWaiting)
{
    FairQueue queue(1, 100);
    QStringList ran;
    for (const char* key : {"a", "a", "a", "b", "b", "c"})
        ASSERT_TRUE(pushNamed(queue, QString::fromLatin1(key), QString::fromLatin1(key), ran));
    QStringList order;
    // Each job ends before the next is taken, as on one worker.
    while (queue.waiting() > 0) {
        const QString key = runNext(queue);
        ASSERT_FALSE(key.isEmpty());
        order.append(key);
        queue.finish(key);
    }
    EXPECT_EQ(order.join(QString()), QStringLiteral("abcaba"));
    EXPECT_FALSE(queue.runnable());
}

TEST(FairQueue, PastItsShareWaitingAnAddressIsRefusedAndOthersAreNot)
{
    FairQueue queue(1, 2);
    QStringList ran;
    EXPECT_TRUE(pushNamed(queue, QStringLiteral("flood"), QStringLiteral("1"), ran));
    EXPECT_TRUE(pushNamed(queue, QStringLiteral("flood"), QStringLiteral("2"), ran));
    EXPECT_FALSE(pushNamed(queue, QStringLiteral("flood"), QStringLiteral("3"), ran));
    EXPECT_TRUE(pushNamed(queue, QStringLiteral("person"), QStringLiteral("p"), ran));
    EXPECT_EQ(queue.waitingOf(QStringLiteral("flood")), 2);
    // One of the flood's runs: it has room to wait for one more, not two.
    EXPECT_EQ(runNext(queue), QStringLiteral("flood"));
    EXPECT_TRUE(pushNamed(queue, QStringLiteral("flood"), QStringLiteral("4"), ran));
    EXPECT_FALSE(pushNamed(queue, QStringLiteral("flood"), QStringLiteral("5"), ran));
    EXPECT_EQ(queue.waiting(), 3);
    // A refused push of an address with nothing else leaves nothing behind.
    FairQueue none(1, 0);
    EXPECT_FALSE(none.push(QStringLiteral("x"), [] {}));
    EXPECT_FALSE(none.runnable());
    EXPECT_EQ(none.runningOf(QStringLiteral("x")), 0);
}

TEST(FairQueue, AnAddressWhoseWorkHasEndedIsForgotten)
{
    FairQueue queue(1, 4);
    QStringList ran;
    ASSERT_TRUE(pushNamed(queue, QStringLiteral("a"), QStringLiteral("a"), ran));
    EXPECT_EQ(runNext(queue), QStringLiteral("a"));
    EXPECT_EQ(queue.runningOf(QStringLiteral("a")), 1);
    queue.finish(QStringLiteral("a"));
    EXPECT_EQ(queue.runningOf(QStringLiteral("a")), 0);
    EXPECT_EQ(queue.waitingOf(QStringLiteral("a")), 0);
    EXPECT_FALSE(queue.runnable());
    EXPECT_EQ(runNext(queue), QString());
    // An ending not taken is ignored rather than counted below zero.
    queue.finish(QStringLiteral("never"));
    ASSERT_TRUE(pushNamed(queue, QStringLiteral("a"), QStringLiteral("again"), ran));
    EXPECT_EQ(runNext(queue), QStringLiteral("a"));
    EXPECT_EQ(ran, (QStringList{QStringLiteral("a"), QStringLiteral("again")}));
}
