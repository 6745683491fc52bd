/*
 * Turns lines, circles and polygons into coloured triangles, kept in _vertices in the node's own
 * space. Each shape call appends to the list through triangle, directly or by way of simpler
 * shapes, so drawings pile up until clear. draw sends the whole list every time without using it
 * up, fading a copy when the node is not fully opaque.
 */
#include "engine/DrawNode.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979f;
// Whole triangles per renderer submission (the renderer takes up to 65535 vertices at once).
constexpr size_t kChunk = 65535 / 3 * 3;

Color4B toBytes(const Color4F& c) {
    // Adding 0.5 rounds to the nearest byte: 0.25 gives 63.75, then 64.25, stored as 64. The clamp
    // comes first because a float outside the byte's range has no defined conversion.
    auto b = [](float v) { return uint8_t(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}
}  // namespace

DrawNode* DrawNode::create() {
    auto* node = new DrawNode();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

void DrawNode::triangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4F& color) {
    const Color4B bytes = toBytes(color);
    _vertices.push_back({{a.x, a.y, 0}, bytes, {0, 0}});
    _vertices.push_back({{b.x, b.y, 0}, bytes, {0, 0}});
    _vertices.push_back({{c.x, c.y, 0}, bytes, {0, 0}});
}

void DrawNode::drawTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4F& color) {
    triangle(a, b, c, color);
}

void DrawNode::drawSolidCircle(const Vec2& center, float radius, float angle, unsigned segments, float scaleX,
                               float scaleY, const Color4F& color) {
    if (radius <= 0.f || segments < 3) return;
    const float step = 2.f * kPi / float(segments);
    auto at = [&](unsigned i) {
        const float a = angle + step * float(i);
        return Vec2(center.x + std::cos(a) * radius * scaleX, center.y + std::sin(a) * radius * scaleY);
    };
    // A fan round the centre. The last triangle ends at at(segments), one full turn on from at(0),
    // which closes the circle.
    for (unsigned i = 0; i < segments; ++i) triangle(center, at(i), at(i + 1), color);
}

void DrawNode::drawSolidCircle(const Vec2& center, float radius, float angle, unsigned segments,
                               const Color4F& color) {
    drawSolidCircle(center, radius, angle, segments, 1.f, 1.f, color);
}

void DrawNode::drawCircle(const Vec2& center, float radius, float angle, unsigned segments, bool drawLineToCenter,
                          float scaleX, float scaleY, const Color4F& color) {
    if (radius <= 0.f || segments < 3) return;
    const float step = 2.f * kPi / float(segments);
    auto at = [&](unsigned i) {
        const float a = angle + step * float(i);
        return Vec2(center.x + std::cos(a) * radius * scaleX, center.y + std::sin(a) * radius * scaleY);
    };
    for (unsigned i = 0; i < segments; ++i) drawLine(at(i), at(i + 1), color);
    // The spoke goes to at(0), the rim point at the given angle, so it shows which way the circle
    // is turned.
    if (drawLineToCenter) drawLine(center, at(0), color);
}

void DrawNode::drawCircle(const Vec2& center, float radius, float angle, unsigned segments, bool drawLineToCenter,
                          const Color4F& color) {
    drawCircle(center, radius, angle, segments, drawLineToCenter, 1.f, 1.f, color);
}

void DrawNode::drawDot(const Vec2& position, float radius, const Color4F& color) {
    // The diameter sets the number of segments, within limits: radius 3 gives 12, radius 20 gives
    // 40 and radius 100 gives 64.
    const unsigned segments = unsigned(std::clamp(radius * 2.f, 12.f, 64.f));
    drawSolidCircle(position, radius, 0.f, segments, color);
}

void DrawNode::drawLine(const Vec2& from, const Vec2& to, const Color4F& color) {
    const Vec2 d = (to - from).normalized();
    if (d == Vec2::ZERO) return;
    // Half a unit to each side makes a line one unit wide before the node's transform, so scaling
    // the node scales the line too. From (0, 0) to (10, 0), n is (0, 0.5) and the strip runs from
    // y = -0.5 to 0.5.
    const Vec2 n = Vec2(-d.y, d.x) * 0.5f;
    triangle(from - n, from + n, to + n, color);
    triangle(from - n, to + n, to - n, color);
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    if (radius <= 0.f) return;
    const Vec2 d = (to - from).normalized();
    // When both ends are the same point there is no direction to build a strip from, but the dots
    // below still mark the spot; drawLine draws nothing in that case. The dots also round the ends
    // and fill the corners where segments meet. A segment of radius 1.5 takes 2 + 12 + 12 = 26
    // triangles.
    if (!(d == Vec2::ZERO)) {
        const Vec2 n = Vec2(-d.y, d.x) * radius;
        triangle(from - n, from + n, to + n, color);
        triangle(from - n, to + n, to - n, color);
    }
    drawDot(from, radius, color);
    drawDot(to, radius, color);
}

void DrawNode::drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    const Vec2 a = origin, b(destination.x, origin.y), c = destination, d(origin.x, destination.y);
    drawLine(a, b, color);
    drawLine(b, c, color);
    drawLine(c, d, color);
    drawLine(d, a, color);
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    const Vec2 b(destination.x, origin.y), d(origin.x, destination.y);
    triangle(origin, b, destination, color);
    triangle(origin, destination, d, color);
}

void DrawNode::drawSolidPoly(const Vec2* vertices, size_t count, const Color4F& color) {
    if (!vertices || count < 3) return;
    // A fan from the first vertex: 5 points give 3 triangles. This fits convex outlines; on a
    // concave one, triangles can fall outside the shape.
    for (size_t i = 1; i + 1 < count; ++i) triangle(vertices[0], vertices[i], vertices[i + 1], color);
}

void DrawNode::drawPoly(const Vec2* vertices, size_t count, bool closed, const Color4F& color) {
    if (!vertices || count < 2) return;
    for (size_t i = 0; i + 1 < count; ++i) drawLine(vertices[i], vertices[i + 1], color);
    // With two points the closing line would only cover the first one again.
    if (closed && count > 2) drawLine(vertices[count - 1], vertices[0], color);
}

void DrawNode::drawPolygon(const Vec2* vertices, size_t count, const Color4F& fillColor, float borderWidth,
                           const Color4F& borderColor) {
    if (!vertices || count < 3) return;
    // The fill goes in first so that the border lies over its edge. The border is centred on the
    // outline: a width of 4 reaches 2 units to each side.
    if (fillColor.a > 0.f) drawSolidPoly(vertices, count, fillColor);
    if (borderWidth > 0.f && borderColor.a > 0.f)
        for (size_t i = 0; i < count; ++i)
            drawSegment(vertices[i], vertices[(i + 1) % count], borderWidth * 0.5f, borderColor);
}

void DrawNode::clear() { _vertices.clear(); }

void DrawNode::draw(Renderer& renderer, const Mat4& transform, uint32_t) {
    if (_vertices.empty()) return;
    const uint8_t opacity = getDisplayedOpacity();
    const std::vector<V3F_C4B_T2F>* source = &_vertices;
    if (opacity != 255) {
        _scratch = _vertices;
        // Only alpha is scaled, and in the copy, so the stored colours survive a later change of
        // opacity. Alpha 200 at opacity 128 becomes 25600 / 255 = 100.
        for (auto& v : _scratch) v.colors.a = uint8_t(v.colors.a * opacity / 255);
        source = &_scratch;
    }
    const size_t needed = std::min(source->size(), kChunk);
    if (_indices.size() < needed) {
        // The indices simply count up from 0, so entries from earlier draws stay right and only
        // the new tail is filled.
        const size_t from = _indices.size();
        _indices.resize(needed);
        for (size_t i = from; i < needed; ++i) _indices[i] = uint16_t(i);
    }
    for (size_t start = 0; start < source->size(); start += kChunk) {
        const size_t n = std::min(kChunk, source->size() - start);
        // The vertex pointer moves on with each chunk, so every chunk counts from 0 again and the
        // same 16-bit indices serve them all. 90000 vertices go out as 65535 and then 24465, both
        // whole numbers of triangles.
        renderer.addTriangles(nullptr, nullptr, _blend, source->data() + start, n, _indices.data(), n, transform);
    }
}

}  // namespace engine
