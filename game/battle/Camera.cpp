/*
 * Moves the view in a fixed order each frame: a step towards the focus, a nudge to frame the
 * section, the clamp to the act area, then the shake. A shake is only recorded when asked for and
 * is played out by the following updates.
 */
#include "battle/Camera.h"

#include <algorithm>
#include <array>

#include "app/DesignResolution.h"
#include "app/VisibleRect.h"

namespace zol {

namespace {

constexpr std::array<float, 3> kShakeAmplitudes = {1.f, 4.f, 7.f};
constexpr int kMaxShakeType = 8;

}  // namespace

Camera::Camera(uint32_t shakeSeed)
    : Camera(DesignResolution::WIDTH * VisibleRect::getLogicRatio().x,
             DesignResolution::HEIGHT * VisibleRect::getLogicRatio().y, shakeSeed) {}

Camera::Camera(float viewWidth, float viewHeight, uint32_t shakeSeed)
    : _viewWidth(viewWidth), _viewHeight(viewHeight), _focusOffsetX(viewWidth * 0.5f), _random(shakeSeed) {}

void Camera::shake(int type, float seconds, bool flag) {
    // The check also keeps the index in the table: type 8 gives 8 / 3 = 2, the last entry.
    if (type < 0 || type > kMaxShakeType) return;
    const float amplitude = kShakeAmplitudes[size_t(type / 3)];
    const int axes = type % 3;
    shake(type, axes == 2 ? 0.f : amplitude, axes == 1 ? 0.f : amplitude, seconds, flag);
}

void Camera::shake(int, float ampX, float ampY, float seconds, bool) {
    _shaking = true;
    _shakeAmpX = ampX;
    _shakeAmpY = ampY;
    _shakeTime = seconds;
    _shakeElapsed = 0.f;
}

void Camera::updateViewport(float actMinX, float actMaxX) {
    _minX = actMinX;
    _maxX = actMaxX;
}

void Camera::update(float dt, const CameraInput& input) {
    if (!input.hasFocus) return;
    updateViewport(input.actMinX, input.actMaxX);

    const float target = input.focusX - _focusOffsetX;
    // The step is per call and ignores dt: a target 35 units away takes four frames, 10, 10, 10
    // and 5.
    _x += std::clamp(target - _x, -MAX_STEP, MAX_STEP);

    if (input.heroEntered) {
        float left = SECTION_WIDTH * 2.f;
        float right = _maxX;
        if (input.section == 0) {
            left = _minX;
            right = SECTION_WIDTH;
        } else if (input.section == 1) {
            left = SECTION_WIDTH;
            right = SECTION_WIDTH * 2.f;
        }
        if (_x < left)
            _x += MAX_STEP;
        else if (_x + _viewWidth > right)
            _x -= MAX_STEP;
    }

    // The right edge wins over the left when the act area is narrower than the view.
    _x = std::max(_x, _minX);
    // An area from 0 to 600 under a view 800 wide leaves x at -200.
    _x = std::min(_x, _maxX - _viewWidth);

    _y = 0.f;
    if (!_shaking) return;
    _shakeElapsed += dt;
    // Ending here also keeps a duration of 0 away from the division below.
    if (_shakeElapsed >= _shakeTime) {
        _shakeElapsed = _shakeTime;
        _shakeTime = 0.f;
        _shaking = false;
        return;
    }
    // The cube holds the strength for long and drops it late: half way through, the factor is
    // still 0.875.
    const float a = _shakeElapsed / _shakeTime;
    // One draw serves both axes, so a shake on both moves along a diagonal.
    const float fade = (1.f - a * a * a) * nextRandom();
    _x += _shakeAmpX * fade;
    _y += _shakeAmpY * fade;
}

void Camera::getViewportGroundCenter(float minZ, float maxZ, float& x, float& z) const {
    x = _x + _viewWidth * 0.5f;
    z = minZ + (maxZ - minZ) * 0.5f;
}

float Camera::nextRandom() {
    // A 32-bit LCG: the same draws on every platform for a seed. Its top 24 bits make [-1, 1).
    _random = _random * 1664525u + 1013904223u;
    return float(_random >> 8) / float(1u << 23) - 1.f;
}

}  // namespace zol
