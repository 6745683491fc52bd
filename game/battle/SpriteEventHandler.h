#pragma once

#include "battle/SpriteEvent.h"

namespace zol {

// What a sprite sends its unit to. The unit implements it; the sprite holds a non-owning link and
// calls it from inside its skeleton's callbacks, in the order the animation produced the events.
class SpriteEventHandler {
public:
    virtual ~SpriteEventHandler() = default;
    virtual void onSpriteEvent(const SpriteEvent& event) = 0;
};

}  // namespace zol
