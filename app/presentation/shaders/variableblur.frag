#version 440
// A blur that is strongest at the top edge and clear at the bottom: each pixel averages a disc of samples
// (a golden-angle spiral) whose radius falls linearly from `maxRadius` points at the top to 0.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 viewSize;
    float maxRadius;
};
layout(binding = 1) uniform sampler2D source;

void main()
{
    float radius = maxRadius * (1.0 - qt_TexCoord0.y);
    vec4 sum = vec4(0.0);
    float weight = 0.0;
    const int taps = 32;
    for (int i = 0; i < taps; ++i) {
        float r = sqrt((float(i) + 0.5) / float(taps));
        float a = float(i) * 2.39996323;
        vec2 offset = vec2(cos(a), sin(a)) * r * radius / viewSize;
        float w = exp(-2.0 * r * r);
        sum += texture(source, qt_TexCoord0 + offset) * w;
        weight += w;
    }
    fragColor = sum / weight * qt_Opacity;
}
