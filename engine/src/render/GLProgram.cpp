/*
 * Compiles and links shader pairs and keeps their uniform values until the program is next used.
 * Sources are written in GLSL ES 1.00 and adapted when the context is desktop GL. Linking fixes
 * the attribute slots and records the location of each active uniform by name. The setters only
 * store values against those locations; use() makes the program current and uploads what has
 * changed. setMatrices writes straight to GL, so it must follow use().
 */
#include "engine/GLProgram.h"

#include <GLES2/gl2.h>

#include <cstring>
#include <string>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Mat4.h"
#include "engine/Texture2D.h"

namespace engine {

namespace {

// Differs from kVertexNoMVP only in the name of the matrix uniform; setMatrices fills whichever of
// the two a program has. A fragment shader paired with either must declare the varyings it reads
// under these names.
const char* const kVertexMVP = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_MVPMatrix;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
void main() {
    gl_Position = u_MVPMatrix * a_position;
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";

const char* const kVertexNoMVP = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_PMatrix;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
void main() {
    gl_Position = u_PMatrix * a_position;
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";

const char* const kFragment = R"(
precision mediump float;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = v_color * texture2D(u_texture, v_texCoord);
}
)";

// Compiler logs end in a line break; the log line adds its own.
void trimEnd(char* text) {
    size_t n = std::strlen(text);
    while (n > 0 && (text[n - 1] == '\n' || text[n - 1] == ' ' || text[n - 1] == '\r')) text[--n] = '\0';
}

bool isDesktopGL() {
    // ES contexts report a version string that starts with "OpenGL ES". A null string counts as
    // not desktop, which leaves the source unchanged.
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return version && std::strncmp(version, "OpenGL ES", 9) != 0;
}

// Desktop GLSL before 1.30 has no precision qualifiers: they become empty macros and precision
// statements are dropped, so GLSL ES 1.00 sources compile unchanged on a desktop GL context.
std::string forDesktop(const std::string& source) {
    // GLSL wants #version ahead of everything else, so this header goes first and a #version line
    // in the source is dropped below.
    std::string out = "#version 120\n#define lowp\n#define mediump\n#define highp\n";
    size_t start = 0;
    while (start < source.size()) {
        size_t end = source.find('\n', start);
        if (end == std::string::npos) end = source.size();
        const std::string line = source.substr(start, end - start);
        const size_t first = line.find_first_not_of(" \t");
        // The npos test keeps compare from throwing on a blank line. A matching line is dropped
        // whole, so no other code may share it.
        const bool drop = first != std::string::npos &&
                          (line.compare(first, 10, "precision ") == 0 || line.compare(first, 8, "#version") == 0);
        out += drop ? std::string() : line;
        out += '\n';
        start = end + 1;
    }
    return out;
}

GLuint compile(GLenum stage, const std::string& esSource) {
    GLuint shader = glCreateShader(stage);
    // Must be a named local: text points into its buffer until glShaderSource has copied it.
    const std::string source = isDesktopGL() ? forDesktop(esSource) : esSource;
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char message[1024] = {0};
        glGetShaderInfoLog(shader, sizeof message, nullptr, message);
        trimEnd(message);
        log("GLProgram: %s shader does not compile: %s", stage == GL_VERTEX_SHADER ? "vertex" : "fragment",
            message);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Shader files are assets: found through the search paths, never outside the asset roots.
bool readText(const std::string& name, std::string& out) {
    out = FileUtils::getInstance()->getStringFromFile(name);
    // An empty file counts as unreadable too.
    return !out.empty();
}

}  // namespace

const char* GLProgram::standardVertexSource(bool withMVP) { return withMVP ? kVertexMVP : kVertexNoMVP; }
const char* GLProgram::standardFragmentSource() { return kFragment; }

GLProgram* GLProgram::createWithSources(const std::string& vertexSource, const std::string& fragmentSource) {
    auto* program = new GLProgram();
    // The program is autoreleased only after it links, so on failure a plain delete is the one
    // release it gets.
    if (!program->link(vertexSource, fragmentSource)) {
        delete program;
        return nullptr;
    }
    program->autorelease();
    return program;
}

GLProgram* GLProgram::createWithFiles(const std::string& vertexFile, const std::string& fragmentFile) {
    std::string vertex, fragment;
    if (!readText(vertexFile, vertex) || !readText(fragmentFile, fragment)) {
        log("GLProgram: cannot read %s or %s", vertexFile.c_str(), fragmentFile.c_str());
        return nullptr;
    }
    return createWithSources(vertex, fragment);
}

GLProgram* GLProgram::createWithFragmentFile(const std::string& fragmentFile, bool withMVP) {
    std::string fragment;
    if (!readText(fragmentFile, fragment)) {
        log("GLProgram: cannot read %s", fragmentFile.c_str());
        return nullptr;
    }
    // The fragment file is paired with a standard vertex shader, so its inputs are limited to
    // v_color and v_texCoord.
    return createWithSources(standardVertexSource(withMVP), fragment);
}

// Returns true with _program linked and the uniform table filled, or false with no GL objects left
// behind. It expects a fresh object, as _program is overwritten without being deleted.
bool GLProgram::link(const std::string& vertexSource, const std::string& fragmentSource) {
    GLuint vertex = compile(GL_VERTEX_SHADER, vertexSource);
    if (!vertex) return false;
    GLuint fragment = compile(GL_FRAGMENT_SHADER, fragmentSource);
    if (!fragment) {
        glDeleteShader(vertex);
        return false;
    }
    _program = glCreateProgram();
    glAttachShader(_program, vertex);
    glAttachShader(_program, fragment);
    // Attribute slots take effect at link time, so they are bound before glLinkProgram. Binding a
    // name the shader does not declare is allowed, which lets one list serve every program.
    glBindAttribLocation(_program, ATTRIB_POSITION, "a_position");
    glBindAttribLocation(_program, ATTRIB_COLOR, "a_color");
    glBindAttribLocation(_program, ATTRIB_TEX_COORD, "a_texCoord");
    glBindAttribLocation(_program, ATTRIB_DARK_COLOR, "a_darkColor");
    glBindAttribLocation(_program, ATTRIB_OUTLINE_COLOR, "a_outlineColor");
    glBindAttribLocation(_program, ATTRIB_EDGES, "a_edges");
    glLinkProgram(_program);
    // GL only marks attached shaders for deletion and frees them with the program, so this is
    // right whether or not the link succeeded.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(_program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char message[1024] = {0};
        glGetProgramInfoLog(_program, sizeof message, nullptr, message);
        trimEnd(message);
        log("GLProgram: link failed: %s", message);
        glDeleteProgram(_program);
        // Reset so that the destructor does not delete the program a second time.
        _program = 0;
        return false;
    }
    GLint count = 0;
    glGetProgramiv(_program, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
        char name[256] = {0};
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(_program, GLuint(i), sizeof name, nullptr, &size, &type, name);
        std::string key(name);
        // GL reports an array as its first element, such as "u_points[0]"; it is stored as
        // "u_points", with the location of element 0.
        if (auto bracket = key.find('['); bracket != std::string::npos) key.resize(bracket);
        _locations[key] = glGetUniformLocation(_program, name);
    }
    // Looked up once here because use() and setMatrices need them on every call; -1 means the
    // shader has no such uniform.
    _mvpLocation = getUniformLocation("u_MVPMatrix");
    _pLocation = getUniformLocation("u_PMatrix");
    _textureLocation = getUniformLocation("u_texture");
    return true;
}

GLProgram::~GLProgram() {
    if (_program) glDeleteProgram(_program);
}

// Answers from the table built by link, without asking GL. A uniform the compiler optimised away
// is not active and gives -1 like an unknown name.
int GLProgram::getUniformLocation(const std::string& name) const {
    auto it = _locations.find(name);
    return it == _locations.end() ? -1 : it->second;
}

// Makes no GL call, so the program need not be current. A second value for the same name replaces
// the first, and only the last one before use() is uploaded. Returns false, storing nothing, when
// the program has no such uniform.
bool GLProgram::store(const std::string& name, UniformValue value) {
    const int location = getUniformLocation(name);
    if (location < 0) return false;
    Uniform& uniform = _uniforms[name];
    uniform.location = location;
    uniform.value = std::move(value);
    uniform.dirty = true;
    return true;
}

bool GLProgram::setUniform(const std::string& name, float v) { return store(name, v); }
bool GLProgram::setUniform(const std::string& name, const Vec2& v) { return store(name, v); }
bool GLProgram::setUniform(const std::string& name, const Vec3& v) { return store(name, v); }
bool GLProgram::setUniform(const std::string& name, float x, float y, float z, float w) {
    return store(name, Vec4{x, y, z, w});
}
bool GLProgram::setUniformInt(const std::string& name, int v) { return store(name, v); }
bool GLProgram::setUniformTexture(const std::string& name, Texture2D* texture, int unit) {
    // Unit 0 is kept for u_texture, and ES 2 guarantees a fragment shader eight units, hence 1 to
    // 7.
    if (!texture || unit < 1 || unit > 7) return false;
    // Only the pointer is passed on here, and use() dereferences it each time, so the texture must
    // still be alive then.
    return store(name, TextureBinding{texture, unit});
}

void GLProgram::use() {
    glUseProgram(_program);
    // The main texture is read from unit 0, so the drawing code must bind it there.
    if (_textureLocation >= 0) glUniform1i(_textureLocation, 0);
    bool boundExtra = false;
    for (auto& [name, uniform] : _uniforms) {
        if (auto* binding = std::get_if<TextureBinding>(&uniform.value)) {
            // Texture units may have been rebound by other programs since the last use.
            glActiveTexture(GLenum(GL_TEXTURE0 + binding->unit));
            glBindTexture(GL_TEXTURE_2D, binding->texture->getName());
            boundExtra = true;
            // The sampler's unit number is program state and survives switching programs, so
            // unlike the texture binding it is sent only after a change.
            if (uniform.dirty) glUniform1i(uniform.location, binding->unit);
            uniform.dirty = false;
            continue;
        }
        if (!uniform.dirty) continue;
        uniform.dirty = false;
        const int loc = uniform.location;
        // Picks the GL call from the type held. Texture bindings never get here, as the branch
        // above continues past this point.
        std::visit(
            [loc](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, float>) glUniform1f(loc, v);
                else if constexpr (std::is_same_v<T, Vec2>) glUniform2f(loc, v.x, v.y);
                else if constexpr (std::is_same_v<T, Vec3>) glUniform3f(loc, v.x, v.y, v.z);
                else if constexpr (std::is_same_v<T, Vec4>) glUniform4f(loc, v.x, v.y, v.z, v.w);
                else if constexpr (std::is_same_v<T, int>) glUniform1i(loc, v);
            },
            uniform.value);
    }
    // Back to unit 0, so that a later glBindTexture sets the main texture and not an extra one.
    if (boundExtra) glActiveTexture(GL_TEXTURE0);
}

// glUniform calls write to the program in use, so use() must have run on this one. The matrix is
// sent without transposing, which ES 2 requires, so m is read column by column.
void GLProgram::setMatrices(const Mat4& projection) {
    if (_mvpLocation >= 0) glUniformMatrix4fv(_mvpLocation, 1, GL_FALSE, projection.m);
    if (_pLocation >= 0) glUniformMatrix4fv(_pLocation, 1, GL_FALSE, projection.m);
}

}  // namespace engine
