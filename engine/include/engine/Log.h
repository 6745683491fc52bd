#pragma once

#include <functional>
#include <string_view>

namespace engine {

// Where log lines go: one sink for the whole process, which a host may replace (Android sends them
// to its system log). A line is a subsystem tag and a message without a trailing newline.
using LogSink = std::function<void(std::string_view tag, std::string_view message)>;

// One line for the few places a developer needs to hear about bad input, printf style. The tag is
// the format's own leading "subsystem: " (up to 32 letters, digits, spaces or _ . : -, and no
// conversion), which is taken off the message; a format without one is tagged "engine".
//   log("audio: cannot load '%s'", name)  ->  tag "audio", message "cannot load 'x.ogg'"
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Installs sink for every later line and returns the one it replaces; an empty function puts the
// default back, which writes "[tag] message" and a newline to stderr. Safe from any thread; a sink
// may itself log, and must cope with lines arriving from several threads at once.
LogSink setLogSink(LogSink sink);

}  // namespace engine
