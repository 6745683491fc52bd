#include "battle/AutoPlayer.h"

#include <cmath>
#include <limits>

#include "battle/GameScene.h"
#include "battle/Unit.h"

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

}  // namespace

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
    if (!hero || !hero->isAlive()) {
        releaseAll();
        return;
    }
    const Unit* enemy = nearestEnemy(scene, *hero);
    if (!enemy) {
        // Nothing to fight here: on to the next section, along the middle of the floor.
        float maxX = 0.f, minX = 0.f;
        scene.getCurrentBoundary(&maxX, &minX);
        walkToward(*hero, maxX, (scene.minZ() + scene.maxZ()) * 0.5f, 0.f);
        return;
    }
    walkToward(*hero, enemy->getX(), enemy->getZ(), STRIKE_RANGE_X);
    const float dx = enemy->getX() - hero->getX();
    const bool inRange = std::fabs(dx) <= STRIKE_RANGE_X && std::fabs(enemy->getZ() - hero->getZ()) <= DEPTH_ALIGN;
    if (!inRange) return;
    const bool facesEnemy = (dx >= 0.f) == hero->facesRight() || std::fabs(dx) < TOO_CLOSE_X;
    if (!facesEnemy) {
        // A tap toward the enemy turns the hero round.
        hold(dx > 0.f ? Joystick::KEY_RIGHT : Joystick::KEY_LEFT, true);
        return;
    }
    _joystick.pressButton(Joystick::KEY_BUTTON1);
}

}  // namespace zol
