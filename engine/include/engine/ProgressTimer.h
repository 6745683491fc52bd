#pragma once

#include <vector>

#include "engine/Node.h"
#include "engine/Renderer.h"
#include "engine/Sprite.h"

namespace engine {

// Shows part of a sprite: a radial sweep about the midpoint, clockwise from twelve o'clock (counter-
// clockwise when reversed), or a bar that grows from the midpoint along the axes whose change rate
// is 1 (midpoint (0, y) with rate (1, 0): left to right; (1, y): right to left).
class ProgressTimer : public Node {
public:
    enum class Type { RADIAL, BAR };

    // Null without a sprite.
    static ProgressTimer* create(Sprite* sprite);

    void setType(Type type);
    Type getType() const { return _type; }
    // 0..100, clamped.
    void setPercentage(float percentage);
    float getPercentage() const { return _percentage; }
    void setReverseDirection(bool reverse);
    bool isReverseDirection() const { return _reverse; }
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return _midpoint; }
    void setBarChangeRate(const Vec2& rate);
    const Vec2& getBarChangeRate() const { return _barChangeRate; }

    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return _sprite.get(); }

    void draw(Renderer& renderer, const Mat4& transform, uint32_t flags) override;

protected:
    ProgressTimer() = default;

private:
    void rebuild();
    V3F_C4B_T2F vertexAt(const Vec2& alpha) const;

    RefPtr<Sprite> _sprite;
    Type _type = Type::RADIAL;
    float _percentage = 0.f;
    bool _reverse = false;
    Vec2 _midpoint{0.5f, 0.5f};
    Vec2 _barChangeRate{1.f, 1.f};
    std::vector<V3F_C4B_T2F> _vertices;
    std::vector<uint16_t> _indices;
};

}  // namespace engine
