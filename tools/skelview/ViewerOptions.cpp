/*
 * Turns the command line into a ViewerOptions, or into one message saying what is wrong. parse()
 * walks the arguments once and hands numbers, sizes and colours to the small converters, which
 * accept a text only when all of it is used. Ranges are checked as each option is read, while
 * rules between options wait until the end, so the order of options does not matter. Whether the
 * named files, skin or animation exist is left to the caller.
 */
#include "ViewerOptions.h"

#include <charconv>
#include <cstdio>

namespace skelview {

namespace {

// The end check refuses trailing text such as "12px". from_chars also refuses an empty string, a
// leading space or a plus sign, and a value too large for int.
bool toInt(const std::string& s, int& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

// Same rule as toInt(). Exponents such as "1e-1" are accepted, and the decimal mark is a point
// whatever the locale.
bool toFloat(const std::string& s, float& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

// Splits at the first x: "256x128" gives 256 and 128. "1x2x3" fails because "2x3" is not a whole
// number, and "256x" because its second part is empty.
bool toSize(const std::string& s, int& w, int& h) {
    size_t x = s.find('x');
    return x != std::string::npos && toInt(s.substr(0, x), w) && toInt(s.substr(x + 1), h) && w > 0 && h > 0;
}

// Reads two digits per channel, so "202020" gives 32 / 255, about 0.125, for red, green and blue.
// Six digits leave alpha at 1. out is written only when every pair is valid.
bool toColor(const std::string& s, engine::Color4F& out) {
    if (s.size() != 6 && s.size() != 8) return false;
    float c[4] = {0.f, 0.f, 0.f, 1.f};
    for (size_t k = 0; k * 2 < s.size(); ++k) {
        unsigned v = 0;
        auto [end, ec] = std::from_chars(s.data() + k * 2, s.data() + k * 2 + 2, v, 16);
        // from_chars stops quietly at the first character that is not a hex digit: "2G" would read
        // as 2, so the end must be checked as well.
        if (ec != std::errc() || end != s.data() + k * 2 + 2) return false;
        c[k] = static_cast<float>(v) / 255.f;
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

}  // namespace

// The defaults quoted in this text repeat the initial values in ViewerOptions.h, with 202020
// standing for the background of 0.125. Change both together.
const char* ViewerOptions::usage() {
    return R"(Usage: skelview [options] SKELETON

Renders a skeletal animation headless into PNG frames or a contact sheet.

SKELETON is a skeleton package NAME.zol holding NAME.atlas, the page images it names and
NAME.json, or a loose NAME.json with NAME.atlas and its page images beside it.

What to make (default: --sheet NAME_sheet.png):
  --sheet FILE          contact sheet: one row per animation in the order of the JSON (or only
                        --animation), --frames cells per row spread over the animation's duration;
                        the rows are listed on standard output
  --out DIR             single frames of one animation: DIR/NAME_ANIMATION_000.png, ...
  --list                print bones, slots, skins, events and animations (duration, keyed
                        events) and stop

Options:
  -a, --animation NAME  the animation to draw (frames: default the first one; sheet: all)
  -n, --frames N        pictures per animation (default 8)
      --fps F           one picture every 1/F s from the start instead of spreading them
  -s, --skin NAME       skin to show (default: the default skin alone)
      --atlas FILE      the atlas of a loose skeleton (default: NAME.atlas beside the JSON)
      --scale S         scale the skeleton is read at (default 1)
      --cell WxH        picture size in pixels, the skeleton's origin at the bottom centre
                        (default: fitted around every pose that is drawn, plus the margin)
      --margin PX       space around the fitted poses (default 8)
      --background HEX  RRGGBB or RRGGBBAA behind the skeleton (default 202020)
      --events          print every event as it fires, with the frame's time
  -h, --help            this text

Exit status: 0 when everything asked for was written, 1 when the skeleton does not load or an
animation is unknown, 2 for bad arguments.
)";
}

bool ViewerOptions::parse(const std::vector<std::string>& args, ViewerOptions& out, std::string& error) {
    // Starts from the defaults, so nothing from an earlier parse remains. After a failure out
    // holds the options read up to that point.
    out = ViewerOptions{};
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the value and moves i past it, so the loop does not see it
        // again. It is taken even if it starts with a dash: "--margin -5" therefore gets the range
        // message, not "unknown option". The reference a still names the option after i has moved.
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            v = args[++i];
            return true;
        };
        std::string v;
        if (a == "-h" || a == "--help") {
            out.help = true;
        } else if (a == "--list") {
            out.list = true;
        } else if (a == "--events") {
            out.events = true;
        } else if (a == "--sheet") {
            if (!value(out.sheet)) return false;
        } else if (a == "--out") {
            if (!value(out.outDir)) return false;
        } else if (a == "-a" || a == "--animation") {
            if (!value(out.animation)) return false;
        } else if (a == "-s" || a == "--skin") {
            if (!value(out.skin)) return false;
        } else if (a == "--atlas") {
            if (!value(out.atlas)) return false;
        } else if (a == "-n" || a == "--frames") {
            if (!value(v)) return false;
            // The upper limit keeps frame numbers within 000 to 999, the three digits used in the
            // file names.
            if (!toInt(v, out.frames) || out.frames < 1 || out.frames > 1000) {
                error = "--frames takes a whole number from 1 to 1000";
                return false;
            }
        } else if (a == "--fps") {
            if (!value(v)) return false;
            // Written as a negation so that NaN, which from_chars can read, is refused too; a
            // plain fps <= 0 test would let it through.
            if (!toFloat(v, out.fps) || !(out.fps > 0.f)) {
                error = "--fps takes a number above 0";
                return false;
            }
        } else if (a == "--scale") {
            if (!value(v)) return false;
            if (!toFloat(v, out.scale) || !(out.scale > 0.f)) {
                error = "--scale takes a number above 0";
                return false;
            }
        } else if (a == "--cell") {
            if (!value(v)) return false;
            // Both sides end up above 0, which is how the caller tells a given size from a fitted
            // one. Sizes above the renderer's limit pass here and are clamped there.
            if (!toSize(v, out.cellWidth, out.cellHeight)) {
                error = "--cell takes WIDTHxHEIGHT, for example 256x256";
                return false;
            }
        } else if (a == "--margin") {
            if (!value(v)) return false;
            if (!toInt(v, out.margin) || out.margin < 0 || out.margin > 512) {
                error = "--margin takes a whole number from 0 to 512";
                return false;
            }
        } else if (a == "--background") {
            if (!value(v)) return false;
            if (!toColor(v, out.background)) {
                error = "--background takes RRGGBB or RRGGBBAA in hexadecimal";
                return false;
            }
        } else if (!a.empty() && a[0] == '-') {
            // Reached after all known options. A skeleton file whose name starts with a dash has
            // to be given with a folder, as in "./-a.json".
            error = "unknown option " + a;
            return false;
        } else if (out.input.empty()) {
            // An empty argument also lands here and leaves input empty, so it ends as "no skeleton
            // given".
            out.input = a;
        } else {
            error = "one skeleton at a time (" + out.input + " and " + a + ")";
            return false;
        }
    }
    // A request for help needs no skeleton.
    if (!out.help && out.input.empty()) {
        error = "no skeleton given";
        return false;
    }
    // An empty value counts as not given, so this tests for two real targets.
    if (!out.sheet.empty() && !out.outDir.empty()) {
        error = "--sheet and --out are two different outputs; ask for one";
        return false;
    }
    return true;
}

}  // namespace skelview
