/*
 * Turns a projectile record, given by id or directly, into an initialised object of the class its
 * type calls for. The id version only looks up the record and passes it on. The caller gets a raw
 * pointer it must take over, or null when the record is absent, the type is unknown or init fails.
 */
#include "battle/ProjectileFactory.h"

#include <memory>

#include "battle/AnimStraightProjectile.h"
#include "battle/SkyfallProjectile.h"
#include "battle/StraightProjectile.h"
#include "data/BattleRecords.h"
#include "data/ResourceManager.h"
#include "engine/Log.h"

namespace zol::ProjectileFactory {

Projectile* make(int id, Unit* caster, float x, float y, float z) {
    const ProjectileData* data = ResourceManager::instance().getProjectileData(id);
    if (!data) {
        engine::log("battle: projectile.json has no projectile %d", id);
        return nullptr;
    }
    return make(data, caster, x, y, z);
}

Projectile* make(const ProjectileData* data, Unit* caster, float x, float y, float z) {
    if (!data) return nullptr;
    std::unique_ptr<Projectile> p;
    switch (data->type) {
        case Projectile::TYPE_ANIM_STRAIGHT:
            p = std::make_unique<AnimStraightProjectile>(data);
            break;
        case Projectile::TYPE_SKYFALL:
            p = std::make_unique<SkyfallProjectile>(data);
            break;
        case Projectile::TYPE_STRAIGHT:
            p = std::make_unique<StraightProjectile>(data);
            break;
        default:
            engine::log("battle: projectile %d in projectile.json has the unknown type %d", data->id,
                        data->type);
            return nullptr;
    }
    // On failure the unique_ptr deletes the half-built projectile; release gives up ownership only
    // after init has succeeded.
    if (!p->init(caster, x, y, z)) return nullptr;
    return p.release();
}

}  // namespace zol::ProjectileFactory
