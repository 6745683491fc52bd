#pragma once

#include <optional>
#include <string>

#include "engine/FrameTimeStats.h"
#include "engine/ResidentMemory.h"

namespace zolhost {

// The host's closing figures as one JSON line (no newline):
//   {"frames":N,"p50Ms":x,"p99Ms":y,"maxMs":z,"peakRssKb":K}
// times to the microsecond; without memory figures peakRssKb is left out.
std::string frameStatsLine(const engine::FrameTimeStats& frames, const std::optional<engine::ResidentMemory>& memory);

}  // namespace zolhost
