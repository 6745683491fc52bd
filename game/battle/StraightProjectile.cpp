/*
 * Builds the projectile's image and hit box once at init, then leaves each physics step to the
 * base class's straight flight, handing it the travelled distance kept here.
 */
#include "battle/StraightProjectile.h"

#include <algorithm>

#include "data/BattleRecords.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"

namespace zol {

bool StraightProjectile::init(Unit* caster, float x, float y, float z) {
    if (!Projectile::init(caster, x, y, z)) return false;
    // From the shared atlas, so it batches with the skeletons it flies among.
    engine::Sprite* image = engine::Sprite::createWithSpriteFrame(
        engine::TextureCache::instance().addImagePacked(IMAGE_FOLDER + data->sprite + ".png"));
    if (!image) return false;
    node = image;
    const engine::Rect extent = image->getBoundingBox();
    const float x0 = extent.getMinX(), x1 = extent.getMaxX();
    const float y0 = extent.getMinY(), y1 = extent.getMaxY();
    // Each pair is sorted, so minimum stays at or below maximum whichever way round the extent
    // reports its edges.
    bodyBox = {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
    refreshDisplay();
    flightSpeed = static_cast<float>(speed);
    return true;
}

void StraightProjectile::updatePhysics(float dt) {
    flyStraight(dt, travelled);
}

}  // namespace zol
