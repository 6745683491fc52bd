#pragma once

#include <vector>

#include "engine/BlendFunc.h"
#include "engine/Color.h"
#include "engine/Node.h"
#include "engine/Renderer.h"

namespace engine {

// Shapes in node space, kept until clear(): dots, segments, rectangles, polygons, circles; filled
// and outlined. Colours are multiplied by the node's displayed opacity. Filled polygons are drawn as
// fans, so they must be convex.
class DrawNode : public Node {
public:
    static DrawNode* create();

    void drawDot(const Vec2& position, float radius, const Color4F& color);
    // A line of the given half width with round ends.
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    // A one-unit-wide line.
    void drawLine(const Vec2& from, const Vec2& to, const Color4F& color);
    void drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    // Filled with fillColor, outlined borderWidth wide (none when 0).
    void drawPolygon(const Vec2* vertices, size_t count, const Color4F& fillColor, float borderWidth,
                     const Color4F& borderColor);
    void drawSolidPoly(const Vec2* vertices, size_t count, const Color4F& color);
    void drawPoly(const Vec2* vertices, size_t count, bool closed, const Color4F& color);
    void drawTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4F& color);
    // angle in radians turns the first segment; scaleX/Y stretch the circle into an ellipse.
    void drawCircle(const Vec2& center, float radius, float angle, unsigned segments, bool drawLineToCenter,
                    float scaleX, float scaleY, const Color4F& color);
    void drawCircle(const Vec2& center, float radius, float angle, unsigned segments, bool drawLineToCenter,
                    const Color4F& color);
    void drawSolidCircle(const Vec2& center, float radius, float angle, unsigned segments, float scaleX,
                         float scaleY, const Color4F& color);
    void drawSolidCircle(const Vec2& center, float radius, float angle, unsigned segments,
                         const Color4F& color);

    void clear();
    size_t getVertexCount() const { return _vertices.size(); }

    void setBlendFunc(const BlendFunc& blend) { _blend = blend; }
    const BlendFunc& getBlendFunc() const { return _blend; }

    void draw(Renderer& renderer, const Mat4& transform, uint32_t flags) override;

protected:
    DrawNode() = default;

private:
    void triangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4F& color);
    std::vector<V3F_C4B_T2F> _vertices;  // triangle list
    std::vector<V3F_C4B_T2F> _scratch;
    std::vector<uint16_t> _indices;
    BlendFunc _blend = BlendFunc::ALPHA_NON_PREMULTIPLIED;
};

}  // namespace engine
