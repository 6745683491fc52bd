/*
 * Holds the controller state that the input side writes and a reader polls. A press sets the flag
 * of a direction key and appends an event, while a release only clears the flag. The event list
 * grows until the reader empties it.
 */
#include "ui/battle/Joystick.h"

namespace zol {

Joystick& Joystick::instance() {
    static Joystick joystick;
    return joystick;
}

Joystick::~Joystick() = default;

// The table is indexed by the enum value, so its order must follow Key; 4 gives "Button1".
const char* Joystick::keyName(Key key) {
    static const char* const names[] = {"Up",      "Down",    "Left",    "Right",   "Button1",
                                        "Button2", "Button3", "Button4", "Button5", "Button6"};
    if (key < KEY_UP || key > KEY_BUTTON6) return "Unknown";
    return names[key];
}

// Null for buttons and unknown keys, which lets press and release skip the flag with one test.
bool* Joystick::directionFlag(Key key) {
    switch (key) {
        case KEY_UP:
            return &up;
        case KEY_DOWN:
            return &down;
        case KEY_LEFT:
            return &left;
        case KEY_RIGHT:
            return &right;
        default:
            return nullptr;
    }
}

void Joystick::pressButton(Key key) {
    if (bool* flag = directionFlag(key)) *flag = true;
    const bool isButton = key >= KEY_BUTTON1 && key <= KEY_BUTTON6;
    events.push_back(isButton ? Event{key, true} : Event{KEY_NONE, false});
}

void Joystick::releaseButton(Key key) {
    if (bool* flag = directionFlag(key)) *flag = false;
}

}  // namespace zol
