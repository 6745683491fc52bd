#pragma once

// A unit and a world small enough to drive UnitPhysics alone: the unit keeps the physics' owner
// side (walking permission and speed, air hits, root motion deltas, the landing rule of launched
// units) in plain fields and counts what the physics tells it; the world is a fixed walkable area.
#include <deque>
#include <vector>

#include "battle/BattleWorld.h"
#include "battle/Object.h"
#include "battle/ObjectType.h"
#include "battle/PhysicsOwner.h"
#include "battle/UnitPhysics.h"

namespace zol::test {

class TestWorld : public BattleWorld {
public:
    float minX = 80.f;
    float maxX = 816.f;
    float zMin = 100.f;
    float zMax = 400.f;
    bool dungeon = false;
    std::vector<engine::Vec2> debugPoints;

    bool isDungeon() const override { return dungeon; }
    void getCurrentBoundary(float* outMaxX, float* outMinX) const override {
        *outMaxX = maxX;
        *outMinX = minX;
    }
    float minZ() const override { return zMin; }
    float maxZ() const override { return zMax; }
    void drawDebugPoint(float x, float y) override { debugPoints.push_back({x, y}); }
};

class PhysicsTestUnit : public Object, public PhysicsOwner {
public:
    explicit PhysicsTestUnit(uint32_t id = 1) : Object(OBJECT_MOB, id), physics(this) {}

    UnitPhysics physics;
    bool walkable = true;
    int walkSpeed = 100;
    int airHits = 0;
    bool rootMotion = false;
    std::deque<engine::Vec2> rootDeltas;  // one per frame; none left means no displacement
    bool hasLandAnimation = true;

    int landings = 0;
    int bounces = 0;
    int jumpDowns = 0;
    std::vector<float> heightAtLanding;

    Object* physicsBody() override { return this; }
    bool canWalk() const override { return walkable; }
    int getWalkSpeed() const override { return walkSpeed; }
    int getAirHits() const override { return airHits; }
    bool isRootMotion() const override { return rootMotion; }
    engine::Vec2 getDeltaRootPos() override {
        if (rootDeltas.empty()) return {};
        engine::Vec2 d = rootDeltas.front();
        rootDeltas.pop_front();
        return d;
    }
    void setFacing(Facing f) override {
        Object::setFacing(f);
        physics.setDirX(f);
    }
    // A launched unit bounces on a hard landing and otherwise comes to lie; a jumper lands.
    void land() override {
        ++landings;
        heightAtLanding.push_back(physics.getY());
        if (physics.stance() == STANCE_FALL) {
            if (physics.bounce()) {
                ++bounces;
            } else {
                physics.setVY(0.f);
                physics.lie();
                airHits = 0;
            }
        } else if (hasLandAnimation) {
            physics.land();
        } else {
            physics.stopForcedStance();
        }
    }
    void playJumpDown() override { ++jumpDowns; }

    // Runs the physics for n frames of dt.
    void step(int n, float dt) {
        for (int i = 0; i < n; ++i) physics.refresh(dt);
    }
};

}  // namespace zol::test
