#pragma once
// How a week or month step chart handles taps: it reports them to the screen that embeds it (pickDay), or it
// toggles its bound date selection itself (selectBar).
#include <QDateTime>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace vexlo::presentation {

/// Reads a date handed over from QML: a valid date, else none (undefined, null, an invalid Date).
std::optional<QDateTime> optionalDate(const QVariant& value);
/// The QML form of an optional date: undefined for none.
QVariant dateVariant(const std::optional<QDateTime>& date);

/// The interaction of a step chart. In QML:
///     interaction: StepsChartInteraction {
///         mode: StepsChartInteraction.PickDay; pickedDate: home.chartPickedDate
///         onSelectDate: date => home.chartPickedDate = date
///         onBackgroundTap: home.chartPickedDate = undefined
///     }
/// A chart without an interaction object acts as in SelectBar.
class StepsChartInteraction : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Mode mode READ mode WRITE setMode NOTIFY modeChanged)
    /// The day the embedding screen keeps as picked (a Date, or undefined: a QVariant for that); read in PickDay
    /// only.
    Q_PROPERTY(QVariant pickedDate READ pickedDateVariant WRITE setPickedDateVariant NOTIFY pickedDateChanged)

public:
    enum Mode { PickDay, SelectBar };
    Q_ENUM(Mode)

    explicit StepsChartInteraction(QObject* parent = nullptr) : QObject(parent) {}

    Mode mode() const { return mode_; }
    void setMode(Mode mode);
    /// The picked date in force: none outside PickDay.
    std::optional<QDateTime> pickedDate() const { return mode_ == PickDay ? pickedDate_ : std::nullopt; }
    void setPickedDate(const std::optional<QDateTime>& date);
    QVariant pickedDateVariant() const { return dateVariant(pickedDate_); }
    void setPickedDateVariant(const QVariant& date) { setPickedDate(optionalDate(date)); }

Q_SIGNALS:
    void modeChanged();
    void pickedDateChanged();
    /// A bar's day was tapped (PickDay).
    void selectDate(const QVariant& date);
    /// A tap hit no bar (PickDay).
    void backgroundTap();

private:
    Mode mode_ = SelectBar;
    std::optional<QDateTime> pickedDate_;
};

} // namespace vexlo::presentation
