#include "app/activity/detail/ElevationProfile.h"

#include <QCoreApplication>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vexlo::activity {

namespace {

/// Progress as the replay gives it, 0...1; anything outside (or not a number) is held to the nearest end so the
/// indices below stay inside the series.
double unitFraction(double fraction)
{
    return std::isnan(fraction) ? 0 : std::clamp(fraction, 0.0, 1.0);
}

} // namespace

QList<double> sampledAltitudes(const QList<double>& altitudes)
{
    const qsizetype n = altitudes.size();
    if (n < 3)
        return altitudes;
    const qsizetype step = n / std::min<qsizetype>(n, 200);
    QList<double> sampled;
    sampled.reserve(n / step + 1);
    for (qsizetype i = 0; i < n; i += step)
        sampled.append(altitudes[i]);
    if (sampled.last() != altitudes.last())
        sampled.append(altitudes.last());
    return sampled;
}

QList<double> normalizedAltitudes(const QList<double>& sampled)
{
    if (sampled.isEmpty())
        return {};
    const auto [low, high] = std::minmax_element(sampled.cbegin(), sampled.cend());
    const double lowest = *low;
    const double range = *high - lowest;
    QList<double> normalized;
    normalized.reserve(sampled.size());
    for (const double value : sampled)
        normalized.append(range > 0 ? (value - lowest) / range : 0.5);
    return normalized;
}

std::optional<AltitudeRange> altitudeRange(const QList<double>& sampled, bool hasValidData)
{
    if (!hasValidData)
        return std::nullopt;
    std::optional<AltitudeRange> range;
    for (const double value : sampled) {
        if (!(value > -1000 && value < 10000))
            continue;
        if (!range)
            range = AltitudeRange{value, value};
        range->lowest = std::min(range->lowest, value);
        range->highest = std::max(range->highest, value);
    }
    return range;
}

std::optional<double> currentAltitude(const QList<double>& altitudes, double progress)
{
    if (altitudes.isEmpty())
        return std::nullopt;
    const qsizetype last = altitudes.size() - 1;
    const auto index = qsizetype(std::trunc(unitFraction(progress) * double(last)));
    return altitudes[std::min(index, last)];
}

QString altitudeLabel(double metres)
{
    return QCoreApplication::translate("ElevationProfile", "%1m", "Altitude label in metres")
        .arg(qlonglong(std::trunc(metres)));
}

QPointF profilePoint(qsizetype index, double value, qsizetype count, QSizeF size)
{
    const double step = count > 1 ? size.width() / double(count - 1) : 0;
    const double h = size.height();
    return {double(index) * step, h - (0.1 * h + 0.8 * h * value)};
}

QPainterPath profilePath(const QList<double>& normalized, double fraction, ProfileShape shape, QSizeF size)
{
    QPainterPath path;
    const qsizetype m = normalized.size();
    if (m < 2)
        return path;
    const auto k = qsizetype(std::trunc(unitFraction(fraction) * double(m - 1)));
    const qsizetype taken = k + 1;
    if (taken < 2)
        return path;
    const QPointF first = profilePoint(0, normalized[0], m, size);
    if (shape == ProfileShape::Area) {
        path.moveTo(0, size.height());
        path.lineTo(first);
    } else {
        path.moveTo(first);
    }
    for (qsizetype i = 0; i < taken; ++i)
        path.lineTo(profilePoint(i, normalized[i], m, size));
    if (shape == ProfileShape::Area) {
        path.lineTo(profilePoint(taken - 1, 0, m, size).x(), size.height());
        path.closeSubpath();
    }
    return path;
}

std::optional<QPointF> markerPoint(const QList<double>& normalized, double progress, QSizeF size)
{
    const qsizetype m = normalized.size();
    if (!(progress > 0 && progress < 1) || m < 2)
        return std::nullopt;
    const qsizetype j = std::min(m - 1, qsizetype(std::trunc(unitFraction(progress) * double(m - 1))));
    return profilePoint(j, normalized[j], m, size);
}

void ElevationProfilePresenter::setAltitudes(const QList<double>& altitudes)
{
    if (altitudes == altitudes_)
        return;
    altitudes_ = altitudes;
    sampled_ = sampledAltitudes(altitudes_);
    normalized_ = normalizedAltitudes(sampled_);
    Q_EMIT altitudesChanged();
    updateRange();
    Q_EMIT currentChanged();
}

void ElevationProfilePresenter::setProgress(double progress)
{
    if (progress == progress_)
        return;
    progress_ = progress;
    Q_EMIT progressChanged();
    Q_EMIT currentChanged();
}

void ElevationProfilePresenter::setHasValidData(bool valid)
{
    if (valid == hasValidData_)
        return;
    hasValidData_ = valid;
    Q_EMIT hasValidDataChanged();
    updateRange();
}

void ElevationProfilePresenter::updateRange()
{
    const auto range = altitudeRange(sampled_, hasValidData_);
    if (range == range_)
        return;
    range_ = range;
    Q_EMIT rangeChanged();
}

bool ElevationProfilePresenter::showsCurrentAltitude() const
{
    return progress_ > 0 && !altitudes_.isEmpty();
}

QString ElevationProfilePresenter::currentAltitudeText() const
{
    const auto altitude = currentAltitude(altitudes_, progress_);
    return altitude ? altitudeLabel(*altitude) : QString();
}

ElevationProfileChart::ElevationProfileChart(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void ElevationProfileChart::setNormalizedAltitudes(const QList<double>& values)
{
    if (values == normalized_)
        return;
    normalized_ = values;
    Q_EMIT normalizedAltitudesChanged();
    updateMarker();
    update();
}

void ElevationProfileChart::setProgress(double progress)
{
    if (progress == progress_)
        return;
    progress_ = progress;
    Q_EMIT progressChanged();
    updateMarker();
    update();
}

void ElevationProfileChart::setColor(const QColor& color)
{
    if (color == color_)
        return;
    color_ = color;
    Q_EMIT colorChanged();
    update();
}

void ElevationProfileChart::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) {
        updateMarker();
        update();
    }
}

void ElevationProfileChart::updateMarker()
{
    const auto marker = markerPoint(normalized_, progress_, size());
    if (marker == marker_)
        return;
    marker_ = marker;
    Q_EMIT markerChanged();
}

namespace {

QColor withAlpha(QColor color, double opacity)
{
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

} // namespace

void ElevationProfileChart::paint(QPainter* painter)
{
    const QSizeF box = size();
    if (box.isEmpty())
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->fillPath(profilePath(normalized_, 1, ProfileShape::Area, box), withAlpha(color_, 0.15));

    const QPainterPath travelled = profilePath(normalized_, progress_, ProfileShape::Area, box);
    if (!travelled.isEmpty()) {
        QLinearGradient gradient(0, 0, 0, box.height());
        gradient.setColorAt(0, withAlpha(color_, 0.6));
        gradient.setColorAt(1, withAlpha(color_, 0.3));
        painter->fillPath(travelled, gradient);
    }

    const QPainterPath line = profilePath(normalized_, progress_, ProfileShape::Line, box);
    if (!line.isEmpty()) {
        QPen pen(color_, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        pen.setMiterLimit(10);
        painter->strokePath(line, pen);
    }
}

} // namespace vexlo::activity
