// Blur for the paused battle still: a Gaussian-weighted grid of taps spread over blurRadius pixels,
// with resolution the picture's size in pixels. sampleNum is the least number of taps per axis
// (below two, no blur); more are taken when fewer would leave gaps: taps two texels apart, each set
// between texels so linear filtering averages a 2x2 block, cover every texel, where sparser taps
// print the picture several times over as a faint grid of ghosts.
// GLSL ES 1.00: loops need constant bounds, so the grid is capped and cut short.
#ifdef GL_ES
precision mediump float;
#endif

varying vec4 v_color;
varying vec2 v_texCoord;

uniform sampler2D u_texture;
uniform vec2 resolution;
uniform float blurRadius;
uniform float sampleNum;

const int MAX_SAMPLES = 15;

vec4 blurred(vec2 uv) {
    float asked = floor(sampleNum + 0.5);
    if (blurRadius <= 0.0 || asked < 2.0) {
        return texture2D(u_texture, uv);
    }
    float n = min(max(asked, ceil(blurRadius)), float(MAX_SAMPLES));
    vec2 texel = 1.0 / max(resolution, vec2(1.0));
    float spacing = 2.0 * blurRadius / n;
    // Sigma of half the radius: the outer taps still count, the centre dominates.
    float falloff = 2.0 / (blurRadius * blurRadius);
    vec4 sum = vec4(0.0);
    float total = 0.0;
    for (int i = 0; i < MAX_SAMPLES; ++i) {
        if (float(i) >= n) {
            break;
        }
        for (int j = 0; j < MAX_SAMPLES; ++j) {
            if (float(j) >= n) {
                break;
            }
            vec2 offset = vec2(float(i), float(j)) * spacing - vec2(blurRadius - 0.5);
            float weight = exp(-dot(offset, offset) * falloff);
            sum += texture2D(u_texture, uv + offset * texel) * weight;
            total += weight;
        }
    }
    return sum / total;
}

void main() {
    gl_FragColor = blurred(v_texCoord) * v_color;
}
