// The answer cache stays within its time and its bytes, however many distinct answers are asked for.
#include "server/gateway/Throttle.h"

#include <QElapsedTimer>
#include <QThread>

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

using vexlo::server::AnswerCache;
using vexlo::server::HttpResponse;

namespace {

HttpResponse board(int n)
{
    return HttpResponse::json(200, QByteArray(1000, char('a' + n % 26)));
}

} // namespace

TEST(AnswerCache, DistinctAnswersNeverHoldMoreThanTheByteBudget)
{
    AnswerCache cache(60000, 20000);
    int computed = 0;
    for (int i = 0; i < 500; ++i) {
        const QString key = QStringLiteral("anon:get_trodboard:%1").arg(i);
        EXPECT_EQ(cache
                      .answer(key,
                              [&] {
                                  ++computed;
                                  return board(i);
                              })
                      .body,
                  board(i).body);
        ASSERT_LE(cache.bytes(), 20000) << "after " << i + 1 << " answers";
    }
    EXPECT_EQ(computed, 500);
    EXPECT_GT(cache.size(), 10) << "the budget is used, not emptied";
    EXPECT_LE(cache.size(), 20);
    // The newest are the ones kept: asked again they cost nothing, the oldest are computed again.
    cache.answer(QStringLiteral("anon:get_trodboard:499"), [&] {
        ++computed;
        return board(499);
    });
    EXPECT_EQ(computed, 500);
    cache.answer(QStringLiteral("anon:get_trodboard:0"), [&] {
        ++computed;
        return board(0);
    });
    EXPECT_EQ(computed, 501);
    // One answer larger than the whole budget is answered and not kept.
    const HttpResponse huge = HttpResponse::json(200, QByteArray(30000, 'h'));
    EXPECT_EQ(cache.answer(QStringLiteral("huge"), [&] { return huge; }).body.size(), 30000);
    EXPECT_LE(cache.bytes(), 20000);
}

TEST(AnswerCache, AnswersPastTheirTimeAreDropped)
{
    AnswerCache cache(100, 1024 * 1024);
    for (int i = 0; i < 50; ++i)
        cache.answer(QString::number(i), [i] { return board(i); });
    EXPECT_EQ(cache.size(), 50);
    EXPECT_GE(cache.bytes(), 50 * 1000);
    QThread::msleep(150);
    EXPECT_EQ(cache.size(), 0);
    EXPECT_EQ(cache.bytes(), 0);
    // Asked again after its time, an answer is computed afresh and kept once more.
    int computed = 0;
    cache.answer(QStringLiteral("7"), [&] {
        ++computed;
        return board(7);
    });
    cache.answer(QStringLiteral("7"), [&] {
        ++computed;
        return board(7);
    });
    EXPECT_EQ(computed, 1);
    EXPECT_EQ(cache.size(), 1);
}

TEST(AnswerCache, NobodyWaitsOnAnotherCallersComputation)
{
    AnswerCache cache(200);
    std::atomic<bool> slowBegun = false;
    std::atomic<bool> release = false;
    const auto slow = [&] {
        slowBegun = true;
        while (!release)
            QThread::msleep(5);
        return board(1);
    };
    // A first computation that takes long: another caller of the same key answers on its own meanwhile.
    std::thread first([&] { cache.answer(QStringLiteral("k"), slow); });
    while (!slowBegun)
        QThread::msleep(1);
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(cache.answer(QStringLiteral("k"), [] { return board(2); }).body, board(2).body);
    EXPECT_LT(timer.elapsed(), 100) << "the second caller waited for the first one's computation";
    release = true;
    first.join();
    // Past its time and being computed afresh, the kept answer serves the others at once.
    QThread::msleep(250);
    slowBegun = false;
    release = false;
    std::thread refresh([&] { cache.answer(QStringLiteral("k"), slow); });
    while (!slowBegun)
        QThread::msleep(1);
    timer.restart();
    EXPECT_EQ(cache.answer(QStringLiteral("k"), [] { return board(3); }).body, board(1).body);
    EXPECT_LT(timer.elapsed(), 100);
    release = true;
    refresh.join();
}
