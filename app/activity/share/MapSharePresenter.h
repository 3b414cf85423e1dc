#pragma once
// What the two map share layouts show besides their picture: the stat labels, the values joined to their
// units, the frame's separator and watermark texts, the picture's size in points and, for the frame, the
// picture with its corners rounded.
#include <QImage>
#include <QObject>
#include <QSizeF>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace vexlo::activity {

/// `image` clipped to a continuous rounded rectangle of `radius` points over its whole size, at its own pixel
/// ratio; outside the corners it is transparent. The image itself for a radius of 0 or a null image.
QImage roundedShareImage(const QImage& image, qreal radius);

class MapSharePresenter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    /// The picture of the layout: a QImage (the route map or the prepared photo).
    /// QVariant: Qt 6.4's QML tooling knows no QImage type, so a QImage property cannot be bound in QML.
    Q_PROPERTY(QVariant mapImage READ mapImage WRITE setMapImage NOTIFY mapImageChanged)
    /// The corner radius of `shownMapImage`; 0 shows the picture as it is.
    Q_PROPERTY(qreal mapCornerRadius READ mapCornerRadius WRITE setMapCornerRadius NOTIFY mapImageChanged)
    Q_PROPERTY(QString distanceValue MEMBER distanceValue_ NOTIFY textsChanged)
    Q_PROPERTY(QString distanceUnit MEMBER distanceUnit_ NOTIFY textsChanged)
    Q_PROPERTY(QString paceOrElevationValue MEMBER paceOrElevationValue_ NOTIFY textsChanged)
    Q_PROPERTY(QString paceOrElevationUnit MEMBER paceOrElevationUnit_ NOTIFY textsChanged)

    /// The picture's size in points (pixels over its pixel ratio); empty without a picture.
    Q_PROPERTY(QSizeF mapSize READ mapSize NOTIFY mapImageChanged)
    /// The picture as drawn: rounded by `mapCornerRadius` (a QImage; QVariant as `mapImage` is).
    Q_PROPERTY(QVariant shownMapImage READ shownMapImage NOTIFY mapImageChanged)
    Q_PROPERTY(QString distanceText READ distanceText NOTIFY textsChanged)
    Q_PROPERTY(QString paceOrElevationText READ paceOrElevationText NOTIFY textsChanged)
    Q_PROPERTY(QString distanceLabel READ distanceLabel CONSTANT)
    Q_PROPERTY(QString timeLabel READ timeLabel CONSTANT)
    Q_PROPERTY(QString separator READ separator CONSTANT)
    Q_PROPERTY(QString overlayWatermarkText READ overlayWatermarkText CONSTANT)
    Q_PROPERTY(QString frameWatermarkText READ frameWatermarkText CONSTANT)

public:
    using QObject::QObject;

    QVariant mapImage() const { return QVariant::fromValue(mapImage_); }
    void setMapImage(const QVariant& image);
    qreal mapCornerRadius() const { return cornerRadius_; }
    void setMapCornerRadius(qreal radius);

    QSizeF mapSize() const;
    QVariant shownMapImage() const;
    QString distanceText() const;
    QString paceOrElevationText() const;
    QString distanceLabel() const;
    QString timeLabel() const;
    QString separator() const;
    QString overlayWatermarkText() const;
    QString frameWatermarkText() const;

Q_SIGNALS:
    void mapImageChanged();
    void textsChanged();

private:
    QImage mapImage_;
    qreal cornerRadius_ = 0;
    mutable QImage shown_; ///< made on first read after a change: the overlay never reads it
    mutable bool shownStale_ = true;
    QString distanceValue_;
    QString distanceUnit_;
    QString paceOrElevationValue_;
    QString paceOrElevationUnit_;
};

} // namespace vexlo::activity
