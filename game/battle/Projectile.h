#pragma once

#include <cstdint>
#include <vector>

#include "battle/Object.h"
#include "battle/Rect2D.h"
#include "engine/RefPtr.h"

// What a unit releases during a skill: a world object that carries its share of the skill's
// damage, tests every frame which hostile units its box touches, hits each of them at most once
// per strike number, and asks the world to remove it once it has flown, spent its strikes or
// finished its animation. The kinds differ in their picture and their movement; the factory picks
// one from the projectile record. A display that cannot be built fails init (the loader named the
// file), and the factory hands out nothing.
namespace engine {
class Node;
}
namespace skel {
class SkeletonNode;
struct Event;
}  // namespace skel

namespace zol {

struct ProjectileData;
class Unit;

class Projectile : public Object {
public:
    // Bits of the record's flags.
    static constexpr uint32_t FLAG_HIT_ADVANCES = 0x01;  // every hit starts the next strike
    static constexpr uint32_t FLAG_INTERVAL = 0x02;      // after the first hit, a strike every interval
    static constexpr uint32_t FLAG_EVENT_STRIKES =
        0x04;  // "attack_begin" events start strikes and set the box
    static constexpr uint32_t FLAG_SPENT_DESTROYS = 0x08;    // gone once its strikes are used up
    static constexpr uint32_t FLAG_LAUNCH_AT_CASTER = 0x10;  // the caster's position plus the offsets
    static constexpr uint32_t FLAG_HARMLESS = 0x20;          // no damage, no hit test
    enum Kind : int32_t { TYPE_STRAIGHT = 0, TYPE_SKYFALL = 1, TYPE_ANIM_STRAIGHT = 2 };
    // Local draw order in the battle layer: nearer (smaller depth) draws later.
    static constexpr int DRAW_ORDER_BASE = 1000;
    static constexpr const char* EVENT_ATTACK_BEGIN = "attack_begin";
    static constexpr const char* SLOT_ATTACK = "ba";
    static constexpr const char* SLOT_BODY = "bd";

    // data must outlive the projectile (the resource tables keep it).
    explicit Projectile(const ProjectileData* data);
    ~Projectile() override;
    Projectile(const Projectile&) = delete;
    Projectile& operator=(const Projectile&) = delete;

    // Takes owner, camp and facing from the caster and its launch point; subclasses build the
    // picture after this. False when they cannot.
    virtual bool init(Unit* caster, float x, float y, float z);
    // Splits the damage over the strikes; the facing reaches the picture.
    virtual void startCast(int32_t totalDamage);
    // The damage of the current strike on target, at least 1 while a share is left; 0 after.
    virtual int32_t calcDamage(const Unit* target) const;
    // Asks the world to remove it, once.
    virtual void destroy();
    virtual void updatePhysics(float dt);

    // --- Object ---
    void setFacing(Facing f) override;
    void update(float dt) override;
    void onEnterScene(const WorldPos* pos) override;
    void preExitScene() override;

    // Starts the next strike; with FLAG_SPENT_DESTROYS a projectile past its last one is destroyed.
    void incHitTimes();
    // Strikes every hostile unit its box touches that the current strike has not hit yet.
    void updateAttack();

    engine::Node* getNode() const { return node.get(); }
    const ProjectileData* getData() const { return data; }
    const GUID& getOwnerGuid() const { return ownerGuid; }
    uint32_t getFlags() const { return flags; }
    int32_t getKind() const { return type; }
    float getZTolerance() const { return zTolerance; }
    float getFlightSpeed() const { return flightSpeed; }
    const Rect2D& getLocalBodyBox() const { return bodyBox; }
    // The hit box in the world: the local box mirrored with the facing and moved by the position.
    Rect2D getWorldBox() const;
    uint32_t getFirstSeqno() const { return firstSeqno; }
    uint32_t getHitTimes() const { return hitTimes; }
    int32_t getTotalDamage() const { return totalDamage; }
    const std::vector<int32_t>& getShares() const { return shares; }
    bool isIntervalRunning() const { return intervalRunning; }
    bool isRemoved() const { return removed; }

protected:
    // The picture at the view position, nearer ones drawn over farther ones.
    void refreshDisplay();
    // Along the facing at flightSpeed; destroyed once the range is flown (it still moves that frame).
    void flyStraight(float dt, float& travelled);
    // Sets removed and asks the world; false when that was done already.
    bool requestRemoval();
    // An "attack_begin" of the animation drawn by skeleton: the box of slot "ba" named by the
    // event (at the scale the animation is drawn, mirrored with it), and with FLAG_EVENT_STRIKES
    // the next strike. Other events are ignored.
    void handleStrikeEvent(const skel::SkeletonNode& skeleton, const skel::Event& event, float scale = 1.f,
                           bool mirrored = false);
    // Whether it may still strike; an exploding flyer may not.
    virtual bool canStrike() const { return !removed; }

    GUID ownerGuid{};
    engine::RefPtr<engine::Node> node;
    uint32_t flags;
    int32_t type;
    int32_t speed;
    int32_t range;
    float zTolerance;
    const ProjectileData* data;
    float flightSpeed = 0.f;
    Rect2D bodyBox;
    uint32_t firstSeqno;
    uint32_t hitTimes;
    int32_t totalDamage = 0;
    std::vector<int32_t> shares;
    float intervalLeft = 0.f;
    bool intervalRunning = false;
    bool removed = false;

private:
    void attack(Unit* target);
};

}  // namespace zol
