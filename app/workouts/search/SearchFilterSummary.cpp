#include "app/workouts/search/SearchFilterSummary.h"

#include "app/settings/Settings.h"
#include "app/workouts/model/WorkoutType.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace vexlo::SearchFilterSummary {

namespace {

QString tr(const char* text, const char* comment)
{
    return QCoreApplication::translate("SearchFilterSummary", text, comment);
}

/// A whole number as an integer, anything else with one decimal.
QString boundText(double value)
{
    if (std::isfinite(value) && std::abs(value) < 9223372036854775808.0 && value == std::trunc(value))
        return QString::number(qint64(value));
    return QString::asprintf("%.1f", value);
}

std::optional<QString> rangePart(std::optional<double> lower, std::optional<double> upper, const QString& unit)
{
    if (lower && upper)
        //: Search summary: closed numeric range, for example 25 - 45 min
        return tr("%1 - %2 %3", "closed numeric range").arg(boundText(*lower), boundText(*upper), unit);
    if (upper)
        //: Search summary: upper bound, for example under 30 min
        return tr("under %1 %2", "upper bound").arg(boundText(*upper), unit);
    if (lower)
        //: Search summary: lower bound, for example over 5 km
        return tr("over %1 %2", "lower bound").arg(boundText(*lower), unit);
    return std::nullopt;
}

/// Year, abbreviated month and day in the locale's own order ("Mar 1, 2026", "1. März 2026").
QString dayText(const QDate& day, const QLocale& locale)
{
    QString format = locale.dateFormat(QLocale::LongFormat);
    format.remove(QRegularExpression(QStringLiteral("d{4}[,.]?\\s*")));
    format.replace(QStringLiteral("MMMM"), QStringLiteral("MMM"));
    return locale.toString(day, format.trimmed());
}

std::optional<QDate> shownDay(const QDateTime& moment, const QTimeZone& zone)
{
    if (!moment.isValid())
        return std::nullopt;
    return moment.toTimeZone(zone).date();
}

} // namespace

QStringList matchedWorkoutTypeNames(const WorkoutSearchQuery& query)
{
    QList<WorkoutType> matched;
    const auto candidates = WorkoutTypes::searchableCases();
    for (const QString& entry : query.activityTypes) {
        const QString trimmed = entry.trimmed();
        if (trimmed.isEmpty())
            continue;
        for (WorkoutType type : candidates) {
            const QString raw = rawValue(type);
            if ((trimmed.contains(raw, Qt::CaseInsensitive) || raw.contains(trimmed, Qt::CaseInsensitive)) &&
                !matched.contains(type))
                matched.append(type);
        }
    }
    QStringList names;
    for (WorkoutType type : matched)
        names.append(localizedName(type));
    return names;
}

QString filterSummary(const WorkoutSearchQuery& query, UnitSystem unitSystem, const CalendarSettings& calendar)
{
    QStringList parts;
    const QStringList kinds = matchedWorkoutTypeNames(query);
    if (!kinds.isEmpty())
        parts << kinds.join(QStringLiteral(", "));

    const auto start = query.startDate ? shownDay(*query.startDate, calendar.timeZone) : std::nullopt;
    // The end is exclusive: the last day shown is the one before it.
    const auto end = query.endDate ? shownDay(*query.endDate, calendar.timeZone) : std::nullopt;
    const auto lastDay =
        end ? std::optional<QDate>(end->addDays(-1).isValid() ? end->addDays(-1) : *end) : std::nullopt;
    if (start && lastDay)
        //: Search summary: closed date range
        parts << tr("%1 - %2", "closed date range")
                     .arg(dayText(*start, calendar.locale), dayText(*lastDay, calendar.locale));
    else if (lastDay)
        //: Search summary: open-ended end date
        parts << tr("until %1", "open-ended end date").arg(dayText(*lastDay, calendar.locale));
    else if (start)
        //: Search summary: open-ended start date
        parts << tr("from %1", "open-ended start date").arg(dayText(*start, calendar.locale));

    if (query.startHour || query.endHour)
        //: Search summary: time-of-day window, for example 6:00 - 9:59
        parts << tr("%1:00 - %2:59", "time-of-day window")
                     .arg(QString::number(query.startHour.value_or(0)), QString::number(query.endHour.value_or(23)));

    if (!query.daysOfWeek.isEmpty()) {
        QList<int> days = query.daysOfWeek;
        std::sort(days.begin(), days.end());
        QStringList symbols;
        for (int n : days) {
            if (n < 1 || n > 7)
                continue;
            // 1 is the first symbol of the calendar's list, Sunday.
            const int qtDay = n == 1 ? 7 : n - 1;
            symbols << calendar.locale.dayName(qtDay, QLocale::ShortFormat);
        }
        if (!symbols.isEmpty())
            parts << symbols.join(QStringLiteral(", "));
    }

    const auto distance = [&](std::optional<double> metres) -> std::optional<double> {
        if (!metres)
            return std::nullopt;
        return distanceFromKilometers(unitSystem, *metres / 1000.0);
    };
    if (const auto part = rangePart(distance(query.minDistanceMeters), distance(query.maxDistanceMeters),
                                    distanceUnitAbbreviation(unitSystem)))
        parts << *part;

    const auto minutes = [](std::optional<double> seconds) -> std::optional<double> {
        if (!seconds)
            return std::nullopt;
        return *seconds / 60.0;
    };
    //: Search summary: minutes abbreviation
    if (const auto part =
            rangePart(minutes(query.minDuration), minutes(query.maxDuration), tr("min", "minutes abbreviation")))
        parts << *part;

    switch (query.sort) {
    case WorkoutSearchQuery::Sort::newest:
        break;
    case WorkoutSearchQuery::Sort::longestDuration:
        //: Search summary: sort label
        parts << tr("longest", "sort label");
        break;
    case WorkoutSearchQuery::Sort::longestDistance:
        //: Search summary: sort label
        parts << tr("farthest", "sort label");
        break;
    case WorkoutSearchQuery::Sort::fastestPace:
        //: Search summary: sort label
        parts << tr("fastest", "sort label");
        break;
    case WorkoutSearchQuery::Sort::mostCalories:
        //: Search summary: sort label
        parts << tr("most calories", "sort label");
        break;
    }

    if (query.limit)
        //: Search summary: result count limit, for example top 5
        parts << tr("top %1", "result count limit").arg(*query.limit);

    return parts.join(QStringLiteral(" · "));
}

QString filterSummary(const WorkoutSearchQuery& query)
{
    return filterSummary(query, Settings::unitSystem().read(), Calendar::current());
}

} // namespace vexlo::SearchFilterSummary
