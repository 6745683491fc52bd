/*
 * Drives a projectile through two phases told apart by the exploding flag. init() builds the
 * skeleton and starts the flight loop, and the base update moves it until destroy() switches to
 * the explosion. From then on updates stop, and the skeleton's complete callback asks for removal.
 */
#include "battle/AnimStraightProjectile.h"

#include "battle/BoundingBox.h"
#include "data/BattleRecords.h"
#include "data/ResourceManager.h"
#include "engine/Log.h"
#include "skel/Animation.h"
#include "skel/SkeletonNode.h"

namespace zol {

AnimStraightProjectile::~AnimStraightProjectile() {
    // The node may outlive this object (the autorelease pool); its callbacks must not reach it.
    if (skel::SkeletonNode* skeleton = getSkeleton()) {
        skeleton->setCompleteListener(nullptr);
        skeleton->setEventListener(nullptr);
    }
}

skel::SkeletonNode* AnimStraightProjectile::getSkeleton() const {
    // The unchecked cast relies on init() storing a skeleton node here; before that the result is
    // null.
    return static_cast<skel::SkeletonNode*>(node.get());
}

bool AnimStraightProjectile::init(Unit* caster, float x, float y, float z) {
    // The base init comes first because the steps below rely on the record in data.
    if (!Projectile::init(caster, x, y, z)) return false;
    if (data->sprite.empty()) {
        engine::log("battle: projectile %d names no skeleton", data->id);
        return false;
    }
    skel::SkeletonNode* skeleton = ResourceManager::instance().makeSkeletonAnimation(data->sprite);
    if (!skeleton) return false;
    node = skeleton;
    // Both listeners capture this, which is why the destructor has to clear them.
    skeleton->setCompleteListener([this](skel::TrackEntry& entry, int) { onComplete(entry); });
    skeleton->setEventListener(
        [this](skel::TrackEntry&, const skel::Event& event) { handleStrikeEvent(*getSkeleton(), event); });
    skeleton->setAnimation(0, ANIM_FLY, true);
    getBoundingBox(bodyBox, *skeleton, SLOT_BODY, SLOT_BODY);
    refreshDisplay();
    flightSpeed = static_cast<float>(speed);
    return true;
}

void AnimStraightProjectile::update(float dt) {
    // Skipping the base update freezes the projectile where it burst; its end now depends on the
    // animation finishing, not on this function.
    if (exploding) return;
    Projectile::update(dt);
}

void AnimStraightProjectile::updatePhysics(float dt) {
    flyStraight(dt, travelled);
}

void AnimStraightProjectile::destroy() {
    // A second call during the explosion must not restart the animation, or repeated hits could
    // keep the object from leaving.
    if (exploding || removed) return;
    // A skeleton without an explosion leaves at once rather than never.
    if (!getSkeleton() || !getSkeleton()->setAnimation(0, ANIM_EXPLODE, false)) {
        requestRemoval();
        return;
    }
    // Set only once the explosion has really started, as onComplete() ignores completions without
    // this flag.
    exploding = true;
}

void AnimStraightProjectile::onComplete(const skel::TrackEntry& entry) {
    // The looping flight animation can report completions too, so both the flag and the name are
    // checked before removal.
    if (!exploding || !entry.animation || entry.animation->name() != ANIM_EXPLODE) return;
    requestRemoval();
}

}  // namespace zol
