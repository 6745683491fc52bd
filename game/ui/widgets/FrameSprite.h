#pragma once

#include <string>

#include "engine/Geometry.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

namespace zol {

// A sprite of a cached frame, placed and added to parent at z; null (the frame cache has logged
// it) when the frame is missing.
engine::Sprite* addFrameSprite(engine::Node* parent, const std::string& frame, const engine::Vec2& at, int z);

}  // namespace zol
