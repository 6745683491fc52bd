/*
 * Reports the current and peak resident memory of the process in kilobytes, and steers how glibc
 * hands freed heap back to the system. On Linux the status text of the process is read whole and
 * passed to a parser that works on plain text, so it can run on any string. Elsewhere the reading
 * is empty, and the heap calls do nothing without glibc.
 */
#include "engine/ResidentMemory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <string>

namespace engine {

namespace {

// The value of a "Name:   1234 kB" line.
std::optional<int64_t> kilobytes(std::string_view status, std::string_view name) {
    size_t at = 0;
    while (at < status.size()) {
        // On a last line without a newline find gives npos, which min turns into the text's
        // length.
        const size_t end = std::min(status.find('\n', at), status.size());
        std::string_view line = status.substr(at, end - at);
        at = end + 1;
        // The colon must follow at once, so a longer name that merely starts with this one is
        // passed over.
        if (line.size() <= name.size() || line.substr(0, name.size()) != name || line[name.size()] != ':') continue;
        line.remove_prefix(name.size() + 1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        int64_t value = 0;
        auto [ptr, ec] = std::from_chars(line.data(), line.data() + line.size(), value);
        const std::string_view unit(ptr, size_t(line.data() + line.size() - ptr));
        if (ec != std::errc() || value < 0 || unit != " kB") return std::nullopt;
        return value;
    }
    return std::nullopt;
}

}  // namespace

std::optional<ResidentMemory> parseResidentMemory(std::string_view status) {
    const auto current = kilobytes(status, "VmRSS");
    const auto peak = kilobytes(status, "VmHWM");
    if (!current || !peak) return std::nullopt;
    return ResidentMemory{*current, *peak};
}

std::optional<ResidentMemory> residentMemory() {
#ifdef __linux__
    std::ifstream in("/proc/self/status");
    if (!in) return std::nullopt;
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return parseResidentMemory(text);
#else
    return std::nullopt;
#endif
}

void keepHeapCompact() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024);
#endif
}

void releaseFreeHeap() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace engine
