/*
 * Records the controller once per frame, feeds it back by index, and moves recordings to and from
 * a line-based text file. Saving writes a marker line, three header lines and then one line per
 * frame; loading reads them back in that order. The writer and the parser of a frame line mirror
 * each other, so a layout change on one side has to be matched on the other or saved tapes stop
 * loading.
 */
#include "battle/InputTape.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/Log.h"

namespace zol {

namespace {

constexpr const char* MAGIC = "zol-input-tape 1";

// Frames are "LRUD" flags as 0/1, then the events as key:pressed pairs.
std::string frameLine(const InputTape::Frame& f) {
    std::ostringstream line;
    for (bool b : {f.left, f.right, f.up, f.down}) line << (b ? '1' : '0');
    for (const Joystick::Event& e : f.events) line << ' ' << e.key << ':' << (e.pressed ? 1 : 0);
    return line.str();
}

// Events are appended and f may be half filled when this returns false, so callers pass a fresh
// frame. "1000 32:1 32:0" gives left held, then key 32 pressed and released.
bool parseFrame(const std::string& line, InputTape::Frame& f) {
    std::istringstream in(line);
    std::string flags;
    if (!(in >> flags) || flags.size() != 4 || flags.find_first_not_of("01") != std::string::npos) return false;
    f.left = flags[0] == '1';
    f.right = flags[1] == '1';
    f.up = flags[2] == '1';
    f.down = flags[3] == '1';
    std::string item;
    while (in >> item) {
        Joystick::Event e;
        int key = 0, pressed = 0;
        char colon = 0;
        std::istringstream pair(item);
        if (!(pair >> key >> colon >> pressed) || colon != ':' || (pressed != 0 && pressed != 1)) return false;
        e.key = key;
        e.pressed = pressed == 1;
        f.events.push_back(e);
    }
    return true;
}

}  // namespace

void InputTape::capture(const Joystick& joystick) {
    _frames.push_back({joystick.left, joystick.right, joystick.up, joystick.down, joystick.events});
}

bool InputTape::play(size_t i, Joystick& joystick) const {
    static const Frame idle;
    const bool inside = i < _frames.size();
    const Frame& f = inside ? _frames[i] : idle;
    joystick.left = f.left;
    joystick.right = f.right;
    joystick.up = f.up;
    joystick.down = f.down;
    joystick.events = f.events;
    return inside;
}

bool InputTape::save(const std::string& path) const {
    std::ofstream out(path, std::ios::trunc);
    out << MAGIC << "\nlevel " << _level << "\nseed " << _seed << "\nframes " << _frames.size() << "\n";
    for (const Frame& f : _frames) out << frameLine(f) << "\n";
    // Buffered text can fail as late as this flush, so the stream is tested after it. A file that
    // never opened fails the same test.
    out.flush();
    if (!out) engine::log("replay: cannot write %s", path.c_str());
    return static_cast<bool>(out);
}

bool InputTape::load(const std::string& path) {
    std::ifstream in(path);
    auto fail = [&](const char* why) {
        engine::log("replay: %s %s", path.c_str(), why);
        return false;
    };
    if (!in) return fail("cannot be read");
    std::string line, word;
    if (!std::getline(in, line) || line != MAGIC) return fail("is not an input tape");
    int level = 0;
    // Wider than the stored 32 bits, so the range test below can refuse -1 or 4294967296 instead
    // of letting them wrap.
    long long seed = 0;
    size_t count = 0;
    if (!(in >> word >> level) || word != "level" || !(in >> word >> seed) || word != "seed" ||
        !(in >> word >> count) || word != "frames" || seed < 0 || seed > 0xffffffffLL)
        return fail("has a broken header");
    // Extraction stopped before the newline ending the header; left there, it would be read as an
    // empty first frame and refused.
    std::getline(in, line);
    // Frames gather here and the members change after the last one parses, so a failed load leaves
    // the tape as it was.
    std::vector<Frame> frames;
    for (size_t i = 0; i < count; ++i) {
        Frame f;
        if (!std::getline(in, line) || !parseFrame(line, f)) return fail("has a broken frame");
        frames.push_back(std::move(f));
    }
    _level = level;
    _seed = static_cast<uint32_t>(seed);
    _frames = std::move(frames);
    return true;
}

}  // namespace zol
