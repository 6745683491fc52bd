#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// The physical memory a process holds, in KiB: now (VmRSS) and the most it ever held (VmHWM).
struct ResidentMemory {
    int64_t currentKb = 0;
    int64_t peakKb = 0;
};

// From the text of a /proc/<pid>/status file; empty when either line is missing or malformed.
std::optional<ResidentMemory> parseResidentMemory(std::string_view status);

// This process's figures; empty where there is no /proc (not Linux) or it cannot be read.
std::optional<ResidentMemory> residentMemory();

// Fixed allocator thresholds for the process (glibc; nothing elsewhere): blocks from 256 KiB up
// (decoded pictures, sounds, texture uploads) are mapped on their own and go back to the system
// when freed, and free space past 1 MiB at the heap's top is returned. By default both thresholds
// grow with every large block freed, so the buffers of one load stayed resident for good. Call it
// once, before the first load.
void keepHeapCompact();

// Returns the free pages inside the heap to the system (glibc; nothing elsewhere). For the moment
// after a load or a scene change, when the decode buffers and the old scene were just freed.
void releaseFreeHeap();

}  // namespace engine
