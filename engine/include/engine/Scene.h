#pragma once

#include "engine/Node.h"

namespace engine {

// The root of what the director shows. Its content size is the director's window size (design
// units) at creation; its position is its bottom-left corner.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;

protected:
    Scene() = default;
};

}  // namespace engine
