#pragma once

#include <string>
#include <string_view>

namespace zolhost {

// The engine's log lines on Android go to the system log, one Android tag per subsystem, so that
// `adb logcat -s zol.data` shows one subsystem and a grep for "zol." shows the game's lines.
class AndroidLogSink {
public:
    // "zol." and the engine tag, with anything but letters, digits, '.', '_' and '-' made '_'
    // (logcat filters split on spaces and colons).
    static std::string tagFor(std::string_view engineTag);
    // On Android, sends every later engine log line to __android_log_write at warning priority (the
    // engine logs bad input). Elsewhere the engine's default sink (stderr) stays.
    static void install();
};

}  // namespace zolhost
