/*
 * Runs a projectile that falls on a spot after an optional marker has followed the hero. Phases go
 * from tracking to waiting to falling, and init skips those the record does not need. Both
 * skeletons are built in init, so bad art fails there and not in mid-flight. During the fall,
 * update runs the attack check, strike events of the animation feed the hit handling, and its
 * completion destroys the projectile.
 */
#include "battle/SkyfallProjectile.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/GameNode.h"
#include "battle/BattleWorld.h"
#include "battle/Unit.h"
#include "data/BattleRecords.h"
#include "data/ResourceManager.h"
#include "engine/Log.h"
#include "skel/SkeletonNode.h"

namespace zol {
namespace {

// One axis of the tracking: a fixed step towards the target, or onto it when that is close.
float approach(float from, float to) {
    // The distance is cut to a whole number before dividing, so a step can run slightly long: a
    // delta of 10.5 gives 10.5 / 10, or 1.05 steps. Small distances, zero included, skip the
    // division and land on the target.
    const float delta = to - from;
    const int k = static_cast<int>(std::fabs(delta));
    if (k > static_cast<int>(SkyfallProjectile::TRACK_STEP))
        return from + delta / static_cast<float>(k) * SkyfallProjectile::TRACK_STEP;
    return to;
}

}  // namespace

SkyfallProjectile::SkyfallProjectile(const ProjectileData* record)
    : Projectile(record), traceLeft(record->traceDur), fireLeft(record->fireDelay) {}

SkyfallProjectile::~SkyfallProjectile() {
    if (fall) {
        // Both listeners capture this and must not fire on a node that outlives the projectile.
        fall->setCompleteListener(nullptr);
        fall->setEventListener(nullptr);
    }
    if (marker) marker->removeFromParentAndCleanup(true);
    if (fall) fall->removeFromParentAndCleanup(true);
}

skel::SkeletonNode* SkyfallProjectile::makeState(const std::string& value, float scale, int flip,
                                                 std::string& animation) const {
    // Splits at the first slash: "rain/drop" gives skeleton "rain" and animation "drop", the
    // latter returned through the reference.
    const size_t slash = value.find('/');
    if (slash == std::string::npos) {
        engine::log("battle: projectile %d: '%s' is not skeleton/animation", data->id, value.c_str());
        return nullptr;
    }
    const std::string skeletonName = value.substr(0, slash);
    animation = value.substr(slash + 1);
    if (skeletonName.empty()) {
        engine::log("battle: projectile %d: '%s' names no skeleton", data->id, value.c_str());
        return nullptr;
    }
    skel::SkeletonNode* state = ResourceManager::instance().makeSkeletonAnimation(skeletonName);
    if (!state) return nullptr;
    // A flip mirrors x only; height stays upright.
    state->setScale(flip ? -scale : scale, scale);
    return state;
}

bool SkyfallProjectile::init(Unit* caster, float x, float y, float z) {
    if (!Projectile::init(caster, x, y, z)) return false;
    GameNode* holder = GameNode::create();
    if (!holder) return false;
    node = holder;
    if (!data->state0.empty()) {
        marker = makeState(data->state0, data->state0Scale, data->state0Flip, markerAnim);
        if (!marker) return false;
    }
    fall = makeState(data->state1, data->state1Scale, data->state1Flip, fallAnim);
    if (!fall) return false;
    fall->setCompleteListener([this](skel::TrackEntry&, int) { destroy(); });
    fall->setEventListener([this](skel::TrackEntry&, const skel::Event& event) {
        handleStrikeEvent(*fall, event, data->state1Scale, data->state1Flip != 0);
    });
    // Counts the strike events of the fall, taking at least 1 when the animation has none.
    hitTimes = static_cast<uint32_t>(std::max(1, fall->animated().eventCount(fallAnim, EVENT_ATTACK_BEGIN)));
    // Nothing is hit before the fall's first strike.
    ++firstSeqno;
    if (marker) {
        holder->addChild(marker.get());
        marker->setAnimation(0, markerAnim, true);
        // Without tracking time the marker stays where it was placed and only the fire delay runs.
        phase = traceLeft > 0.f ? PHASE_TRACKING : PHASE_WAITING;
    } else if (fireLeft > 0.f) {
        phase = PHASE_WAITING;
    } else {
        startFall();
    }
    refreshDisplay();
    return true;
}

void SkyfallProjectile::startFall() {
    if (marker) {
        marker->removeFromParentAndCleanup(true);
        marker = nullptr;
    }
    // Started only now, since the completion of this single play ends the projectile.
    fall->setAnimation(0, fallAnim, false);
    node->addChild(fall.get());
    phase = PHASE_FALLING;
}

void SkyfallProjectile::update(float dt) {
    switch (phase) {
        case PHASE_TRACKING:
            if (dt < traceLeft) {
                traceLeft -= dt;
                updatePhysics(dt);
            } else {
                // Time left over from dt is dropped: with 0.01 left and a dt of 0.03, waiting
                // begins at the next update with its full delay.
                phase = PHASE_WAITING;
            }
            break;
        case PHASE_WAITING:
            if (dt < fireLeft) {
                fireLeft -= dt;
            } else {
                startFall();
            }
            break;
        default:
            updateAttack();
            break;
    }
    refreshDisplay();
    // Replaces the order while not falling, one step further back than z alone would give: z 30.5
    // yields the base minus 31.
    if (phase != PHASE_FALLING)
        node->setLocalZOrder(DRAW_ORDER_BASE - static_cast<int>(std::floor(getZ() + 1.f)));
}

void SkyfallProjectile::updatePhysics(float) {
    BattleWorld* world = getScene();
    const Unit* target = world ? world->hero() : nullptr;
    if (!target) return;
    // Height is kept and only x and z follow the hero, each axis on its own, so a diagonal chase
    // covers more ground per update.
    setPos({approach(getX(), target->getX()), getY(), approach(getZ(), target->getZ())});
}

}  // namespace zol
