#version 440
layout(location = 0) in vec4 color;
layout(location = 1) in vec2 itemPoint;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    float radius;
    float pixelRatio;
    vec2 itemSize;
};
// How much of the pixel lies inside the item's rounded rectangle: everything drawn stays within it.
float coverage(vec2 p)
{
    vec2 halfSize = itemSize * 0.5;
    vec2 q = abs(p - halfSize) - (halfSize - vec2(radius));
    float distance = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
    return clamp(0.5 - distance * pixelRatio, 0.0, 1.0);
}
void main()
{
    fragColor = color * coverage(itemPoint);
}
