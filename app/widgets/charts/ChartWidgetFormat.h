#pragma once
// What the chart widget views ask of C++ while they lay out: axis captions for marks the chart picks itself and
// the outline of a grid's corner cell.
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace vexlo::widgets::charts {

class ChartWidgetFormat : public QObject
{
    Q_OBJECT
    QML_ELEMENT

public:
    using QObject::QObject;

    /// The monthly chart's step axis: "500", "2.5K".
    Q_INVOKABLE QString stepAxisLabel(double value) const;
    /// The weekly chart's step axis: "999", "1K", "12K"; "" for a value that is not whole.
    Q_INVOKABLE QString compactStepAxisLabel(double value) const;
    /// The yearly goal bar's pace marker offset in a bar `width` wide.
    Q_INVOKABLE double markerOffset(double width, double onPaceFraction) const;
    /// SVG path data of a w × h cell with corner radius `radius`, except the corners listed in `largeCorners`
    /// (GridCorner values), which take `largeRadius`.
    Q_INVOKABLE QString cellPath(double w, double h, double radius, double largeRadius,
                                 const QVariantList& largeCorners) const;
};

} // namespace vexlo::widgets::charts
