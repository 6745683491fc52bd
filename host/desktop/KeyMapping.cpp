/*
 * Maps SDL key codes to engine keys without keeping any state: letters, digits and function keys
 * by their distance from the first of their range, the others through a switch.
 */
#include "KeyMapping.h"

namespace zolhost {

engine::KeyCode engineKeyFor(SDL_Keycode key) {
    using engine::KeyCode;
    // This relies on the engine's letters being consecutive in the same order as SDL's: SDLK_c
    // lies 2 after SDLK_a and so gives KEY_A + 2. The digit and function key ranges below work the
    // same way.
    if (key >= SDLK_a && key <= SDLK_z) return KeyCode(int(KeyCode::KEY_A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return KeyCode(int(KeyCode::KEY_0) + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12) return KeyCode(int(KeyCode::KEY_F1) + (key - SDLK_F1));
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return KeyCode::KEY_BACK;
        case SDLK_BACKSPACE: return KeyCode::KEY_BACKSPACE;
        case SDLK_MENU:
        case SDLK_APPLICATION: return KeyCode::KEY_MENU;
        case SDLK_PAUSE: return KeyCode::KEY_PAUSE;
        case SDLK_PRINTSCREEN: return KeyCode::KEY_PRINT;
        case SDLK_TAB: return KeyCode::KEY_TAB;
        case SDLK_RETURN: return KeyCode::KEY_RETURN;
        case SDLK_KP_ENTER: return KeyCode::KEY_ENTER;
        case SDLK_DELETE: return KeyCode::KEY_DELETE;
        case SDLK_INSERT: return KeyCode::KEY_INSERT;
        case SDLK_HOME: return KeyCode::KEY_HOME;
        case SDLK_END: return KeyCode::KEY_END;
        case SDLK_PAGEUP: return KeyCode::KEY_PG_UP;
        case SDLK_PAGEDOWN: return KeyCode::KEY_PG_DOWN;
        // Left and right modifiers share one engine key, so the game cannot tell the sides apart.
        case SDLK_LSHIFT:
        case SDLK_RSHIFT: return KeyCode::KEY_SHIFT;
        case SDLK_LCTRL:
        case SDLK_RCTRL: return KeyCode::KEY_CTRL;
        case SDLK_LALT:
        case SDLK_RALT: return KeyCode::KEY_ALT;
        case SDLK_SPACE: return KeyCode::KEY_SPACE;
        case SDLK_LEFT: return KeyCode::KEY_LEFT_ARROW;
        case SDLK_RIGHT: return KeyCode::KEY_RIGHT_ARROW;
        case SDLK_UP: return KeyCode::KEY_UP_ARROW;
        case SDLK_DOWN: return KeyCode::KEY_DOWN_ARROW;
        // InputRouter sends nothing to the dispatcher for KEY_NONE.
        default: return KeyCode::KEY_NONE;
    }
}

}  // namespace zolhost
