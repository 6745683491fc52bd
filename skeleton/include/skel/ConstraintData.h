#pragma once

#include <string>
#include <vector>

namespace skel {

struct IkConstraintData {
    std::string name;
    int order = 0;
    bool skinRequired = false;
    std::vector<int> bones;  // one or two (parent, child)
    int target = 0;
    float mix = 1.f, softness = 0.f;
    int bendDirection = 1;
    bool compress = false, stretch = false, uniform = false;
};

struct TransformConstraintData {
    std::string name;
    int order = 0;
    bool skinRequired = false;
    std::vector<int> bones;
    int target = 0;
    float rotateMix = 1.f, translateMix = 1.f, scaleMix = 1.f, shearMix = 1.f;
    float offsetRotation = 0.f, offsetX = 0.f, offsetY = 0.f, offsetScaleX = 0.f, offsetScaleY = 0.f,
          offsetShearY = 0.f;
    bool relative = false, local = false;
};

// Where the first bone sits on the path: a distance, or a fraction of the path's length.
enum class PositionMode { FIXED, PERCENT };
// How far apart the bones sit: each bone's own length plus the spacing, a distance, or a
// fraction of the path's length.
enum class SpacingMode { LENGTH, FIXED, PERCENT };
// Bones turn to the path's direction where they sit, or towards the next bone's place (and for
// CHAIN_SCALE also stretch to reach it).
enum class RotateMode { TANGENT, CHAIN, CHAIN_SCALE };

struct PathConstraintData {
    std::string name;
    int order = 0;
    bool skinRequired = false;
    std::vector<int> bones;  // in their order along the path
    int target = 0;          // the slot whose path attachment the bones follow
    PositionMode positionMode = PositionMode::PERCENT;
    SpacingMode spacingMode = SpacingMode::LENGTH;
    RotateMode rotateMode = RotateMode::TANGENT;
    float offsetRotation = 0.f, position = 0.f, spacing = 0.f, rotateMix = 1.f, translateMix = 1.f;
};

}  // namespace skel
