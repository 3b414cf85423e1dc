#pragma once
// The ruler picker's value maths and the centred-tick bookkeeping that keeps the ruler and its binding in step.
#include "app/presentation/controls/RulerTickModel.h"

#include "platform/ui/Services.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <cmath>
#include <optional>

namespace vexlo::presentation {

/// Tick values: from `lower` by `step` while not above `upper` (an upper bound off the grid is no tick).
/// Empty when `step` < 1 or the range is reversed; at most `maxTicks` values.
QList<qint64> rulerTicks(qint64 lower, qint64 upper, qint64 step);
inline constexpr qsizetype maxRulerTicks = 100000;
/// Major when the value (not its position) is an exact multiple of `majorEvery`.
bool isMajorTick(qint64 value, qint64 majorEvery);
/// "%.1fM" of the value in millions: 2500000 gives "2.5M", 0 gives "0.0M".
QString rulerTickLabel(qint64 value);
/// Position of `value` among the ticks, or none when no slot carries it.
std::optional<qsizetype> rulerTickIndex(qint64 value, qint64 lower, qint64 upper, qint64 step);

/// Holds `centeredTick`, the tick under the marker, and writes the caller's `value` from it.
/// The view reports where the user scrolled (`scrolledTo`); it scrolls when `centeredIndex` changes.
class RulerPickerController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    /// What plays the feedback (the view hands in the `Haptics` singleton); while none is set there is none.
    Q_PROPERTY(vexlo::ui::Haptics* haptics READ haptics WRITE setHaptics NOTIFY hapticsChanged REQUIRED)
    // QML numbers are doubles: whole numbers up to 2^53 pass unchanged.
    Q_PROPERTY(double lower READ qmlLower WRITE setQmlLower NOTIFY scaleChanged)
    Q_PROPERTY(double upper READ qmlUpper WRITE setQmlUpper NOTIFY scaleChanged)
    Q_PROPERTY(double step READ qmlStep WRITE setQmlStep NOTIFY scaleChanged)
    Q_PROPERTY(double majorEvery READ qmlMajorEvery WRITE setQmlMajorEvery NOTIFY scaleChanged)
    /// The ruler's slots, one per tick value, ascending.
    Q_PROPERTY(vexlo::presentation::RulerTickModel* ticks READ tickModel CONSTANT)
    /// The caller's value; set it from outside, read it after `valueWritten`.
    Q_PROPERTY(double value READ qmlValue WRITE setQmlValue NOTIFY valueChanged)
    /// The centred tick's value, or undefined before the ruler first appeared (a QVariant for that).
    Q_PROPERTY(QVariant centeredTick READ centeredTickVariant NOTIFY centeredTickChanged)
    /// The slot of `centeredTick`, or -1 when no slot carries it.
    Q_PROPERTY(int centeredIndex READ centeredIndex NOTIFY centeredTickChanged)

public:
    ui::Haptics* haptics() const { return haptics_; }
    void setHaptics(ui::Haptics* haptics)
    {
        if (haptics == haptics_)
            return;
        haptics_ = haptics;
        Q_EMIT hapticsChanged();
    }
    explicit RulerPickerController(QObject* parent = nullptr);

    qint64 lower() const { return lower_; }
    void setLower(qint64 lower);
    qint64 upper() const { return upper_; }
    void setUpper(qint64 upper);
    qint64 step() const { return step_; }
    void setStep(qint64 step);
    qint64 majorEvery() const { return majorEvery_; }
    void setMajorEvery(qint64 majorEvery);
    const QList<qint64>& ticks() const { return tickModel_.ticks(); }
    RulerTickModel* tickModel() { return &tickModel_; }

    qint64 value() const { return value_; }
    /// An outside change: moves the ruler to the value unless it is centred already.
    void setValue(qint64 value);
    std::optional<qint64> centeredTick() const { return centered_; }
    QVariant centeredTickVariant() const;
    int centeredIndex() const;

    /// The label of a value, major or not ("5.0M"): the ruler's accessible value.
    Q_INVOKABLE QString label(double value) const { return rulerTickLabel(qint64(value)); }

    double qmlLower() const { return double(lower_); }
    void setQmlLower(double v) { setLower(qint64(v)); }
    double qmlUpper() const { return double(upper_); }
    void setQmlUpper(double v) { setUpper(qint64(v)); }
    double qmlStep() const { return double(step_); }
    void setQmlStep(double v) { setStep(qint64(v)); }
    double qmlMajorEvery() const { return double(majorEvery_); }
    void setQmlMajorEvery(double v) { setMajorEvery(qint64(v)); }
    double qmlValue() const { return double(value_); }
    void setQmlValue(double v) { setValue(qint64(std::llround(v))); }

    /// The ruler came on screen: seeds the centred tick from `value` once, unchanged (no rounding or clamping).
    Q_INVOKABLE void appear();
    /// The user brought slot `index` to the centre.
    Q_INVOKABLE void scrolledTo(int index);

Q_SIGNALS:
    void hapticsChanged();
    void scaleChanged();
    void valueChanged();
    /// The ruler wrote `value` because the centred tick moved (the caller's binding update).
    void valueWritten(double value);
    void centeredTickChanged();
    /// One selection tick of haptic feedback.
    void selectionFeedback();

private:
    QPointer<ui::Haptics> haptics_;
    void rebuild();
    void setCenteredTick(std::optional<qint64> tick);

    qint64 lower_ = 0;
    qint64 upper_ = 0;
    qint64 step_ = 1;
    qint64 majorEvery_ = 1;
    RulerTickModel tickModel_{this};
    qint64 value_ = 0;
    std::optional<qint64> centered_;
    bool appeared_ = false;
};

} // namespace vexlo::presentation
