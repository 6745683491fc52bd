/*
 * Turns controller events into key presses and releases for the engine's dispatcher. Buttons map
 * straight to keys, while stick motion goes through moveAxis, which compares the new direction
 * with the held one and sends keys only on a change. Open controllers and held directions are both
 * kept by SDL instance id, so one controller's stick does not disturb another's state.
 */
#include "GamepadRouter.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"

namespace zolhost {

namespace {

void sendKey(engine::KeyCode key, bool down) {
    // Unmapped buttons and a centred stick both come as KEY_NONE, so callers need not test for it.
    if (key == engine::KeyCode::KEY_NONE) return;
    if (auto* dispatcher = engine::Director::getInstance()->getEventDispatcher()) dispatcher->handleKey(key, down);
}

// The direction an axis value points to; the held one needs less to stay held.
engine::KeyCode axisDirection(int value, engine::KeyCode held, engine::KeyCode negative, engine::KeyCode positive) {
    // From rest, 12000 is below PRESS_AT and presses nothing; with the positive key already held
    // it is above RELEASE_AT and keeps it. A swing from held negative to 17000 gives positive at
    // once.
    const int toNegative = held == negative ? GamepadRouter::RELEASE_AT : GamepadRouter::PRESS_AT;
    const int toPositive = held == positive ? GamepadRouter::RELEASE_AT : GamepadRouter::PRESS_AT;
    if (value <= -toNegative) return negative;
    if (value >= toPositive) return positive;
    return engine::KeyCode::KEY_NONE;
}

}  // namespace

GamepadRouter::~GamepadRouter() {
    // SDL must still be running here, so the router has to go before SDL_Quit.
    for (auto& [id, controller] : _controllers) SDL_GameControllerClose(controller);
}

engine::KeyCode GamepadRouter::keyForButton(int sdlButton) {
    using engine::KeyCode;
    switch (sdlButton) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return KeyCode::KEY_DPAD_UP;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return KeyCode::KEY_DPAD_DOWN;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return KeyCode::KEY_DPAD_LEFT;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return KeyCode::KEY_DPAD_RIGHT;
        case SDL_CONTROLLER_BUTTON_A: return KeyCode::KEY_GAMEPAD_SOUTH;
        case SDL_CONTROLLER_BUTTON_B: return KeyCode::KEY_GAMEPAD_EAST;
        case SDL_CONTROLLER_BUTTON_X: return KeyCode::KEY_GAMEPAD_WEST;
        case SDL_CONTROLLER_BUTTON_Y: return KeyCode::KEY_GAMEPAD_NORTH;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return KeyCode::KEY_GAMEPAD_LEFT_SHOULDER;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return KeyCode::KEY_GAMEPAD_RIGHT_SHOULDER;
        case SDL_CONTROLLER_BUTTON_START: return KeyCode::KEY_GAMEPAD_START;
        case SDL_CONTROLLER_BUTTON_BACK: return KeyCode::KEY_GAMEPAD_BACK;
        default: return KeyCode::KEY_NONE;
    }
}

bool GamepadRouter::handle(const SDL_Event& event) {
    switch (event.type) {
        // SDL gives a device index when a controller is added but an instance id when it is
        // removed, hence the different parameters of open and close.
        case SDL_CONTROLLERDEVICEADDED: open(event.cdevice.which); return true;
        case SDL_CONTROLLERDEVICEREMOVED: close(event.cdevice.which); return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            sendKey(keyForButton(event.cbutton.button), event.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        case SDL_CONTROLLERAXISMOTION: moveAxis(event.caxis.which, event.caxis.axis, event.caxis.value); return true;
        default: return false;
    }
}

void GamepadRouter::open(int deviceIndex) {
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        engine::log("host: cannot open game controller %d (%s)", deviceIndex, SDL_GetError());
        return;
    }
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    // SDL counts opens of the same device. A second open for a known id is closed again at once,
    // which leaves one reference for close or the destructor to give back.
    if (!_controllers.emplace(id, controller).second) SDL_GameControllerClose(controller);
}

void GamepadRouter::close(SDL_JoystickID id) {
    // Whatever the stick held must not stay held once its controller is gone.
    moveAxis(id, SDL_CONTROLLER_AXIS_LEFTX, 0);
    moveAxis(id, SDL_CONTROLLER_AXIS_LEFTY, 0);
    // Only after the two moves above, because moveAxis would create the entry again.
    _sticks.erase(id);
    auto it = _controllers.find(id);
    // A controller that could not be opened has no entry.
    if (it == _controllers.end()) return;
    SDL_GameControllerClose(it->second);
    _controllers.erase(it);
}

void GamepadRouter::moveAxis(SDL_JoystickID id, int axis, int value) {
    using engine::KeyCode;
    // An id seen for the first time gets an entry with nothing held.
    Stick& stick = _sticks[id];
    KeyCode* held = nullptr;
    KeyCode next = KeyCode::KEY_NONE;
    if (axis == SDL_CONTROLLER_AXIS_LEFTX) {
        held = &stick.heldX;
        next = axisDirection(value, *held, KeyCode::KEY_DPAD_LEFT, KeyCode::KEY_DPAD_RIGHT);
    } else if (axis == SDL_CONTROLLER_AXIS_LEFTY) {
        // SDL's y axis grows downwards.
        held = &stick.heldY;
        next = axisDirection(value, *held, KeyCode::KEY_DPAD_UP, KeyCode::KEY_DPAD_DOWN);
    } else {
        return;
    }
    // Motion events keep coming while the stick moves; those that leave the direction unchanged
    // stop here.
    if (next == *held) return;
    // The old key goes up before the new one goes down, so a swing straight across does not hold
    // both directions of this axis.
    sendKey(*held, false);
    sendKey(next, true);
    *held = next;
}

}  // namespace zolhost
