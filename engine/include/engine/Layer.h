#pragma once

#include "engine/Node.h"

namespace engine {

// A full-window node (content size = the director's window size), positioned by its bottom-left
// corner, that turns and scales around its centre.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;

protected:
    Layer() = default;
};

}  // namespace engine
