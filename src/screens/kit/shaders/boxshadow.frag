#version 440
// The blurred shadow or glow of a rounded box, computed in closed form (a Gaussian blur of the
// box, integrated along x with erf and sampled along y), so it costs one pass and no texture.
// Optionally cut away under a second rounded box, for glows behind see-through cards.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec4 color;
    vec2 itemSize;
    vec4 box;
    float radius;
    float sigma;
    vec4 hole;
    float holeRadius;
};

vec2 erfApprox(vec2 x)
{
    vec2 s = sign(x);
    vec2 a = abs(x);
    x = 1.0 + (0.278393 + (0.230389 + 0.078108 * (a * a)) * a) * a;
    x *= x;
    return s - s / (x * x);
}

float gaussian(float x, float s)
{
    return exp(-(x * x) / (2.0 * s * s)) / (2.5066282746 * s);
}

// Blurred coverage of the horizontal slice of the box at height y.
float blurredSlice(float x, float y, float s, float r, vec2 halfSize)
{
    float delta = min(halfSize.y - r - abs(y), 0.0);
    float curved = halfSize.x - r + sqrt(max(0.0, r * r - delta * delta));
    vec2 integral = 0.5 + 0.5 * erfApprox((x + vec2(-curved, curved)) * (0.7071067812 / s));
    return integral.y - integral.x;
}

float blurredBox(vec2 p, vec4 rect, float r, float s)
{
    vec2 halfSize = rect.zw * 0.5;
    p -= rect.xy + halfSize;
    float low = p.y - halfSize.y;
    float high = p.y + halfSize.y;
    float start = clamp(-3.0 * s, low, high);
    float end = clamp(3.0 * s, low, high);
    float stepSize = (end - start) / 6.0;
    float y = start + stepSize * 0.5;
    float value = 0.0;
    for (int i = 0; i < 6; ++i) {
        value += blurredSlice(p.x, p.y - y, s, r, halfSize) * gaussian(y, s) * stepSize;
        y += stepSize;
    }
    return value;
}

float roundedBoxDistance(vec2 p, vec4 rect, float r)
{
    vec2 halfSize = rect.zw * 0.5;
    vec2 q = abs(p - rect.xy - halfSize) - halfSize + vec2(r);
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

void main()
{
    vec2 p = qt_TexCoord0 * itemSize;
    float r = min(radius, 0.5 * min(box.z, box.w));
    float alpha = blurredBox(p, box, r, max(sigma, 0.5));
    if (hole.z > 0.0 && hole.w > 0.0) {
        float hr = min(holeRadius, 0.5 * min(hole.z, hole.w));
        alpha *= clamp(roundedBoxDistance(p, hole, hr) + 0.5, 0.0, 1.0);
    }
    fragColor = color * (alpha * qt_Opacity);
}
