#pragma once

#include <memory>
#include <string_view>

#include "skel/SkeletonData.h"

namespace skel {

class Atlas;

// Reads skeleton JSON as the editor exports it (3.8, and the older object form of skins).
// Broken pieces (a bone naming a missing parent, an unknown attachment type, a mesh whose counts
// disagree, a timeline naming a missing bone) are skipped with one log line each; text that is not
// a skeleton at all gives null.
class SkeletonJson {
public:
    // Attachments look their images up in the atlas; without one they load with no image.
    explicit SkeletonJson(const Atlas* atlas = nullptr) : _atlas(atlas) {}

    void setScale(float scale) { _scale = scale; }
    std::unique_ptr<SkeletonData> readSkeletonData(std::string_view json) const;

    // The whole load from memory: the atlas from its text with its pages from the texture cache
    // (Atlas::create), then the skeleton, which keeps the atlas. Null when either fails.
    static std::unique_ptr<SkeletonData> load(std::string_view json, std::string_view atlasText, float scale = 1.f);

private:
    const Atlas* _atlas;
    float _scale = 1.f;
};

}  // namespace skel
