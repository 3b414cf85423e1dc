#pragma once
// The glossy look of the leaderboard's small round buttons: three colours a disc and four ready-made tints.
#include <QColor>
#include <QObject>
#include <QPointF>
#include <QtQml/qqmlregistration.h>

namespace vexlo::presentation {

/// The colours of one candy disc: a radial gradient from `center` to `edge`, ringed by `rim`.
struct CandyTint
{
    Q_GADGET
    QML_VALUE_TYPE(candyTint)
    Q_PROPERTY(QColor center MEMBER center)
    Q_PROPERTY(QColor edge MEMBER edge)
    Q_PROPERTY(QColor rim MEMBER rim)

public:
    QColor center;
    QColor edge;
    QColor rim;

    static const CandyTint& red();
    static const CandyTint& yellow();
    static const CandyTint& green();
    static const CandyTint& blue();

    friend bool operator==(const CandyTint&, const CandyTint&) = default;
};

/// Geometry and shadow of a candy disc of diameter `size`, shared by the QML label and its tests.
namespace Candy {
/// Highlight point of the gradient, in points from the disc's top-left corner.
QPointF highlightPoint(qreal size);
/// Where the gradient reaches `edge`, measured from the highlight point.
qreal gradientEndRadius(qreal size);
/// Point size of the symbol inside the disc.
qreal symbolPointSize(qreal size);
qreal shadowOpacity(bool dark);
qreal shadowRadius(bool dark);
inline constexpr qreal shadowOffsetY = 1.0;
inline constexpr qreal rimWidth = 0.5;
} // namespace Candy

/// QML's view of the tints and the disc geometry (singleton `CandyTints`).
class CandyTints : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(vexlo::presentation::CandyTint red READ red CONSTANT)
    Q_PROPERTY(vexlo::presentation::CandyTint yellow READ yellow CONSTANT)
    Q_PROPERTY(vexlo::presentation::CandyTint green READ green CONSTANT)
    Q_PROPERTY(vexlo::presentation::CandyTint blue READ blue CONSTANT)

public:
    using QObject::QObject;
    CandyTint red() const { return CandyTint::red(); }
    CandyTint yellow() const { return CandyTint::yellow(); }
    CandyTint green() const { return CandyTint::green(); }
    CandyTint blue() const { return CandyTint::blue(); }

    Q_INVOKABLE QPointF highlightPoint(qreal size) const { return Candy::highlightPoint(size); }
    Q_INVOKABLE qreal gradientEndRadius(qreal size) const { return Candy::gradientEndRadius(size); }
    Q_INVOKABLE qreal symbolPointSize(qreal size) const { return Candy::symbolPointSize(size); }
    Q_INVOKABLE qreal shadowOpacity(bool dark) const { return Candy::shadowOpacity(dark); }
    Q_INVOKABLE qreal shadowRadius(bool dark) const { return Candy::shadowRadius(dark); }
};

} // namespace vexlo::presentation
