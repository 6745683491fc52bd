/*
 * Formats the frame times, and the peak memory when known, as one JSON object.
 */
#include "FrameStatsLine.h"

#include <cinttypes>
#include <cstdio>

namespace zolhost {

std::string frameStatsLine(const engine::FrameTimeStats& frames, const std::optional<engine::ResidentMemory>& memory) {
    char text[256];
    int n = std::snprintf(text, sizeof text, "{\"frames\":%" PRIu64 ",\"p50Ms\":%.3f,\"p99Ms\":%.3f,\"maxMs\":%.3f",
                          frames.count(), frames.p50(), frames.p99(), frames.max());
    // The object is still open here; its closing brace is added last, with or without this field.
    if (memory && n > 0 && size_t(n) < sizeof text)
        n += std::snprintf(text + n, sizeof text - size_t(n), ",\"peakRssKb\":%" PRId64, memory->peakKb);
    std::string line(text);
    return line + "}";
}

}  // namespace zolhost
