#include "engine/GLProgramCache.h"

namespace engine {

namespace {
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
}  // namespace

GLProgramCache& GLProgramCache::instance() {
    static GLProgramCache cache;
    return cache;
}

GLProgram* GLProgramCache::getProgram(const std::string& key) {
    if (auto it = _programs.find(key); it != _programs.end()) return it->second.get();
    GLProgram* program = makeBuiltIn(key);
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
    return nullptr;
}

void GLProgramCache::addProgram(GLProgram* program, const std::string& key) {
    if (program) _programs[key] = program;
}

void GLProgramCache::removeProgram(const std::string& key) { _programs.erase(key); }

void GLProgramCache::clear() { _programs.clear(); }

}  // namespace engine
