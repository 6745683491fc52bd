#pragma once

#include <cstdint>
#include <map>
#include <set>

#include "battle/EventableObject.h"
#include "battle/GUID.h"
#include "battle/Rect2D.h"
#include "battle/WorldPos.h"

// The base of everything that lives in a battle: identity, position, facing, camp, the objects
// announced as in range and the record of which strikes already hit it. Objects are plain heap
// objects; the game scene owns them and lets them enter and leave its world. Null is ignored where
// an operation says so; a null object to measure or compare with is a programmer's mistake.
namespace zol {

class BattleWorld;

class Object : public EventableObject {
public:
    // Anything but FACING_RIGHT counts as left wherever the battle asks which way an object faces.
    enum Facing : int32_t { FACING_LEFT = -1, FACING_RIGHT = 1 };

    Object(uint32_t type, uint32_t id);

    virtual void setFacing(Facing f);
    virtual void beAttacked(Object* attacker);
    virtual void update(float dt);
    // pos may be null: the object keeps the position it has.
    virtual void onEnterScene(const WorldPos* pos);
    virtual void preExitScene();
    virtual void postExitScene();
    // Subclasses that override it bring the WorldPos form back with `using Object::initPos`.
    virtual void initPos(float a, float b);
    virtual Rect2D getBodyBox() const;
    // Movement goes through unit physics and the projectiles' own flight; these stay no-ops.
    virtual void moveForward(float d);
    virtual void moveBackward(float d);
    virtual void moveX(float d);
    virtual void moveY(float d);
    virtual void moveZ(float d);
    // Null is ignored.
    virtual void addInRangeObject(Object* other);

    void setScene(BattleWorld* world) { _scene = world; }
    void enterScene(BattleWorld* world, const WorldPos* pos);
    void exitScene();
    BattleWorld* getScene() const { return _scene; }
    bool isInDungeon() const;
    bool isInTown() const { return false; }
    bool isInField() const { return false; }

    const GUID& getGuid() const { return _guid; }
    uint32_t getId() const { return _id; }
    uint32_t getType() const { return _type; }

    void initPos(const WorldPos& v) { initPos(v.x, v.y); }
    void setX(float x) { _pos.x = x; }
    void setY(float y) { _pos.y = y; }
    void setPos(const WorldPos& p) { _pos = p; }
    const WorldPos& getPos() const { return _pos; }
    float getX() const { return _pos.x; }
    float getY() const { return _pos.y; }
    float getZ() const { return _pos.z; }
    float getViewX() const { return _pos.viewX(); }
    float getViewY() const { return _pos.viewY(); }

    float distance(const Object* o) const;
    float distanceX(const Object* o) const;
    float distanceZ(const Object* o) const;

    Facing getFacing() const { return _facing; }
    bool facesRight() const { return _facing == FACING_RIGHT; }
    // Equal x turns the caller right; null does nothing.
    void setFacingTo(Object* o);

    int32_t getCamp() const { return _camp; }
    void setCamp(int32_t camp) { _camp = camp; }
    bool isHostile(const Object* o) const;

    const std::set<GUID>& getInRange() const { return _inRange; }
    void removeInRangeObject(Object* o);

    uint32_t getAttackSeqno() const { return _attackSeqno; }
    void nextAttackSeqno() { ++_attackSeqno; }
    // One strike hits each target once: true, and remembered, only when the attacker's current
    // strike is newer than the last of its strikes that hit this object.
    bool registerHit(const Object& attacker);
    // The attacker's latest strike that hit this object, 0 when none did.
    uint32_t lastHitSeqno(const Object& attacker) const;

private:
    GUID _guid;
    uint32_t _id;
    uint32_t _type;
    BattleWorld* _scene = nullptr;
    WorldPos _pos;
    std::set<GUID> _inRange;
    int32_t _camp = 0;
    Facing _facing = FACING_RIGHT;
    uint32_t _attackSeqno;
    std::map<uint64_t, uint32_t> _hitRecords;
};

}  // namespace zol
