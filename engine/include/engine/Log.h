#pragma once

namespace engine {

// One line to stderr, printf style. For the few places a developer needs to hear about bad input.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace engine
