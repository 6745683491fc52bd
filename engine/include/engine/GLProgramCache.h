#pragma once

#include <string>
#include <unordered_map>

#include "engine/GLProgram.h"
#include "engine/RefPtr.h"

namespace engine {

// Programs by key. The built-in programs are made on first request in the current GL context.
class GLProgramCache {
public:
    static constexpr const char* POSITION_TEXTURE_COLOR = "PositionTextureColor";
    static constexpr const char* POSITION_TEXTURE_COLOR_NO_MVP = "PositionTextureColor_noMVP";
    // Discards fragments whose alpha is not above uniform u_alphaValue (stencils with a threshold).
    static constexpr const char* POSITION_TEXTURE_ALPHA_TEST = "PositionTextureAlphaTest";
    // Two-colour tint for V3F_C4B_C4B_T2F vertices: the texture's white takes a_color, its black
    // a_darkColor, the tones between a mix of both.
    static constexpr const char* POSITION_TEXTURE_TWO_COLOR = "PositionTextureTwoColor";

    static GLProgramCache& instance();

    // Null when the key is unknown and not built in.
    GLProgram* getProgram(const std::string& key);
    void addProgram(GLProgram* program, const std::string& key);
    void removeProgram(const std::string& key);
    // Drops every program; call before the GL context they belong to goes away.
    void clear();

private:
    GLProgram* makeBuiltIn(const std::string& key);
    std::unordered_map<std::string, RefPtr<GLProgram>> _programs;
};

}  // namespace engine
