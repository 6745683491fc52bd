#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <variant>

#include "engine/Geometry.h"
#include "engine/Ref.h"
#include "engine/RefPtr.h"

namespace engine {

class Texture2D;
struct Mat4;

// A linked GLSL ES 1.00 program. Attributes are bound to fixed slots so every program can draw the
// renderer's vertices: a_position (vec4), a_color (vec4, 0..1) and a_texCoord (vec2). The renderer
// sets u_MVPMatrix and u_PMatrix (both the projection: vertices arrive in world space) and binds the
// batch texture to sampler u_texture on unit 0. Varyings of the standard vertex shader: v_color and
// v_texCoord, so a custom fragment shader may be paired with it.
//
// Uniform values set by name are kept and uploaded when the program is next used for drawing.
class GLProgram : public Ref {
public:
    static constexpr int ATTRIB_POSITION = 0;
    static constexpr int ATTRIB_COLOR = 1;
    static constexpr int ATTRIB_TEX_COORD = 2;
    // a_darkColor (vec4, 0..1): the second colour of two-colour vertices.
    static constexpr int ATTRIB_DARK_COLOR = 3;
    // a_outlineColor (vec4, 0..1) and a_edges (vec2): the style of distance-field glyph vertices.
    static constexpr int ATTRIB_OUTLINE_COLOR = 4;
    static constexpr int ATTRIB_EDGES = 5;

    // Autoreleased; null (and one log line with the compiler's message) when a stage does not
    // compile or the program does not link.
    static GLProgram* createWithSources(const std::string& vertexSource, const std::string& fragmentSource);
    // Shader files are found through FileUtils (search paths under the asset root); null (one log
    // line) when one is missing or empty.
    static GLProgram* createWithFiles(const std::string& vertexFile, const std::string& fragmentFile);
    // The standard vertex shader (with or without model-view-projection) and a fragment shader file.
    static GLProgram* createWithFragmentFile(const std::string& fragmentFile, bool withMVP = false);

    static const char* standardVertexSource(bool withMVP);
    static const char* standardFragmentSource();

    ~GLProgram() override;

    uint32_t getProgram() const { return _program; }
    // -1 when the program has no active uniform of that name.
    int getUniformLocation(const std::string& name) const;

    // False when the program has no such uniform.
    bool setUniform(const std::string& name, float v);
    bool setUniform(const std::string& name, const Vec2& v);
    bool setUniform(const std::string& name, const Vec3& v);
    bool setUniform(const std::string& name, float x, float y, float z, float w);
    bool setUniformInt(const std::string& name, int v);
    // Binds the texture to the unit (1..7; unit 0 is the batch texture) when drawing.
    bool setUniformTexture(const std::string& name, Texture2D* texture, int unit = 1);

    // Makes the program current and uploads the stored uniforms that changed since the last use.
    void use();
    void setMatrices(const Mat4& projection);

private:
    GLProgram() = default;
    bool link(const std::string& vertexSource, const std::string& fragmentSource);

    struct Vec4 {
        float x, y, z, w;
    };
    struct TextureBinding {
        RefPtr<Texture2D> texture;
        int unit;
    };
    using UniformValue = std::variant<float, Vec2, Vec3, Vec4, int, TextureBinding>;
    struct Uniform {
        int location = -1;
        UniformValue value;
        bool dirty = true;
    };
    bool store(const std::string& name, UniformValue value);

    uint32_t _program = 0;
    int _mvpLocation = -1, _pLocation = -1, _textureLocation = -1;
    std::unordered_map<std::string, int> _locations;
    std::unordered_map<std::string, Uniform> _uniforms;
};

}  // namespace engine
