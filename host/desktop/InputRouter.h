#pragma once

#include <SDL.h>

#include "GamepadRouter.h"
#include "engine/Geometry.h"

namespace zolhost {

// Turns SDL mouse, touch-screen and key events into engine touches (design coordinates) and keys.
// The left mouse button is touch 0; fingers are touches 1 and up (by SDL finger id). Game
// controllers give keys too (GamepadRouter).
class InputRouter {
public:
    // Window size in window points, drawable size in pixels (the frame the director knows).
    void handle(const SDL_Event& event, int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);

    // A left click at a frame pixel (origin top-left), pressed and released there, as SDL would
    // report it from a window the size of the frame.
    void click(int x, int y, int frameWidth, int frameHeight);

    static constexpr int MOUSE_TOUCH_ID = 0;

private:
    bool _mouseDown = false;
    GamepadRouter _gamepads;
};

// A point in frame pixels (origin top-left) from a window point, scaled for high-DPI drawables.
engine::Vec2 framePoint(float x, float y, float windowWidth, float windowHeight, int drawableWidth,
                        int drawableHeight);

}  // namespace zolhost
