#include "platform/notifications/NotificationTypes.h"

#include <gtest/gtest.h>

using namespace vexlo::notifications;

namespace {

QDateTime utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), QTimeZone::utc());
}

} // namespace

TEST(DateComponents, NextMatchFollowsThePlatformsRules)
{
    struct Case
    {
        const char* name;
        DateComponents components;
        QDateTime after;
        std::optional<QDateTime> expected;
    };
    const QDateTime nineOClock = utc(2024, 5, 15, 9, 0); // a Wednesday
    const std::vector<Case> cases{
        {"hour alone means the full hour, tomorrow when passed", {.hour = 8}, nineOClock, utc(2024, 5, 16, 8)},
        {"later today", {.hour = 12, .minute = 7}, nineOClock, utc(2024, 5, 15, 12, 7)},
        {"the very moment is not after itself", {.hour = 9, .minute = 0}, nineOClock, utc(2024, 5, 16, 9)},
        {"minute alone repeats each hour", {.minute = 30}, nineOClock, utc(2024, 5, 15, 9, 30)},
        {"second alone", {.second = 10}, nineOClock, utc(2024, 5, 15, 9, 0, 10)},
        {"weekday 2 is Monday", {.hour = 9, .weekday = 2}, nineOClock, utc(2024, 5, 20, 9)},
        {"weekday 1 is Sunday", {.weekday = 1}, nineOClock, utc(2024, 5, 19)},
        {"day of month", {.day = 1}, nineOClock, utc(2024, 6, 1)},
        {"full date", {.year = 2024, .month = 5, .day = 16, .hour = 8, .minute = 0}, nineOClock, utc(2024, 5, 16, 8)},
        {"date in the past never fires", {.year = 2024, .month = 5, .day = 14, .hour = 8}, nineOClock, std::nullopt},
        {"leap day four years on", {.month = 2, .day = 29}, utc(2024, 3, 1), utc(2028, 2, 29)},
        {"no such date", {.month = 2, .day = 30}, nineOClock, std::nullopt},
        {"out of range", {.hour = 24}, nineOClock, std::nullopt},
        {"empty never fires", {}, nineOClock, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.components.nextMatch(c.after, QTimeZone::utc()), c.expected) << c.name;
}

TEST(DateComponents, NextMatchUsesTheGivenZoneAndItsDaylightSaving)
{
    const QTimeZone berlin("Europe/Berlin");
    // 08:00 in Berlin in summer is 06:00 UTC.
    EXPECT_EQ(DateComponents{.hour = 8}.nextMatch(utc(2024, 7, 1, 7), berlin), utc(2024, 7, 2, 6));
    // 02:30 does not exist on the spring-forward day: the next existing time, 03:00 (01:00 UTC).
    const DateComponents halfPastTwo{.hour = 2, .minute = 30};
    EXPECT_EQ(halfPastTwo.nextMatch(utc(2024, 3, 30, 12), berlin), utc(2024, 3, 31, 1));
    // 02:30 happens twice on the fall-back day: the first one, still in summer time (00:30 UTC).
    EXPECT_EQ(halfPastTwo.nextMatch(utc(2024, 10, 26, 12), berlin), utc(2024, 10, 27, 0, 30));
}

TEST(NotificationTrigger, FireDates)
{
    const QDateTime base = utc(2024, 5, 15, 9);
    EXPECT_EQ(NotificationTrigger::afterInterval(90).nextFireDate(base, QTimeZone::utc()), base.addSecs(90));
    EXPECT_EQ(NotificationTrigger::afterInterval(0).nextFireDate(base, QTimeZone::utc()), std::nullopt);
    EXPECT_EQ(NotificationTrigger::calendar({.hour = 20}).nextFireDate(base, QTimeZone::utc()), utc(2024, 5, 15, 20));
}

TEST(NotificationRequest, JsonRoundTripKeepsEveryField)
{
    const std::vector<NotificationRequest> requests{
        {QStringLiteral("now"), {QStringLiteral("T"), QStringLiteral("B"), {}, {}, {}}, std::nullopt},
        {QStringLiteral("interval"),
         {QStringLiteral("🎯 Title"), QStringLiteral("Body"), QStringLiteral("default"), QStringLiteral("CAT"),
          QVariantMap{{QStringLiteral("workoutId"), QStringLiteral("A1B2")}}},
         NotificationTrigger::afterInterval(61.5, true)},
        {QStringLiteral("calendar"),
         {QStringLiteral("T"), QStringLiteral("B"), {}, {}, {}},
         NotificationTrigger::calendar({.year = 2025, .month = 1, .day = 2, .hour = 8, .minute = 0}, false)},
    };
    for (const auto& request : requests)
        EXPECT_EQ(NotificationRequest::fromJson(request.toJson()), request) << request.identifier.toStdString();
}

TEST(NotificationRequest, MalformedJsonIsRefused)
{
    EXPECT_FALSE(NotificationRequest::fromJson(QJsonObject{}));
    EXPECT_FALSE(NotificationRequest::fromJson(QJsonObject{{QStringLiteral("identifier"), QStringLiteral("x")}}));
    QJsonObject badTrigger = NotificationRequest{QStringLiteral("x"), {}, std::nullopt}.toJson();
    badTrigger.insert(QStringLiteral("trigger"), QJsonObject{{QStringLiteral("kind"), QStringLiteral("bogus")}});
    EXPECT_FALSE(NotificationRequest::fromJson(badTrigger));
}
