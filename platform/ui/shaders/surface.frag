#version 440
// A material or glass surface: the blurred backdrop under the item, saturated and tinted, in a rounded shape.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec4 sourceRect;  // the part of the blurred backdrop under the item, in texture coordinates
    vec2 itemSize;    // in pixels
    float radius;     // corner radius in pixels (half the short side for a capsule)
    float saturation; // 1 keeps the backdrop's colours
    float lift;       // brightness added to the backdrop (negative darkens)
    vec4 tint;        // straight alpha: how much of this colour covers the backdrop
    float rim;        // strength of the glass edge highlight, 0 for materials
    float press;      // 0..1 while an interactive glass is pressed
};
layout(binding = 1) uniform sampler2D source;

float roundedBoxDistance(vec2 p, vec2 halfSize, float r)
{
    vec2 q = abs(p) - halfSize + vec2(r);
    return min(max(q.x, q.y), 0.0) + length(max(q, 0.0)) - r;
}

void main()
{
    vec2 uv = sourceRect.xy + qt_TexCoord0 * sourceRect.zw;
    vec3 back = texture(source, uv).rgb;
    float grey = dot(back, vec3(0.2126, 0.7152, 0.0722));
    back = clamp(mix(vec3(grey), back, saturation) + vec3(lift + press * 0.08), 0.0, 1.0);
    vec3 color = mix(back, tint.rgb, tint.a);

    vec2 p = (qt_TexCoord0 - 0.5) * itemSize;
    float r = min(radius, 0.5 * min(itemSize.x, itemSize.y));
    float d = roundedBoxDistance(p, 0.5 * itemSize, r);
    float coverage = clamp(0.5 - d, 0.0, 1.0);

    if (rim > 0.0) {
        // Light catches the upper-left edge and, fainter, the lower-right one.
        float edge = 1.0 - smoothstep(0.0, 1.6, -d);
        vec2 n = normalize(p + vec2(1e-4));
        float facing = max(dot(n, normalize(vec2(-0.6, -0.8))), 0.0) + 0.45 * max(dot(n, normalize(vec2(0.6, 0.8))), 0.0);
        color = mix(color, vec3(1.0), clamp(edge * rim * (0.35 + 0.65 * facing), 0.0, 1.0));
        // A soft sheen towards the top.
        color += vec3(0.05 * rim) * (1.0 - qt_TexCoord0.y);
    }
    fragColor = vec4(clamp(color, 0.0, 1.0), 1.0) * coverage * qt_Opacity;
}
