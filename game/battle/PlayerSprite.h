#pragma once

#include "battle/UnitSprite.h"

namespace zol {

// The hero's sprite: the preloaded skeleton "main" at scale 1, weapons swapped by number, damage
// numbers in the hero's colours.
class PlayerSprite : public UnitSprite {
public:
    static PlayerSprite* createWithFile(const std::string& path, float skeletonScale,
                                        SpriteEventHandler* handler);
    static PlayerSprite* createWithData(std::shared_ptr<const skel::SkeletonData> data, float skeletonScale,
                                        SpriteEventHandler* handler);

    // Shows the weapon numbered n in "wsc", "wqd" and "wqq", in that order, stopping at the first slot
    // that refuses (those before stay changed); true when all three took it.
    bool swapWeaponById(int n);

protected:
    PlayerSprite() = default;
    bool isHeroSprite() const override { return true; }
};

// Sets the attachment named by the decimal text of n in each slot in order; false at the first
// refusal, or without a skeleton.
bool swapWeaponSlots(UnitSprite& sprite, int n);

}  // namespace zol
