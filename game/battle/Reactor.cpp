/*
 * Runs a battle prop as a small state machine over its skeleton animations. A transition stores
 * the next state, plays a one-shot action and waits for the skeleton's complete callback, which
 * enters that state and loops its idle. play() dereferences the skeleton, so init must have
 * succeeded before any state change. Subclasses alter the course by overriding the virtual
 * completion handler, while entering, leaving, removal and loot go through the battle world.
 */
#include "battle/Reactor.h"

#include <cmath>
#include <vector>

#include "battle/BattleWorld.h"
#include "battle/BoundingBox.h"
#include "battle/ObjectType.h"
#include "data/ResourceManager.h"
#include "progress/LottoManager.h"
#include "progress/Reward.h"

namespace zol {

Reactor::Reactor(uint32_t id, const ReactorData& data, ResourceManager& tables)
    : Object(OBJECT_REACTOR, id), _data(&data), _tables(tables), _flags(data.flags), _lottoId(data.lottoId) {}

Reactor::~Reactor() {
    // The world has taken the node out already when the prop left; a prop that never entered may
    // still have a holder of its own.
    if (_animation) {
        // The listener captures this, so it has to go in case the skeleton node outlives the prop.
        _animation->setCompleteListener(nullptr);
        _animation->removeFromParent();
    }
    if (_holder) _holder->removeFromParent();
}

bool Reactor::init(float x, float y, float z) {
    setPos({x, y, z});
    skel::SkeletonNode* animation = _tables.makeSkeletonAnimation(_data->sprite);
    if (!animation) return false;
    _holder = GameNode::create();
    if (!_holder) return false;
    _animation = animation;
    _holder->addChild(animation);
    // Looping idles may report completion too; _inAction lets only the end of an action advance
    // the state.
    animation->setCompleteListener([this](skel::TrackEntry&, int) {
        if (_inAction) handleActionAnimComplete();
    });
    // The box as the setup pose places it; props never move or turn.
    animation->skeleton().setToSetupPose();
    animation->skeleton().updateWorldTransform();
    getBoundingBox(_bodyBox, *animation, BODY_BOX, BODY_BOX);
    switchTo(_data->initState);
    refreshDisplay();
    return true;
}

std::string Reactor::animName(const char* format, int32_t state) {
    // The formats hold one "%d", the state in decimal.
    std::string name(format);
    // With "%d-idle" and state 2 this gives "2-idle"; a format without the placeholder comes back
    // unchanged.
    const size_t at = name.find("%d");
    if (at != std::string::npos) name.replace(at, 2, std::to_string(state));
    return name;
}

void Reactor::play(const std::string& name, bool loop) {
    _playing = name;
    _animation->clearTracks();
    if (_animation->setAnimation(0, name, loop)) return;
    // switchTo clears _inAction before it plays the idle, so a missing idle stops here instead of
    // completing again and recursing.
    if (_inAction) handleActionAnimComplete();
}

void Reactor::switchTo(int32_t s) {
    _state = s;
    _inAction = false;
    play(animName(ANIM_FORMAT_IDLE, s), true);
}

void Reactor::transferTo(int32_t s) {
    // From state 0, transferTo(1) plays "0-action" and then loops "1-idle".
    startAction(s, animName(ANIM_FORMAT_ACTION, _state));
}

void Reactor::startAction(int32_t next, const std::string& anim) {
    // Both fields must be set before play, which completes the action inside the call when the
    // animation is missing.
    _nextState = next;
    _inAction = true;
    play(anim, false);
}

void Reactor::handleActionAnimComplete() {
    switchTo(_nextState);
}

bool Reactor::canBeAttacked() const {
    return (_flags & FLAG_ATTACKABLE) != 0;
}

void Reactor::destroy() {
    if (_removed) return;
    // Set before the world is called, so a repeated destroy returns early.
    _removed = true;
    if (BattleWorld* world = getScene()) world->removeReactor(this);
}

void Reactor::beAttacked(Object*) {}
void Reactor::update(float) {}

void Reactor::onEnterScene(const WorldPos* pos) {
    if (pos) setPos(*pos);
    refreshDisplay();
    if (BattleWorld* world = getScene()) world->enter(this);
}

void Reactor::preExitScene() {
    if (BattleWorld* world = getScene()) world->exit(this);
}

Rect2D Reactor::getBodyBox() const {
    const float x = getX();
    const float y = getY();
    return Rect2D{_bodyBox.minX + x, _bodyBox.minY + y, _bodyBox.maxX + x, _bodyBox.maxY + y};
}

void Reactor::lotto() {
    if (_lottoId == 0) return;
    std::vector<Reward> rewards;
    LottoManager::lotto(_lottoId, rewards, _tables);
    BattleWorld* world = getScene();
    if (world && !rewards.empty()) world->genPickupObjs(rewards, *this, LOOT_HEIGHT);
}

void Reactor::refreshDisplay() {
    if (!_holder) return;
    _holder->setPosition(getViewX(), getViewY());
    // A larger z lowers the order: z 30.5 floors to 30 and gives 970, drawn behind a prop at z 10
    // with 990.
    _holder->setLocalZOrder(DEPTH_ORDER_BASE - static_cast<int>(std::floor(getZ())));
}

}  // namespace zol
