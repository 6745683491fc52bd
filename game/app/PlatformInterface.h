#pragma once

#include <string>

namespace zol {

// The game's side of the host activity: the quit request going out, and the host's replies coming
// back on the main thread (the bridge hands them over).
class PlatformInterface {
public:
    static constexpr const char* QUIT_METHOD = "quitGame";
    static constexpr const char* QUIT_SIGNATURE = "()V";

    // Opens the reply channels; once, at launch.
    static void registerReplies();
    // Stores the progress, then asks the host for its quit confirmation (nothing without a host).
    static void quitRequest();
    // The confirmation's answer: any number but 0 ends the game; 0, nothing or a non-number stays.
    static void quit(const std::string& text);
    // The system sound setting: 0 is off, any other number on.
    static void setSoundEnabled(const std::string& text);
};

}  // namespace zol
