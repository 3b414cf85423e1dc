/*
 * Supplies the scene graph with the shader, uniform values and batching rules for the map's
 * geometry. A texture, or its absence, decides both the material type and the shader pair, so the
 * two stay matched. On drawing, the renderer asks the shader object to write the matrix, opacity
 * and outline into one buffer and to bind the texture.
 */
#include "platform/maps/MapMaterial.h"

#include <QSGMaterialShader>
#include <QSGTexture>

#include <cstring>

namespace vexlo::maps {
namespace {

// The renderer tells materials apart by the addresses of these objects; coloured and textured
// materials need one each because their shaders differ.
QSGMaterialType colorType;
QSGMaterialType textureType;

class MapShader : public QSGMaterialShader
{
public:
    explicit MapShader(bool textured)
    {
        const QString name = textured ? QStringLiteral("maptexture") : QStringLiteral("mapcolor");
        setShaderFileName(VertexStage, QStringLiteral(":/vexlo/maps/shaders/%1.vert.qsb").arg(name));
        setShaderFileName(FragmentStage, QStringLiteral(":/vexlo/maps/shaders/%1.frag.qsb").arg(name));
    }

    bool updateUniformData(RenderState& state, QSGMaterial* newMaterial, QSGMaterial* oldMaterial) override
    {
        QByteArray* buffer = state.uniformData();
        // Layout in bytes: matrix 0 to 63, opacity 64, radius 68, pixel ratio 72, size 80 to 87.
        // Bytes 76 to 79 stay unused because a two-float vector starts at a multiple of 8. The
        // offsets have to agree with the shaders' uniform block.
        Q_ASSERT(buffer->size() >= 88);
        char* data = buffer->data();
        bool changed = false;
        if (state.isMatrixDirty()) {
            std::memcpy(data, state.combinedMatrix().constData(), 64);
            changed = true;
        }
        if (state.isOpacityDirty()) {
            const float opacity = state.opacity();
            std::memcpy(data + 64, &opacity, 4);
            changed = true;
        }
        const auto* material = static_cast<MapMaterial*>(newMaterial);
        const auto* previous = static_cast<MapMaterial*>(oldMaterial);
        // There is no previous material on first use, and the outline must then be written.
        if (!previous || previous->outline() != material->outline()) {
            const MapOutline& outline = material->outline();
            const float values[2] = {outline.radius, outline.pixelRatio};
            std::memcpy(data + 68, values, sizeof values);
            const float size[2] = {static_cast<float>(outline.size.width()), static_cast<float>(outline.size.height())};
            std::memcpy(data + 80, size, sizeof size);
            changed = true;
        }
        return changed;
    }

    void updateSampledImage(RenderState& state, int binding, QSGTexture** texture, QSGMaterial* newMaterial,
                            QSGMaterial* /*oldMaterial*/) override
    {
        auto* material = static_cast<MapMaterial*>(newMaterial);
        if (binding != 1 || !material->texture())
            return;
        // Queues any upload the texture still has pending, which has to happen before it is
        // sampled.
        material->texture()->commitTextureOperations(state.rhi(), state.resourceUpdateBatch());
        *texture = material->texture();
    }
};

} // namespace

MapMaterial::MapMaterial(QSGTexture* texture) : texture_(texture)
{
    // Vertices stay in the map's coordinates, where the outline is measured: never merged into another batch.
    setFlag(Blending | RequiresFullMatrix);
}

QSGMaterialType* MapMaterial::type() const
{
    return texture_ ? &textureType : &colorType;
}

QSGMaterialShader* MapMaterial::createShader(QSGRendererInterface::RenderMode /*mode*/) const
{
    return new MapShader(texture_ != nullptr);
}

// Zero lets the renderer treat two materials as the same state, so it is returned only for equal
// textures and outlines. Outlines have no natural order; the objects' addresses supply a
// consistent one.
int MapMaterial::compare(const QSGMaterial* other) const
{
    const auto* that = static_cast<const MapMaterial*>(other);
    if (texture_ != that->texture_)
        return texture_ < that->texture_ ? -1 : 1;
    if (outline_ == that->outline_)
        return 0;
    return this < that ? -1 : 1;
}

} // namespace vexlo::maps
