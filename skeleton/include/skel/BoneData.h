/*
 * Plain data for one bone: its parent by index, -1 meaning none, and a local transform that by
 * default neither moves, turns nor scales.
 */
#pragma once

#include <string>

namespace skel {

enum class TransformMode { NORMAL, ONLY_TRANSLATION, NO_ROTATION_OR_REFLECTION, NO_SCALE, NO_SCALE_OR_REFLECTION };

struct BoneData {
    int index = 0;
    std::string name;
    int parent = -1;
    float length = 0.f;
    float x = 0.f, y = 0.f, rotation = 0.f, scaleX = 1.f, scaleY = 1.f, shearX = 0.f, shearY = 0.f;
    TransformMode transformMode = TransformMode::NORMAL;
    bool skinRequired = false;  // only active while the skin lists it
};

}  // namespace skel
