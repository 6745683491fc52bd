#pragma once

// A point of the battle world, in map pixels: x along the scroll (growing right), y the height
// above the floor (0 on it), z the depth of the floor strip (growing away from the viewer).
namespace zol {

struct WorldPos {
    float x = 0.f;
    float y = 0.f;
    float z = 0.f;

    // A level map point (mx, my) stands on the floor; the map's y is half the world's depth.
    static WorldPos onFloorOfMap(float mx, float my) { return {mx, 0.f, 2.f * my}; }

    // Where the point is drawn: depth lifts it by half, so the strip looks tilted.
    float viewX() const { return x; }
    float viewY() const { return y + static_cast<float>(z * 0.5); }

    friend bool operator==(const WorldPos&, const WorldPos&) = default;
};

}  // namespace zol
