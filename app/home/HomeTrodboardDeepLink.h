#pragma once
// Outside requests to open the leaderboard (invite links, leaderboard links, the open-board shortcut) wait in the
// navigation state; this turns them into the home tab's leaderboard sheet.
#include "app/home/TrodboardBoardSelector.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace vexlo {

/// Watches the pending group invite code and the pending board that the host hands in (the navigation state's
/// values: text or undefined, a board key or undefined) and asks the host for its leaderboard sheet.
///
/// A code is never consumed here: the leaderboard screen takes it, so the sheet opens again on each appearance
/// while one is pending. A board is first selected on the leaderboard for the selected date, then the sheet is
/// asked for and the board consumed, once, through `boardOpened`. The code itself is never logged, only whether
/// one is pending.
class HomeTrodboardDeepLink : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // QVariants: a text or a board key, or undefined when none waits.
    Q_PROPERTY(QVariant pendingGroupInviteCode READ pendingGroupInviteCode WRITE setPendingGroupInviteCode NOTIFY
                   pendingGroupInviteCodeChanged)
    Q_PROPERTY(QVariant pendingTrodboardBoard READ pendingTrodboardBoard WRITE setPendingTrodboardBoard NOTIFY
                   pendingTrodboardBoardChanged)
    /// The host's selected date: the day a pending board is opened for.
    Q_PROPERTY(QDateTime selectedDate MEMBER selectedDate_ NOTIFY selectedDateChanged)
    /// Selects a pending board before its sheet opens; none opens it as it is.
    Q_PROPERTY(vexlo::TrodboardBoardSelector* boardSelector MEMBER selector_ NOTIFY boardSelectorChanged)

public:
    using QObject::QObject;

    QVariant pendingGroupInviteCode() const { return code_; }
    void setPendingGroupInviteCode(const QVariant& code);
    QVariant pendingTrodboardBoard() const { return board_; }
    void setPendingTrodboardBoard(const QVariant& board);

    /// The host view appeared: what was pending before it was shown opens now; changes are watched from here on.
    Q_INVOKABLE void appeared();

    /// A value the navigation state holds: a non-empty text (undefined, null and "" are none).
    static bool isPending(const QVariant& value);

Q_SIGNALS:
    void pendingGroupInviteCodeChanged();
    void pendingTrodboardBoardChanged();
    void selectedDateChanged();
    void boardSelectorChanged();
    /// The host shows its leaderboard sheet.
    void trodboardRequested();
    /// The pending board `boardKey` was opened (for `date`): the host clears it in the navigation state.
    void boardOpened(const QString& boardKey, const QDateTime& date);

private:
    void openBoard();

    QVariant code_;
    QVariant board_;
    QDateTime selectedDate_;
    QPointer<TrodboardBoardSelector> selector_;
    /// Before the host appears, values are only taken in: the appearance handles what waits then.
    bool appeared_ = false;
};

} // namespace vexlo
