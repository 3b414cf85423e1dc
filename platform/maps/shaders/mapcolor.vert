#version 440
layout(location = 0) in vec4 vertexCoord;
layout(location = 1) in vec4 vertexColor;
layout(location = 0) out vec4 color;
layout(location = 1) out vec2 itemPoint;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    float radius;
    float pixelRatio;
    vec2 itemSize;
};
void main()
{
    color = vertexColor * qt_Opacity;
    itemPoint = vertexCoord.xy;
    gl_Position = qt_Matrix * vertexCoord;
}
