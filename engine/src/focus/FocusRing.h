#pragma once

#include "engine/DrawNode.h"

namespace engine {

// The drawn focus highlight: a frame around the focused node's box, redrawn at each visit so it
// follows a node that moves (a sliding page). It draws nothing while the focus is hidden.
class FocusRing : public DrawNode {
public:
    static FocusRing* create();
    void visit(Renderer& renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

    static constexpr float MARGIN = 3.f;
    static constexpr float HALF_WIDTH = 1.5f;

protected:
    FocusRing() = default;
};

}  // namespace engine
