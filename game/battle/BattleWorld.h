#pragma once

#include <cstdint>
#include <vector>

// What battle objects and their physics read from the world they are in. The game scene is the
// one world; objects and physics see only this much of it, so they build and test without it.
namespace engine {
class Node;
}

namespace zol {

class Object;
class PickupObj;
class Reactor;
class Projectile;
class Unit;
struct Reward;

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

    // --- what units ask during combat; a world without units answers none and ignores the rest ---
    // The living units hostile to unit, in the order hits are tested.
    virtual std::vector<Unit*> getOppositeUnits(const Unit& unit) {
        (void)unit;
        return {};
    }
    // Props that a melee strike of unit may break.
    virtual std::vector<Object*> getAttackableObjects(const Unit& unit) {
        (void)unit;
        return {};
    }
    virtual void shakeCamera(int type, float seconds, bool flag) {
        (void)type, (void)seconds, (void)flag;
    }
    virtual void startSlowMotion(int type, float seconds) { (void)type, (void)seconds; }
    virtual void incComboNumber(int32_t camp) { (void)camp; }
    // A unit became a corpse; a dead one leaves at the start of the next frame.
    virtual void unitDie(Unit* unit) { (void)unit; }
    virtual void removeUnit(Unit* unit) { (void)unit; }
    virtual void updateBloodBar(uint32_t objectType, int oldPct, int newPct) {
        (void)objectType, (void)oldPct, (void)newPct;
    }
    virtual void setLowHealthWarning(bool on) { (void)on; }
    virtual void updateSpBar(int oldPct, int newPct) { (void)oldPct, (void)newPct; }
    virtual void updateSpBtn(int sp) { (void)sp; }
    // Battle time in milliseconds, the clock of skill cooldowns.
    virtual int64_t elapsedMs() const { return 0; }
    // A new mob of that data id at a map position (x, mapY) and height; delay in seconds, smoke 1
    // plays the spawn smoke. Null when none was made.
    virtual Unit* genMob(int dataId, float x, float mapY, float height, float delay, int smoke) {
        (void)dataId, (void)x, (void)mapY, (void)height, (void)delay, (void)smoke;
        return nullptr;
    }
    // Where damage numbers float (the HUD); null shows none.
    virtual engine::Node* damageNumberParent() { return nullptr; }
    // The floor point at the centre of the camera's view.
    virtual void getViewportGroundCenter(float* x, float* z) const {
        float maxX = 0.f;
        float minX = 0.f;
        getCurrentBoundary(&maxX, &minX);
        *x = (minX + maxX) * 0.5f;
        *z = (minZ() + maxZ()) * 0.5f;
    }

    // --- props and dropped items; a world without them ignores these ---
    // Called by their onEnterScene and preExitScene: they join the world and show, or stop showing.
    virtual void enter(Reactor* prop) { (void)prop; }
    virtual void exit(Reactor* prop) { (void)prop; }
    virtual void enter(PickupObj* pickup) { (void)pickup; }
    virtual void exit(PickupObj* pickup) { (void)pickup; }
    // The object stays valid until the next frame.
    virtual void removeReactor(Reactor* prop) { (void)prop; }
    virtual void removePickupObj(PickupObj* pickup) { (void)pickup; }
    // One pickup per reward at the object's position raised by height.
    virtual void genPickupObjs(const std::vector<Reward>& rewards, const Object& from, float height) {
        (void)rewards, (void)from, (void)height;
    }
    // --- what projectiles ask; a world that takes none makes casters fire nothing ---
    virtual bool takesProjectiles() const { return false; }
    // The world owns an entered projectile until it deletes it between frames.
    virtual void enter(Projectile* projectile) { (void)projectile; }
    virtual void exit(Projectile* projectile) { (void)projectile; }
    // Deleted at the start of the next frame; it stays valid until then.
    virtual void removeProjectile(Projectile* projectile) { (void)projectile; }
    // The units of other camps than object's, in the order hits are tested.
    virtual std::vector<Unit*> getOppositeUnitsOf(const Object& object) {
        (void)object;
        return {};
    }
    // The level's finish condition was met: nothing more is hit.
    virtual bool isBattleOver() const { return false; }
    // The unit sky strikes follow; null when there is none.
    virtual Unit* hero() const { return nullptr; }

    // Clamps into the walkable area. The lower bound is applied first, so a range whose lower
    // bound lies above its upper one leaves the value at the upper bound.
    void trimXZ(float* x, float* z) const;
};

}  // namespace zol
