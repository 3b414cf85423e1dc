#pragma once
// What the step share images take from the app rather than from their inputs: the watermark (the app's icon
// and the product's web domain), the ink colours of the transparent image and the plain step figure. What every
// share image uses lives in app/presentation's ShareImageStyle.
#include "app/presentation/share/ShareImageStyle.h"

#include <QColor>
#include <QFont>
#include <QLocale>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace vexlo::home {

using presentation::sharePrimaryInk;
using presentation::shareSecondaryInk;
/// The step count with the locale's grouping, as the home card writes it ("12,345").
QString shareStepCount(qint64 steps, const QLocale& locale = QLocale());

/// QML's view of the above (singleton `StepShareExport`).
class StepShareExport : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString webDomain READ webDomain CONSTANT)
    Q_PROPERTY(QUrl appIcon READ appIcon CONSTANT)

public:
    using QObject::QObject;
    QString webDomain() const;
    QUrl appIcon() const;
    Q_INVOKABLE QColor primaryInk(int appearance) const { return sharePrimaryInk(appearance); }
    Q_INVOKABLE QColor secondaryInk(int appearance) const { return shareSecondaryInk(appearance); }
    Q_INVOKABLE QString stepCountText(qint64 steps) const { return shareStepCount(steps); }
    /// "steps" under the hero count; "step" under exactly one.
    Q_INVOKABLE QString stepsUnit(qint64 steps) const;
    /// The fonts of the share images: a fixed size, or a text style at the default text size (an image does not
    /// follow the reader's text size). Greyscale antialiasing only: the screen's subpixel colours would fringe
    /// every glyph once the image lies over other pixels.
    Q_INVOKABLE QFont imageFont(qreal size, int weight, int design) const;
    Q_INVOKABLE QFont imageTextStyle(int style, int weight, int design) const;
    /// The small labels of the transparent image: fixed size, rounded design, upper case, `tracking` points
    /// between letters.
    Q_INVOKABLE QFont trackedCapitals(qreal size, int weight, qreal tracking) const;
};

} // namespace vexlo::home
