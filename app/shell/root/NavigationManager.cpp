/*
 * Holds the navigation state and converts it between C++ types and the variants views use. Each
 * setter hands its field and the new value to `assign` and emits the matching signal only when
 * that reports a change. The three pending requests have a second pair of accessors that speak
 * QVariant; their writers convert and then go through the typed setter, so both routes share one
 * comparison and one signal.
 */
#include "app/shell/root/NavigationManager.h"

#include "platform/core/Assign.h"
#include "platform/core/Clock.h"

namespace vexlo {

namespace {

// An invalid and a null variant both mean that nothing waits. An empty string is neither, so it
// stays an engaged optional and counts as a request.
std::optional<QString> optionalText(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    return value.toString();
}

QVariant variantOf(const std::optional<QString>& text)
{
    return text ? QVariant(*text) : QVariant();
}

} // namespace

NavigationManager::NavigationManager(QObject* parent) : QObject(parent), historySelectedMonth_(Clock::now()) {}

void NavigationManager::setSelectedTab(qint64 tab)
{
    // The field holds the new value before the signal goes out, so a slot that reads the property
    // back sees the new tab.
    if (assign(selectedTab_, tab))
        Q_EMIT selectedTabChanged();
}

void NavigationManager::setWorkoutToShow(const std::optional<WorkoutData>& workout)
{
    if (assign(workoutToShow_, workout))
        Q_EMIT workoutToShowChanged();
}

void NavigationManager::setHistorySelectedMonth(const QDateTime& month)
{
    // QDateTime compares instants: the same moment in another time zone is no change.
    if (assign(historySelectedMonth_, month))
        Q_EMIT historySelectedMonthChanged();
}

void NavigationManager::setPendingGroupInviteCode(const std::optional<QString>& code)
{
    if (assign(pendingGroupInviteCode_, code))
        Q_EMIT pendingGroupInviteCodeChanged();
}

void NavigationManager::setPendingTrodboardBoard(const std::optional<TrodboardBoard>& board)
{
    if (assign(pendingTrodboardBoard_, board))
        Q_EMIT pendingTrodboardBoardChanged();
}

void NavigationManager::setPendingSearchTerm(const std::optional<QString>& term)
{
    if (assign(pendingSearchTerm_, term))
        Q_EMIT pendingSearchTermChanged();
}

QVariant NavigationManager::pendingGroupInviteCodeValue() const
{
    return variantOf(pendingGroupInviteCode_);
}

void NavigationManager::setPendingGroupInviteCodeValue(const QVariant& value)
{
    setPendingGroupInviteCode(optionalText(value));
}

QVariant NavigationManager::pendingTrodboardBoardValue() const
{
    return pendingTrodboardBoard_ ? QVariant(pendingTrodboardBoard_->key()) : QVariant();
}

void NavigationManager::setPendingTrodboardBoardValue(const QVariant& value)
{
    // The text becomes a board before the setter runs, so the change test compares boards, not key
    // texts.
    const auto key = optionalText(value);
    setPendingTrodboardBoard(key ? std::optional(TrodboardBoard::fromKey(*key)) : std::nullopt);
}

QVariant NavigationManager::pendingSearchTermValue() const
{
    return variantOf(pendingSearchTerm_);
}

void NavigationManager::setPendingSearchTermValue(const QVariant& value)
{
    setPendingSearchTerm(optionalText(value));
}

} // namespace vexlo
