#pragma once
// A trimmed piece of a rounded rectangle's outline, as points for a polyline: the today widget's progress stroke.
#include <QObject>
#include <QPointF>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace vexlo::widgets {

/// The outline of a `width` × `height` rectangle with corners of `radius`, inset by `inset`, begins at the end of
/// the top-left corner and runs clockwise; `from` and `to` (0 to 1) are shares of its length.
QList<QPointF> roundedOutlinePoints(double width, double height, double radius, double inset, double from, double to);

/// `roundedOutlinePoints` for a view, kept up to date as its inputs change.
class RoundedOutline : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double width MEMBER width_ NOTIFY changed)
    Q_PROPERTY(double height MEMBER height_ NOTIFY changed)
    Q_PROPERTY(double radius MEMBER radius_ NOTIFY changed)
    Q_PROPERTY(double inset MEMBER inset_ NOTIFY changed)
    Q_PROPERTY(double from MEMBER from_ NOTIFY changed)
    Q_PROPERTY(double to MEMBER to_ NOTIFY changed)
    Q_PROPERTY(QVariantList points READ points NOTIFY changed)
public:
    using QObject::QObject;
    QVariantList points() const;

Q_SIGNALS:
    void changed();

private:
    double width_ = 0;
    double height_ = 0;
    double radius_ = 0;
    double inset_ = 0;
    double from_ = 0;
    double to_ = 0;
};

} // namespace vexlo::widgets
