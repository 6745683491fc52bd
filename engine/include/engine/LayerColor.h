#pragma once

#include "engine/Color.h"
#include "engine/Layer.h"

namespace engine {

// A layer filled with one colour (its opacity is the colour's alpha), the whole window or a given size.
class LayerColor : public Layer {
public:
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);

    bool init() override;
    virtual bool initWithColor(const Color4B& color, float width, float height);

    void changeWidth(float width);
    void changeHeight(float height);
    void changeWidthAndHeight(float width, float height);

    // The corners in node space (bottom-left, bottom-right, top-left, top-right) and their colour
    // (the displayed colour and opacity).
    void getQuad(Vec2 corners[4], Color4B& color) const;

    void draw(Renderer& renderer, const Mat4& transform, uint32_t flags) override;

protected:
    LayerColor() = default;
};

}  // namespace engine
