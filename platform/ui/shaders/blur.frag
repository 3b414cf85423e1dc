#version 440
// One Gaussian pass over the small backdrop texture; the cards sample its result with a single fetch.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 texelStep; // one texel of the source, times the pass direction (x, or y)
};
layout(binding = 1) uniform sampler2D source;

void main()
{
    // 9 taps at linear-filter offsets: a 17-texel Gaussian with sigma 3.5 texels, weights summing to 1.
    const float offsets[5] = float[](0.0, 1.4694, 3.4291, 5.3896, 7.3515);
    const float weights[5] = float[](0.1157, 0.2093, 0.1403, 0.0683, 0.0241);
    vec4 sum = texture(source, qt_TexCoord0) * weights[0];
    for (int i = 1; i < 5; ++i) {
        sum += texture(source, qt_TexCoord0 + texelStep * offsets[i]) * weights[i];
        sum += texture(source, qt_TexCoord0 - texelStep * offsets[i]) * weights[i];
    }
    fragColor = sum * qt_Opacity;
}
