#version 440
// One row of the texture that holds all the emoji rows, one above the other, each `rows`-th of its height.
layout(location = 0) in vec4 qt_Vertex;
layout(location = 1) in vec2 qt_MultiTexCoord0;
layout(location = 0) out vec2 qt_TexCoord0;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    float row;
    float rows;
};

void main()
{
    qt_TexCoord0 = vec2(qt_MultiTexCoord0.x, (row + qt_MultiTexCoord0.y) / rows);
    gl_Position = qt_Matrix * qt_Vertex;
}
