#pragma once

#include "app/steps/EncouragingMessageKey.h"

#include <QString>
#include <QStringList>

namespace vexlo {

/// The lines the step screens show: the greeting of the hour and the encouraging line of a day, week or month.
namespace StepMessages {

/// The eleven greetings of the day part that holds `hour`, in order (morning 5-11, afternoon 12-16, evening
/// 17-20, night otherwise).
QStringList welcomeTexts(int hour);

/// A day's line for `steps` against the daily goal (picked at random within its band).
EncouragingMessageKey dailyKey(qint64 steps, qint64 dailyGoal);
/// A week's text against seven days of the daily goal.
QString weeklyText(qint64 steps, qint64 dailyGoal);
/// A month's text against `daysInMonth` days of the daily goal.
QString monthlyText(qint64 steps, qint64 dailyGoal, int daysInMonth);

/// The highest of the bands 3000, 7000, 10000, 15000 and 20000 that `steps` reaches, else 0. A stored day keeps
/// its line while its steps stay in one band.
qint64 milestoneBand(qint64 steps);
/// Whether a stored day keeps its line `key` as its steps go from `oldSteps` to `newSteps`: while they stay in one
/// milestone band and the line still fits their progress against `dailyGoal`. A line of the last quarter before the
/// goal ("Only 300 steps left!") would otherwise stay once the goal is passed, with no number left to show.
bool keepsDailyKey(EncouragingMessageKey key, qint64 oldSteps, qint64 newSteps, qint64 dailyGoal);
/// The daily line to show for a day stored with `key`: `key` while it fits `steps` against `goal`, else the line of
/// the fitting pool at the same place (the same one on every showing). A day whose goal was lowered after its line
/// was picked, or whose steps moved on without a new pick, never reads "You can taste that 9,000 victory!" at
/// 9,341 steps. `empty` stays empty.
EncouragingMessageKey shownDailyKey(EncouragingMessageKey key, qint64 steps, qint64 goal);

} // namespace StepMessages
} // namespace vexlo
