/*
 * Decides which effort score the slider shows, what text and colour go with it, and which score a
 * drag, step or key press should save. The rules are free functions over an optional dragged score
 * and an optional effort record; EffortPresenter keeps those two and exposes the results to QML as
 * numbers or undefined. Nothing is saved here: the caller gets the score to write, or undefined
 * when there is nothing to write.
 */
#include "app/activity/detail/EffortPresenter.h"

#include "app/activity/detail/ActivityDetailPresenter.h"
#include "app/presentation/controls/KeySteps.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace vexlo::activity {
namespace {

std::optional<int> optionalScore(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    // Text that is not a number counts as no score instead of becoming 0.
    bool ok = false;
    const int score = value.toInt(&ok);
    return ok ? std::optional<int>(score) : std::nullopt;
}

QVariant variantOf(std::optional<int> score)
{
    return score ? QVariant(*score) : QVariant();
}

} // namespace

// The dragged score wins over the saved one, and the saved one over the estimate. With none of
// them the slider rests at 5.
int displayedEffortScore(std::optional<int> dragging, const std::optional<WorkoutEffort>& effort)
{
    if (dragging)
        return *dragging;
    if (effort && effort->score)
        return *effort->score;
    if (effort && effort->estimatedScore)
        return *effort->estimatedScore;
    return 5;
}

QString effortSubtitle(std::optional<int> dragging, const std::optional<WorkoutEffort>& effort)
{
    if (!effort)
        return {};
    if (!dragging && !effort->score) {
        if (!effort->estimatedScore)
            //: Effort subtitle when the workout has no rating at all
            return QCoreApplication::translate("EffortSection", "Drag to rate this workout",
                                               "Effort subtitle when the workout has no rating at all");
        //: Effort subtitle when only the system estimate exists
        return QCoreApplication::translate("EffortSection", "Estimated — drag to rate",
                                           "Effort subtitle when only the system estimate exists");
    }
    // Reached with a dragged or a saved score, so the label never describes a mere estimate.
    const auto band = WorkoutEffort::band(displayedEffortScore(dragging, effort));
    return band ? WorkoutEffort::label(*band) : QString();
}

QString effortBandColorName(int score)
{
    const auto band = WorkoutEffort::band(score);
    if (!band)
        return QStringLiteral("secondary");
    switch (*band) {
    case WorkoutEffortBand::easy:
        return QStringLiteral("teal");
    case WorkoutEffortBand::moderate:
        return QStringLiteral("green");
    case WorkoutEffortBand::hard:
        return QStringLiteral("orange");
    case WorkoutEffortBand::allOut:
        return QStringLiteral("red");
    }
    // Covers a value outside the listed bands, because the switch has no default.
    return QStringLiteral("secondary");
}

int effortScoreAt(double x, double width)
{
    // Keeps the division defined before layout, when the width may still be 0.
    const double w = std::max(width, 1.0);
    // Ten scores have nine gaps between them. With a width of 300, x = 100 gives 3 + 1 = 4, and x
    // = 300 gives 9 + 1 = 10.
    const double position = std::round(x / w * 9) + 1;
    // Must come before the conversion to int, which is undefined for infinities and NaN. NaN fails
    // the comparison and gives 1.
    if (!std::isfinite(position))
        return position > 0 ? 10 : 1;
    return int(std::clamp(position, 1.0, 10.0));
}

std::optional<int> effortScoreToSave(std::optional<int> dragging, const std::optional<WorkoutEffort>& effort)
{
    // A missing saved score differs from any dragged one, so dragging to 6 on a workout merely
    // estimated at 6 still saves 6.
    if (!dragging || !effort || effort->score == dragging)
        return std::nullopt;
    return dragging;
}

// Only the sign of the step counts. From 9 a step up gives 10; from 10 it gives none, so nothing
// is saved again at the end.
std::optional<int> effortStepScore(int displayed, int step)
{
    if (step > 0 && displayed <= 9)
        return displayed + 1;
    if (step < 0 && displayed >= 2)
        return displayed - 1;
    return std::nullopt;
}

std::optional<int> effortKeyScore(int displayed, int key)
{
    const int step = presentation::sliderKeyStep(key, 3);
    if (step == 0)
        return std::nullopt;
    // The step is limited before the addition so that a huge one cannot overflow. From 8, a step
    // of 3 gives 11 and is held at 10; at an end the result is the same score, not none.
    return std::clamp(displayed + std::clamp(step, -10, 10), 1, 10);
}

QString effortAccessibilityValue(int score)
{
    //: Accessibility value for the 1 to 10 effort scale
    return QCoreApplication::translate("EffortSection", "%1 of 10", "Accessibility value for the 1 to 10 effort scale")
        .arg(score);
}

EffortPresenter::EffortPresenter(QObject* parent) : QObject(parent) {}

void EffortPresenter::setEffort(const QVariant& value)
{
    auto next = effortFromValue(value);
    // Two values may both read as no record, so validity is compared too. A drag in progress is
    // left untouched by a new record.
    if (next == effort_ && value.isValid() == effortValue_.isValid())
        return;
    effortValue_ = value;
    effort_ = std::move(next);
    Q_EMIT effortChanged();
    Q_EMIT valuesChanged();
}

QVariant EffortPresenter::draggingScore() const
{
    return variantOf(dragging_);
}

void EffortPresenter::setDraggingScore(const QVariant& value)
{
    const auto next = optionalScore(value);
    if (next == dragging_)
        return;
    dragging_ = next;
    Q_EMIT draggingScoreChanged();
    // The dragged score feeds the derived values as well, so they are announced along with it.
    Q_EMIT valuesChanged();
}

QVariant EffortPresenter::scoreToSave() const
{
    return variantOf(effortScoreToSave(dragging_, effort_));
}

QVariant EffortPresenter::stepScore(int step) const
{
    // Steps save from the shown score; without a record there is nothing to write into.
    if (!effort_)
        return {};
    return variantOf(effortStepScore(displayedScore(), step));
}

QVariant EffortPresenter::keyScore(int key) const
{
    // As with steps, a key press gives nothing to save while there is no record.
    if (!effort_)
        return {};
    return variantOf(effortKeyScore(displayedScore(), key));
}

} // namespace vexlo::activity
