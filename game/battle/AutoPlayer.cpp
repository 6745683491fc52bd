/*
 * Each call to drive() makes one decision in a fixed order: cast a skill, walk to an item, walk on
 * to the section's edge, or close in and strike. The first that applies ends the frame. Decisions
 * leave only as button presses and releases on the joystick. Between frames the object remembers
 * which directions it holds down, which item it is chasing and for how long, and which items it
 * gave up on.
 */
#include "battle/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "battle/GameScene.h"
#include "battle/PickupObj.h"
#include "battle/Player.h"
#include "battle/Unit.h"
#include "data/ResourceManager.h"

namespace zol {

namespace {

// The nearest living enemy by floor distance; ties go to the first in the world's list.
const Unit* nearestEnemy(const GameScene& scene, const Unit& hero) {
    const Unit* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (const Unit* u : scene.getUnits()) {
        if (u == &hero || u->getCamp() == hero.getCamp() || !u->isAlive()) continue;
        const float d = std::hypot(u->getX() - hero.getX(), u->getZ() - hero.getZ());
        if (d < bestDistance) {
            bestDistance = d;
            best = u;
        }
    }
    return best;
}

// The SP a chain's skill costs as the hero owns it, or -1 when it cannot be cast now.
int readyCost(const Player& hero, int chain) {
    if (!hero.checkHasSkill(chain)) return -1;
    const int id = hero.getChainSkill(chain);
    const SkillData* data = ResourceManager::instance().getSkillData(id);
    if (!data || hero.isSkillCooling(id)) return -1;
    return data->conSp;
}

constexpr int HP_POTION = 2200;

float floorDistance(const Object& a, const Object& b) { return std::hypot(a.getX() - b.getX(), a.getZ() - b.getZ()); }

}  // namespace

const PickupObj* AutoPlayer::itemToCollect(const GameScene& scene, const Unit& hero, const Unit* enemy) {
    // Integer division rounds down, so 399 of 1000 hit points is 39 percent and counts as low,
    // while 400 is 40 and does not. The maxHp test prevents a division by zero.
    const bool low = hero.maxHp > 0 && hero.hp * 100 / hero.maxHp < LOW_HP_PCT;
    const bool safe = !enemy || floorDistance(*enemy, hero) > SAFE_DISTANCE;
    float maxX = 0.f, minX = 0.f;
    scene.getCurrentBoundary(&maxX, &minX);
    const PickupObj* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (const PickupObj* item : scene.getPickups()) {
        if (item->getPickState() > PickupObj::PICK_RESTING || _leftItems.count(item->getId())) continue;
        // With a foe near, only a health potion for a low hero is worth the walk.
        if (!safe && !(low && item->getItemId() == HP_POTION)) continue;
        // Items outside the current section or off the floor are skipped, as walking there would
        // only use up the patience count.
        if (item->getX() < minX || item->getX() > maxX || item->getZ() < scene.minZ() || item->getZ() > scene.maxZ())
            continue;
        const float d = floorDistance(*item, hero);
        if (d < bestDistance) {
            bestDistance = d;
            best = item;
        }
    }
    if (!best) return nullptr;
    // The patience count belongs to one item, so it starts over when another becomes the nearest.
    // Frames in which a skill is cast do not count, because drive() returns before coming here.
    if (best->getId() != _chasedItem) {
        _chasedItem = best->getId();
        _chaseFrames = 0;
    }
    // The 181st counted frame gives the item up. This call then returns null, and the next one
    // chooses among the remaining items.
    if (++_chaseFrames > PICKUP_PATIENCE) {
        _leftItems.insert(best->getId());
        return nullptr;
    }
    return best;
}

// Foes are counted in three overlapping zones, then the skills are tried from the most to the
// least urgent. At most one key is pressed per call.
bool AutoPlayer::castSkill(const GameScene& scene, const Player& hero) {
    int crowd = 0, inLine = 0, onScreen = 0;
    for (const Unit* u : scene.getUnits()) {
        if (u == &hero || u->getCamp() == hero.getCamp() || !u->isAlive()) continue;
        const float dx = u->getX() - hero.getX();
        const float dz = std::fabs(u->getZ() - hero.getZ());
        if (std::fabs(dx) <= SCREEN_HALF_X) ++onScreen;
        if (std::fabs(dx) <= CROWD_RANGE_X && dz <= CROWD_DEPTH) ++crowd;
        // A foe at exactly the hero's x counts as ahead only when the hero faces right.
        const bool ahead = (dx >= 0.f) == hero.facesRight();
        if (ahead && std::fabs(dx) <= WAVE_RANGE_X && dz <= DEPTH_ALIGN) ++inLine;
    }
    // Without a foe on the screen no skill is cast, even with low hit points or full SP.
    if (onScreen == 0) return false;
    const bool low = hero.maxHp > 0 && hero.hp * 100 / hero.maxHp < LOW_HP_PCT;
    const int whirl = readyCost(hero, Player::CHAIN_SKILL_1);
    const int wave = readyCost(hero, Player::CHAIN_SKILL_2);
    const int thunder = readyCost(hero, Player::CHAIN_SKILL_3);
    // A cost of -1 marks a skill that is not ready and must fail here, since any SP would
    // otherwise cover it.
    auto affords = [&hero](int cost) { return cost >= 0 && hero.sp >= cost; };
    // SP kept for the thunder art while it is ready, unless the bar is full and would waste its refill.
    const bool full = hero.sp >= hero.maxSp;
    // With 100 SP of 150, a cost of 20 and a ready thunder cost of 90, only 80 would remain, so
    // the cast is refused. If thunder is not ready, max() turns its -1 into 0 and only the cost
    // itself matters.
    auto spares = [&](int cost) { return affords(cost) && (full || hero.sp - cost >= std::max(thunder, 0)); };
    // The thunder art strikes the whole screen and breaks out of a hit: for a crowd, for many on
    // the screen, for a hero low or held in hits (knives and arrows from afar) with the bar full.
    const bool held = !hero.canAttack() && hero.getBattleState() == BATTLE_HURT;
    const bool thunderNow = crowd >= 3 || onScreen >= 4 || low || (full && (crowd >= 2 || held));
    Joystick::Key key = Joystick::KEY_NONE;
    // This test comes before the canAttack() check because the thunder art may be used while the
    // hero is held in a hit; the other two skills need a hero free to act. The whirlwind may dip
    // into the thunder reserve for two or more foes, but not for a single one.
    if (affords(thunder) && thunderNow) key = Joystick::KEY_BUTTON4;
    else if (!hero.canAttack()) return false;
    else if (affords(whirl) && (crowd >= 2 || (crowd >= 1 && spares(whirl)))) key = Joystick::KEY_BUTTON2;
    else if (inLine >= 1 && spares(wave)) key = Joystick::KEY_BUTTON3;
    if (key == Joystick::KEY_NONE) return false;
    _joystick.pressButton(key);
    return true;
}

// Sends only changes to the joystick, so callers can state the wanted direction every frame. Just
// the four direction keys may be passed: the key is an unchecked index into the four entries of
// _held.
void AutoPlayer::hold(Joystick::Key direction, bool on) {
    bool& held = _held[static_cast<size_t>(direction)];
    if (held == on) return;
    held = on;
    if (on) _joystick.pressButton(direction);
    else _joystick.releaseButton(direction);
}

void AutoPlayer::releaseAll() {
    for (Joystick::Key k : {Joystick::KEY_UP, Joystick::KEY_DOWN, Joystick::KEY_LEFT, Joystick::KEY_RIGHT})
        hold(k, false);
}

// Inside the range both keys of an axis are released. With rangeX 110, a dx of 120 holds right,
// -120 holds left and 50 holds neither. rangeX must not be negative, or both could be held at
// once.
void AutoPlayer::walkToward(const Unit& hero, float x, float z, float rangeX) {
    const float dx = x - hero.getX();
    const float dz = z - hero.getZ();
    hold(Joystick::KEY_RIGHT, dx > rangeX);
    hold(Joystick::KEY_LEFT, dx < -rangeX);
    hold(Joystick::KEY_UP, dz > DEPTH_ALIGN);
    hold(Joystick::KEY_DOWN, dz < -DEPTH_ALIGN);
}

void AutoPlayer::drive(const GameScene& scene) {
    const Unit* hero = scene.heroUnit();
    // Directions are released here, as otherwise a key held when the hero died would stay pressed.
    if (!hero || !hero->isAlive()) {
        releaseAll();
        return;
    }
    // A hero that is not a Player skips the skills and still walks and strikes. After a cast, held
    // directions stay as they were until the next frame.
    if (const auto* player = dynamic_cast<const Player*>(hero); player && castSkill(scene, *player)) return;
    const Unit* enemy = nearestEnemy(scene, *hero);
    if (const PickupObj* item = itemToCollect(scene, *hero, enemy)) {
        walkToward(*hero, item->getX(), item->getZ(), PICKUP_RANGE_X);
        return;
    }
    if (!enemy) {
        // Nothing to fight here: on to the next section, along the middle of the floor.
        float maxX = 0.f, minX = 0.f;
        scene.getCurrentBoundary(&maxX, &minX);
        // A range of 0 keeps the hero walking until it reaches the section's right boundary.
        walkToward(*hero, maxX, (scene.minZ() + scene.maxZ()) * 0.5f, 0.f);
        return;
    }
    // Runs even when the foe is already in range, because this is what releases the directions
    // held during the approach.
    walkToward(*hero, enemy->getX(), enemy->getZ(), STRIKE_RANGE_X);
    const float dx = enemy->getX() - hero->getX();
    const bool inRange = std::fabs(dx) <= STRIKE_RANGE_X && std::fabs(enemy->getZ() - hero->getZ()) <= DEPTH_ALIGN;
    if (!inRange) return;
    // Closer than 25 along x the facing is not corrected, so a foe almost on top of the hero does
    // not make it turn back and forth.
    const bool facesEnemy = (dx >= 0.f) == hero->facesRight() || std::fabs(dx) < TOO_CLOSE_X;
    // For a dx of -60 while facing right, left is held for this frame; the next walkToward()
    // releases it, as 60 lies within the strike range.
    if (!facesEnemy) {
        // A tap toward the enemy turns the hero round.
        hold(dx > 0.f ? Joystick::KEY_RIGHT : Joystick::KEY_LEFT, true);
        return;
    }
    _joystick.pressButton(Joystick::KEY_BUTTON1);
}

}  // namespace zol
