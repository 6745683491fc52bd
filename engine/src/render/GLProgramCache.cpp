/*
 * Hands out shared shader programs by key, compiling the built-in ones the first time they are
 * asked for. getProgram looks in _programs first and turns to makeBuiltIn on a miss, so a program
 * added under a built-in key takes the place of that built-in.
 */
#include "engine/GLProgramCache.h"

namespace engine {

namespace {
// The test uses the texture's alpha before tinting, and equality discards: at 0.5 a texel of
// exactly 0.5 is dropped. An unset u_alphaValue is 0, so only fully transparent texels go.
const char* const kAlphaTestFragment = R"(
precision mediump float;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
uniform float u_alphaValue;
void main() {
    vec4 color = texture2D(u_texture, v_texCoord);
    if (color.a <= u_alphaValue) discard;
    gl_FragColor = v_color * color;
}
)";

// Passes both colours on unchanged; the alpha of a_darkColor is the premultiplied flag that the
// fragment shader reads.
const char* const kTwoColorVertex = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec4 a_darkColor;
attribute vec2 a_texCoord;
uniform mat4 u_MVPMatrix;
varying lowp vec4 v_color;
varying lowp vec4 v_dark;
varying mediump vec2 v_texCoord;
void main() {
    gl_Position = u_MVPMatrix * a_position;
    v_color = a_color;
    v_dark = a_darkColor;
    v_texCoord = a_texCoord;
}
)";

// rgb = tex * light + (black - tex) * dark, where black is what the texture stores for opaque
// black: 1 for straight alpha, tex.a when premultiplied (v_dark.a = 1), so transparent texels stay
// empty. Alpha is the texture's times the light's; the dark colour has none.
const char* const kTwoColorFragment = R"(
precision mediump float;
varying lowp vec4 v_color;
varying lowp vec4 v_dark;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    vec4 tex = texture2D(u_texture, v_texCoord);
    float black = mix(1.0, tex.a, v_dark.a);
    gl_FragColor = vec4(tex.rgb * v_color.rgb + (black - tex.rgb) * v_dark.rgb, tex.a * v_color.a);
}
)";
}  // namespace

GLProgramCache& GLProgramCache::instance() {
    static GLProgramCache cache;
    return cache;
}

GLProgram* GLProgramCache::getProgram(const std::string& key) {
    if (auto it = _programs.find(key); it != _programs.end()) return it->second.get();
    GLProgram* program = makeBuiltIn(key);
    // Failures are not stored, so a key that gave null is tried again on the next call.
    if (program) _programs[key] = program;
    return program;
}

GLProgram* GLProgramCache::makeBuiltIn(const std::string& key) {
    if (key == POSITION_TEXTURE_COLOR)
        return GLProgram::createWithSources(GLProgram::standardVertexSource(true), GLProgram::standardFragmentSource());
    if (key == POSITION_TEXTURE_COLOR_NO_MVP)
        return GLProgram::createWithSources(GLProgram::standardVertexSource(false),
                                            GLProgram::standardFragmentSource());
    if (key == POSITION_TEXTURE_ALPHA_TEST)
        return GLProgram::createWithSources(GLProgram::standardVertexSource(true), kAlphaTestFragment);
    if (key == POSITION_TEXTURE_TWO_COLOR)
        return GLProgram::createWithSources(kTwoColorVertex, kTwoColorFragment);
    return nullptr;
}

void GLProgramCache::addProgram(GLProgram* program, const std::string& key) {
    // Replaces an existing entry; a null program leaves it in place.
    if (program) _programs[key] = program;
}

// After removal a built-in key is compiled afresh on the next getProgram, while a custom key gives
// null until it is added again.
void GLProgramCache::removeProgram(const std::string& key) { _programs.erase(key); }

void GLProgramCache::clear() { _programs.clear(); }

}  // namespace engine
