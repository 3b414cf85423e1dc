#pragma once
// What the effort section shows for a rating record and the score under the finger: the number, the line beside
// it, the band's colour, whether "Clear" applies, and how a drag or an accessibility step turns into a score.
#include "app/workouts/store/WorkoutEffort.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace vexlo::activity {

/// The score under the finger, else the rating, else the estimate, else 5.
int displayedEffortScore(std::optional<int> dragging, const std::optional<WorkoutEffort>& effort);
/// Empty without a record; the invitation to rate while there is neither a drag nor a rating; else the band's
/// name of the shown score (empty outside the bands).
QString effortSubtitle(std::optional<int> dragging, const std::optional<WorkoutEffort>& effort);
/// The `Colors` name of a score's band: "teal", "green", "orange", "red", or "secondary" outside the bands.
QString effortBandColorName(int score);
/// round(x / width × 9) + 1 clamped to 1...10; a width below 1 counts as 1.
int effortScoreAt(double x, double width);
/// The score a release writes: the dragged one, unless there is no record or it equals the stored rating.
std::optional<int> effortScoreToSave(std::optional<int> dragging, const std::optional<WorkoutEffort>& effort);
/// The score an accessibility step (+1 or −1) writes, or none at the ends of the scale.
std::optional<int> effortStepScore(int displayed, int step);
/// The score a key moves the scale to from `displayed`, as a slider takes the keys (arrows one, Page Up and Page
/// Down three, Home 1 and End 10); none for any other key.
std::optional<int> effortKeyScore(int displayed, int key);
/// "7 of 10".
QString effortAccessibilityValue(int score);

/// The section's texts for QML, following `effort` and `draggingScore`.
class EffortPresenter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    /// An `effortValue`.
    Q_PROPERTY(QVariant effort READ effort WRITE setEffort NOTIFY effortChanged)
    /// The score under the finger, or undefined while nothing is dragged.
    Q_PROPERTY(QVariant draggingScore READ draggingScore WRITE setDraggingScore NOTIFY draggingScoreChanged)
    Q_PROPERTY(bool hasEffort READ hasEffort NOTIFY valuesChanged)
    Q_PROPERTY(int displayedScore READ displayedScore NOTIFY valuesChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY valuesChanged)
    Q_PROPERTY(QString bandColorName READ bandColorName NOTIFY valuesChanged)
    /// A rating of this app is stored: the header offers "Clear".
    Q_PROPERTY(bool canClear READ canClear NOTIFY valuesChanged)
    Q_PROPERTY(QString accessibilityValue READ accessibilityValue NOTIFY valuesChanged)

public:
    explicit EffortPresenter(QObject* parent = nullptr);

    QVariant effort() const { return effortValue_; }
    void setEffort(const QVariant& value);
    QVariant draggingScore() const;
    void setDraggingScore(const QVariant& value);

    bool hasEffort() const { return effort_.has_value(); }
    int displayedScore() const { return displayedEffortScore(dragging_, effort_); }
    QString subtitle() const { return effortSubtitle(dragging_, effort_); }
    QString bandColorName() const { return effortBandColorName(displayedScore()); }
    bool canClear() const { return effort_ && effort_->score && effort_->isScoreOurs; }
    QString accessibilityValue() const { return effortAccessibilityValue(displayedScore()); }

    Q_INVOKABLE static int scoreAt(double x, double width) { return effortScoreAt(x, width); }
    /// The score to write when the drag ends, or undefined when nothing is to be written.
    Q_INVOKABLE QVariant scoreToSave() const;
    /// The score an accessibility increment (+1) or decrement (−1) writes, or undefined.
    Q_INVOKABLE QVariant stepScore(int step) const;
    /// The score a key moves the scale to from the shown one, or undefined for a key the scale leaves alone or
    /// without a record.
    Q_INVOKABLE QVariant keyScore(int key) const;

Q_SIGNALS:
    void effortChanged();
    void draggingScoreChanged();
    void valuesChanged();

private:
    QVariant effortValue_;
    std::optional<WorkoutEffort> effort_;
    std::optional<int> dragging_;
};

} // namespace vexlo::activity
