/*
 * Holds a touch's id with its current, previous and start locations, all equal at first, and maps
 * characters to key codes.
 */
#include "engine/Touch.h"

#include "engine/Factory.h"
#include "engine/KeyCode.h"

namespace engine {

Touch* Touch::create(int id, const Vec2& location) { return finishCreate(new Touch(id, location), true); }

Touch::Touch(int id, const Vec2& location)
    : _id(id), _location(location), _previousLocation(location), _startLocation(location) {}

void Touch::setLocation(const Vec2& location) {
    _previousLocation = _location;
    _location = location;
}

// Letters ignore case and count from KEY_A, so 'c' and 'C' both give KEY_A + 2; unmapped
// characters give KEY_NONE.
KeyCode keyCodeForCharacter(char c) {
    if (c >= 'a' && c <= 'z') return static_cast<KeyCode>(static_cast<int>(KeyCode::KEY_A) + (c - 'a'));
    if (c >= 'A' && c <= 'Z') return static_cast<KeyCode>(static_cast<int>(KeyCode::KEY_A) + (c - 'A'));
    if (c >= '0' && c <= '9') return static_cast<KeyCode>(static_cast<int>(KeyCode::KEY_0) + (c - '0'));
    if (c == ' ') return KeyCode::KEY_SPACE;
    return KeyCode::KEY_NONE;
}

}  // namespace engine
