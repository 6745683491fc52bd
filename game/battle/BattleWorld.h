#pragma once

// What battle objects and their physics read from the world they are in. The game scene is the
// one world; objects and physics see only this much of it, so they build and test without it.
namespace zol {

class BattleWorld {
public:
    virtual ~BattleWorld() = default;

    virtual bool isDungeon() const = 0;
    // The walkable x range of the battle section the hero is in.
    virtual void getCurrentBoundary(float* maxX, float* minX) const = 0;
    virtual float minZ() const = 0;
    virtual float maxZ() const = 0;
    // A debugging mark at a view position; it has no effect on the battle.
    virtual void drawDebugPoint(float x, float y) = 0;

    // Clamps into the walkable area. The lower bound is applied first, so a range whose lower
    // bound lies above its upper one leaves the value at the upper bound.
    void trimXZ(float* x, float* z) const;
};

}  // namespace zol
