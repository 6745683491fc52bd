#pragma once

#include <array>
#include <cstdint>
#include <set>

#include "ui/battle/Joystick.h"

namespace zol {

class GameScene;
class PickupObj;
class Player;
class Unit;

// Plays the hero the way a player would, through the virtual controller only: walks into the
// next section when nothing is left to fight, lines up with the nearest enemy in depth, closes to
// striking range, faces it and attacks. With no foe close it walks over what lies on the floor
// (a potion even with foes close when the hero is low); an item it cannot reach in a few seconds
// is left. It casts the skills the HUD shows ready (SP and cooldown): the thunder art when a crowd
// closes in, many foes are on the screen, the hero is low or held in hits with a full bar; the
// whirlwind among two or more, the qi wave down a line of foes, keeping SP for the thunder art
// unless the bar is full anyway. It never touches hit points,
// damage or positions; what it does is what a thumb on the controls could do.
class AutoPlayer {
public:
    explicit AutoPlayer(Joystick& joystick = Joystick::instance()) : _joystick(joystick) {}
    AutoPlayer(const AutoPlayer&) = delete;
    AutoPlayer& operator=(const AutoPlayer&) = delete;

    // One frame's decision; does nothing without a living hero.
    void drive(const GameScene& scene);
    // Lets go of every direction it holds.
    void releaseAll();

    // Close enough along x to strike, and in depth to be hit by a strike.
    static constexpr float STRIKE_RANGE_X = 110.f;
    static constexpr float TOO_CLOSE_X = 25.f;
    static constexpr float DEPTH_ALIGN = 16.f;
    // Foes this close count as a crowd around the hero (the whirlwind's sweep).
    static constexpr float CROWD_RANGE_X = 150.f;
    static constexpr float CROWD_DEPTH = 40.f;
    // The qi wave's reach ahead along the hero's line.
    static constexpr float WAVE_RANGE_X = 400.f;
    static constexpr int LOW_HP_PCT = 40;
    // Foes this far along x are on the screen (the thunder art's reach).
    static constexpr float SCREEN_HALF_X = 400.f;
    // Items are collected while no foe is nearer than this.
    static constexpr float SAFE_DISTANCE = 260.f;
    static constexpr float PICKUP_RANGE_X = 8.f;
    // Frames spent walking to one item before it is left where it lies.
    static constexpr int PICKUP_PATIENCE = 180;

private:
    void hold(Joystick::Key direction, bool on);
    void walkToward(const Unit& hero, float x, float z, float rangeX);
    // Presses the key of a skill when one is worth casting and ready; true when one was pressed.
    bool castSkill(const GameScene& scene, const Player& hero);
    // The item to walk to now, or null.
    const PickupObj* itemToCollect(const GameScene& scene, const Unit& hero, const Unit* enemy);

    Joystick& _joystick;
    std::array<bool, 4> _held{};
    uint32_t _chasedItem = 0;
    int _chaseFrames = 0;
    std::set<uint32_t> _leftItems;  // items given up on
};

}  // namespace zol
