#pragma once

#include "engine/RefPtr.h"
#include "engine/Scheduler.h"

namespace zol {

// The process-wide state between scenes: the schedulers every battle node runs on, the current
// scenes, and the only code that switches them. Main thread only.
namespace GameContext {

// The engine's main scheduler; slow motion changes its time scale, which slows everything.
extern engine::Scheduler* rootScheduler;
// Drives every node of a battle, ticked by the root scheduler before any other per-frame update,
// so pausing a battle pauses only its targets.
extern engine::RefPtr<engine::Scheduler> gameScheduler;

// Creates the game scheduler and hangs it under the director's scheduler. Called once at launch
// (again after the director is reset, in tests).
void init();

}  // namespace GameContext

}  // namespace zol
