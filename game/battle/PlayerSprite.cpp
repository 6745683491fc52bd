/*
 * Builds hero sprites from a file or from skeleton data already loaded, and changes the weapon
 * picture by attachment name. Both creators run initCommon with the handler before init and hand
 * the result of init to engine::finishCreate. The slot change is a free function on UnitSprite, so
 * it does not depend on PlayerSprite.
 */
#include "battle/PlayerSprite.h"

#include <string>

#include "engine/Factory.h"
#include "skel/SkeletonNode.h"

namespace zol {

PlayerSprite* PlayerSprite::createWithFile(const std::string& path, float skeletonScale,
                                           SpriteEventHandler* handler) {
    auto* sprite = new PlayerSprite();
    sprite->initCommon(handler);
    return engine::finishCreate(sprite, sprite->init(path, skeletonScale));
}

PlayerSprite* PlayerSprite::createWithData(std::shared_ptr<const skel::SkeletonData> data,
                                           float skeletonScale, SpriteEventHandler* handler) {
    auto* sprite = new PlayerSprite();
    sprite->initCommon(handler);
    sprite->source = "main";
    return engine::finishCreate(sprite, sprite->init(std::move(data), skeletonScale));
}

bool PlayerSprite::swapWeaponById(int n) {
    return swapWeaponSlots(*this, n);
}

bool swapWeaponSlots(UnitSprite& sprite, int n) {
    skel::SkeletonNode* skeleton = sprite.getSkeleton();
    if (!skeleton) return false;
    // For n = 3, each slot is asked for the attachment "3".
    const std::string name = std::to_string(n);
    for (const char* slot : {"wsc", "wqd", "wqq"})
        if (!skeleton->setAttachment(slot, name)) return false;
    return true;
}

}  // namespace zol
