/*
 * Reads sprite sheets in plist form and keeps their frames by name. The file loaders fetch the
 * text, settle on a texture and run parse, which turns each valid entry into a SpriteFrame in
 * _frames. They also record the names a sheet supplied in _namesBySheet, so that the sheet can
 * later be removed as a unit. Sheets loaded from memory and frames added by hand have no such
 * record.
 */
#include "engine/SpriteFrameCache.h"

#include <pugixml.hpp>

#include <cmath>
#include <cstdlib>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/TextureCache.h"

namespace engine {

namespace {

// "{{x,y},{w,h}}" or "{w,h}": the numbers in order; false unless exactly `count` finite ones are
// found (strtof also reads "nan" and "inf", which would slip past every range check).
bool parseNumbers(const char* text, float* out, int count) {
    // For "{{2,4},{30,40}}" and a count of 4, the braces and commas are skipped and out becomes 2,
    // 4, 30, 40. On failure out may already hold some of the numbers, so callers must look at the
    // result first.
    int found = 0;
    const char* p = text;
    while (p && *p) {
        if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.') {
            char* end = nullptr;
            const float v = std::strtof(p, &end);
            // A lone sign or dot leaves end at p. Text such as "-inf" gets past the
            // first-character test and is stopped by the isfinite check, as is a number too large
            // for a float.
            if (end == p || !std::isfinite(v)) return false;
            // Checked before the store, so a surplus number cannot be written past the end of out.
            if (found == count) return false;
            out[found++] = v;
            p = end;
        } else if (*p == '{' || *p == '}' || *p == ',' || *p == ' ') {
            ++p;
        } else {
            return false;
        }
    }
    return found == count;
}

// The value node after <key>name</key> in a plist dict, or an empty node.
pugi::xml_node valueFor(const pugi::xml_node& dict, const char* name) {
    // A plist dict is a flat run of key and value elements. The parser's default options drop
    // comments and blank text, so the sibling after a key is its value.
    for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key"))
        if (std::string(key.text().get()) == name) return key.next_sibling();
    return {};
}

// A plist writes booleans as the elements <true/> and <false/>, so the element's name is the
// value. A missing key counts as false.
bool boolValue(const pugi::xml_node& node) { return node && std::string(node.name()) == "true"; }

std::string folderOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    // The slash is kept so that a file name can be appended directly: "ui/menu.plist" gives "ui/",
    // and "menu.plist" gives an empty string.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::instance() {
    static SpriteFrameCache cache;
    return cache;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    const std::string text = FileUtils::getInstance()->getStringFromFile(plist);
    if (text.empty()) {
        log("SpriteFrameCache: %s not found", plist.c_str());
        return false;
    }
    std::string textureFile;
    // This first pass has no texture and only reads the texture's file name. Frames need the
    // texture's size for their bounds check, so they wait for the second pass.
    if (!parse(text, nullptr, plist, nullptr, &textureFile)) return false;
    std::string texturePath = textureFile.empty() ? std::string() : folderOf(plist) + textureFile;
    // Only the name comes from the plist, so only the name is checked, not the folder put before
    // it. A missing or refused name falls back to the sheet's own path: "ui/menu.plist" uses
    // "ui/menu.png".
    if (texturePath.empty() || !FileUtils::isSafeRelativeName(textureFile)) {
        const auto dot = plist.find_last_of('.');
        texturePath = (dot == std::string::npos ? plist : plist.substr(0, dot)) + ".png";
    }
    Texture2D* texture = TextureCache::instance().addImage(texturePath);
    if (!texture) {
        log("SpriteFrameCache: texture %s of %s is missing", texturePath.c_str(), plist.c_str());
        return false;
    }
    std::vector<std::string> names;
    if (!parse(text, texture, plist, &names, nullptr)) return false;
    // Recorded only once parsing has succeeded. Loading the same sheet again replaces its earlier
    // list of names.
    _namesBySheet[plist] = std::move(names);
    return true;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
    if (!texture) {
        log("SpriteFrameCache: no texture for %s", plist.c_str());
        return false;
    }
    const std::string text = FileUtils::getInstance()->getStringFromFile(plist);
    if (text.empty()) {
        log("SpriteFrameCache: %s not found", plist.c_str());
        return false;
    }
    std::vector<std::string> names;
    if (!parse(text, texture, plist, &names, nullptr)) return false;
    _namesBySheet[plist] = std::move(names);
    return true;
}

bool SpriteFrameCache::addSpriteFramesWithData(const std::string& plistText, Texture2D* texture) {
    if (!texture) {
        log("SpriteFrameCache: no texture for a sheet from memory");
        return false;
    }
    // No names are collected here, so these frames can be removed by name or with all the others,
    // but not through removeSpriteFramesFromFile.
    return parse(plistText, texture, "(memory)", nullptr, nullptr);
}

// Serves both passes: textureFile, when given, receives the texture name from the metadata, and a
// null texture ends the work before any frame is made. False means the sheet as a whole was
// unusable; bad single entries are skipped and counted.
bool SpriteFrameCache::parse(const std::string& text, Texture2D* texture, const std::string& source,
                             std::vector<std::string>* names, std::string* textureFile) {
    pugi::xml_document doc;
    if (!doc.load_buffer(text.data(), text.size())) {
        log("SpriteFrameCache: %s is not a plist", source.c_str());
        return false;
    }
    const pugi::xml_node root = doc.child("plist").child("dict");
    const pugi::xml_node frames = valueFor(root, "frames");
    if (!root || !frames || std::string(frames.name()) != "dict") {
        log("SpriteFrameCache: %s has no frames", source.c_str());
        return false;
    }
    const pugi::xml_node metadata = valueFor(root, "metadata");
    // Missing metadata or an unreadable format becomes 0, which the range check below refuses.
    const int format = metadata ? valueFor(metadata, "format").text().as_int(0) : 0;
    if (format < 1 || format > 3) {
        log("SpriteFrameCache: %s has plist format %d; formats 1 to 3 are read", source.c_str(), format);
        return false;
    }
    if (textureFile) {
        pugi::xml_node name = valueFor(metadata, "realTextureFileName");
        if (!name) name = valueFor(metadata, "textureFileName");
        *textureFile = name.text().get();
    }
    if (!texture) return true;

    int broken = 0;
    for (pugi::xml_node key = frames.child("key"); key; key = key.next_sibling("key")) {
        const pugi::xml_node entry = key.next_sibling();
        const std::string name = key.text().get();
        if (std::string(entry.name()) != "dict" || name.empty()) {
            ++broken;
            continue;
        }
        // Offset and source size are optional and stay zero when absent. SpriteFrame then takes
        // the region's size as the original size.
        float r[4] = {0, 0, 0, 0}, o[2] = {0, 0}, s[2] = {0, 0};
        bool rotated = false;
        bool ok;
        if (format == 3) {
            ok = parseNumbers(valueFor(entry, "textureRect").text().get(), r, 4);
            // A missing optional key is accepted, but one that is present and malformed makes the
            // entry broken.
            if (auto n = valueFor(entry, "spriteOffset")) ok = ok && parseNumbers(n.text().get(), o, 2);
            if (auto n = valueFor(entry, "spriteSourceSize")) ok = ok && parseNumbers(n.text().get(), s, 2);
            rotated = boolValue(valueFor(entry, "textureRotated"));
        } else {
            ok = parseNumbers(valueFor(entry, "frame").text().get(), r, 4);
            if (auto n = valueFor(entry, "offset")) ok = ok && parseNumbers(n.text().get(), o, 2);
            if (auto n = valueFor(entry, "sourceSize")) ok = ok && parseNumbers(n.text().get(), s, 2);
            // Rotation is read from format 2 on; a format 1 entry is always upright.
            rotated = format == 2 && boolValue(valueFor(entry, "rotated"));
        }
        // The region must lie inside the texture (turned a quarter when rotated).
        const float texW = rotated ? r[3] : r[2], texH = rotated ? r[2] : r[3];
        // Region sizes are given upright, so a rotated 30x50 region covers 50x30 pixels. At x = 90
        // in a texture 128 wide it would end at 140 and is skipped, while the upright one ends at
        // 120 and passes.
        if (!ok || r[0] < 0 || r[1] < 0 || r[2] <= 0 || r[3] <= 0 || r[0] + texW > float(texture->getPixelsWide()) ||
            r[1] + texH > float(texture->getPixelsHigh())) {
            ++broken;
            continue;
        }
        SpriteFrame* frame = SpriteFrame::createWithTexture(texture, Rect(r[0], r[1], r[2], r[3]), rotated,
                                                            Vec2(o[0], o[1]), Size(s[0], s[1]));
        // A name that is already present now points to the new frame, so the sheet loaded last
        // wins.
        _frames[name] = frame;
        if (names) names->push_back(name);
        if (format == 3) {
            if (auto aliases = valueFor(entry, "aliases")) {
                for (pugi::xml_node alias = aliases.child("string"); alias; alias = alias.next_sibling("string")) {
                    // An alias shares the frame object of its entry. It is listed under the sheet
                    // too, so it goes when the sheet is removed.
                    _frames[alias.text().get()] = frame;
                    if (names) names->push_back(alias.text().get());
                }
            }
        }
    }
    if (broken > 0) log("SpriteFrameCache: %s: %d broken frame entries skipped", source.c_str(), broken);
    return true;
}

// The cache keeps its own reference to the frame it returns; an unknown name gives nullptr without
// a log line.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = _frames.find(name);
    return it == _frames.end() ? nullptr : it->second.get();
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (frame) _frames[name] = frame;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) { _frames.erase(name); }

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto it = _namesBySheet.find(plist);
    if (it == _namesBySheet.end()) return;
    // A name that was already removed singly is still in the list, and erasing it again does
    // nothing.
    for (const std::string& name : it->second) _frames.erase(name);
    _namesBySheet.erase(it);
}

void SpriteFrameCache::removeSpriteFrames() {
    _frames.clear();
    _namesBySheet.clear();
}

}  // namespace engine
