#version 440
// A picture clipped to a rounded rectangle, with an anti-aliased edge, drawn straight from the
// image's texture (no extra render pass per card). sourceRect selects the part of the texture
// that covers the item, for scaled-to-cover pictures.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 itemSize;
    float radius;
    vec4 sourceRect;
};
layout(binding = 1) uniform sampler2D source;

float roundedBoxDistance(vec2 p, vec2 halfSize, float r)
{
    vec2 q = abs(p) - halfSize + vec2(r);
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

void main()
{
    vec2 halfSize = itemSize * 0.5;
    float r = min(radius, min(halfSize.x, halfSize.y));
    float d = roundedBoxDistance(qt_TexCoord0 * itemSize - halfSize, halfSize, r);
    float coverage = clamp(0.5 - d, 0.0, 1.0);
    vec4 c = texture(source, sourceRect.xy + qt_TexCoord0 * sourceRect.zw);
    fragColor = c * (coverage * qt_Opacity);
}
