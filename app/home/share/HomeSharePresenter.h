#pragma once
// The period and the texts of the home step share image: the period label, the figures as the image shows them,
// the card's title and identifier, and the card it publishes for the system's intents.
#include "app/foundation/Units.h"
#include "app/presentation/share/ShareCardContext.h"
#include "app/settings/SettingsEnums.h"

#include <QDateTime>
#include <QImage>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace vexlo::home {

/// The day, week or month a share image sums up. `date` is the reference date (the card's creation date):
/// the day, the week's start, or a moment of the month.
struct HomeSharePeriod
{
    enum class Kind { daily, weekly, monthly };

    Kind kind = Kind::daily;
    QDateTime date;
    QDateTime end; ///< the week's end; unused for a day or a month

    static HomeSharePeriod daily(QDateTime day) { return {Kind::daily, std::move(day), {}}; }
    static HomeSharePeriod weekly(QDateTime start, QDateTime end)
    {
        return {Kind::weekly, std::move(start), std::move(end)};
    }
    static HomeSharePeriod monthly(QDateTime month) { return {Kind::monthly, std::move(month), {}}; }

    bool operator==(const HomeSharePeriod&) const = default;
};

/// What the share sheet was given to show; QML reads it (the share values of the home presenters) with the
/// sheet's own input names.
struct HomeShareFigures
{
    Q_GADGET
    QML_VALUE_TYPE(shareFigures)
    /// HomeShareController.Daily, Weekly or Monthly.
    Q_PROPERTY(int periodKind READ periodKind)
    Q_PROPERTY(QDateTime periodDate READ periodDate)
    Q_PROPERTY(QDateTime periodEnd READ periodEnd)
    /// 0 total, 1 average.
    Q_PROPERTY(int countMode READ countModeValue)
    Q_PROPERTY(double stepCount READ stepCountValue)
    Q_PROPERTY(double distanceKm MEMBER distanceKm)
    Q_PROPERTY(double calories MEMBER calories)
    /// Undefined when the period has no flights (weeks and months); a QVariant for that.
    Q_PROPERTY(QVariant flightsClimbed READ flights)
    /// 0 metric, 1 imperial.
    Q_PROPERTY(int unitSystem READ unitSystemValue)

public:
    int periodKind() const { return int(period.kind); }
    QDateTime periodDate() const { return period.date; }
    QDateTime periodEnd() const { return period.end; }
    int countModeValue() const { return int(countMode); }
    double stepCountValue() const { return double(stepCount); }
    QVariant flights() const { return flightsClimbed ? QVariant(*flightsClimbed) : QVariant(); }
    int unitSystemValue() const { return int(unitSystem); }

    HomeSharePeriod period;
    StepCountMode countMode = StepCountMode::total;
    qint64 stepCount = 0;
    double distanceKm = 0;
    double calories = 0;
    std::optional<qint64> flightsClimbed;
    UnitSystem unitSystem = UnitSystem::metric;

    bool operator==(const HomeShareFigures&) const = default;
};

/// "Today" for a day of today's date, else "Thursday, Dec 25"; a week as the locale's medium date interval;
/// a month as "December 2026". `now` decides what today is.
QString basePeriodLabel(const HomeSharePeriod& period, const QDateTime& now);
/// Only weeks and months in average mode carry "Daily avg · ".
bool showsAveragePrefix(const HomeSharePeriod& period, StepCountMode countMode);
/// The prefix when shown, then the base label.
QString sharePeriodLabel(const HomeShareFigures& figures, const QDateTime& now);

/// The distance in the unit with two decimals and a point ("0.77").
QString distanceText(double distanceKm, UnitSystem unitSystem);
/// "mi" or "km".
QString distanceUnitText(UnitSystem unitSystem);
/// Whole calories ("%.0f").
QString caloriesText(double calories);
/// The decimal flights count; none when there is no figure.
std::optional<QString> flightsText(std::optional<qint64> flightsClimbed);
/// "12,345 steps", grouped by the current locale.
QString stepCountTitle(qint64 stepCount);

/// Seconds since 2001-01-01 00:00 UTC in their shortest round-trip form, always with a fraction
/// ("788918400.0", "788918400.5").
QString referenceIntervalText(const QDateTime& moment);
/// "steps-daily-<date>", "steps-weekly-<start>-<end>" or "steps-monthly-<date>".
QString shareCardIdentifier(const HomeSharePeriod& period);

/// The sheet's card for its image on screen; none without an image.
std::optional<presentation::ShareCardContext::Card> homeShareCard(const HomeShareFigures& figures, const QImage& image,
                                                                  const QDateTime& now);
/// Publishes the sheet's card while it has an image; without one, withdraws the card when it is still this
/// period's.
void updateShareCardContext(presentation::ShareCardContext& context, const HomeShareFigures& figures,
                            const QImage& image, const QDateTime& now);

} // namespace vexlo::home
