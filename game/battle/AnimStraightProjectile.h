#pragma once

#include <string>

#include "battle/Projectile.h"

// A flying skeletal animation (the skeleton named by the record's sprite): "fly" looping while it
// goes straight, its hit box the bounding box "bd" of slot "bd"; destroyed, it plays "explode"
// once, neither moving nor striking, and leaves when that is done.
namespace skel {
struct TrackEntry;
}

namespace zol {

class AnimStraightProjectile : public Projectile {
public:
    static constexpr const char* ANIM_FLY = "fly";
    static constexpr const char* ANIM_EXPLODE = "explode";

    using Projectile::Projectile;
    ~AnimStraightProjectile() override;

    // False without a skeleton name or skeleton (the loader names a missing package).
    bool init(Unit* caster, float x, float y, float z) override;
    void update(float dt) override;
    void destroy() override;
    void updatePhysics(float dt) override;

    bool isExploding() const { return exploding; }
    float getTravelled() const { return travelled; }
    skel::SkeletonNode* getSkeleton() const;

protected:
    bool canStrike() const override { return !exploding && Projectile::canStrike(); }

private:
    void onComplete(const skel::TrackEntry& entry);

    float travelled = 0.f;
    bool exploding = false;
};

}  // namespace zol
