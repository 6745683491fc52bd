#pragma once

// Builds the projectile of a record: the kind its type names, initialised at the caster (or at
// the given point). Null, and nothing to enter, for an id without a record, an unknown type or a
// display that cannot be built; each of those logs one line (the asset loaders name the files).
namespace zol {

struct ProjectileData;
class Projectile;
class Unit;

namespace ProjectileFactory {

Projectile* make(int id, Unit* caster, float x, float y, float z);
// The same from a record, which must outlive the projectile.
Projectile* make(const ProjectileData* data, Unit* caster, float x, float y, float z);

}  // namespace ProjectileFactory

}  // namespace zol
