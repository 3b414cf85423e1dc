#version 440
// Fills the shape of `source` (its alpha) with a vertical gradient through three evenly spaced colours. The
// colours arrive premultiplied, as ShaderEffect hands colour properties to shaders.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec4 topColor;
    vec4 middleColor;
    vec4 bottomColor;
};
layout(binding = 1) uniform sampler2D source;

void main()
{
    float t = clamp(qt_TexCoord0.y, 0.0, 1.0) * 2.0;
    vec4 color = t < 1.0 ? mix(topColor, middleColor, t) : mix(middleColor, bottomColor, t - 1.0);
    float alpha = texture(source, qt_TexCoord0).a;
    fragColor = color * alpha * qt_Opacity;
}
