#include "app/home/HomeTrodboardDeepLink.h"

#include "tests/support/LogCapture.h"

#include <QSignalSpy>
#include <QTimeZone>
#include <gtest/gtest.h>

using namespace vexlo;

namespace {

const QString code = QStringLiteral("K7Q-INVITE-93XZ");

TEST(HomeTrodboardDeepLink, ACodeArrivingWhileShownOpensTheSheetAndNeverLogsTheCode)
{
    test::LogCapture log;
    HomeTrodboardDeepLink link;
    QSignalSpy opened(&link, &HomeTrodboardDeepLink::trodboardRequested);
    link.appeared();
    EXPECT_EQ(opened.count(), 0);

    link.setPendingGroupInviteCode(code);
    EXPECT_EQ(opened.count(), 1);
    EXPECT_EQ(log.lines(), QStringList({QStringLiteral("[Home] pendingGroupInviteCode changed → pending"),
                                        QStringLiteral("[Home] opening Trodboard sheet")}));

    // The leaderboard screen takes the code: the change is logged and nothing opens.
    log.clear();
    link.setPendingGroupInviteCode(QVariant());
    EXPECT_EQ(opened.count(), 1);
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("[Home] pendingGroupInviteCode changed → nil")});

    link.setPendingGroupInviteCode(code);
    link.appeared();
    EXPECT_EQ(opened.count(), 3) << "while the code waits, each appearance opens the sheet again";
    EXPECT_TRUE(log.linesContaining(code).isEmpty()) << log.lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(log.linesContaining(QStringLiteral(".task saw pending code")).size(), 1);
}

TEST(HomeTrodboardDeepLink, WhatWaitedBeforeTheTabWasShownOpensOnAppearance)
{
    test::LogCapture log;
    HomeTrodboardDeepLink link;
    QSignalSpy opened(&link, &HomeTrodboardDeepLink::trodboardRequested);
    QSignalSpy consumed(&link, &HomeTrodboardDeepLink::boardOpened);
    link.setProperty("selectedDate", QDateTime(QDate(2026, 12, 30), QTime(9, 0), QTimeZone::utc()));
    link.setPendingGroupInviteCode(code);
    link.setPendingTrodboardBoard(QStringLiteral("world"));
    EXPECT_EQ(opened.count(), 0) << "nothing opens before the host is shown";
    EXPECT_TRUE(log.lines().isEmpty());

    link.appeared();
    EXPECT_EQ(opened.count(), 2) << "once for the code, once for the board";
    ASSERT_EQ(consumed.count(), 1);
    EXPECT_EQ(consumed.at(0).at(0).toString(), QStringLiteral("world"));
    EXPECT_EQ(consumed.at(0).at(1).toDateTime(), QDateTime(QDate(2026, 12, 30), QTime(9, 0), QTimeZone::utc()));
}

TEST(HomeTrodboardDeepLink, ABoardIsConsumedOnceAndItsClearingOpensNothing)
{
    HomeTrodboardDeepLink link;
    link.appeared();
    QSignalSpy opened(&link, &HomeTrodboardDeepLink::trodboardRequested);
    QSignalSpy consumed(&link, &HomeTrodboardDeepLink::boardOpened);
    const QString board = QStringLiteral("group:8A3F0C4E-2B71-4F7A-9C1D-5E6F7A8B9C0D");
    link.setPendingTrodboardBoard(board);
    link.setPendingTrodboardBoard(board); // no change
    EXPECT_EQ(opened.count(), 1);
    ASSERT_EQ(consumed.count(), 1);
    EXPECT_EQ(consumed.at(0).at(0).toString(), board);

    // The host clears it in the navigation state; that change comes back as none.
    link.setPendingTrodboardBoard(QVariant());
    EXPECT_EQ(opened.count(), 1);
    EXPECT_EQ(consumed.count(), 1);
}

TEST(HomeTrodboardDeepLink, PendingMeansANonEmptyText)
{
    const std::pair<QVariant, bool> cases[] = {
        {QVariant(), false},
        {QVariant::fromValue(nullptr), false},
        {QString(), false},
        {QStringLiteral("ABC"), true},
    };
    for (const auto& [value, pending] : cases)
        EXPECT_EQ(HomeTrodboardDeepLink::isPending(value), pending) << value.toString().toStdString();
}

} // namespace
