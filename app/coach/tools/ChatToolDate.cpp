#include "app/coach/tools/ChatToolDate.h"

#include "app/foundation/DayCalendar.h"

#include <QRegularExpression>

namespace vexlo::ChatToolDate {

namespace {

std::optional<QDateTime> isoDateTime(const QString& text, bool fractional)
{
    // An internet date-time always names its zone; a bare local time is not one.
    static const QRegularExpression whole(
        QStringLiteral(R"(^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}(Z|[+-]\d{2}:\d{2})$)"));
    static const QRegularExpression withFraction(
        QStringLiteral(R"(^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d+(Z|[+-]\d{2}:\d{2})$)"));
    if (!(fractional ? withFraction : whole).match(text).hasMatch())
        return std::nullopt;
    const QDateTime moment = QDateTime::fromString(text, fractional ? Qt::ISODateWithMs : Qt::ISODate);
    if (!moment.isValid())
        return std::nullopt;
    return moment;
}

} // namespace

std::optional<QDateTime> parseDate(const QString& text)
{
    const QString trimmed = text.trimmed();
    static const QRegularExpression dayPattern(QStringLiteral(R"(^\d{4}-\d{1,2}-\d{1,2}$)"));
    if (dayPattern.match(trimmed).hasMatch()) {
        const QDate date = QDate::fromString(trimmed, QStringLiteral("yyyy-M-d"));
        if (date.isValid()) {
            const QDateTime start = DayCalendar::current().startOfDay(date);
            if (start.isValid())
                return start;
        }
    }
    if (auto moment = isoDateTime(trimmed, false))
        return moment;
    return isoDateTime(trimmed, true);
}

std::optional<QDateTime> day(const QString& text)
{
    const auto moment = parseDate(text);
    if (!moment)
        return std::nullopt;
    const QDateTime start = DayCalendar::current().startOfDay(*moment);
    if (!start.isValid())
        return std::nullopt;
    return start;
}

std::optional<QDateTime> dayAfter(const QString& text)
{
    const auto start = day(text);
    if (!start)
        return std::nullopt;
    const DayCalendar calendar = DayCalendar::current();
    const QDateTime next = calendar.startOfDay(calendar.dayOf(*start).addDays(1));
    if (!next.isValid())
        return std::nullopt;
    return next;
}

std::optional<Range> range(const QString& from, const QString& to)
{
    const auto a = day(from);
    if (!a)
        return std::nullopt;
    const auto b = day(to);
    if (!b)
        return std::nullopt;
    const QDateTime first = *b < *a ? *b : *a;
    const QDateTime last = *b < *a ? *a : *b;
    const DayCalendar calendar = DayCalendar::current();
    const QDateTime end = calendar.startOfDay(calendar.dayOf(last).addDays(1));
    if (!end.isValid())
        return std::nullopt;
    return Range{first, end, last};
}

} // namespace vexlo::ChatToolDate
