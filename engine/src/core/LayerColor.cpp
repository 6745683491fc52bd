/*
 * Draws a layer as one rectangle of plain colour. The colour is split into the node's colour and
 * opacity, so values cascaded from parents apply, and the rectangle is the content size. The
 * create() forms all end in initWithColor(), and draw() builds its quad afresh from getQuad().
 */
#include "engine/LayerColor.h"

#include "engine/Director.h"
#include "engine/Factory.h"
#include "engine/Renderer.h"

namespace engine {

LayerColor* LayerColor::create() {
    auto* layer = new LayerColor();
    return finishCreate(layer, layer->init());
}

LayerColor* LayerColor::create(const Color4B& color) {
    const Size& win = Director::getInstance()->getWinSize();
    return create(color, win.width, win.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* layer = new LayerColor();
    return finishCreate(layer, layer->initWithColor(color, width, height));
}

bool LayerColor::init() {
    const Size& win = Director::getInstance()->getWinSize();
    // Transparent black: draw() skips the layer until it is given some opacity.
    return initWithColor(Color4B(0, 0, 0, 0), win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    // Must come first, since Layer::init() sets the window size, which the size below replaces.
    if (!Layer::init()) return false;
    setColor(Color3B(color));
    setOpacity(color.a);
    // Negative sizes become 0, and so does NaN, because its comparison is false.
    setContentSize(Size(width > 0.f ? width : 0.f, height > 0.f ? height : 0.f));
    return true;
}

void LayerColor::changeWidth(float width) { setContentSize(Size(width, getContentSize().height)); }

void LayerColor::changeHeight(float height) { setContentSize(Size(getContentSize().width, height)); }

void LayerColor::changeWidthAndHeight(float width, float height) { setContentSize(Size(width, height)); }

void LayerColor::getQuad(Vec2 corners[4], Color4B& color) const {
    const Size& size = getContentSize();
    // The order is bottom left, bottom right, top left, top right; draw() picks its vertices by
    // these indices.
    corners[0] = Vec2(0.f, 0.f);
    corners[1] = Vec2(size.width, 0.f);
    corners[2] = Vec2(0.f, size.height);
    corners[3] = Vec2(size.width, size.height);
    color = Color4B(getDisplayedColor(), getDisplayedOpacity());
}

void LayerColor::draw(Renderer& renderer, const Mat4& transform, uint32_t) {
    Vec2 corners[4];
    Color4B color;
    getQuad(corners, color);
    // With no opacity or no area nothing would show, so no quad is sent.
    if (color.a == 0 || getContentSize().isEmpty()) return;
    auto vertex = [&](const Vec2& p) {
        V3F_C4B_T2F v;
        v.vertices = Vec3(p.x, p.y, 0.f);
        v.colors = color;
        return v;
    };
    V3F_C4B_T2F_Quad quad;
    quad.bl = vertex(corners[0]);
    quad.br = vertex(corners[1]);
    quad.tl = vertex(corners[2]);
    quad.tr = vertex(corners[3]);
    // The vertex colour is not multiplied by its alpha, hence this blend mode. The corners are in
    // node space, and transform places them.
    renderer.addQuads(nullptr, nullptr, BlendFunc::ALPHA_NON_PREMULTIPLIED, &quad, 1, transform);
}

}  // namespace engine
