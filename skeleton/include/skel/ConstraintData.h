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

}  // namespace skel
