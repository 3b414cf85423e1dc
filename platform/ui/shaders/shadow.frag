#version 440
// The soft shadow of a rounded rectangle, drawn analytically: no texture, one pass.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 itemSize;  // the shadow item, which is the shape grown by `spread` on every side
    vec2 shapeSize;
    float radius;
    float spread;   // the blur radius in pixels
    vec4 color;     // straight alpha
};

float roundedBoxDistance(vec2 p, vec2 halfSize, float r)
{
    vec2 q = abs(p) - halfSize + vec2(r);
    return min(max(q.x, q.y), 0.0) + length(max(q, 0.0)) - r;
}

void main()
{
    vec2 p = (qt_TexCoord0 - 0.5) * itemSize;
    float r = min(radius, 0.5 * min(shapeSize.x, shapeSize.y));
    float d = roundedBoxDistance(p, 0.5 * shapeSize, r);
    float sigma = max(spread * 0.5, 0.5);
    // The Gaussian-blurred edge of a box is close to a smoothstep across two sigmas either side.
    float a = 1.0 - smoothstep(-sigma * 1.5, sigma * 2.0, d);
    fragColor = vec4(color.rgb, 1.0) * color.a * a * qt_Opacity;
}
