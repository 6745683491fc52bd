#pragma once

#include "engine/DrawNode.h"

namespace engine {

// The drawn focus highlight: a frame round the focused node's box. Each frame's update finds the
// box again, so the ring follows a node that moves (a sliding page) and hides while the focus is
// out of reach (hidden, or under a modal layer that opened over it).
class FocusRing : public DrawNode {
public:
    static FocusRing* create();
    void onEnter() override;
    void update(float dt) override;

    static constexpr float MARGIN = 3.f;
    static constexpr float HALF_WIDTH = 1.5f;

protected:
    FocusRing() = default;
};

}  // namespace engine
