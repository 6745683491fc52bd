/*
 * Plays an Animation on a Sprite by turning the action's progress into a frame index.
 * startWithTarget remembers the sprite and the frame it had, update swaps the frame when the index
 * changes, and stop can put the old frame back. clone and reverse fill a new Animation with the
 * same frame objects.
 */
#include "engine/Animate.h"

#include <algorithm>

#include "engine/Sprite.h"

namespace engine {

Animate* Animate::create(Animation* animation) {
    // frameIndexAt depends on this check: with no frames, count - 1 would wrap round and % count
    // would divide by zero.
    if (!animation || animation->getFrames().empty()) return nullptr;
    auto* animate = new Animate();
    animate->_animation = animation;
    animate->initWithDuration(animation->getDuration());
    animate->autorelease();
    return animate;
}

Animate* Animate::clone() const {
    Animation* copy = Animation::create();
    for (const auto& frame : _animation->getFrames()) copy->addSpriteFrame(frame.get());
    copy->setDelayPerUnit(_animation->getDelayPerUnit());
    copy->setLoops(_animation->getLoops());
    copy->setRestoreOriginalFrame(_animation->getRestoreOriginalFrame());
    return create(copy);
}

Animate* Animate::reverse() const {
    Animation* copy = Animation::create();
    const auto& frames = _animation->getFrames();
    for (auto it = frames.rbegin(); it != frames.rend(); ++it) copy->addSpriteFrame(it->get());
    copy->setDelayPerUnit(_animation->getDelayPerUnit());
    copy->setLoops(_animation->getLoops());
    copy->setRestoreOriginalFrame(_animation->getRestoreOriginalFrame());
    return create(copy);
}

size_t Animate::frameIndexAt(float t) const {
    const size_t count = _animation->getFrames().size();
    const unsigned loops = std::max(1u, _animation->getLoops());
    // With 4 frames and 2 loops, t = 0.6 gives position 4.8, index 4 % 4 = 0: the second loop's
    // first frame. At t = 1 the sum would wrap to frame 0, so the end is held on the last frame
    // here.
    if (t >= 1.f) return count - 1;
    if (t <= 0.f) return 0;
    const float position = t * float(loops) * float(count);
    return size_t(position) % count;
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _sprite = dynamic_cast<Sprite*>(target);
    _originalFrame = _sprite ? _sprite->getSpriteFrame() : nullptr;
    // No real index has this value, so the first update sets a frame even when its index is 0.
    _shown = static_cast<size_t>(-1);
}

void Animate::update(float t) {
    if (!_sprite) return;
    const size_t index = frameIndexAt(t);
    if (index == _shown) return;
    _shown = index;
    _sprite->setSpriteFrame(_animation->getFrames()[index].get());
}

void Animate::stop() {
    if (_sprite && _animation->getRestoreOriginalFrame() && _originalFrame) _sprite->setSpriteFrame(_originalFrame.get());
    _sprite = nullptr;
    _originalFrame = nullptr;
    ActionInterval::stop();
}

}  // namespace engine
