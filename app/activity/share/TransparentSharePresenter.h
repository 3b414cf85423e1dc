#pragma once
// What the transparent workout image shows from its inputs: the three rows' labels and values, whether the
// route preview shows (and the rows go compact), and the ink of the chosen appearance.
#include "platform/maps/MapCoordinate.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vexlo::activity {

class TransparentSharePresenter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString distanceValue MEMBER distanceValue_ NOTIFY changed)
    Q_PROPERTY(QString distanceUnit MEMBER distanceUnit_ NOTIFY changed)
    Q_PROPERTY(QString paceOrElevationValue MEMBER paceOrElevationValue_ NOTIFY changed)
    Q_PROPERTY(QString paceOrElevationLabel MEMBER paceOrElevationLabel_ NOTIFY changed)
    Q_PROPERTY(QString paceOrElevationUnit MEMBER paceOrElevationUnit_ NOTIFY changed)
    Q_PROPERTY(QString durationValue MEMBER durationValue_ NOTIFY changed)
    /// The route; only its length matters here.
    Q_PROPERTY(QList<vexlo::maps::Coordinate> routeCoordinates MEMBER routeCoordinates_ NOTIFY changed)
    /// An `Appearance` (ShareOptions.Light or .Dark).
    Q_PROPERTY(int appearance MEMBER appearance_ NOTIFY changed)

    /// The rows in order: distance, pace or elevation, time.
    Q_PROPERTY(QString distanceLabel READ distanceLabel NOTIFY changed)
    Q_PROPERTY(QString distanceText READ distanceText NOTIFY changed)
    Q_PROPERTY(QString paceOrElevationText READ paceOrElevationText NOTIFY changed)
    Q_PROPERTY(QString timeLabel READ timeLabel NOTIFY changed)
    /// The caller's pace or elevation label in the picture's one style, capitals like "DISTANCE" and "TIME".
    Q_PROPERTY(QString paceOrElevationCapitalLabel READ paceOrElevationCapitalLabel NOTIFY changed)
    /// Two or more route points: compact rows side by side over the route; otherwise full rows, no route.
    Q_PROPERTY(bool showsRoute READ showsRoute NOTIFY changed)
    Q_PROPERTY(QColor primaryInk READ primaryInk NOTIFY changed)
    Q_PROPERTY(QColor secondaryInk READ secondaryInk NOTIFY changed)
    Q_PROPERTY(QString watermarkText READ watermarkText CONSTANT)

public:
    using QObject::QObject;

    QString distanceLabel() const;
    QString distanceText() const;
    QString paceOrElevationText() const;
    QString timeLabel() const;
    QString paceOrElevationCapitalLabel() const;
    bool showsRoute() const { return routeCoordinates_.size() >= 2; }
    QColor primaryInk() const;
    QColor secondaryInk() const;
    QString watermarkText() const;

Q_SIGNALS:
    void changed();

private:
    QString distanceValue_;
    QString distanceUnit_;
    QString paceOrElevationValue_;
    QString paceOrElevationLabel_;
    QString paceOrElevationUnit_;
    QString durationValue_;
    QList<maps::Coordinate> routeCoordinates_;
    int appearance_ = 0;
};

} // namespace vexlo::activity
