#version 440
// Fills the shape of `source` (its alpha) with a vertical gradient through three evenly spaced colours.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec4 top;
    vec4 middle;
    vec4 bottom;
};
layout(binding = 1) uniform sampler2D source;

void main()
{
    float t = clamp(qt_TexCoord0.y, 0.0, 1.0) * 2.0;
    vec4 color = t < 1.0 ? mix(top, middle, t) : mix(middle, bottom, t - 1.0);
    float alpha = texture(source, qt_TexCoord0).a;
    fragColor = vec4(color.rgb, 1.0) * color.a * alpha * qt_Opacity;
}
