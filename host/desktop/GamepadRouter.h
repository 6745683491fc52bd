#pragma once

#include <SDL.h>

#include <map>

#include "engine/KeyCode.h"

namespace zolhost {

// Turns SDL game-controller events into engine keys: the d-pad and the left stick both give the
// four d-pad keys, the buttons their keys by position. Controllers are opened as they are plugged
// in and closed as they go; a stick direction held when its controller goes is released.
class GamepadRouter {
public:
    GamepadRouter() = default;
    ~GamepadRouter();
    GamepadRouter(const GamepadRouter&) = delete;
    GamepadRouter& operator=(const GamepadRouter&) = delete;

    // True when the event was a controller's.
    bool handle(const SDL_Event& event);

    // A stick past PRESS_AT presses its direction; it is released only below RELEASE_AT, so a
    // thumb resting near the edge does not chatter.
    static constexpr int PRESS_AT = 16000;
    static constexpr int RELEASE_AT = 10000;

    static engine::KeyCode keyForButton(int sdlButton);

private:
    struct Stick {
        engine::KeyCode heldX = engine::KeyCode::KEY_NONE;
        engine::KeyCode heldY = engine::KeyCode::KEY_NONE;
    };

    void open(int deviceIndex);
    void close(SDL_JoystickID id);
    void moveAxis(SDL_JoystickID id, int axis, int value);

    std::map<SDL_JoystickID, SDL_GameController*> _controllers;
    std::map<SDL_JoystickID, Stick> _sticks;
};

}  // namespace zolhost
