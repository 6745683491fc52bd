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

}  // namespace engine
