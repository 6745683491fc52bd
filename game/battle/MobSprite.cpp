/*
 * Builds mob sprites in two steps: the static creators construct the object and set up its event
 * handler, then one of the init overloads loads the skeleton by name or takes shared data. Both
 * overloads end in applySkin, and their result goes to finishCreate with the sprite.
 */
#include "battle/MobSprite.h"

#include "battle/PlayerSprite.h"
#include "engine/Factory.h"
#include "engine/Log.h"

namespace zol {

MobSprite* MobSprite::createWithFile(const std::string& name, float skeletonScale,
                                     SpriteEventHandler* handler, const std::string& skin) {
    auto* sprite = new MobSprite();
    sprite->initCommon(handler);
    return engine::finishCreate(sprite, sprite->init(name, skeletonScale, skin));
}

MobSprite* MobSprite::createWithData(std::shared_ptr<const skel::SkeletonData> data, float skeletonScale,
                                     SpriteEventHandler* handler, const std::string& skin) {
    auto* sprite = new MobSprite();
    sprite->initCommon(handler);
    return engine::finishCreate(sprite, sprite->init(std::move(data), skeletonScale, skin));
}

bool MobSprite::init(const std::string& name, float skeletonScale, const std::string& skin) {
    source = "mob/" + name;
    if (!GameNode::init() || !prepareMainUnit(source + ".json", source + ".atlas", skeletonScale))
        return false;
    applySkin(skin);
    return true;
}

bool MobSprite::init(std::shared_ptr<const skel::SkeletonData> data, float skeletonScale,
                     const std::string& skin) {
    if (!UnitSprite::init(std::move(data), skeletonScale)) return false;
    applySkin(skin);
    return true;
}

void MobSprite::applySkin(const std::string& skin) {
    // An empty name asks for no skin, so nothing is set or logged. A missing skin does not make
    // init fail.
    if (skin.empty() || setSkin(skin)) return;
    engine::log("sprite: %s has no skin '%s'", source.c_str(), skin.c_str());
}

bool MobSprite::swapWeaponById(int n) {
    return swapWeaponSlots(*this, n);
}

}  // namespace zol
