/*
 * Formats numbers, dates and activity names into the short texts the answers are built from, and
 * moves slow answers off the calling thread. The pace, short duration and whole number forms share
 * one truncation helper, so odd input gives a defined result. The formatting functions keep no
 * state of their own, so they can run inside the work given to the thread pool.
 */
#include "app/coach/tools/CoachToolText.h"

#include "app/workouts/model/WorkoutType.h"
#include "platform/core/LocaleFormat.h"
#include "platform/core/MainThread.h"

#include <QLocale>
#include <QThreadPool>

#include <cmath>
#include <limits>

namespace vexlo::CoachToolText {

namespace {

bool isSpaceOrTab(QChar c)
{
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

// Converting a double that a qint64 cannot hold is undefined in C++, so NaN and the infinities
// become 0 and larger values stop at the limits.
qint64 truncated(double value)
{
    if (!std::isfinite(value))
        return 0;
    // The cast of the maximum rounds up to 2^63, which no qint64 holds, hence >= and not >.
    if (value >= double(std::numeric_limits<qint64>::max()))
        return std::numeric_limits<qint64>::max();
    if (value <= double(std::numeric_limits<qint64>::min()))
        return std::numeric_limits<qint64>::min();
    return qint64(std::trunc(value));
}

} // namespace

QString activityName(QStringView storedType)
{
    return localizedName(workoutTypeOrOther(storedType));
}

bool hasDistanceFigures(WorkoutType type)
{
    switch (type) {
    case WorkoutType::walking:
    case WorkoutType::running:
    case WorkoutType::cycling:
    case WorkoutType::swimming:
    case WorkoutType::hiking:
    case WorkoutType::soccer:
        return true;
    default:
        return false;
    }
}

// Containment is tested both ways: "strength" finds "Traditional Strength Training", and a longer
// phrase finds a shorter stored type. An empty filter matches everything, so callers handle it
// first.
bool typeMatches(const QString& storedType, const QString& filter)
{
    const QLocale locale;
    const QString type = locale.toLower(storedType);
    const QString wanted = locale.toLower(filter);
    return type.contains(wanted) || wanted.contains(type);
}

QString trimmedOfSpaces(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isSpaceOrTab(text.at(begin)))
        ++begin;
    while (end > begin && isSpaceOrTab(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

QString distance(double metres, UnitSystem system)
{
    const double value = distanceFromKilometers(system, metres / 1000.0);
    return QString::asprintf("%.2f ", value) + distanceUnitAbbreviation(system);
}

QString pace(double minutesPerKilometre, UnitSystem system)
{
    const double value = paceFromPerKilometer(system, minutesPerKilometre);
    const qint64 minutes = truncated(value);
    // A converted value of 5.54 gives 5 minutes and 0.54 * 60 = 32.4 seconds, written 5:32.
    const qint64 seconds = truncated((value - double(minutes)) * 60.0);
    return QString::asprintf("%lld:%02lld/", static_cast<long long>(minutes), static_cast<long long>(seconds)) +
           distanceUnitAbbreviation(system);
}

QString shortDuration(double seconds)
{
    // 3599 s is 59 whole minutes, "59m"; 3900 s is 65, "1h 5m".
    const qint64 minutes = truncated(seconds / 60.0);
    if (minutes < 60)
        return QString::number(minutes) + QLatin1Char('m');
    return QString::number(minutes / 60) + QStringLiteral("h ") + QString::number(minutes % 60) + QLatin1Char('m');
}

QString clockDuration(double seconds)
{
    // Rounding comes before the split, so 3599.6 s turns into 3600 and reads 1:00:00, not 59:60.
    const qint64 total = std::isfinite(seconds) ? qint64(std::llround(seconds)) : 0;
    if (total < 3600)
        return QString::asprintf("%lld:%02lld", static_cast<long long>(total / 60), static_cast<long long>(total % 60));
    return QString::asprintf("%lld:%02lld:%02lld", static_cast<long long>(total / 3600),
                             static_cast<long long>(total % 3600 / 60), static_cast<long long>(total % 60));
}

QString wholeNumber(double value)
{
    return QString::number(truncated(value));
}

QString monthDay(const QDateTime& moment, const CalendarSettings& calendar)
{
    return LocaleFormat::dateSkeleton(moment, u"MMMd", calendar);
}

QString monthDayYear(const QDateTime& moment, const CalendarSettings& calendar)
{
    return LocaleFormat::dateSkeleton(moment, u"yMMMd", calendar);
}

void answerInBackground(std::function<QString()> work, std::function<void(QString)> reply)
{
    // The job runs after the caller may have returned, so `work` has to own what it uses or point
    // to things that outlive it.
    QThreadPool::globalInstance()->start([work = std::move(work), reply = std::move(reply)]() mutable {
        QString text = work();
        MainThread::dispatch([reply = std::move(reply), text = std::move(text)] { reply(text); });
    });
}

} // namespace vexlo::CoachToolText
