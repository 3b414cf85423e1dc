/*
 * Drives one search from text to listed results through phases: parsing, then failed, no activity
 * match, or results that grow page by page. Each search takes a new generation number as its
 * token, and an outcome is applied only while that number is still current, so a later search or a
 * reset silently overrides an earlier one. Parsing may finish on any thread, but the state is
 * changed on the main thread.
 */
#include "app/workouts/search/WorkoutSearchState.h"

#include "platform/core/MainThread.h"

#include <QPointer>
#include <QSet>

#include <algorithm>

namespace vexlo {

WorkoutSearchState::WorkoutSearchState(WorkoutSearchService* service, QObject* parent)
    : QObject(parent), service_(service)
{
}

void WorkoutSearchState::setText(const QString& text)
{
    if (text_ == text)
        return;
    text_ = text;
    Q_EMIT textChanged();
}

// An equal phase is dropped without a signal, so a changed phase must be built as a separate value
// and passed in here.
void WorkoutSearchState::setPhase(Phase phase)
{
    if (phase_ == phase)
        return;
    phase_ = std::move(phase);
    Q_EMIT phaseChanged();
}

void WorkoutSearchState::setGeneration(qint64 generation)
{
    if (generation_ == generation)
        return;
    generation_ = generation;
    Q_EMIT generationChanged();
}

// Names match when either contains the other, ignoring case: "Trail Running" matches a stored
// "Running", and "strength" matches "Core Training Strength". Blank names count as unmatched, and
// names are returned as they were given, untrimmed.
QStringList WorkoutSearchState::unmatchedNames(const QStringList& requested, const QStringList& stored)
{
    QStringList unmatched;
    for (const QString& name : requested) {
        const QString trimmed = name.trimmed();
        bool matched = false;
        if (!trimmed.isEmpty()) {
            for (const QString& kind : stored) {
                // Every string contains the empty string, so without the second test an empty
                // stored kind would match any name.
                if (trimmed.contains(kind, Qt::CaseInsensitive) && !kind.isEmpty()) {
                    matched = true;
                    break;
                }
                if (kind.contains(trimmed, Qt::CaseInsensitive)) {
                    matched = true;
                    break;
                }
            }
        }
        if (!matched)
            unmatched.append(name);
    }
    return unmatched;
}

void WorkoutSearchState::search()
{
    const QString trimmed = text_.trimmed();
    if (trimmed.isEmpty()) {
        reset();
        return;
    }
    const qint64 token = generation_ + 1;
    setGeneration(token);
    setPhase(Phase::parsing());
    if (!service_ || !service_->isSearchAvailable()) {
        // The outcome still arrives later, as a parse's would.
        QPointer<WorkoutSearchState> self(this);
        MainThread::dispatch([self, token] {
            if (self)
                self->apply(token, std::nullopt);
        });
        return;
    }
    QPointer<WorkoutSearchState> self(this);
    // The callback only passes the outcome on; `self` is tested on the main thread, where it is
    // null if the state has been destroyed meanwhile.
    service_->parse(trimmed, [self, token](const std::optional<WorkoutSearchQuery>& query) {
        MainThread::dispatch([self, token, query] {
            if (self)
                self->apply(token, query);
        });
    });
}

void WorkoutSearchState::apply(qint64 token, const std::optional<WorkoutSearchQuery>& query)
{
    if (generation_ != token)
        return;
    if (!query) {
        setPhase(Phase::failed());
        return;
    }
    const QStringList stored = service_ ? service_->distinctWorkoutTypes() : QStringList();
    const QStringList unmatched = unmatchedNames(query->activityTypes, stored);
    // Stops only when no requested name matches: with two names and one unmatched, the search
    // still runs. The empty test is needed because without names both sizes are 0 and would
    // compare equal.
    if (!query->activityTypes.isEmpty() && unmatched.size() == query->activityTypes.size()) {
        setPhase(Phase::noActivityMatch(unmatched));
        return;
    }
    auto [workouts, more] = page(*query, 0, pageSize);
    setPhase(Phase::results(std::move(workouts), *query, more));
}

std::pair<QList<WorkoutData>, bool> WorkoutSearchState::page(const WorkoutSearchQuery& query, int offset,
                                                             int count) const
{
    if (!service_)
        return {};
    // One beyond the page tells whether another follows.
    QList<WorkoutData> workouts = service_->search(query, offset, count + 1);
    // With a count of 20, 21 rows mean another page follows, and the extra row is cut off.
    const bool more = workouts.size() > count;
    if (more)
        workouts.resize(count);
    return {std::move(workouts), more};
}

void WorkoutSearchState::loadMore()
{
    if (phase_.kind != PhaseKind::results || !phase_.hasMore)
        return;
    // Works on a copy, since setPhase compares with the current phase and would see no change if
    // that had been edited in place.
    Phase next = phase_;
    // The next page is read from a little before the end of what is listed: a workout deleted meanwhile moves the
    // later matches up a place, and reading from the listed count would skip the first of them.
    const int listedCount = int(next.workouts.size());
    // With 50 listed, an overlap of 5 and a page size of 50, this reads from 45 and asks for 55:
    // the 5 again and a full page.
    const int from = std::max(0, listedCount - pageOverlap);
    auto [workouts, more] = page(next.query, from, listedCount - from + pageSize);
    // A workout saved while the results were shown moves the later ones down a place: one already listed is not
    // listed twice.
    QSet<QUuid> listed;
    for (const WorkoutData& workout : next.workouts)
        listed.insert(workout.id);
    for (WorkoutData& workout : workouts) {
        if (!listed.contains(workout.id))
            next.workouts.append(std::move(workout));
    }
    next.hasMore = more;
    setPhase(std::move(next));
}

// Raising the generation first makes the outcome of a parse still under way stale, so it cannot
// replace the idle phase.
void WorkoutSearchState::reset()
{
    setGeneration(generation_ + 1);
    setText(QString());
    setPhase(Phase::idle());
}

} // namespace vexlo
