#pragma once

#include <string>

#include "engine/Node.h"

namespace zol {

// A full-screen frame made of one corner image: four copies sharing its texture, mirrored so each
// sits flush in one corner of the visible area (stretched by the wide-screen logic ratio). The node
// cascades opacity and colour, so one fade pulses the whole frame (the low-HP warning).
//
// Bad input: an image that cannot be loaded makes create return null.
class ScreenSqureEffect : public engine::Node {
public:
    // Autoreleased.
    static ScreenSqureEffect* create(const std::string& imagePath);

protected:
    ScreenSqureEffect() = default;
    bool initWithImage(const std::string& imagePath);
};

}  // namespace zol
