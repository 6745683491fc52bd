#pragma once

#include <SDL.h>

#include "engine/KeyCode.h"

namespace zolhost {

// The engine key for an SDL key, or KEY_NONE for keys the engine does not know.
engine::KeyCode engineKeyFor(SDL_Keycode key);

}  // namespace zolhost
