#pragma once

#include "battle/UnitSprite.h"

namespace zol {

// A mob's sprite: its skeleton from "mob/<name>" or preloaded data, then its skin. A skin the
// skeleton does not have is logged naming the skeleton, and the default skin stays.
class MobSprite : public UnitSprite {
public:
    static MobSprite* createWithFile(const std::string& name, float skeletonScale,
                                     SpriteEventHandler* handler, const std::string& skin);
    static MobSprite* createWithData(std::shared_ptr<const skel::SkeletonData> data, float skeletonScale,
                                     SpriteEventHandler* handler, const std::string& skin);

    // As PlayerSprite::swapWeaponById.
    bool swapWeaponById(int n);

protected:
    MobSprite() = default;
    virtual bool init(const std::string& name, float skeletonScale, const std::string& skin);
    virtual bool init(std::shared_ptr<const skel::SkeletonData> data, float skeletonScale,
                      const std::string& skin);

private:
    using UnitSprite::init;
    void applySkin(const std::string& skin);
};

}  // namespace zol
