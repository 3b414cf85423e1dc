#pragma once
// How far a key moves a choice along a row of them (the days of a strip or a chart, the marks of a ruler), as the
// desktop's sliders and lists take the keys.
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace vexlo::presentation {

/// Home and End: far enough to reach either end of any row, which the caller clamps to.
inline constexpr int keyStepToEnd = 1'000'000;

/// The move of `key` along a row laid out `orientation`-wise: -1 or 1 for the arrows of that axis (Left and Up
/// back), -page or page for Page Up and Page Down, -keyStepToEnd or keyStepToEnd for Home and End; 0 for any other
/// key, the other axis's arrows included, which the row leaves to its screen.
int keyStep(int key, Qt::Orientation orientation, int page);

/// The move of `key` on a slider, as the desktop's sliders take the keys: Right and Up 1 up, Left and Down 1 down,
/// Page Up and Page Down `page` up or down, Home and End to the lowest and the highest; 0 for any other key.
int sliderKeyStep(int key, int page);

/// QML's view of `keyStep` (singleton `KeySteps`).
class KeySteps : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE static int horizontal(int key, int page) { return keyStep(key, Qt::Horizontal, page); }
    Q_INVOKABLE static int vertical(int key, int page) { return keyStep(key, Qt::Vertical, page); }
    Q_INVOKABLE static int slider(int key, int page) { return sliderKeyStep(key, page); }
};

} // namespace vexlo::presentation
