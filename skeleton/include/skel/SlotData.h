/*
 * Describes a slot's setup state, which live slots refer to by const reference.
 */
#pragma once

#include <string>

#include "engine/Color.h"

namespace skel {

enum class BlendMode { NORMAL, ADDITIVE, MULTIPLY, SCREEN };

struct SlotData {
    int index = 0;
    std::string name;
    int bone = 0;
    engine::Color4F color;
    bool hasDark = false;
    // Opaque black, the same default a live slot's dark colour has.
    engine::Color4F dark{0.f, 0.f, 0.f, 1.f};
    std::string attachmentName;  // setup attachment, empty for none
    BlendMode blendMode = BlendMode::NORMAL;
};

}  // namespace skel
