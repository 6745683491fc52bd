/*
 * Draws part of a sprite as a bar or a clock-like sweep, according to a percentage. The setters
 * only store state; draw calls rebuild each time, which turns that state and the sprite's current
 * quad into triangles. Shapes are worked out in 0..1 coordinates over the quad, and vertexAt maps
 * them to positions, texture coordinates and colours.
 */
#include "engine/ProgressTimer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kTwoPi = 6.28318530718f;

Tex2F lerp(const Tex2F& a, const Tex2F& b, float t) { return {a.u + (b.u - a.u) * t, a.v + (b.v - a.v) * t}; }
}  // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    if (!sprite) return nullptr;
    auto* timer = new ProgressTimer();
    if (!timer->init()) {
        delete timer;
        return nullptr;
    }
    timer->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    timer->setSprite(sprite);
    timer->autorelease();
    return timer;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    if (!sprite) return;
    _sprite = sprite;
    // The size is taken once here; a sprite resized later needs another setSprite call.
    setContentSize(sprite->getContentSize());
}

void ProgressTimer::setType(Type type) {
    _type = type;
}

void ProgressTimer::setPercentage(float percentage) {
    percentage = std::clamp(percentage, 0.f, 100.f);
    if (percentage == _percentage) return;
    _percentage = percentage;
}

void ProgressTimer::setReverseDirection(bool reverse) {
    _reverse = reverse;
}

void ProgressTimer::setMidpoint(const Vec2& midpoint) {
    _midpoint = Vec2(std::clamp(midpoint.x, 0.f, 1.f), std::clamp(midpoint.y, 0.f, 1.f));
}

void ProgressTimer::setBarChangeRate(const Vec2& rate) {
    _barChangeRate = rate;
}

// alpha: a point of the sprite's quad in 0..1 (x right, y up).
V3F_C4B_T2F ProgressTimer::vertexAt(const Vec2& alpha) const {
    const V3F_C4B_T2F_Quad& q = _sprite->getQuad();
    // Two opposite corners are enough only because the quad is taken to be axis-aligned.
    const Vec2 bl(q.bl.vertices.x, q.bl.vertices.y), tr(q.tr.vertices.x, q.tr.vertices.y);
    V3F_C4B_T2F v;
    v.vertices = {bl.x + (tr.x - bl.x) * alpha.x, bl.y + (tr.y - bl.y) * alpha.y, 0.f};
    // Blends all four corners, so flipped or rotated texture coordinates still map correctly.
    v.texCoords = lerp(lerp(q.bl.texCoords, q.br.texCoords, alpha.x), lerp(q.tl.texCoords, q.tr.texCoords, alpha.x),
                       alpha.y);
    const Color3B& own = getDisplayedColor();
    const Color3B& sprite = _sprite->getDisplayedColor();
    // The products are computed as int, so they do not overflow a byte: 200 * 128 / 255 = 100.
    v.colors = {uint8_t(own.r * sprite.r / 255), uint8_t(own.g * sprite.g / 255), uint8_t(own.b * sprite.b / 255),
                uint8_t(getDisplayedOpacity() * _sprite->getDisplayedOpacity() / 255)};
    return v;
}

void ProgressTimer::rebuild() {
    _vertices.clear();
    _indices.clear();
    if (!_sprite || _percentage <= 0.f) return;
    const float fraction = _percentage / 100.f;

    if (_type == Type::BAR) {
        Vec2 lo, hi;
        for (int axis = 0; axis < 2; ++axis) {
            const float rate = std::clamp(axis == 0 ? _barChangeRate.x : _barChangeRate.y, 0.f, 1.f);
            const float mid = axis == 0 ? _midpoint.x : _midpoint.y;
            // Rate 1 makes the axis follow the percentage, rate 0 keeps it full. At 25% with rate
            // 1 and midpoint 0.5, extent is 0.25 and start 0.375, so the bar covers 0.375 to
            // 0.625.
            const float extent = 1.f - rate * (1.f - fraction);
            const float start = mid * (1.f - extent);
            (axis == 0 ? lo.x : lo.y) = start;
            (axis == 0 ? hi.x : hi.y) = start + extent;
        }
        _vertices = {vertexAt(lo), vertexAt({hi.x, lo.y}), vertexAt({lo.x, hi.y}), vertexAt(hi)};
        _indices = {0, 1, 2, 3, 2, 1};
        return;
    }

    if (fraction >= 1.f) {
        _vertices = {vertexAt({0, 0}), vertexAt({1, 0}), vertexAt({0, 1}), vertexAt({1, 1})};
        _indices = {0, 1, 2, 3, 2, 1};
        return;
    }
    // A fan about the midpoint from twelve o'clock through the corners the sweep has passed to the
    // point where the sweep meets the edge. Angles run clockwise (counter-clockwise reversed).
    const Vec2 m = _midpoint;
    const float sign = _reverse ? -1.f : 1.f;
    auto angleOf = [&](const Vec2& p) {
        // Swapping atan2's usual arguments puts zero at twelve o'clock. From the centre, corner
        // (1,1) is at an eighth of a turn.
        float a = std::atan2(sign * (p.x - m.x), p.y - m.y);
        if (a < 0.f) a += kTwoPi;
        return a;
    };
    const float sweep = fraction * kTwoPi;
    // Must be listed in the order the sweep meets them, because the fan joins neighbouring
    // vertices.
    std::vector<Vec2> corners = {{1, 1}, {1, 0}, {0, 0}, {0, 1}};
    if (_reverse) corners = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};

    _vertices.push_back(vertexAt(m));
    _vertices.push_back(vertexAt({m.x, 1.f}));
    for (const Vec2& c : corners) {
        const float a = angleOf(c);
        // A corner at angle 0 lies on the starting line and adds no area; one exactly at the sweep
        // is supplied by the end point.
        if (a > 0.f && a < sweep) _vertices.push_back(vertexAt(c));
    }
    const Vec2 d(sign * std::sin(sweep), std::cos(sweep));
    // Finds the distance along d to the nearest edge; the thresholds avoid dividing by almost
    // zero. At 25% from the centre, d is (1,0), t is 0.5 and the end is (1,0.5).
    float t = 1e9f;
    if (d.x > 1e-6f) t = std::min(t, (1.f - m.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, -m.x / d.x);
    if (d.y > 1e-6f) t = std::min(t, (1.f - m.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, -m.y / d.y);
    const Vec2 end(std::clamp(m.x + d.x * t, 0.f, 1.f), std::clamp(m.y + d.y * t, 0.f, 1.f));
    _vertices.push_back(vertexAt(end));
    // Vertex 0 is the midpoint. The 25% case has four vertices and gives triangles 0,1,2 and
    // 0,2,3.
    for (size_t i = 1; i + 1 < _vertices.size(); ++i) {
        _indices.push_back(0);
        _indices.push_back(uint16_t(i));
        _indices.push_back(uint16_t(i + 1));
    }
}

void ProgressTimer::draw(Renderer& renderer, const Mat4& transform, uint32_t) {
    if (!_sprite) return;
    // The sprite's frame, colour or flip may have changed since the last frame.
    rebuild();
    if (_indices.empty()) return;
    // Texture, program and blending come from the sprite, but the transform is the timer's own.
    renderer.addTriangles(_sprite->getTexture(), _sprite->getGLProgram(), _sprite->getBlendFunc(), _vertices.data(),
                          _vertices.size(), _indices.data(), _indices.size(), transform);
}

}  // namespace engine
