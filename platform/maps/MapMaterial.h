#pragma once
// The map's scene-graph materials: coloured triangles (ground, grid and lines) or a texture (tiles, the
// attribution), each kept within the map's rounded rectangle with an anti-aliased edge.
#include <QSGMaterial>
#include <QSizeF>

class QSGTexture;

namespace vexlo::maps {

/// Where the map's outline lies in its own coordinates.
struct MapOutline
{
    QSizeF size;
    float radius = 0;
    float pixelRatio = 1;

    bool operator==(const MapOutline&) const = default;
};

class MapMaterial : public QSGMaterial
{
public:
    /// A material of vertex colours (`texture` null) or of `texture`, not owned.
    explicit MapMaterial(QSGTexture* texture = nullptr);

    QSGMaterialType* type() const override;
    QSGMaterialShader* createShader(QSGRendererInterface::RenderMode mode) const override;
    int compare(const QSGMaterial* other) const override;

    const MapOutline& outline() const { return outline_; }
    void setOutline(const MapOutline& outline) { outline_ = outline; }
    QSGTexture* texture() const { return texture_; }
    void setTexture(QSGTexture* texture) { texture_ = texture; }

private:
    MapOutline outline_;
    QSGTexture* texture_ = nullptr;
};

} // namespace vexlo::maps
