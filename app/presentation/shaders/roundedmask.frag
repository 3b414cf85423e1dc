#version 440
// Keeps the part of `source` inside a rounded rectangle (a capsule at half the short side), antialiased.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 itemSize;
    float radius;
};
layout(binding = 1) uniform sampler2D source;

void main()
{
    vec2 halfSize = 0.5 * itemSize;
    float r = min(radius, min(halfSize.x, halfSize.y));
    vec2 q = abs((qt_TexCoord0 - 0.5) * itemSize) - halfSize + vec2(r);
    float d = min(max(q.x, q.y), 0.0) + length(max(q, 0.0)) - r;
    fragColor = texture(source, qt_TexCoord0) * clamp(0.5 - d, 0.0, 1.0) * qt_Opacity;
}
