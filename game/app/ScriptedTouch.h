#pragma once

#include "engine/Geometry.h"

namespace engine {
class Node;
}

namespace zol {

class ShadowLayer;

// A thumb for the scripted sessions: taps go through the event dispatcher exactly as a finger's
// touch does, so every control answers them with its own rules.
namespace ScriptedTouch {

constexpr int TOUCH_ID = 7;

// A touch that begins and ends at once at a point of the design space.
void tap(const engine::Vec2& at);
// A tap on a node's origin (the centre of the game's buttons and tiles).
void tap(const engine::Node& node);
engine::Vec2 worldCentre(const engine::Node& node);
// The node and all its parents are in the running scene and visible.
bool isShown(const engine::Node& node);
// The overlay in front: the one added last at the highest z among the running scene's children.
ShadowLayer* frontOverlay();

}  // namespace ScriptedTouch

}  // namespace zol
