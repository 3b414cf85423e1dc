#version 440
// The blurred progress outline of a rounded rectangle, drawn where the scene graph draws rather than blurred on the
// CPU: a stroke of `lineWidth` along the outline inset by `inset` from the item's edges, from the top centre
// clockwise over `progress` of its length, seen through a Gaussian of `sigma`. The blur is taken across the
// outline and along it, apart, which is what a blurred stroke is wherever the corners are wider than the blur.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 itemSize;
    float inset;
    float lineWidth;
    float sigma;
    float cornerRadius;
    float progress;
    vec4 strokeColor; // not premultiplied
};

// The standard normal distribution function (to about 1e-3, the look of an 8-bit channel).
float phi(float x)
{
    return 0.5 + 0.5 * tanh(0.7978845608 * (x + 0.044715 * x * x * x));
}

void main()
{
    const float pi = 3.14159265;
    vec2 halfSize = 0.5 * itemSize - vec2(inset);
    float r = clamp(cornerRadius, 0.0, min(halfSize.x, halfSize.y));
    vec2 v = qt_TexCoord0 * itemSize - 0.5 * itemSize;
    vec2 a = abs(v);
    vec2 q = a - (halfSize - vec2(r));
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    float across = phi((0.5 * lineWidth - d) / sigma) - phi((-0.5 * lineWidth - d) / sigma);

    // Where the nearest outline point lies, as a length from the right edge's middle, clockwise (y grows down).
    float ex = halfSize.x - r;
    float ey = halfSize.y - r;
    float quarter = ex + ey + 0.5 * pi * r;
    float t;
    if (q.x > 0.0 && q.y > 0.0)
        t = ey + r * atan(q.y, q.x);
    else if (q.x >= q.y)
        t = clamp(a.y, 0.0, ey);
    else
        t = ey + 0.5 * pi * r + ex - clamp(a.x, 0.0, ex);
    float s = v.y >= 0.0 ? (v.x >= 0.0 ? t : 2.0 * quarter - t) : (v.x < 0.0 ? 2.0 * quarter + t : 4.0 * quarter - t);

    float perimeter = 4.0 * quarter;
    float along = 1.0;
    if (progress < 1.0) {
        float from = 0.75 * perimeter;
        float to = from + max(progress, 0.0) * perimeter;
        // The copy of this point, one way round or the other, nearest to the lit stretch.
        s += perimeter * floor(0.5 + (0.5 * (from + to) - s) / perimeter);
        along = phi((s - from) / sigma) - phi((s - to) / sigma);
    }
    float coverage = clamp(across * along, 0.0, 1.0) * strokeColor.a * qt_Opacity;
    fragColor = vec4(strokeColor.rgb * coverage, coverage);
}
