#pragma once
// The app's own database of workouts: `workouts.sqlite3` in the app-group container, one row per workout and,
// keyed by the workout's id, its manual weather, start coordinate, coach feedback and effort rating.

#include "app/workouts/model/WorkoutData.h"
#include "app/workouts/model/WorkoutRangeFigures.h"
#include "app/workouts/model/WorkoutRecords.h"
#include "app/workouts/model/WorkoutType.h"
#include "app/workouts/store/WorkoutEffort.h"
#include "app/workouts/store/WorkoutSearchQuery.h"

#include "app/settings/WeatherRecords.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimeZone>
#include <QUuid>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace SQLite {
class Database;
class Statement;
} // namespace SQLite

namespace vexlo {

/// The workout database. Every operation is synchronous, callable from any thread, and never throws: a missing
/// connection gives the empty result silently, a database error prints one "[WorkoutRepository] Failed to ..."
/// line and gives the empty result. All statements go through one connection, one at a time; a transaction holds
/// it for its whole body.
///
/// Rows written by another program are read strictly: an id that is no UUID, a NULL or a text in a number column,
/// or a heart-rate blob that is no JSON list yields no record (the blob only loses the samples). In a list, such a
/// row is left out with a log line and the other rows are still returned.
class WorkoutRepository : public QObject
{
    Q_OBJECT

public:
    /// The app-group container (created when missing) that the composition root's database lives in; none when
    /// it cannot be had.
    static std::optional<QString> sharedContainer();

    /// A database in `containerPath` (created when missing); none: the container cannot be had, and the
    /// repository stays closed. A damaged file, or one that is no database at all, is moved aside to
    /// "<file>.corrupt-<time>" with one log line and a fresh database opens in its place.
    explicit WorkoutRepository(const std::optional<QString>& containerPath);
    ~WorkoutRepository() override;
    WorkoutRepository(const WorkoutRepository&) = delete;
    WorkoutRepository& operator=(const WorkoutRepository&) = delete;

    static QString fileName() { return QStringLiteral("workouts.sqlite3"); }
    bool isOpen() const;
    /// Closes the connection for good (a statement running on another thread finishes first; SQLite folds the
    /// write-ahead log back into the file); the repository then acts as one without a container.
    void close();
    /// The file's path; empty when there is no container.
    const QString& databasePath() const { return path_; }
    /// Where the damaged file this repository found at its open was kept; empty when it found none. Its
    /// workouts come back from the health store; what lived only here (efforts, feedback, manual weather) did not.
    const QString& damagedFileKept() const { return setAside_; }

    // Maintenance ------------------------------------------------------------------------------------------

    /// Copies the workouts and manual weather kept in the app-group defaults into the database, once.
    void migrateFromDefaultsIfNeeded();
    /// Deletes weather rows whose workout is gone.
    void cleanupOrphanedWeatherData();

    // Record operations --------------------------------------------------------------------------------------
    // Writes return whether they succeeded (the change signals tell the same to the store's observers).

    bool upsert(const WorkoutData& workout);
    /// One transaction; the first failure rolls the whole batch back. An empty list does nothing.
    bool upsertBatch(const QList<WorkoutData>& workouts);
    std::optional<WorkoutData> get(const QUuid& id);
    /// Deletes the workout row and its weather, location, feedback and effort rows, each on its own.
    bool deleteWorkout(const QUuid& id);
    /// Deletes every workout row; side rows stay.
    bool deleteAll();

    bool setFeedback(const WorkoutFeedbackContent& content, const QString& languageCode, const QUuid& id);
    std::optional<StoredWorkoutFeedback> getFeedback(const QUuid& id);

    /// Stamps the row with the current time.
    bool setEffort(const WorkoutEffort& effort, const QUuid& id);
    std::optional<WorkoutEffort> getEffort(const QUuid& id);

    /// None or an empty list clears the stored samples.
    bool updateHeartRateSamples(const std::optional<QList<HeartRateSample>>& samples, const QUuid& id);
    std::optional<QList<HeartRateSample>> getHeartRateSamples(const QUuid& id);

    bool setManualWeather(const ManualWeatherData& weather, const QUuid& id);
    std::optional<ManualWeatherData> getManualWeather(const QUuid& id);

    bool saveLocation(double latitude, double longitude, const QUuid& id);
    std::optional<WorkoutCoordinate> getLocation(const QUuid& id);

    // Queries ------------------------------------------------------------------------------------------------

    /// Absent: any indoor state; a value: only that state; present but empty: only rows without one.
    using IndoorFilter = std::optional<std::optional<bool>>;

    QList<WorkoutData> getAll();
    qint64 count();
    std::optional<WorkoutData> mostRecentWorkout();
    QList<WorkoutData> recentWorkouts(int limit, std::optional<WorkoutType> ofType = std::nullopt);
    /// Both ends included.
    QList<WorkoutData> workouts(const QDateTime& from, const QDateTime& to);
    /// From `from` (included) to `to` (excluded), newest first.
    QList<WorkoutData> workoutsBetween(const QDateTime& from, const QDateTime& to);
    /// The calendar year in the current time zone.
    QList<WorkoutData> workoutsInYear(int year);
    /// For each calendar month of `year` in the current time zone, January first, how many workouts of each
    /// stored kind start in it: counted in the start-date index, no row read. Twelve empty counts without a
    /// database or for a year that is no date.
    QList<QHash<QString, int>> monthKindCounts(int year);
    QList<WorkoutData> previousWorkouts(const QString& ofType, const IndoorFilter& indoor, const QDateTime& before,
                                        int limit);
    /// From `from` (included) to `to` (excluded), oldest first.
    QList<WorkoutSummaryRow> workoutSummaries(const QDateTime& from, const QDateTime& to);
    std::optional<WorkoutData> longestDurationWorkout();
    std::optional<WorkoutData> longestDistanceWorkout();
    std::optional<WorkoutData> fastestPaceWorkout();
    std::optional<WorkoutData> mostCaloriesWorkout();
    std::optional<double> highestObservedMaxHeartRate();
    /// The figures of the workouts that start from `from` (included) to `to` (excluded), summed in the database
    /// over the start-date index, weekdays and hours read in `zone`. Empty figures without a database or after a
    /// failure (logged). The last few answers are kept: a write of a few workouts through this repository updates
    /// them from the changed rows alone; a larger write, or another connection's commit, drops them.
    WorkoutRangeFigures rangeFigures(const QDateTime& from, const QDateTime& to, const QTimeZone& zone);
    /// How many times the database summed a stretch's figures since the open: kept figures that took a write in
    /// row by row are not summed again.
    qint64 summedFigureCount();
    /// Newest year first, each once.
    QList<int> availableYears();
    /// A value that stays the same while the stored workouts do: it moves with every write through this
    /// repository and every commit another connection makes to the database. None while the database is closed.
    std::optional<std::pair<qint64, qint64>> changeStamp();
    QStringList distinctWorkoutTypes();
    /// The matches in the query's order; with a `count` of zero or more only that many after the first `offset`
    /// (a page), the query's own limit still counted from the first match.
    QList<WorkoutData> search(const WorkoutSearchQuery& query, int offset = 0, int count = -1);

    // Stored forms, shared with tests and tools ----------------------------------------------------------------

    /// UTF-8 JSON list of {"bpm", "timestamp"} (seconds since 2001); none for no list or an empty one.
    static std::optional<QByteArray> encodeHeartRateSamples(const std::optional<QList<HeartRateSample>>& samples);
    /// None for bytes that are no such list.
    static std::optional<QList<HeartRateSample>> decodeHeartRateSamples(const QByteArray& bytes);
    static std::optional<QByteArray> encodeTips(const QStringList& tips);
    static std::optional<QStringList> decodeTips(const QByteArray& bytes);
    /// Escapes the LIKE wildcards of `text` with a backslash, for a pattern matched with ESCAPE '\'.
    static QString escapeLikePattern(QStringView text);

    // Changes: emitted on the writer's thread after a write succeeded, never after a failure (a direct
    // connection runs there too).
Q_SIGNALS:
    void workoutsSaved(const QList<WorkoutData>& workouts);
    void workoutsDeleted(const QList<QUuid>& ids);
    void workoutDetailsChanged(const QUuid& id);
    void allWorkoutsDeleted();

private:
    struct Connection;
    void setUpDatabase(const std::optional<QString>& containerPath);
    void createTables();
    void addHeartRateSamplesColumnIfNeeded();

    /// Runs a statement that yields workout rows and decodes them; `stopAfter` ends the walk early.
    QList<WorkoutData> queryWorkouts(const QString& failureText, const std::string& sql,
                                     const std::function<void(SQLite::Statement&)>& bind, int stopAfter = -1);
    std::optional<WorkoutData> queryOneWorkout(const QString& failureText, const std::string& sql);

    struct RememberedFigures
    {
        QDateTime from;
        QDateTime to;
        QTimeZone zone;
        QByteArray zoneId;
        /// The `figuresStamp` the figures describe.
        std::pair<qint64, qint64> stamp;
        WorkoutRangeFigures figures;
    };
    WorkoutRangeFigures sumRangeFigures(const QDateTime& from, const QDateTime& to, const QTimeZone& zone);
    /// Moves with every commit of another connection and every change this connection makes to a workout row,
    /// not with the side rows (weather, feedback, effort, location). None while the database is closed.
    std::optional<std::pair<qint64, qint64>> figuresStamp();

    /// A write to the rows of a few workouts, told to the kept figures: `beginFiguresChange` before it (under the
    /// connection's lock), `finishFiguresChange` after it succeeded. The kept figures then take in the changed rows
    /// alone instead of being summed again; what cannot be taken in so (a record's holder gone, many rows) drops
    /// them.
    struct FiguresChange;
    FiguresChange beginFiguresChange(const QList<QUuid>& ids);
    void finishFiguresChange(const FiguresChange& change);

    QString path_;
    QString setAside_;
    std::unique_ptr<Connection> connection_;
    /// Under the connection's lock; newest last.
    QList<RememberedFigures> rememberedFigures_;
    /// Under the connection's lock.
    qint64 summedFigures_ = 0;
};

} // namespace vexlo
