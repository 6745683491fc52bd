#include "battle/SceneObj.h"

#include "skel/SkeletonNode.h"

namespace zol {

SceneObj::SceneObj(uint32_t id, const ReactorData& data, ResourceManager& tables)
    : Reactor(id, data, tables) {}

bool SceneObj::init(float x, float y, float z) {
    if (!Reactor::init(x, y, z)) return false;
    if (_data->toughness > 0) _hitsLeft = _data->toughness;
    return true;
}

bool SceneObj::canBeAttacked() const {
    return _hitsLeft > 0 && Reactor::canBeAttacked();
}

bool SceneObj::breaksAfter(int32_t next) const {
    return next >= _data->stateNum && (_flags & FLAG_BREAKS) != 0;
}

void SceneObj::beAttacked(Object*) {
    --_hitsLeft;
    if (_hitsLeft >= 1) {
        transferTo(_state);
        return;
    }
    int32_t next = _state + 1;
    if (breaksAfter(next)) {
        lotto();
        // The breaking hit shows the state's own break when the skeleton has one.
        const std::string breakName = animName(ANIM_FORMAT_BREAK, _state);
        const bool hasBreak = _animation->hasAnimation(breakName);
        startAction(next, hasBreak ? breakName : animName(ANIM_FORMAT_ACTION, _state));
        return;
    }
    if (next >= _data->stateNum) next = 0;
    transferTo(next);
}

void SceneObj::handleActionAnimComplete() {
    if (_nextState < _data->stateNum) {
        Reactor::handleActionAnimComplete();
        return;
    }
    // Nothing is left to show once the break has played; the prop waits to be removed.
    _inAction = false;
    destroy();
}

}  // namespace zol
