#pragma once

#include "battle/Projectile.h"

// A flying image ("projectile/" + the record's sprite + ".png", drawn pointing right) that goes
// straight along its facing until it has flown its range; its hit box is the image's extent.
namespace zol {

class StraightProjectile : public Projectile {
public:
    static constexpr const char* IMAGE_FOLDER = "projectile/";

    using Projectile::Projectile;

    // False when the image does not load (the texture cache names the file).
    bool init(Unit* caster, float x, float y, float z) override;
    void updatePhysics(float dt) override;

    float getTravelled() const { return travelled; }

private:
    float travelled = 0.f;
};

}  // namespace zol
