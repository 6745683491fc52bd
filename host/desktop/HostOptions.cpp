/*
 * Turns the program's arguments into a HostOptions in one pass from left to right, and holds the
 * usage text. An option that takes a value pulls the following argument through a small lambda,
 * and the helpers in the unnamed namespace check numbers, sizes and taps. The first bad argument
 * ends the parse with an empty result and a message. Rules that tie several options together are
 * checked after the loop, so they hold in whatever order the options were given.
 */
#include "HostOptions.h"

#include <charconv>

namespace zolhost {

namespace {

// The whole text must be one decimal int. from_chars takes a leading minus but no plus sign or
// leading space, and ptr == end refuses trailing text, so "12" and "-3" pass while "12px", "+3"
// and "" fail. A number too large for int fails through ec. Callers check the range themselves.
bool parseInt(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Splits at the first x of either case: "1280x720" gives 1280 and 720, while "1280x720x2" fails
// because "720x2" is not a whole number. Each side must lie between 1 and 16384. A failed parse
// may already have written width, so the outputs count only when this returns true.
bool parseSize(const std::string& text, int& width, int& height) {
    const auto x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    return parseInt(text.substr(0, x), width) && parseInt(text.substr(x + 1), height) && width > 0 &&
           height > 0 && width <= 16384 && height <= 16384;
}

// "X,Y@FRAME", all three 0 or more.
bool parseTap(const std::string& text, HostTap& tap) {
    // For "700,380@300" the comma is at 3 and the @ at 7, so the pieces are "700", the 7 - 3 - 1 =
    // 3 characters "380", and "300".
    const auto comma = text.find(',');
    const auto at = text.find('@');
    // The order check keeps the unsigned length at - comma - 1 from wrapping around for text such
    // as "5@3,4".
    if (comma == std::string::npos || at == std::string::npos || at < comma) return false;
    return parseInt(text.substr(0, comma), tap.x) && parseInt(text.substr(comma + 1, at - comma - 1), tap.y) &&
           parseInt(text.substr(at + 1), tap.frame) && tap.x >= 0 && tap.y >= 0 && tap.frame >= 0;
}

}  // namespace

const char* hostUsage() {
    return "usage: zol [--headless] [--frames N] [--screenshot FILE.png] [--size WxH] [--assets DIR]\n"
           "           [--tap X,Y@FRAME]... [--level N [--autoplay] [--seed S] [--record FILE]]\n"
           "           [--replay FILE] [--frame-stats]\n"
           "           [--autoplay --campaign [--seed S] [--through N] [--table FILE]]\n"
           "  --tap X,Y@FRAME  click the window pixel X,Y (from the top left) once FRAME frames are drawn;\n"
           "                   repeatable\n"
           "  --level N        start in level N instead of the welcome screen\n"
           "  --autoplay       the autoplayer plays that level (without --level: the first battle\n"
           "                   entered) and prints one JSON line of the result; exit code 0 on victory\n"
           "  --seed S         the battle's random seed (default 1)\n"
           "  --record FILE    write the seed and the controller's inputs of every battle frame\n"
           "  --replay FILE    play a recorded battle again and print the same JSON line\n"
           "  --campaign       with --autoplay: play the whole game from the save, battle after battle,\n"
           "                   spending between them; one JSON line per battle; exit code 0 when all won\n"
           "  --through N      the campaign ends once level N is won and paid for\n"
           "  --table FILE     the campaign writes its table of battles there (markdown)\n"
           "  --frame-stats    at exit, one JSON line on stderr: frames, their p50/p99/max in ms and the\n"
           "                   peak resident memory (always so in a headless --autoplay or --replay)\n";
}

std::optional<HostOptions> parseHostOptions(const std::vector<std::string>& args, std::string* error) {
    HostOptions options;
    // Gives every failure the same empty result; the message is dropped when the caller passed no
    // error string.
    auto fail = [error](const std::string& message) {
        if (error) *error = message;
        return std::optional<HostOptions>();
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the next argument as this option's value and moves i past it, so the loop does not
        // read it as an option. It fails only at the end of the list; "--seed -1" gets its value
        // here and is refused by the range check.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--help" || arg == "-h") {
            // Parsing goes on after this, so a bad argument later in the list still gives an error
            // instead of the help flag.
            options.help = true;
        } else if (arg == "--frames") {
            if (!value(v) || !parseInt(v, options.frames) || options.frames < 0)
                return fail("--frames needs a count of 0 or more");
        } else if (arg == "--screenshot") {
            if (!value(options.screenshot) || options.screenshot.empty()) return fail("--screenshot needs a file");
        } else if (arg == "--size") {
            if (!value(v) || !parseSize(v, options.width, options.height))
                return fail("--size needs WIDTHxHEIGHT, e.g. 1280x720");
            options.sizeGiven = true;
        } else if (arg == "--assets") {
            if (!value(options.assets) || options.assets.empty()) return fail("--assets needs a folder");
        } else if (arg == "--tap") {
            HostTap tap;
            if (!value(v) || !parseTap(v, tap)) return fail("--tap needs X,Y@FRAME, e.g. 700,380@300");
            options.taps.push_back(tap);
        } else if (arg == "--level") {
            if (!value(v) || !parseInt(v, options.level) || options.level <= 0)
                return fail("--level needs a level id above 0");
        } else if (arg == "--autoplay") {
            options.autoplay = true;
        } else if (arg == "--seed") {
            // Parsed as a signed int before the cast, so the largest seed accepted is 2147483647
            // although the field is unsigned.
            int seed = 0;
            if (!value(v) || !parseInt(v, seed) || seed < 0) return fail("--seed needs a number of 0 or more");
            options.seed = static_cast<uint32_t>(seed);
        } else if (arg == "--record") {
            if (!value(options.record) || options.record.empty()) return fail("--record needs a file");
        } else if (arg == "--replay") {
            if (!value(options.replay) || options.replay.empty()) return fail("--replay needs a file");
        } else if (arg == "--campaign") {
            options.campaign = true;
        } else if (arg == "--through") {
            if (!value(v) || !parseInt(v, options.through) || options.through <= 0)
                return fail("--through needs a level id above 0");
        } else if (arg == "--table") {
            if (!value(options.table) || options.table.empty()) return fail("--table needs a file");
        } else if (arg == "--frame-stats") {
            options.frameStats = true;
        } else {
            return fail("unknown option " + arg);
        }
    }
    // Level 0 can stand for "not given" because --level itself refuses anything below 1.
    if (!options.record.empty() && options.level == 0) return fail("--record needs --level N");
    // Since --record needs a level and --replay refuses one, the two can never be combined.
    if (!options.replay.empty() && (options.level != 0 || options.autoplay))
        return fail("--replay brings its own level and plays it alone");
    if (options.campaign && (!options.autoplay || options.level != 0 || !options.replay.empty() ||
                             !options.record.empty()))
        return fail("--campaign needs --autoplay and plays from the save, without --level, --record or --replay");
    // As with the level, through is 0 only when the option was absent, so this catches either
    // option used without a campaign.
    if ((options.through != 0 || !options.table.empty()) && !options.campaign)
        return fail("--through and --table belong to --campaign");
    return options;
}

}  // namespace zolhost
