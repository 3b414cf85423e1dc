#version 440
// A ripple running out from `origin`: every pixel samples the layer displaced along the direction from the
// origin by a decaying sine of the time since the wave front passed it, never by more than `amplitude`.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 origin;
    vec2 viewSize;
    float elapsedTime;
    float amplitude;
    float frequency;
    float decay;
    float speed;
};
layout(binding = 1) uniform sampler2D source;

void main()
{
    vec2 position = qt_TexCoord0 * viewSize;
    vec2 fromOrigin = position - origin;
    float distance = length(fromOrigin);
    float t = max(elapsedTime - distance / max(speed, 0.0001), 0.0);
    float displacement = amplitude * sin(frequency * t) * exp(-decay * t);
    vec2 direction = distance > 0.0001 ? fromOrigin / distance : vec2(0.0);
    vec2 samplePosition = position + displacement * direction;
    fragColor = texture(source, samplePosition / viewSize) * qt_Opacity;
}
