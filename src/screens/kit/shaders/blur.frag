#version 440
// A soft shadow of whatever the source shows: its alpha, blurred with a Gaussian kernel of
// 7 by 7 taps, filled with one colour.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 texelSize;
    float sigma;
    vec4 color;
};
layout(binding = 1) uniform sampler2D source;

void main()
{
    float spacing = max(sigma, 0.5) * 0.8;
    float total = 0.0;
    float sum = 0.0;
    for (int i = -3; i <= 3; ++i) {
        for (int j = -3; j <= 3; ++j) {
            vec2 offset = vec2(float(i), float(j)) * spacing;
            float w = exp(-dot(offset, offset) / (2.0 * sigma * sigma));
            sum += texture(source, qt_TexCoord0 + offset * texelSize).a * w;
            total += w;
        }
    }
    fragColor = color * (sum / total * qt_Opacity);
}
