#pragma once

#include "engine/ActionInterval.h"
#include "engine/Animation.h"
#include "engine/RefPtr.h"

namespace engine {

class Sprite;
class SpriteFrame;

// Plays an animation on a sprite (on any other node it does nothing).
class Animate : public ActionInterval {
public:
    // Null without an animation or with one of no frames.
    static Animate* create(Animation* animation);

    Animation* getAnimation() const { return _animation.get(); }
    // Frame index shown at progress t (0..1).
    size_t frameIndexAt(float t) const;

    Animate* clone() const override;
    Animate* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    Animate() = default;
    RefPtr<Animation> _animation;
    RefPtr<SpriteFrame> _originalFrame;
    Sprite* _sprite = nullptr;
    size_t _shown = static_cast<size_t>(-1);
};

}  // namespace engine
