#include "app/searchindex/SearchableEntities.h"

#include "app/workouts/model/WorkoutType.h"
#include "platform/core/LocaleFormat.h"

#include <QCoreApplication>
#include <QUrl>

#include <cmath>

namespace vexlo::searchindex {

namespace {

QString indoorWord(const std::optional<bool>& isIndoor)
{
    return *isIndoor ? QStringLiteral("indoor") : QStringLiteral("outdoor");
}

const QString longRunText = QStringLiteral("long run");

} // namespace

QString temperatureWord(double celsius)
{
    if (std::isnan(celsius) || celsius <= 5)
        return QStringLiteral("cold");
    return celsius >= 28 ? QStringLiteral("hot") : QStringLiteral("mild");
}

bool isLongRun(const WorkoutData& workout)
{
    return workoutTypeOrOther(workout.workoutType) == WorkoutType::running &&
           (workout.distance >= 10000 || workout.duration >= 4200);
}

QStringList spotlightKeywords(const WorkoutData& workout)
{
    QStringList keywords{localizedName(workoutTypeOrOther(workout.workoutType)), workout.workoutType};
    if (workout.isIndoor)
        keywords.append(indoorWord(workout.isIndoor));
    keywords.append(LocaleFormat::datePattern(workout.startDate, u"MMMM"));
    keywords.append(LocaleFormat::datePattern(workout.startDate, u"y"));
    if (isLongRun(workout))
        keywords.append(longRunText);
    if (workout.temperature)
        keywords.append(temperatureWord(*workout.temperature));
    return keywords;
}

QString spotlightBody(const WorkoutData& workout)
{
    QStringList parts{localizedName(workoutTypeOrOther(workout.workoutType))};
    if (workout.isIndoor)
        parts.append(indoorWord(workout.isIndoor));
    // The complete date with the short time ("Friday, January 1, 2027 at 7:30 AM").
    parts.append(LocaleFormat::dateSkeleton(workout.startDate, u"yMMMMEEEEdjmm"));
    if (workout.distance > 0)
        parts.append(QString::asprintf("%.2f kilometers", workout.distance / 1000));
    // An endless pace (a workout of no distance the source still gave one) says nothing a search could use.
    if (workout.averagePace && *workout.averagePace > 0 && std::isfinite(*workout.averagePace)) {
        const double pace = *workout.averagePace;
        const auto minutes = static_cast<int>(pace);
        const auto seconds = static_cast<int>((pace - minutes) * 60);
        parts.append(QString::asprintf("%d:%02d per kilometer", minutes, seconds));
    }
    if (workout.elevationGain && *workout.elevationGain > 0)
        parts.append(QString::asprintf("%.0f meters elevation", *workout.elevationGain));
    if (workout.temperature) {
        parts.append(QString::asprintf("%.0f", *workout.temperature) + QStringLiteral("°C"));
        parts.append(temperatureWord(*workout.temperature));
    }
    if (workout.humidity)
        parts.append(QString::asprintf("%.0f percent humidity", *workout.humidity));
    if (isLongRun(workout))
        parts.append(longRunText);
    return parts.join(QStringLiteral(". "));
}

QString workoutLink(const QUuid& id)
{
    return QStringLiteral("vexlo://open?screen=WORKOUT_DETAIL&workoutId=") +
           id.toString(QUuid::WithoutBraces).toUpper();
}

QString boardLink(const QString& boardId)
{
    return QStringLiteral("vexlo://open?screen=TRODBOARD&board=") +
           QString::fromLatin1(QUrl::toPercentEncoding(boardId, ":"));
}

SearchableItem workoutSearchableItem(const WorkoutData& workout)
{
    const QString body = spotlightBody(workout);
    SearchableItem item;
    item.entityType = workoutEntityType();
    item.identifier = workout.id.toString(QUuid::WithoutBraces).toUpper();
    item.title = localizedName(workoutTypeOrOther(workout.workoutType));
    // The entity's display subtitle: the abbreviated date with the short time.
    item.subtitle = LocaleFormat::dateSkeleton(workout.startDate, u"yMMMdjmm");
    item.contentDescription = body;
    item.keywords = spotlightKeywords(workout);
    item.textContent = body;
    item.startDate = workout.startDate;
    item.link = workoutLink(workout.id);
    return item;
}

SearchableItem boardSearchableItem(const IndexedBoard& board)
{
    SearchableItem item;
    item.entityType = boardEntityType();
    item.identifier = board.id;
    item.title = board.name;
    //: Spotlight description for a trodboard entity
    item.contentDescription = QCoreApplication::translate("TrodboardBoardEntity", "Trodboard leaderboard");
    item.subtitle = item.contentDescription;
    item.keywords = {board.name, QStringLiteral("trodboard"), QStringLiteral("leaderboard"),
                     QStringLiteral("steps club")};
    item.textContent = board.name + QStringLiteral(". Trodboard leaderboard. steps club.");
    item.link = boardLink(board.id);
    return item;
}

} // namespace vexlo::searchindex
