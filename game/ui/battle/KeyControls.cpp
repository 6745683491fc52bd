/*
 * Maps keyboard and gamepad keys to controller keys and counts how many physical keys hold each
 * direction and the attack. handleKey changes the counts, update turns a held attack into repeated
 * presses, and releaseAll clears the counts.
 */
#include "ui/battle/KeyControls.h"

#include <cstddef>

namespace zol {

Joystick::Key KeyControls::joystickKey(engine::KeyCode key) {
    using engine::KeyCode;
    switch (key) {
        case KeyCode::KEY_UP_ARROW:
        case KeyCode::KEY_W:
        case KeyCode::KEY_DPAD_UP: return Joystick::KEY_UP;
        case KeyCode::KEY_DOWN_ARROW:
        case KeyCode::KEY_S:
        case KeyCode::KEY_DPAD_DOWN: return Joystick::KEY_DOWN;
        case KeyCode::KEY_LEFT_ARROW:
        case KeyCode::KEY_A:
        case KeyCode::KEY_DPAD_LEFT: return Joystick::KEY_LEFT;
        case KeyCode::KEY_RIGHT_ARROW:
        case KeyCode::KEY_D:
        case KeyCode::KEY_DPAD_RIGHT: return Joystick::KEY_RIGHT;
        case KeyCode::KEY_J:
        case KeyCode::KEY_SPACE:
        case KeyCode::KEY_GAMEPAD_SOUTH: return Joystick::KEY_BUTTON1;
        case KeyCode::KEY_K:
        case KeyCode::KEY_GAMEPAD_WEST: return Joystick::KEY_BUTTON2;
        case KeyCode::KEY_L:
        case KeyCode::KEY_GAMEPAD_NORTH: return Joystick::KEY_BUTTON3;
        case KeyCode::KEY_I:
        case KeyCode::KEY_GAMEPAD_EAST: return Joystick::KEY_BUTTON4;
        case KeyCode::KEY_O:
        case KeyCode::KEY_GAMEPAD_LEFT_SHOULDER:
        case KeyCode::KEY_GAMEPAD_RIGHT_SHOULDER: return Joystick::KEY_BUTTON6;
        default: return Joystick::KEY_NONE;
    }
}

bool KeyControls::handleKey(engine::KeyCode key, bool down) {
    const Joystick::Key k = joystickKey(key);
    if (k == Joystick::KEY_NONE) return false;
    // Directions are keys 0 to 3 and KEY_NONE has already returned, so k is a valid index here.
    if (k <= Joystick::KEY_RIGHT) {
        int& held = _heldDirections[static_cast<std::size_t>(k)];
        // Only the first press and the last release reach the controller: with W and the up arrow
        // both down the count is 2, and letting go of W leaves 1, so up stays held.
        if (down && held++ == 0) _joystick.pressButton(k);
        // A release without its press (held before the controls came) changes nothing.
        if (!down && held > 0 && --held == 0) _joystick.releaseButton(k);
        return true;
    }
    // Each attack key going down presses at once, but only the first starts the timer. Letting go
    // only lowers the count and sends no release.
    if (k == Joystick::KEY_BUTTON1) {
        if (down && _heldAttack++ == 0) _repeatTimer = REPEAT;
        if (!down && _heldAttack > 0) --_heldAttack;
        if (!down) return true;
    }
    if (down) _joystick.pressButton(k);
    else _joystick.releaseButton(k);
    return true;
}

void KeyControls::update(float dt) {
    if (_heldAttack == 0) return;
    _repeatTimer -= dt;
    // Long frames give one press, not a burst the hero could not act on anyway.
    if (_repeatTimer > 0.f) return;
    // Restarts the full interval and drops any overshoot: with 0.1 s left, a frame of 0.25 s gives
    // one press and the next is 0.3 s away.
    _repeatTimer = REPEAT;
    _joystick.pressButton(Joystick::KEY_BUTTON1);
}

// With the counts at zero, the late release of a key that is still physically down is ignored. The
// timer needs no reset, as the next first attack press sets it.
void KeyControls::releaseAll() {
    for (std::size_t i = 0; i < _heldDirections.size(); ++i) {
        if (_heldDirections[i] > 0) _joystick.releaseButton(static_cast<Joystick::Key>(i));
        _heldDirections[i] = 0;
    }
    _heldAttack = 0;
}

}  // namespace zol
