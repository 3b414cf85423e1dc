/*
 * Turns the step figures into the texts of the share image and into the card that goes with it.
 * The functions keep no state, and those that need the current moment take it as an argument.
 * Period labels and the step title follow the locale, while the distance and the identifier are
 * written the same way in every locale. The identifier depends on the period alone, so a card can
 * be withdrawn by the same key it was published under, even after the other figures change.
 */
#include "app/home/share/HomeSharePresenter.h"
#include "app/foundation/CountText.h"
#include "app/foundation/EnergyText.h"

#include "platform/core/Clock.h"
#include "platform/core/LocaleFormat.h"

#include <QCoreApplication>

#include <charconv>
#include <cmath>

namespace vexlo::home {
namespace {

constexpr const char* context = "HomeShare";

QString translated(const char* source, const char* comment)
{
    return QCoreApplication::translate(context, source, comment);
}

/// printf's "%.Nf" without the process locale: a point, no grouping, the exact value rounded half to even.
QString fixedDecimals(double value, int decimals)
{
    // Room for the largest finite double, which has 309 digits before the point. An exact tie goes
    // to the even digit: 0.125 with two decimals gives "0.12".
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    // Reached when the text doesn't fit, as with a very large number of decimals; QString::number
    // has no such limit.
    if (result.ec != std::errc())
        return QString::number(value, 'f', decimals);
    return QString::fromLatin1(buffer, int(result.ptr - buffer));
}

} // namespace

QString basePeriodLabel(const HomeSharePeriod& period, const QDateTime& now)
{
    switch (period.kind) {
    case HomeSharePeriod::Kind::daily:
        // Compares days, not moments, so 08:00 and 23:00 of the same day both read as today.
        if (Calendar::dayOf(period.date) == Calendar::dayOf(now))
            //: Period label for today's date in share image
            return translated("Today", "Period label for today's date in share image");
        return LocaleFormat::datePattern(period.date, u"EEEE, MMM d");
    case HomeSharePeriod::Kind::weekly:
        return LocaleFormat::dateInterval(period.date, period.end, LocaleFormat::DateStyle::mediumStyle);
    case HomeSharePeriod::Kind::monthly:
        return LocaleFormat::datePattern(period.date, u"MMMM yyyy");
    }
    // Reached only by a kind outside the three enumerators, which a cast from an integer can
    // produce.
    return {};
}

bool showsAveragePrefix(const HomeSharePeriod& period, StepCountMode countMode)
{
    return countMode == StepCountMode::average && period.kind != HomeSharePeriod::Kind::daily;
}

QString sharePeriodLabel(const HomeShareFigures& figures, const QDateTime& now)
{
    // The prefix brings its own separator and trailing space, giving "Daily avg · December 2026";
    // a translation has to keep them.
    QString label = basePeriodLabel(figures.period, now);
    if (showsAveragePrefix(figures.period, figures.countMode))
        //: Prefix for share image period label in average step count mode
        label.prepend(translated("Daily avg · ", "Prefix for share image period label in average step count mode"));
    return label;
}

QString distanceText(double distanceKm, UnitSystem unitSystem)
{
    // Converted first and rounded afterwards, so 5 km in miles is 3.1069 and reads "3.11".
    return fixedDecimals(distanceFromKilometers(unitSystem, distanceKm), 2);
}

QString distanceUnitText(UnitSystem unitSystem)
{
    if (unitSystem == UnitSystem::imperial)
        //: Miles unit label in share image
        return translated("mi", "Miles unit label in share image");
    //: Kilometers unit label in share image
    return translated("km", "Kilometers unit label in share image");
}

QString caloriesText(double calories)
{
    // Grouped and rounded as the app's other calorie figures ("2,761" beside "2,761 calories").
    return kilocaloriesText(calories);
}

std::optional<QString> flightsText(std::optional<qint64> flightsClimbed)
{
    // No figure and zero flights differ: the first gives no text, the second "0".
    if (!flightsClimbed)
        return std::nullopt;
    return QString::number(*flightsClimbed);
}

QString stepCountTitle(qint64 stepCount)
{
    // The count goes along twice, as a plain number and as the grouped text to display.
    return countText("HomeShare", "%1 step(s)", "Step count", stepCount, LocaleFormat::integer(stepCount));
}

QString referenceIntervalText(const QDateTime& moment)
{
    constexpr qint64 referenceEpochMs = 978307200000; // 2001-01-01 00:00 UTC
    // Counted from the instant, so the time zone of the moment doesn't matter. Dividing by a
    // double keeps the milliseconds: 1500 ms after the reference gives 1.5, and earlier moments
    // come out negative.
    const double seconds = double(moment.toMSecsSinceEpoch() - referenceEpochMs) / 1000.0;
    char buffer[64];
    // Fixed notation while every whole second is exact in a double; beyond that the shortest form of any kind.
    const auto result = std::fabs(seconds) < 9007199254740992.0
                            ? std::to_chars(buffer, buffer + sizeof buffer, seconds, std::chars_format::fixed)
                            : std::to_chars(buffer, buffer + sizeof buffer, seconds);
    QString text = QString::fromLatin1(buffer, int(result.ptr - buffer));
    // The shortest form of a whole number has no point, so 12 becomes "12.0"; text with an
    // exponent is left as it is.
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QLatin1String(".0");
    return text;
}

QString shareCardIdentifier(const HomeSharePeriod& period)
{
    switch (period.kind) {
    case HomeSharePeriod::Kind::daily:
        return QLatin1String("steps-daily-") + referenceIntervalText(period.date);
    case HomeSharePeriod::Kind::weekly:
        // Both ends are part of the key: the week starting at the reference moment and ending
        // seven days later gives "steps-weekly-0.0-604800.0".
        return QLatin1String("steps-weekly-") + referenceIntervalText(period.date) + QLatin1Char('-') +
               referenceIntervalText(period.end);
    case HomeSharePeriod::Kind::monthly:
        return QLatin1String("steps-monthly-") + referenceIntervalText(period.date);
    }
    return {};
}

std::optional<presentation::ShareCardContext::Card> homeShareCard(const HomeShareFigures& figures, const QImage& image,
                                                                  const QDateTime& now)
{
    if (image.isNull())
        return std::nullopt;
    // Filled by position, and the first three values are all texts, so the order of identifier,
    // title and label must follow the card's fields.
    return presentation::ShareCardContext::Card{shareCardIdentifier(figures.period), stepCountTitle(figures.stepCount),
                                                sharePeriodLabel(figures, now), figures.period.date, image};
}

void updateShareCardContext(presentation::ShareCardContext& context, const HomeShareFigures& figures,
                            const QImage& image, const QDateTime& now)
{
    // The identifier used to withdraw comes from the same function as the published card's, so the
    // two match for an unchanged period.
    if (auto card = homeShareCard(figures, image, now))
        context.setCurrent(std::move(*card));
    else
        context.clearCurrent(shareCardIdentifier(figures.period));
}

} // namespace vexlo::home
