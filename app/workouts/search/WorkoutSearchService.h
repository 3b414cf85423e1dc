#pragma once
// What the activity list's search runs on: the parser that turns words into a query, and the workout database
// that knows the stored kinds and answers the query.

#include "app/workouts/model/WorkoutData.h"
#include "app/workouts/store/WorkoutSearchQuery.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace vexlo {

class WorkoutRepository;
class WorkoutSearchParser;

class WorkoutSearchService
{
public:
    using ParseCompletion = std::function<void(std::optional<WorkoutSearchQuery>)>;

    virtual ~WorkoutSearchService() = default;
    /// Turns the trimmed text into a query; the completion may run on any thread.
    virtual void parse(const QString& text, ParseCompletion completion) = 0;
    virtual QStringList distinctWorkoutTypes() const = 0;
    /// The matches of `query` in its order, `count` of them after the first `offset` (a page of the results).
    virtual QList<WorkoutData> search(const WorkoutSearchQuery& query, int offset, int count) const = 0;
    /// Whether the system offers the language-model search.
    virtual bool isSearchAvailable() const = 0;
};

/// Over the app's parser and workout database, both read at each call; the search exists from version 27.
class RepositoryWorkoutSearch final : public WorkoutSearchService
{
public:
    RepositoryWorkoutSearch(WorkoutRepository& repository, const WorkoutSearchParser& parser)
        : repository_(repository), parser_(parser)
    {
    }

    void parse(const QString& text, ParseCompletion completion) override;
    QStringList distinctWorkoutTypes() const override;
    QList<WorkoutData> search(const WorkoutSearchQuery& query, int offset, int count) const override;
    bool isSearchAvailable() const override;

private:
    WorkoutRepository& repository_;
    const WorkoutSearchParser& parser_;
};

} // namespace vexlo
