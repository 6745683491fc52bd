/*
 * Turns a file reference written inside one file into a single path, with the folder of the
 * referring file as its starting point. split() cuts both paths at either kind of slash, and
 * resolve() walks the pieces over one shared stack, then joins what remains with '/'. An empty
 * result means the reference was refused.
 */
#include "tmx/TMXPath.h"

#include <vector>

namespace tmx {

namespace {

std::vector<std::string> split(const std::string& path) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : path) {
        if (c == '/' || c == '\\') {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    // Pushed even when empty, so the result has at least one element and resolve() can pop the
    // file name unconditionally.
    parts.push_back(part);
    return parts;
}

}  // namespace

std::string TMXPath::resolve(const std::string& referringFile, const std::string& reference) {
    if (reference.empty() || reference.front() == '/' || reference.front() == '\\') return {};
    if (reference.find(':') != std::string::npos) return {};

    // The referring file's folder, then the reference on top of it.
    std::vector<std::string> stack;
    bool absoluteBase = !referringFile.empty() && referringFile.front() == '/';
    // False when ".." would climb above the start.
    auto walk = [&stack](const std::vector<std::string>& parts) {
        for (const auto& part : parts) {
            if (part.empty() || part == ".") continue;
            if (part == "..") {
                if (stack.empty()) return false;
                stack.pop_back();
            } else {
                stack.push_back(part);
            }
        }
        return true;
    };
    // For "maps/a/level.tmx" and "../tiles/x.png" the stack goes from maps, a to maps, tiles,
    // x.png, giving "maps/tiles/x.png".
    std::vector<std::string> base = split(referringFile);
    base.pop_back();
    if (!walk(base) || !walk(split(reference)) || stack.empty()) return {};
    std::string out = absoluteBase ? "/" : "";
    for (size_t i = 0; i < stack.size(); ++i) {
        if (i) out += '/';
        out += stack[i];
    }
    return out;
}

}  // namespace tmx
