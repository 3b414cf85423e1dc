#pragma once
// The Activity tab's workouts over the app's workout database, the workout side of the data store and the
// search parser.
#include "app/activity/ActivityServices.h"

namespace vexlo {
class DataStoreWorkouts;
class WorkoutRepository;
class WorkoutSearchParser;
} // namespace vexlo

namespace vexlo::activity {

class StoreActivityWorkouts final : public ActivityWorkouts
{
public:
    StoreActivityWorkouts(WorkoutRepository& repository, DataStoreWorkouts& workouts, const WorkoutSearchParser& parser,
                          QObject* parent = nullptr);

    QList<QHash<QString, int>> monthKindCounts(int year) const override;
    QList<WorkoutData> workoutsInMonth(int year, int month) const override;
    QList<int> availableYears() const override;
    QList<qint64> changeStamp() const override;
    void loadWorkouts(std::function<void()> done) override;

    void parse(const QString& text, ParseCompletion completion) override;
    QStringList distinctWorkoutTypes() const override;
    QList<WorkoutData> search(const WorkoutSearchQuery& query, int offset, int count) const override;
    bool isSearchAvailable() const override;

private:
    WorkoutRepository& repository_;
    DataStoreWorkouts& workouts_;
    RepositoryWorkoutSearch search_;
};

} // namespace vexlo::activity
