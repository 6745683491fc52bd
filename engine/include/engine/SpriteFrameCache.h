#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/RefPtr.h"
#include "engine/SpriteFrame.h"

namespace engine {

class Texture2D;

// Sprite frames by name, fed by the plist sheets sprite-sheet packers write (formats 1 to 3: frame
// or textureRect, offset or spriteOffset, rotated or textureRotated, sourceSize or
// spriteSourceSize, aliases).
//
// Bad input: an unreadable plist or a missing texture adds nothing and returns false with one log
// line; a frame entry with a broken rectangle is skipped (one log line per sheet).
class SpriteFrameCache {
public:
    static SpriteFrameCache& instance();

    // The texture is the sheet's metadata textureFileName beside the plist, else the plist's name
    // with ".png"; both go through the texture cache.
    bool addSpriteFramesWithFile(const std::string& plist);
    bool addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
    // Plist text already in memory (from a package).
    bool addSpriteFramesWithData(const std::string& plistText, Texture2D* texture);

    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    void removeSpriteFrameByName(const std::string& name);
    // Drops the frames a sheet added.
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFrames();
    size_t count() const { return _frames.size(); }

private:
    bool parse(const std::string& text, Texture2D* texture, const std::string& source,
               std::vector<std::string>* names, std::string* textureFile);

    std::unordered_map<std::string, RefPtr<SpriteFrame>> _frames;
    std::unordered_map<std::string, std::vector<std::string>> _namesBySheet;
};

}  // namespace engine
