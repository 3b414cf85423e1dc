#pragma once
// The state of the natural-language workout search on the activity list: the typed text, where the search
// stands, and a generation counter that keeps a late answer from overwriting a newer one.

#include "app/workouts/model/WorkoutData.h"
#include "app/workouts/search/WorkoutSearchService.h"
#include "app/workouts/store/WorkoutSearchQuery.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <optional>

namespace vexlo {

class WorkoutSearchState : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(PhaseKind phaseKind READ phaseKind NOTIFY phaseChanged)
    Q_PROPERTY(qint64 generation READ generation NOTIFY generationChanged)

public:
    enum class PhaseKind { idle, parsing, results, noActivityMatch, failed };
    Q_ENUM(PhaseKind)

    struct Phase
    {
        PhaseKind kind = PhaseKind::idle;
        QList<WorkoutData> workouts; ///< `results`: the matches read so far, possibly none
        WorkoutSearchQuery query;    ///< `results`: the query that found them
        QStringList unmatchedNames;  ///< `noActivityMatch`: the requested kinds as the query spelled them
        bool hasMore = false;        ///< `results`: more matches follow the ones read

        static Phase idle() { return {}; }
        static Phase parsing() { return {PhaseKind::parsing, {}, {}, {}}; }
        static Phase failed() { return {PhaseKind::failed, {}, {}, {}}; }
        static Phase results(QList<WorkoutData> workouts, WorkoutSearchQuery query, bool hasMore = false)
        {
            return {PhaseKind::results, std::move(workouts), std::move(query), {}, hasMore};
        }
        static Phase noActivityMatch(QStringList names)
        {
            return {PhaseKind::noActivityMatch, {}, {}, std::move(names)};
        }

        bool operator==(const Phase&) const = default;
    };

    /// Searches over `service`, which outlives this; none finds nothing (each search fails).
    explicit WorkoutSearchState(WorkoutSearchService* service, QObject* parent = nullptr);

    void setService(WorkoutSearchService* service) { service_ = service; }

    const QString& text() const { return text_; }
    void setText(const QString& text);
    const Phase& phase() const { return phase_; }
    PhaseKind phaseKind() const { return phase_.kind; }
    qint64 generation() const { return generation_; }

    /// The matches read at a time: a long history's results come a page after another, as they are scrolled to.
    static constexpr int pageSize = 60;
    /// How many listed matches a next page reads again, so that as many deletions meanwhile skip none.
    static constexpr int pageOverlap = 10;

    /// Searches for the current text; the outcome arrives later on the GUI thread with its first page.
    Q_INVOKABLE void search();
    /// Appends the next page of the results shown; nothing when there are none or no more.
    Q_INVOKABLE void loadMore();
    Q_INVOKABLE void reset();

    /// The requested names that no stored kind matches, in the query's spelling and order.
    static QStringList unmatchedNames(const QStringList& requested, const QStringList& stored);

Q_SIGNALS:
    void textChanged();
    void phaseChanged();
    void generationChanged();

private:
    void setPhase(Phase phase);
    void setGeneration(qint64 generation);
    void apply(qint64 token, const std::optional<WorkoutSearchQuery>& query);
    /// The page of `query`'s matches after the first `offset`, and whether more follow it.
    /// Up to `count` matches from `offset` on, and whether more follow.
    std::pair<QList<WorkoutData>, bool> page(const WorkoutSearchQuery& query, int offset, int count) const;

    WorkoutSearchService* service_;
    QString text_;
    Phase phase_;
    qint64 generation_ = 0;
};

} // namespace vexlo
