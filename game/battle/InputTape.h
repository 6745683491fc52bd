#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/battle/Joystick.h"

namespace zol {

// The controller as the battle read it, frame by frame, with the seed and level it was played
// on: what a replay needs to play the same battle again. Saved as text, one frame per line.
class InputTape {
public:
    struct Frame {
        bool left = false, right = false, up = false, down = false;
        std::vector<Joystick::Event> events;
        bool operator==(const Frame&) const = default;
    };

    InputTape() = default;
    InputTape(int level, uint32_t seed) : _level(level), _seed(seed) {}

    // The controller's state as the battle is about to read it.
    void capture(const Joystick& joystick);
    // Puts frame i back into the controller in place of whatever it held; false past the end
    // (the controller is then left idle).
    bool play(size_t i, Joystick& joystick) const;

    bool save(const std::string& path) const;
    // False, with one log line naming the file, when it is missing or not a tape.
    bool load(const std::string& path);

    int level() const { return _level; }
    uint32_t seed() const { return _seed; }
    const std::vector<Frame>& frames() const { return _frames; }

private:
    int _level = 0;
    uint32_t _seed = 1;
    std::vector<Frame> _frames;
};

}  // namespace zol
