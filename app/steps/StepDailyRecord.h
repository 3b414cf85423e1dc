#pragma once

#include "app/steps/EncouragingMessageKey.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>

namespace vexlo {

/// One hour of a day's steps. A 25-hour day (the clocks go back) has two entries for the repeated hour,
/// a 23-hour day none for the skipped one.
struct HourlyStepData
{
    qint64 hour = 0; // 0 to 23, the calendar hour of the interval's start
    qint64 steps = 0;

    /// The decimal hour, so the entries of one day are told apart by hour.
    QString id() const { return QString::number(hour); }
    bool operator==(const HourlyStepData&) const = default;
};

/// One calendar day of steps as stored under "stepRecords" and charted.
struct StepDailyRecord
{
    QUuid id;
    /// A moment on the day the record describes; all matching is by calendar day.
    QDateTime date;
    qint64 stepCount = 0;
    double distance = 0; // kilometres
    double calories = 0; // active kilocalories
    qint64 flightsClimbed = 0;
    EncouragingMessageKey messageKey = EncouragingMessageKey::empty;
    QList<HourlyStepData> hourlySteps;

    bool operator==(const StepDailyRecord&) const = default;

    /// A zero record with a fresh id for `date`.
    static StepDailyRecord make(const QDateTime& date);

    /// The day's encouraging line against the current daily goal ("stepGoal").
    QString messageText() const;
    /// The day's encouraging line against `goal`: steps over the goal when above it, remaining when below.
    QString messageText(qint64 goal) const;

    /// The key for a day stored with a message text instead of a key: by the day's progress against `goal`.
    static EncouragingMessageKey legacyMessageKey(QStringView legacyText, qint64 stepCount, qint64 goal);
};

} // namespace vexlo
