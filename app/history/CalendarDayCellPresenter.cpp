/*
 * Turns the raw facts of one calendar day into the texts, colour and symbols its square is drawn
 * from. calendarDayCellValues() does this as a free function, so a month grid can call it for many
 * days without creating objects. The presenter wraps it for a single cell: a setter normalises its
 * value, stores it in input_, announces it and calls refresh(), which signals only when the
 * computed content differs. Spoken day names come from one cache shared by the process and guarded
 * by a mutex; calling prepareSpokenDates() first fills it in one batch, and a name still missing
 * is formed on demand.
 */
#include "app/history/CalendarDayCellPresenter.h"
#include "app/foundation/CountText.h"

#include "app/foundation/HexColor.h"
#include "app/foundation/RawTextEnum.h"
#include "app/presentation/PresentationHelpers.h"
#include "app/settings/ColorThemePreset.h"
#include "app/settings/Settings.h"
#include "app/settings/SettingsManager.h"
#include "app/workouts/model/WorkoutType.h"
#include "platform/core/LocaleFormat.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace vexlo::history {

namespace {

// Qt finds a translation by context, source and comment together, so rewording any of them here
// loses the match in the translation files.
QString text(const char* source, const char* comment)
{
    return QCoreApplication::translate("CalendarDayCell", source, comment);
}

/// The distinct kinds of the day, in order, by their short names.
QString workoutNames(const QStringList& workoutTypes)
{
    // Repeats are detected by the localized name, not the raw text: two unknown raw texts both
    // become the `other` kind and are spoken once.
    QStringList names;
    for (const QString& raw : workoutTypes) {
        const QString name = localizedName(workoutTypeOrOther(raw));
        if (!names.contains(name))
            names.append(name);
    }
    return names.join(QStringLiteral(", "));
}

/// The spoken names of days ("Friday, March 7") in the calendar's locale, kept once formed: a month grid asks for
/// its days' names at every redraw, and an ICU formatter is costly to make.
class SpokenDates
{
public:
    QString name(QDate date)
    {
        // prepare() takes the same mutex, and std::mutex is not recursive, so it has to return
        // before the lock is taken here. An invalid date is never stored and gives an empty
        // string.
        prepare({date});
        std::lock_guard lock(mutex_);
        return names_.value(date);
    }

    void prepare(const QList<QDate>& dates)
    {
        const CalendarSettings calendar = Calendar::current();
        std::lock_guard lock(mutex_);
        // The keys hold no locale, so names formed in another language must go before new ones are
        // added. The size limit keeps a long-running process from collecting names without bound:
        // once more than 5000 are held, the next call starts afresh.
        if (calendar.locale.bcp47Name() != locale_ || names_.size() > 5000) {
            names_.clear();
            locale_ = calendar.locale.bcp47Name();
        }
        QList<QDate> missing;
        QList<QDateTime> moments;
        for (const QDate& date : dates) {
            // `missing` and `moments` grow together, so index i means the same day in both. Blank
            // grid positions arrive as invalid dates and are skipped here, as is a date listed
            // twice.
            if (date.isValid() && !names_.contains(date) && !missing.contains(date)) {
                missing.append(date);
                moments.append(date.startOfDay(calendar.timeZone));
            }
        }
        // One call formats all missing days, which is where the saving of a batch lies. The loop
        // below stops at the shorter list, so fewer texts than asked for leave some days unnamed
        // instead of reading past the end.
        const QStringList texts = LocaleFormat::dateSkeletons(moments, u"EEEEMMMMd", calendar);
        for (qsizetype i = 0; i < missing.size() && i < texts.size(); ++i)
            names_.insert(missing.at(i), texts.at(i));
    }

private:
    std::mutex mutex_;
    QString locale_;
    QHash<QDate, QString> names_;
};

/// The names formed so far: pure results of the date and the locale, kept for the process.
SpokenDates& spokenDates()
{
    static SpokenDates dates;
    return dates;
}

// Joins the parts in a fixed order: date, steps, rest day or goal, workouts, selection. A future
// day keeps just its date and, if it applies, the selection, matching the figures that
// calendarDayCellValues() leaves out.
QString accessibilityLabel(const CalendarDayInput& input)
{
    QStringList parts{spokenDates().name(input.date)};
    if (!input.isFuture) {
        parts.append(input.stepCount > 0
                         ? countText("CalendarDayCell", "%1 step(s)", "Calendar day, spoken: the day's step count",
                                     input.stepCount, LocaleFormat::integer(input.stepCount))
                         : text("No steps", "Calendar day, spoken: the day has no steps"));
        // A rest day wins over a reached goal, the same precedence as in stepCountColor(), so the
        // spoken state agrees with the colour.
        if (input.isRestDay)
            parts.append(text("Rest day", "Calendar day, spoken: the day is a rest day"));
        else if (input.progress >= 1)
            parts.append(text("Goal reached", "Calendar day, spoken: the day reached its step goal"));
        if (!input.workoutTypes.isEmpty())
            parts.append(text("Workouts: %1", "Calendar day, spoken: the kinds of the day's workouts")
                             .arg(workoutNames(input.workoutTypes)));
    }
    if (input.isSelected)
        parts.append(text("Selected", "Calendar day, spoken: the day belongs to the selection"));
    return parts.join(QStringLiteral(", "));
}

} // namespace

std::optional<QColor> stepCountColor(bool isRestDay, double progress, const GoalColors& colors)
{
    if (isRestDay)
        return colors.restDay;
    if (progress >= 1)
        return colors.completed;
    if (progress > 0) {
        QColor faded = colors.inProgress;
        // The floor keeps a barely started day readable: progress 0.1 is drawn at opacity 0.4,
        // while 0.75 stays 0.75. Progress of 1 or more has returned above, so the opacity stays
        // below 1.
        faded.setAlphaF(static_cast<float>(std::max(progress, 0.4)));
        return faded;
    }
    // Reached for zero or negative progress, and for NaN, since comparisons with it are false.
    return std::nullopt;
}

QStringList workoutSymbols(const QStringList& workoutTypes, int maxIcons)
{
    QStringList symbols;
    // A negative limit counts as 0. extraWorkoutText() clamps in the same way, so the symbols
    // shown and the number left over add up: five kinds with a limit of 3 give three symbols and
    // "+2".
    const qsizetype shown = std::min<qsizetype>(workoutTypes.size(), std::max(maxIcons, 0));
    for (qsizetype i = 0; i < shown; ++i)
        symbols.append(symbolName(workoutTypeOrOther(workoutTypes.at(i)), false));
    return symbols;
}

QString extraWorkoutText(const QStringList& workoutTypes, int maxIcons)
{
    const qsizetype left = workoutTypes.size() - std::max(maxIcons, 0);
    if (left <= 0)
        return {};
    //: Calendar day: the number of workouts beyond the symbols shown
    return QCoreApplication::translate("CalendarDayCell", "+%1").arg(left);
}

void prepareSpokenDates(const QList<QDate>& days)
{
    spokenDates().prepare(days);
}

CalendarDayCellValues calendarDayCellValues(const CalendarDayInput& input, const GoalColors& colors)
{
    CalendarDayCellValues values;
    // The defaults of CalendarDayCellValues already describe a blank square, so an invalid date
    // needs nothing more, not even a label.
    if (!input.date.isValid())
        return values;
    values.isBlank = false;
    values.dayNumberText = QString::number(input.date.day());
    values.isFuture = input.isFuture;
    values.isSelected = input.isSelected;
    values.showsFigures = !input.isFuture;
    if (values.showsFigures) {
        values.stepCountText = presentation::compactStepText(input.stepCount, input.goal);
        const std::optional<QColor> color = stepCountColor(input.isRestDay, input.progress, colors);
        // Both fields come from the same optional, so an invalid colour and usesSecondaryColor
        // always go together.
        values.usesSecondaryColor = !color;
        values.stepCountColor = color.value_or(QColor());
        values.workoutSymbols = workoutSymbols(input.workoutTypes, input.maxWorkoutIcons);
        values.extraWorkoutText = extraWorkoutText(input.workoutTypes, input.maxWorkoutIcons);
    }
    values.accessibilityLabel = accessibilityLabel(input);
    return values;
}

// settings_ is the last member declared and so the last constructed; input_ and values_ exist
// before its callback can run refresh().
CalendarDayCellPresenter::CalendarDayCellPresenter(QObject* parent)
    : QObject(parent), settings_(this, goalColorSignals(), [this] { refresh(); })
{
    refresh();
}

// Two moments of the same day count as different inputs and emit inputsChanged, but refresh() then
// finds equal content and valuesChanged stays silent.
void CalendarDayCellPresenter::setDate(const QDateTime& value)
{
    if (value == dateInput_)
        return;
    dateInput_ = value;
    input_.date = calendarDayOf(QVariant(value));
    Q_EMIT inputsChanged();
    refresh();
}

void CalendarDayCellPresenter::setStepCount(double value)
{
    // Takes a double and stores a whole count: 950.7 becomes 950, and NaN, infinities and
    // negatives become 0. The cap of 9.0e15 fits in qint64 and lies below 2^53, so the getter's
    // conversion back to double is exact. The cast must come after these checks, because
    // converting an out-of-range double to an integer is undefined.
    const qint64 count = std::isfinite(value) && value > 0 ? static_cast<qint64>(std::min(value, 9.0e15)) : 0;
    if (count == input_.stepCount)
        return;
    input_.stepCount = count;
    Q_EMIT inputsChanged();
    refresh();
}

void CalendarDayCellPresenter::setProgress(double value)
{
    // NaN never equals itself, so storing it would make the comparison below report a change on
    // every call.
    const double progress = std::isfinite(value) ? value : 0;
    if (progress == input_.progress)
        return;
    input_.progress = progress;
    Q_EMIT inputsChanged();
    refresh();
}

void CalendarDayCellPresenter::setGoal(double value)
{
    // Same normalising as in setStepCount(); 0 stands for a day without a goal.
    const qint64 goal = std::isfinite(value) && value > 0 ? static_cast<qint64>(std::min(value, 9.0e15)) : 0;
    if (goal == input_.goal)
        return;
    input_.goal = goal;
    Q_EMIT inputsChanged();
    refresh();
}

void CalendarDayCellPresenter::setIsRestDay(bool value)
{
    if (value == input_.isRestDay)
        return;
    input_.isRestDay = value;
    Q_EMIT inputsChanged();
    refresh();
}

void CalendarDayCellPresenter::setIsFuture(bool value)
{
    if (value == input_.isFuture)
        return;
    input_.isFuture = value;
    Q_EMIT inputsChanged();
    refresh();
}

void CalendarDayCellPresenter::setIsSelected(bool value)
{
    if (value == input_.isSelected)
        return;
    input_.isSelected = value;
    Q_EMIT inputsChanged();
    refresh();
}

void CalendarDayCellPresenter::setWorkoutTypes(const QStringList& value)
{
    if (value == input_.workoutTypes)
        return;
    input_.workoutTypes = value;
    Q_EMIT inputsChanged();
    refresh();
}

void CalendarDayCellPresenter::setMaxWorkoutIcons(int value)
{
    if (value == input_.maxWorkoutIcons)
        return;
    input_.maxWorkoutIcons = value;
    Q_EMIT inputsChanged();
    refresh();
}

void CalendarDayCellPresenter::setSettings(SettingsManager* settings)
{
    if (!settings_.follow(settings))
        return;
    Q_EMIT settingsChanged();
    refresh();
}

// Shared end of the setters and of the colour signals followed by settings_. values_ is replaced
// before the signal, so a binding that reads it in response sees the new content.
void CalendarDayCellPresenter::refresh()
{
    CalendarDayCellValues next = calendarDayCellValues(input_, GoalColors::of(settings_.manager()));
    if (next == values_)
        return;
    values_ = std::move(next);
    Q_EMIT valuesChanged();
}

} // namespace vexlo::history
