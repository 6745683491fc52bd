/*
 * Feeds SDL events to the engine's event dispatcher. The gamepad router sees each event first, and
 * what it consumes goes no further. Mouse positions are scaled to frame pixels and finger
 * positions to the drawable, then the director converts both to design coordinates; keys pass
 * through engineKeyFor. Scripted clicks are built as SDL events and sent through the same handler,
 * so they follow the path of a real mouse.
 */
#include "InputRouter.h"

#include "KeyMapping.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"

namespace zolhost {

// With a 1280x720 window and a 2560x1440 drawable both scales are 2, so point (100, 50) becomes
// (200, 100). A window side of zero gives scale 1 instead of a division by zero.
engine::Vec2 framePoint(float x, float y, float windowWidth, float windowHeight, int drawableWidth,
                        int drawableHeight) {
    const float sx = windowWidth > 0.f ? float(drawableWidth) / windowWidth : 1.f;
    const float sy = windowHeight > 0.f ? float(drawableHeight) / windowHeight : 1.f;
    return {x * sx, y * sy};
}

void InputRouter::handle(const SDL_Event& event, int windowWidth, int windowHeight, int drawableWidth,
                         int drawableHeight) {
    auto* director = engine::Director::getInstance();
    auto* dispatcher = director->getEventDispatcher();
    if (!dispatcher) return;
    if (_gamepads.handle(event)) return;
    auto design = [&](float x, float y) {
        return director->convertToGL(
            framePoint(x, y, float(windowWidth), float(windowHeight), drawableWidth, drawableHeight));
    };
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            // SDL also reports touches as mouse events under SDL_TOUCH_MOUSEID. They are skipped
            // here because the finger events below already carry them, and one tap would otherwise
            // count twice.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            _mouseDown = true;
            dispatcher->handleTouchBegan(MOUSE_TOUCH_ID, design(float(event.button.x), float(event.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID || !_mouseDown) break;
            dispatcher->handleTouchMoved(MOUSE_TOUCH_ID, design(float(event.motion.x), float(event.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            // A release counts only after a press taken above, so each ended touch has a
            // beginning.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !_mouseDown)
                break;
            _mouseDown = false;
            dispatcher->handleTouchEnded(MOUSE_TOUCH_ID, design(float(event.button.x), float(event.button.y)));
            break;
        // The mask keeps 30 bits of the finger id and 1 is added, so the result fits an int and is
        // never the mouse's 0; finger id 0 becomes touch 1.
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions are normalised to the window.
            const int id = 1 + int(event.tfinger.fingerId & 0x3fffffff);
            const engine::Vec2 at = director->convertToGL(
                {event.tfinger.x * float(drawableWidth), event.tfinger.y * float(drawableHeight)});
            if (event.type == SDL_FINGERDOWN) dispatcher->handleTouchBegan(id, at);
            else if (event.type == SDL_FINGERMOTION) dispatcher->handleTouchMoved(id, at);
            else dispatcher->handleTouchEnded(id, at);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // A held key gives one press and one release, without the repeats between.
            if (event.key.repeat) break;
            const engine::KeyCode key = engineKeyFor(event.key.keysym.sym);
            if (key != engine::KeyCode::KEY_NONE) dispatcher->handleKey(key, event.type == SDL_KEYDOWN);
            break;
        }
        default: break;
    }
}

void InputRouter::click(int x, int y, int frameWidth, int frameHeight) {
    SDL_Event event{};
    event.button.button = SDL_BUTTON_LEFT;
    event.button.which = 0;
    event.button.x = x;
    event.button.y = y;
    event.button.clicks = 1;
    // The press must go first, since handle drops a release without one. Passing the frame size as
    // the window size too makes the scale 1, so x and y stay frame pixels.
    for (Uint32 type : {Uint32(SDL_MOUSEBUTTONDOWN), Uint32(SDL_MOUSEBUTTONUP)}) {
        event.type = type;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        handle(event, frameWidth, frameHeight, frameWidth, frameHeight);
    }
}

}  // namespace zolhost
