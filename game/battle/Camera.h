#pragma once

#include <cstdint>

namespace zol {

// What the camera reads of the battle each frame; the game scene fills it.
struct CameraInput {
    bool hasFocus = false;  // a hero to follow; without one the camera stays put
    float focusX = 0.f;     // the hero's x
    float actMinX = 0.f;    // the map's act area along x
    float actMaxX = 0.f;
    bool heroEntered = false;  // the hero is inside the current section
    int section = 0;           // the current section, 0 to 2
};

// Follows the hero along the scroll at a limited speed, frames the current section once the hero is
// in it, never shows anything outside the act area, and shakes on request. The battle layer is drawn
// at minus its offset. Shakes draw from the camera's own seeded stream, so a battle replays exactly.
class Camera {
public:
    // The view from the visible area's logical ratio (800 x 480 design units, wider on wide screens).
    explicit Camera(uint32_t shakeSeed = 1);
    Camera(float viewWidth, float viewHeight, uint32_t shakeSeed);
    virtual ~Camera() = default;

    // Types 0 to 8: strength type / 3 (amplitude 1, 4 or 7), axes type % 3 (both, x only, y only).
    // Other types change nothing. The flag has no effect.
    void shake(int type, float seconds, bool flag = false);
    // Explicit amplitudes; the type and the flag have no effect.
    void shake(int type, float ampX, float ampY, float seconds, bool flag = false);

    void update(float dt, const CameraInput& input);
    // Takes the act area's x range without moving.
    void updateViewport(float actMinX, float actMaxX);
    // The middle of the view on the ground: x across the view, z half way through the depth range.
    void getViewportGroundCenter(float minZ, float maxZ, float& x, float& z) const;

    float getX() const { return _x; }
    float getY() const { return _y; }
    void setPosition(float x, float y) {
        _x = x;
        _y = y;
    }
    float getViewWidth() const { return _viewWidth; }
    float getViewHeight() const { return _viewHeight; }
    bool isShaking() const { return _shaking; }

    // Furthest the camera moves per frame while following or framing.
    static constexpr float MAX_STEP = 10.f;
    // Width of a battle section along x.
    static constexpr float SECTION_WIDTH = 896.f;

private:
    float nextRandom();

    float _x = 0.f;
    float _y = 0.f;
    float _viewWidth;
    float _viewHeight;
    float _focusOffsetX;
    float _minX = 0.f;
    float _maxX = 0.f;
    bool _shaking = false;
    float _shakeAmpX = 0.f;
    float _shakeAmpY = 0.f;
    float _shakeTime = 0.f;
    float _shakeElapsed = 0.f;
    uint32_t _random;
};

}  // namespace zol
