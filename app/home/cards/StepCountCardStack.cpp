/*
 * Turns a finger's horizontal travel into layer positions and, past a threshold, into a move to
 * the neighbouring period. The free functions do the date and layout arithmetic without state; the
 * stack keeps the offset, scale and dates and feeds them in. A swipe runs through dragChanged,
 * dragEnded, commit, animationFinished and reset in that order, and the view must report the end
 * of a commit's animation, because drags stay refused until the reset that follows it.
 */
#include "app/home/cards/StepCountCardStack.h"

#include "app/foundation/DayCalendar.h"
#include "app/settings/Settings.h"
#include "platform/core/Assign.h"
#include "platform/core/Clock.h"

#include <algorithm>
#include <cmath>

namespace vexlo {
namespace StepCountSwipe {

QDateTime adjacentPeriod(CalendarViewMode mode, const QDateTime& date, int step, const QString& weekStartsOn)
{
    if (!date.isValid())
        return date;
    const DayCalendar calendar = DayCalendar::current();
    QDateTime result;
    switch (mode) {
    case CalendarViewMode::daily:
        result = calendar.addDays(date, step);
        break;
    case CalendarViewMode::weekly:
        // Steps from the week's first day, not from the date: with weeks starting on Monday,
        // Wednesday June 18 and step -1 give June 16 minus 7 days, June 9.
        result = calendar.addDays(calendar.startOfWeek(date, weekStartsOn), qint64(7) * step);
        break;
    case CalendarViewMode::monthly: {
        const QDateTime moved = calendar.addMonths(date, step);
        if (moved.isValid()) {
            const QDate day = calendar.dayOf(moved);
            // Whatever day the month step lands on, the result is the first of that month.
            result = calendar.startOfDay(QDate(day.year(), day.month(), 1));
        }
        break;
    }
    }
    return result.isValid() ? result : date;
}

bool isFuturePeriod(CalendarViewMode mode, const QDateTime& date, const QDateTime& now, const QString& weekStartsOn)
{
    const DayCalendar calendar = DayCalendar::current();
    const QDate day = calendar.dayOf(date);
    const QDate today = calendar.dayOf(now);
    switch (mode) {
    case CalendarViewMode::daily:
        return day > today;
    case CalendarViewMode::weekly:
        // Compares the first days of both weeks, so a later day of the current week is not in the
        // future.
        return DayCalendar::weekStartDay(day, weekStartsOn) > DayCalendar::weekStartDay(today, weekStartsOn);
    case CalendarViewMode::monthly:
        return day.year() > today.year() || (day.year() == today.year() && day.month() > today.month());
    }
    return false;
}

// With width 400, scale 0.9 and offset -100 the share is 100 / 400 * 0.2 = 0.05: the top card
// shrinks to 0.95, the previous card's scale is 0.95 but it stays hidden, and the next card stands
// at 300.
Layers layers(double dragOffset, double scale, double frontCardOpacity, double containerWidth)
{
    const double width = containerWidth > 1 ? containerWidth : 1;
    const double share = std::abs(dragOffset) / width * 0.2;
    Layers l;
    // Capped at full size: a whole width of travel would otherwise give 0.9 + 0.2 = 1.1.
    l.previousScale = std::min(scale + share, 1.0);
    l.previousOpacity = dragOffset > 0 ? 1 : 0;
    l.topOffset = dragOffset > 0 ? dragOffset : 0;
    l.topScale = dragOffset >= 0 ? 1 : 1 - share;
    l.nextOffset = width + dragOffset;
    l.nextOpacity = dragOffset < 0 ? frontCardOpacity : 0;
    return l;
}

Release release(double translation, bool nextIsFuture)
{
    // Exactly 50 in either direction already commits; 49.9 springs back.
    if (std::abs(translation) < commitThreshold)
        return Release::springBack;
    if (translation > 0)
        return Release::commitPrevious;
    return nextIsFuture ? Release::springBack : Release::commitNext;
}

} // namespace StepCountSwipe

using namespace StepCountSwipe;

StepCountCardStack::StepCountCardStack(QObject* parent) : QObject(parent), resetTimer_(this, [this] { reset(); }) {}

StepCountCardStack::~StepCountCardStack() = default;

void StepCountCardStack::setSelectedDate(const QDateTime& date)
{
    if (!assign(selectedDate_, date))
        return;
    // The neighbour cards start on the date the stack was first given.
    if (!neighbourSet_ && date.isValid()) {
        // An invalid date does not use up this one-time start; later selections leave the
        // neighbour date alone.
        neighbourSet_ = true;
        setNeighbourDate(date);
    }
    Q_EMIT selectedDateChanged();
}

void StepCountCardStack::setContainerWidth(double width)
{
    if (!assign(containerWidth_, width))
        return;
    Q_EMIT containerWidthChanged();
    Q_EMIT stateChanged();
}

void StepCountCardStack::setDragOffset(double offset)
{
    if (!assign(dragOffset_, offset))
        return;
    Q_EMIT stateChanged();
}

void StepCountCardStack::setScale(double scale)
{
    if (!assign(scale_, scale))
        return;
    Q_EMIT stateChanged();
}

double StepCountCardStack::layerWidth() const
{
    return containerWidth_ > 1 ? containerWidth_ : 1;
}

Layers StepCountCardStack::layers() const
{
    return StepCountSwipe::layers(dragOffset_, scale_, frontCardOpacity_, containerWidth_);
}

CalendarViewMode StepCountCardStack::mode() const
{
    return Settings::calendarViewMode().read();
}

QString StepCountCardStack::weekStartsOn() const
{
    return Settings::weekStartsOn().read();
}

void StepCountCardStack::setNeighbourDate(const QDateTime& date)
{
    if (assign(neighbourDate_, date))
        Q_EMIT neighbourDateChanged();
}

void StepCountCardStack::dragChanged(double translation)
{
    if (!isDraggingEnabled_)
        return;
    // The offset follows even the smallest move, but the thresholds test the raw translation: a
    // travel of 50 shifts the card by only 15.
    dragOffset_ = translation * followFactor;
    if (std::abs(translation) >= neighbourThreshold) {
        if (translation > 0) {
            setNeighbourDate(adjacentPeriod(mode(), selectedDate_, -1, weekStartsOn()));
            frontCardOpacity_ = 1;
        } else {
            const QDateTime next = adjacentPeriod(mode(), selectedDate_, 1, weekStartsOn());
            setNeighbourDate(next);
            // A future period's card stays invisible, so a refused swipe uncovers nothing.
            frontCardOpacity_ = isFuturePeriod(mode(), next, Clock::now(), weekStartsOn()) ? 0 : 1;
        }
    }
    Q_EMIT stateChanged();
}

void StepCountCardStack::dragEnded(double translation)
{
    if (!isDraggingEnabled_)
        return;
    // Worked out afresh from the selected date, since a quick swipe may end without a dragChanged
    // past the neighbour threshold.
    const QDateTime next = adjacentPeriod(mode(), selectedDate_, 1, weekStartsOn());
    switch (release(translation, isFuturePeriod(mode(), next, Clock::now(), weekStartsOn()))) {
    case Release::springBack:
        Q_EMIT animationRequested(0, scale_, false);
        break;
    case Release::commitPrevious:
        commit(adjacentPeriod(mode(), selectedDate_, -1, weekStartsOn()), true);
        break;
    case Release::commitNext:
        commit(next, false);
        break;
    }
}

void StepCountCardStack::commit(const QDateTime& target, bool towardsTrailingEdge)
{
    isDraggingEnabled_ = false;
    setNeighbourDate(target);
    pendingDate_ = target;
    // Set before the animation is requested, so that animationFinished is accepted even if the
    // view calls it at once.
    committing_ = true;
    Q_EMIT stateChanged();
    Q_EMIT commitStarted();
    Q_EMIT animationRequested(towardsTrailingEdge ? layerWidth() : -layerWidth(), 1, true);
    // The top card takes the new period's figures without rolling its numbers.
    mainCardAnimationEnabled_ = false;
    Q_EMIT stateChanged();
}

void StepCountCardStack::animationFinished()
{
    // The end of a spring back, or a second report for the same commit, stops here and moves no
    // date.
    if (!committing_)
        return;
    committing_ = false;
    Q_EMIT dateCommitted(pendingDate_);
    // The layers stay in their end position for the delay, and snap back only after the new date
    // has been handed over.
    resetTimer_.start(resetDelay);
}

// All fields change before the single signal, so listeners never see a half-reset stack. The front
// card opacity is left as it is: at offset 0 the next card is hidden anyway.
void StepCountCardStack::reset()
{
    scale_ = restingScale;
    dragOffset_ = 0;
    mainCardAnimationEnabled_ = true;
    isDraggingEnabled_ = true;
    Q_EMIT stateChanged();
}

} // namespace vexlo
