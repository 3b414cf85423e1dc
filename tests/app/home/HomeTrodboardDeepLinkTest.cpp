/*
 * Drives HomeTrodboardDeepLink directly, without a view, and watches it through signal spies and
 * captured log lines. A pending invite code or board is handed in, and it leads to a sheet request
 * only once appeared() has been called. A code opens the sheet as it stands. A board first goes
 * through the board selector if one is set, and only then are trodboardRequested and boardOpened
 * counted. HeldSelector keeps the selector's callbacks so a test can decide when, or after what, a
 * selection finishes.
 */
#include "app/home/HomeTrodboardDeepLink.h"

#include "tests/support/LogCapture.h"

#include <QSignalSpy>
#include <QTimeZone>
#include <gtest/gtest.h>

using namespace vexlo;

namespace {

// A recognisable text, so that searching the log for it shows whether the code leaked.
const QString code = QStringLiteral("K7Q-INVITE-93XZ");

TEST(HomeTrodboardDeepLink, ACodeArrivingWhileShownOpensTheSheetAndNeverLogsTheCode)
{
    test::LogCapture log;
    HomeTrodboardDeepLink link;
    QSignalSpy opened(&link, &HomeTrodboardDeepLink::trodboardRequested);
    // Shown with nothing pending: the host is ready, but no sheet opens.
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

    // The count goes from 1 to 3: setting the code while shown opens once, and the second
    // appearance opens again because the code is still pending.
    link.setPendingGroupInviteCode(code);
    link.appeared();
    EXPECT_EQ(opened.count(), 3) << "while the code waits, each appearance opens the sheet again";
    EXPECT_TRUE(log.linesContaining(code).isEmpty()) << log.lines().join(QLatin1Char('\n')).toStdString();
    // Only the second appearance found a code waiting, so its line is there once.
    EXPECT_EQ(log.linesContaining(QStringLiteral(".task saw pending code")).size(), 1);
}

TEST(HomeTrodboardDeepLink, WhatWaitedBeforeTheTabWasShownOpensOnAppearance)
{
    test::LogCapture log;
    HomeTrodboardDeepLink link;
    QSignalSpy opened(&link, &HomeTrodboardDeepLink::trodboardRequested);
    QSignalSpy consumed(&link, &HomeTrodboardDeepLink::boardOpened);
    // The date is set before the board, since boardOpened carries it as its second argument.
    link.setProperty("selectedDate", QDateTime(QDate(2026, 12, 30), QTime(9, 0), QTimeZone::utc()));
    link.setPendingGroupInviteCode(code);
    link.setPendingTrodboardBoard(QStringLiteral("world"));
    EXPECT_EQ(opened.count(), 0) << "nothing opens before the host is shown";
    EXPECT_TRUE(log.lines().isEmpty());

    link.appeared();
    // Each pending item asks on its own, so two of them make two requests in one appearance.
    EXPECT_EQ(opened.count(), 2) << "once for the code, once for the board";
    ASSERT_EQ(consumed.count(), 1);
    EXPECT_EQ(consumed.at(0).at(0).toString(), QStringLiteral("world"));
    EXPECT_EQ(consumed.at(0).at(1).toDateTime(), QDateTime(QDate(2026, 12, 30), QTime(9, 0), QTimeZone::utc()));
}

TEST(HomeTrodboardDeepLink, ABoardIsConsumedOnceAndItsClearingOpensNothing)
{
    HomeTrodboardDeepLink link;
    // Shown first and without a selector, so the board opens at once when it is set.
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

/// Holds each selection until the test lets it finish.
class HeldSelector : public TrodboardBoardSelector
{
public:
    void selectBoard(const QString& boardKey, const QDateTime& date, std::function<void()> done) override
    {
        // The date is written in UTC, so the expected text doesn't depend on the machine's time
        // zone.
        selected << boardKey + QLatin1Char('@') + date.toUTC().toString(Qt::ISODate);
        pending.push_back(std::move(done));
    }
    QStringList selected;
    // Finished callbacks are not removed, so the second selection is found at the back with a size
    // of 2.
    std::vector<std::function<void()>> pending;
};

TEST(HomeTrodboardDeepLink, ABoardIsSelectedForTheDayBeforeItsSheetOpens)
{
    HeldSelector selector;
    HomeTrodboardDeepLink link;
    link.setProperty("boardSelector", QVariant::fromValue<TrodboardBoardSelector*>(&selector));
    link.setProperty("selectedDate", QDateTime(QDate(2026, 12, 30), QTime(9, 0), QTimeZone::utc()));
    QSignalSpy opened(&link, &HomeTrodboardDeepLink::trodboardRequested);
    QSignalSpy consumed(&link, &HomeTrodboardDeepLink::boardOpened);
    const QString board = QStringLiteral("group:8A3F0C4E-2B71-4F7A-9C1D-5E6F7A8B9C0D");
    link.setPendingTrodboardBoard(board);
    link.appeared();

    // Joining the list also proves that there was exactly one selection.
    EXPECT_EQ(selector.selected.join(u','), board + QStringLiteral("@2026-12-30T09:00:00Z"));
    EXPECT_EQ(opened.count(), 0) << "the sheet waits for the board's standings";
    EXPECT_EQ(consumed.count(), 0);
    ASSERT_EQ(selector.pending.size(), 1u);
    selector.pending.front()();
    EXPECT_EQ(opened.count(), 1);
    ASSERT_EQ(consumed.count(), 1);
    EXPECT_EQ(consumed.at(0).at(0).toString(), board);

    // A selection that finishes after the link is gone opens nothing.
    auto later = std::make_unique<HomeTrodboardDeepLink>();
    later->setProperty("boardSelector", QVariant::fromValue<TrodboardBoardSelector*>(&selector));
    later->appeared();
    later->setPendingTrodboardBoard(QStringLiteral("world"));
    ASSERT_EQ(selector.pending.size(), 2u);
    later.reset();
    // The callback outlives its link here, so it must notice that the link is gone before using
    // it.
    selector.pending.back()();
}

TEST(HomeTrodboardDeepLink, PendingMeansANonEmptyText)
{
    // Only the first is an invalid QVariant. The next two are valid variants, so isValid() alone
    // would take them for pending.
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
