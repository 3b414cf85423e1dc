/*
 * Turns a route's altitudes into a chart and its labels in two halves that meet in the normalised
 * series. The presenter samples and normalises the altitudes and words the labels; the chart takes
 * that series with the same kind of progress value and draws it. The free functions between them
 * hold the index and coordinate arithmetic, so the scene graph drawing, the painted still and the
 * marker all agree on where the travelled part ends. In the chart, setters only mark what is out
 * of date, and updatePaintNode rebuilds it on the next frame.
 */
#include "app/activity/detail/ElevationProfile.h"

#include "platform/maps/MapStroke.h"

#include <QCoreApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QQuickWindow>
#include <QSGGeometryNode>
#include <QSGImageNode>
#include <QSGVertexColorMaterial>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace vexlo::activity {

namespace {

/// Progress as the replay gives it, 0...1; anything outside (or not a number) is held to the nearest end so the
/// indices below stay inside the series.
double unitFraction(double fraction)
{
    // NaN needs its own test because std::clamp would hand it through, and turning it into an
    // index below would be undefined.
    return std::isnan(fraction) ? 0 : std::clamp(fraction, 0.0, 1.0);
}

} // namespace

QList<double> sampledAltitudes(const QList<double>& altitudes)
{
    // Works by stride, so the kept points stay evenly spaced. With 450 altitudes the step is 450 /
    // 200 = 2, which takes indices 0, 2 … 448, and the altitude at 449 is added if it differs from
    // the one at 448.
    const qsizetype n = altitudes.size();
    if (n < 3)
        return altitudes;
    const qsizetype step = n / std::min<qsizetype>(n, 200);
    QList<double> sampled;
    // Room for the strided values plus the closing one, so the appends do not reallocate.
    sampled.reserve(n / step + 1);
    for (qsizetype i = 0; i < n; i += step)
        sampled.append(altitudes[i]);
    if (sampled.last() != altitudes.last())
        sampled.append(altitudes.last());
    return sampled;
}

// Expects the sampled series, and its result has the same length and order, so an index means the
// same point in both.
QList<double> normalizedAltitudes(const QList<double>& sampled)
{
    if (sampled.isEmpty())
        return {};
    const auto [low, high] = std::minmax_element(sampled.cbegin(), sampled.cend());
    const double lowest = *low;
    const double range = *high - lowest;
    QList<double> normalized;
    normalized.reserve(sampled.size());
    // Equal altitudes give a range of 0; the test avoids dividing by it and puts a flat route at
    // mid height.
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
        // Written as a negated "inside" test so that NaN, which fails both comparisons, is skipped
        // as well.
        if (!(value > -1000 && value < 10000))
            continue;
        // The first plausible value seeds both ends; starting from the struct's zeros would pull 0
        // m into the range of a route that never goes there.
        if (!range)
            range = AltitudeRange{value, value};
        range->lowest = std::min(range->lowest, value);
        range->highest = std::max(range->highest, value);
    }
    return range;
}

std::optional<double> currentAltitude(const QList<double>& altitudes, double progress)
{
    // Without this, the last index would be -1.
    if (altitudes.isEmpty())
        return std::nullopt;
    const qsizetype last = altitudes.size() - 1;
    // Steps from reading to reading without interpolating: with four altitudes and progress 0.5,
    // trunc(0.5 × 3) = 1 picks the second.
    const auto index = qsizetype(std::trunc(unitFraction(progress) * double(last)));
    return altitudes[std::min(index, last)];
}

QString altitudeLabel(double metres, UnitSystem units)
{
    //: Altitude label: a whole number and its unit abbreviation, "245m" or "806ft"
    return QCoreApplication::translate("ElevationProfile", "%1%2", "Altitude label: a number and its unit")
        .arg(qlonglong(std::trunc(elevationFromMeters(units, metres))))
        .arg(elevationUnitAbbreviation(units));
}

// The vertical axis points down, so the value is subtracted from the height: in a chart 100 high,
// value 0 lies at y = 90 and value 1 at y = 10.
QPointF profilePoint(qsizetype index, double value, qsizetype count, QSizeF size)
{
    // A single point has no spacing, and the test keeps the division by count - 1 away from zero.
    const double step = count > 1 ? size.width() / double(count - 1) : 0;
    const double h = size.height();
    return {double(index) * step, h - (0.1 * h + 0.8 * h * value)};
}

// The one place that decides how far the profile has travelled; the path, width, points and stroke
// cache all use it and so change at the same progress.
qsizetype travelledCount(qsizetype count, double fraction)
{
    if (count < 2)
        return 0;
    // With five points, fraction 0.5 gives trunc(2.0) + 1 = 3, while 0.2 gives trunc(0.8) + 1 = 1,
    // which is no line yet and becomes 0.
    const qsizetype taken = qsizetype(std::trunc(unitFraction(fraction) * double(count - 1))) + 1;
    return taken < 2 ? 0 : taken;
}

QPainterPath profilePath(const QList<double>& normalized, double fraction, ProfileShape shape, QSizeF size)
{
    QPainterPath path;
    const qsizetype m = normalized.size();
    const qsizetype taken = travelledCount(m, fraction);
    if (taken == 0)
        return path;
    // Spacing is computed from the full count m rather than from the points taken, so the profile
    // does not stretch as the fraction grows.
    const QPointF first = profilePoint(0, normalized[0], m, size);
    if (shape == ProfileShape::Area) {
        // The area begins at the bottom left corner and climbs to the first point, so that closing
        // the path later runs along the bottom edge.
        path.moveTo(0, size.height());
        path.lineTo(first);
    } else {
        path.moveTo(first);
    }
    for (qsizetype i = 0; i < taken; ++i)
        path.lineTo(profilePoint(i, normalized[i], m, size));
    if (shape == ProfileShape::Area) {
        // Drops straight down from the last point taken. Only the x of profilePoint is used, so
        // the value passed is irrelevant.
        path.lineTo(profilePoint(taken - 1, 0, m, size).x(), size.height());
        path.closeSubpath();
    }
    return path;
}

double travelledWidth(const QList<double>& normalized, double fraction, QSizeF size)
{
    const qsizetype m = normalized.size();
    const qsizetype taken = travelledCount(m, fraction);
    // Moves in whole point steps, as the count does; only x is read from the point.
    return taken == 0 ? 0 : profilePoint(taken - 1, 0, m, size).x();
}

QList<QPointF> travelledPoints(const QList<double>& normalized, double fraction, QSizeF size)
{
    const qsizetype m = normalized.size();
    const qsizetype taken = travelledCount(m, fraction);
    QList<QPointF> points;
    points.reserve(taken);
    for (qsizetype i = 0; i < taken; ++i)
        points.append(profilePoint(i, normalized[i], m, size));
    return points;
}

std::optional<QPointF> markerPoint(const QList<double>& normalized, double progress, QSizeF size)
{
    const qsizetype m = normalized.size();
    // The comparison is also false for NaN, which therefore shows no marker.
    if (!(progress > 0 && progress < 1) || m < 2)
        return std::nullopt;
    // The same truncation as in travelledCount, so the marker sits on the last travelled point.
    // Before the second point is reached it rests on the first, while nothing is travelled yet.
    const qsizetype j = std::min(m - 1, qsizetype(std::trunc(unitFraction(progress) * double(m - 1))));
    return profilePoint(j, normalized[j], m, size);
}

// The follower gets the signal to listen for and the callback to run, so a unit change within the
// same settings object also reaches updateUnits.
ElevationProfilePresenter::ElevationProfilePresenter(QObject* parent)
    : QObject(parent), settings_(this, {&SettingsManager::unitSystemChanged}, [this] { updateUnits(); })
{
}

void ElevationProfilePresenter::setSettings(SettingsManager* settings)
{
    if (!settings_.follow(settings))
        return;
    Q_EMIT settingsChanged();
    updateUnits();
}

// Falls back to metric both without settings and when the stored raw value is no known unit
// system.
void ElevationProfilePresenter::updateUnits()
{
    const SettingsManager* settings = settings_.manager();
    const UnitSystem units =
        settings ? fromRawValue<UnitSystem>(settings->unitSystem()).value_or(UnitSystem::metric) : UnitSystem::metric;
    if (units == units_)
        return;
    units_ = units;
    // Without a range both range texts are empty in either unit, so there is nothing to announce.
    if (range_)
        Q_EMIT rangeChanged();
    if (showsCurrentAltitude())
        Q_EMIT currentChanged();
}

// The sampled and normalised series are derived before any signal, because normalizedAltitudes is
// announced by altitudesChanged too. The range follows afterwards, so a handler of
// altitudesChanged still reads the previous one.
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
    // Announced on each change of progress, even if the truncated index, and with it the text,
    // stays the same.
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

// Called when either input of the range changes, the sampled series or the validity flag; an equal
// result stays silent.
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
    // Reads the full series, not the sampled one, so the label can change between two drawn
    // points.
    const auto altitude = currentAltitude(altitudes_, progress_);
    return altitude ? altitudeLabel(*altitude, units_) : QString();
}

ElevationProfileChart::ElevationProfileChart(QQuickItem* parent) : QQuickItem(parent)
{
    // Without this flag Qt Quick does not call updatePaintNode, and the item would draw nothing.
    setFlag(ItemHasContents);
}

void ElevationProfileChart::setNormalizedAltitudes(const QList<double>& values)
{
    if (values == normalized_)
        return;
    normalized_ = values;
    Q_EMIT normalizedAltitudesChanged();
    updateMarker();
    invalidate();
}

void ElevationProfileChart::setProgress(double progress)
{
    if (progress == progress_)
        return;
    progress_ = progress;
    Q_EMIT progressChanged();
    updateMarker();
    // Progress alone does not invalidate: the area pictures do not depend on it, and
    // updatePaintNode restrokes the line itself when the point count changes.
    update();
}

void ElevationProfileChart::setColor(const QColor& color)
{
    if (color == color_)
        return;
    color_ = color;
    Q_EMIT colorChanged();
    // The colour is baked into both pictures and into the line's vertices, so a repaint alone
    // would keep the old one.
    invalidate();
}

void ElevationProfileChart::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // A mere move leaves everything valid, since all coordinates are relative to the item.
    if (newGeometry.size() != oldGeometry.size()) {
        updateMarker();
        invalidate();
    }
}

void ElevationProfileChart::itemChange(ItemChange change, const ItemChangeData& data)
{
    QQuickItem::itemChange(change, data);
    // The pixel ratio sets the pictures' resolution and the line's feather, so both have to be
    // made again on a screen with another ratio.
    if (change == ItemDevicePixelRatioHasChanged)
        invalidate();
}

void ElevationProfileChart::invalidate()
{
    layersStale_ = true;
    // travelledCount never returns a negative number, so -1 forces a new stroke even if the count
    // is unchanged or 0.
    strokedCount_ = -1;
    update();
}

void ElevationProfileChart::updateMarker()
{
    // Depends on series, progress and size, so the setter or handler of each must call this.
    const auto marker = markerPoint(normalized_, progress_, size());
    if (marker == marker_)
        return;
    marker_ = marker;
    Q_EMIT markerChanged();
}

namespace {

// Scales the colour's own alpha instead of replacing it: a colour at 0.5 with opacity 0.6 ends at
// 0.3.
QColor withAlpha(QColor color, double opacity)
{
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

void paintLayer(QPainter& painter, const QList<double>& normalized, ProfileLayer layer, QSizeF size,
                const QColor& color)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Fraction 1 fills the full profile for both layers; cutting the travelled one to its width is
    // left to the caller.
    const QPainterPath area = profilePath(normalized, 1, ProfileShape::Area, size);
    if (layer == ProfileLayer::Whole) {
        painter.fillPath(area, withAlpha(color, 0.15));
        return;
    }
    // Spans the chart's height, not the profile's, so the shade at a given height is the same
    // along the whole route.
    QLinearGradient gradient(0, 0, 0, size.height());
    gradient.setColorAt(0, withAlpha(color, 0.6));
    gradient.setColorAt(1, withAlpha(color, 0.3));
    painter.fillPath(area, gradient);
}

constexpr qreal lineWidth = 2;

} // namespace

QImage profileLayer(const QList<double>& normalized, ProfileLayer layer, QSizeF size, qreal pixelRatio,
                    const QColor& color)
{
    // A very small size can round to zero pixels; the result is then a null image, which the
    // caller has to handle.
    const QSize pixels = (size * pixelRatio).toSize();
    if (pixels.isEmpty())
        return {};
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    // Set before painting so the painter works in chart coordinates while the picture holds device
    // pixels: 100 × 40 at ratio 2 is 200 × 80 pixels.
    image.setDevicePixelRatio(pixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paintLayer(painter, normalized, layer, size, color);
    return image;
}

// Follows the same layers and order as updatePaintNode, so changes to the look belong in both.
void ElevationProfileChart::paint(QPainter* painter) const
{
    const QSizeF box = size();
    if (box.isEmpty())
        return;
    paintLayer(*painter, normalized_, ProfileLayer::Whole, box, color_);
    const double travelled = travelledWidth(normalized_, progress_, box);
    if (travelled > 0) {
        // The clip must be undone before the line is stroked, or it would cut the stroke where the
        // travelled part ends.
        painter->save();
        painter->setClipRect(QRectF(0, 0, travelled, box.height()));
        paintLayer(*painter, normalized_, ProfileLayer::Travelled, box, color_);
        painter->restore();
    }
    const QPainterPath line = profilePath(normalized_, progress_, ProfileShape::Line, box);
    if (!line.isEmpty()) {
        painter->setRenderHint(QPainter::Antialiasing);
        // Square ends: the start lies on the chart's edge, and the marker covers the other end.
        painter->strokePath(line, QPen(color_, lineWidth, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    }
}

namespace {

/// The pale and the travelled picture, and the travelled line over them.
struct ChartNode : QSGNode
{
    // These pointers only give quick access; the nodes are deleted with their parent in the tree,
    // not through them.
    QSGImageNode* whole = nullptr;
    QSGImageNode* travelled = nullptr;
    QSGGeometryNode* line = nullptr;
};

QSGImageNode* imageNode(QQuickWindow& window)
{
    QSGImageNode* node = window.createImageNode();
    // The node deletes its texture, so updatePaintNode can set a new one without freeing the old.
    node->setOwnsTexture(true);
    node->setFiltering(QSGTexture::Linear);
    return node;
}

void setLineVertices(QSGGeometryNode& node, const QList<maps::StrokeVertex>& vertices)
{
    QSGGeometry* geometry = node.geometry();
    // One empty triangle, not none: the renderer leaves a node it found empty out of its batches, and would not
    // draw it once it has vertices again.
    const qsizetype count = vertices.isEmpty() ? 3 : vertices.size();
    // The raw copy below relies on maps::StrokeVertex having the layout of the coloured 2D point
    // format with which the geometry was created. Changing either one means changing both.
    geometry->allocate(int(count));
    if (vertices.isEmpty())
        std::memset(geometry->vertexData(), 0, 3 * sizeof(maps::StrokeVertex));
    else
        std::memcpy(geometry->vertexData(), vertices.constData(), count * sizeof(maps::StrokeVertex));
    // The vertices were changed in place, which the renderer does not notice without this mark.
    node.markDirty(QSGNode::DirtyGeometry);
}

} // namespace

// Runs on the render thread while the GUI thread is blocked, which is why it may read the item's
// members and reset the stale marks without a lock.
QSGNode* ElevationProfileChart::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*)
{
    const QSizeF box = size();
    if (box.isEmpty() || !window()) {
        // The old node is this method's to delete when it returns none; a later call with a size
        // and a window builds a new one.
        delete oldNode;
        return nullptr;
    }
    auto* node = static_cast<ChartNode*>(oldNode);
    if (!node) {
        node = new ChartNode;
        node->whole = imageNode(*window());
        node->travelled = imageNode(*window());
        node->line = new QSGGeometryNode;
        auto* geometry = new QSGGeometry(QSGGeometry::defaultAttributes_ColoredPoint2D(), 0);
        geometry->setDrawingMode(QSGGeometry::DrawTriangles);
        node->line->setGeometry(geometry);
        node->line->setFlag(QSGNode::OwnsGeometry);
        node->line->setMaterial(new QSGVertexColorMaterial);
        node->line->setFlag(QSGNode::OwnsMaterial);
        // The order of appending is the drawing order: pale area, travelled area, line on top.
        node->appendChildNode(node->whole);
        node->appendChildNode(node->travelled);
        node->appendChildNode(node->line);
        // A new node has neither textures nor vertices, whatever was built for an earlier one. The
        // texture sizes read below need the textures to exist.
        layersStale_ = true;
        strokedCount_ = -1;
    }
    const qreal ratio = window()->effectiveDevicePixelRatio();
    if (layersStale_) {
        for (auto [image, layer] :
             {std::pair{node->whole, ProfileLayer::Whole}, std::pair{node->travelled, ProfileLayer::Travelled}}) {
            QImage picture = profileLayer(normalized_, layer, box, ratio, color_);
            // A box too small for one pixel still gets a transparent texture, because the code
            // below reads the texture's size.
            if (picture.isNull()) {
                picture = QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
                picture.fill(Qt::transparent);
            }
            image->setTexture(window()->createTextureFromImage(picture));
        }
        node->whole->setRect(QRectF(QPointF(), box));
        // Source rectangles count in texture pixels, not in the item's units.
        node->whole->setSourceRect(QRectF(QPointF(), node->whole->texture()->textureSize()));
        layersStale_ = false;
        ++counters_.layers;
    }

    // The travelled picture is cut where the travelled part ends, in whole texture pixels of the same picture.
    const double travelled = travelledWidth(normalized_, progress_, box);
    const QSize textureSize = node->travelled->texture()->textureSize();
    // Target and source are cut in the same proportion so the picture is not squeezed: 50 of 200
    // units travelled in a texture 400 pixels wide shows its first 100.
    const double sourceWidth = box.width() > 0 ? travelled / box.width() * textureSize.width() : 0;
    node->travelled->setRect(QRectF(0, 0, travelled, box.height()));
    node->travelled->setSourceRect(QRectF(0, 0, sourceWidth, textureSize.height()));

    const qsizetype count = travelledCount(normalized_.size(), progress_);
    // Progress between two points leaves the count alone, so such frames skip the stroke.
    if (count != strokedCount_) {
        QList<maps::StrokeVertex> vertices;
        const QList<QPointF> points = travelledPoints(normalized_, progress_, box);
        maps::StrokeStyle style;
        style.width = lineWidth;
        style.roundCaps = false;
        // One device pixel in item units, 0.5 at a ratio of 2, so the soft edge looks equally thin
        // on each screen.
        style.feather = 1 / ratio;
        maps::StrokePaint paint;
        paint.top = color_;
        maps::appendStroke(vertices, points, style, paint);
        setLineVertices(*node->line, vertices);
        strokedCount_ = count;
        ++counters_.lines;
    }
    return node;
}

} // namespace vexlo::activity
