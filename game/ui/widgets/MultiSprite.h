#pragma once

#include <string>

#include "engine/Node.h"

namespace engine {
class Sprite;
}

namespace zol {

// A front and a back sprite that the owner shows, hides or swaps. The node's own colour and opacity
// are not passed on to them.
//
// Bad input: a frame that is not in the cache gives null.
class MultiSprite : public engine::Node {
public:
    static MultiSprite* createWithContent(const std::string& frontFrame, const std::string& backFrame);
    engine::Sprite* getFront() const { return front_; }
    engine::Sprite* getBack() const { return back_; }

protected:
    MultiSprite() = default;
    bool initWithContent(const std::string& frontFrame, const std::string& backFrame);

private:
    engine::Sprite* front_ = nullptr;  // child
    engine::Sprite* back_ = nullptr;   // child
};

}  // namespace zol
