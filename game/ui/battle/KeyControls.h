#pragma once

#include <array>

#include "engine/KeyCode.h"
#include "ui/battle/Joystick.h"

namespace zol {

// Keyboard and game-controller play through the same controller as the touch controls. Arrows,
// WASD, the d-pad and the left stick walk; J (or space, or the south face button) attacks and,
// held, attacks again every REPEAT seconds like the attack button; K, L, I (west, north, east)
// cast the three skills; O (a shoulder) swaps the weapon. A direction held on two devices stays
// held until both let go.
class KeyControls {
public:
    explicit KeyControls(Joystick& joystick = Joystick::instance()) : _joystick(joystick) {}
    KeyControls(const KeyControls&) = delete;
    KeyControls& operator=(const KeyControls&) = delete;

    // True when the key is one of the controls.
    bool handleKey(engine::KeyCode key, bool down);
    // Battle time passes for the held attack key's repeat.
    void update(float dt);
    // Lets go of everything held (the controls go away or the battle pauses).
    void releaseAll();

    static Joystick::Key joystickKey(engine::KeyCode key);
    static constexpr float REPEAT = 0.3f;

private:
    Joystick& _joystick;
    std::array<int, 4> _heldDirections{};  // by Joystick key Up..Right
    int _heldAttack = 0;
    float _repeatTimer = 0.f;
};

}  // namespace zol
