/*
 * Units join through add(), which makes this world their scene, and what they then ask of it lands
 * in public containers for a test to read. Requests are recorded, not carried out: a unit passed
 * to removeUnit stays in the list. The world keeps plain pointers, so the units must outlive its
 * use of them.
 */
#pragma once

// A battle world for units that fight without a game scene: it lists its units by camp for the
// hit test and records what the units ask of the scene (deaths, removals, shakes, slow motion,
// combo hits, health bars). CombatTestUnit is a unit whose body box and strike counts are given
// in plain fields, so the combat rules run without a skeleton.
#include <map>
#include <string>
#include <vector>

#include "battle/BattleWorld.h"
#include "battle/Camp.h"
#include "battle/ObjectType.h"
#include "battle/Unit.h"

namespace zol::test {

class CombatWorld : public BattleWorld {
public:
    struct Shake {
        int type;
        float seconds;
        bool flag;
    };
    float minX = 0.f, maxX = 2000.f, zMin = 0.f, zMax = 1000.f;
    std::vector<Unit*> units;
    std::vector<Unit*> died, removed;
    std::vector<Shake> shakes;
    // Type and seconds of each request, in call order.
    std::vector<std::pair<int, float>> slowMotions;
    // Hits per camp; a camp without hits has no entry.
    std::map<int32_t, int> comboHits;
    std::vector<bool> warnings;
    // Old and new percentage; the id that came with them is dropped.
    std::vector<std::pair<int, int>> bloodBars;
    struct Spawn {
        int dataId;
        float x, mapY, height, delay;
        int smoke;
        // Compares every field, floats exactly, so a test can match whole spawn records.
        friend bool operator==(const Spawn&, const Spawn&) = default;
    };
    std::vector<Spawn> spawns;

    bool isDungeon() const override { return false; }
    void getCurrentBoundary(float* outMaxX, float* outMinX) const override {
        *outMaxX = maxX;
        *outMinX = minX;
    }
    float minZ() const override { return zMin; }
    float maxZ() const override { return zMax; }
    void drawDebugPoint(float, float) override {}

    // Hostility is judged from the asking unit's side. Dead units stay listed but are skipped
    // here, and the result keeps the order of add().
    std::vector<Unit*> getOppositeUnits(const Unit& unit) override {
        std::vector<Unit*> out;
        for (Unit* u : units)
            if (u != &unit && u->isAlive() && unit.isHostile(u)) out.push_back(u);
        return out;
    }
    void shakeCamera(int type, float seconds, bool flag) override { shakes.push_back({type, seconds, flag}); }
    void startSlowMotion(int type, float seconds) override { slowMotions.emplace_back(type, seconds); }
    void incComboNumber(int32_t camp) override { ++comboHits[camp]; }
    void unitDie(Unit* unit) override { died.push_back(unit); }
    void removeUnit(Unit* unit) override { removed.push_back(unit); }
    void updateBloodBar(uint32_t, int oldPct, int newPct) override { bloodBars.emplace_back(oldPct, newPct); }
    void setLowHealthWarning(bool on) override { warnings.push_back(on); }
    // No mob is created, so the caller gets null and only the record remains.
    Unit* genMob(int dataId, float x, float mapY, float height, float delay, int smoke) override {
        spawns.push_back({dataId, x, mapY, height, delay, smoke});
        return nullptr;
    }

    // Adding a unit twice would list it twice among the opponents.
    void add(Unit& unit) {
        unit.setScene(this);
        units.push_back(&unit);
    }
};

class CombatTestUnit : public Unit {
public:
    CombatTestUnit(uint32_t type, uint32_t id, int32_t camp) : Unit(type, id) {
        setCamp(camp);
        hp = maxHp = 1000;
    }

    // Relative to the unit; getBodyBox converts it on each call, so a change counts at once.
    Rect2D localBody{-20.f, 0.f, 20.f, 100.f};
    std::map<std::string, int> strikesPerAct;
    int dataId = 0;

    Rect2D getBodyBox() const override { return toWorld(localBody); }
    // An act without an entry has no strikes; the flag makes no difference.
    int countActStrikes(const std::string& act, bool) const override {
        auto it = strikesPerAct.find(act);
        return it == strikesPerAct.end() ? 0 : it->second;
    }
    int getDataId() const override { return dataId; }
    // The physics and the object each take a position, so both are set to keep them in step.
    void place(float x, float y, float z) {
        getPhysics().reset(x, y, z);
        setPos({x, y, z});
    }
    // Hands an event straight to the unit's handler, with no animation needed to raise it.
    void send(int32_t type, Rect2D box = {}, int32_t intValue = 0) {
        SpriteEvent e;
        e.type = type;
        e.box = box;
        e.intValue = intValue;
        onSpriteEvent(e);
    }
    void setDeathStance(int32_t s) { deathStance = s; }
};

}  // namespace zol::test
