/*
 * Builds textured quads for scene nodes. Each factory constructs a node, runs the matching init
 * and lets finish either autorelease or delete it. Setters that change the texture, region, offset
 * or flips store the new state and rebuild _quad through updateQuad, so draw only hands a finished
 * quad to the renderer. Regions are in texture pixels with y running down, while quad positions
 * have y running up from the node's lower left corner.
 */
#include "engine/Sprite.h"

#include <utility>

#include "engine/Log.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

namespace engine {

namespace {
// Callers get either an initialized, autoreleased node or nullptr. A node whose init failed is
// deleted here, so the pointer passed in must not be used afterwards.
template <typename T>
T* finish(T* node, bool ok) {
    if (!ok) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}
}  // namespace

Sprite* Sprite::create() {
    auto* sprite = new Sprite();
    return finish(sprite, sprite->init());
}

Sprite* Sprite::create(const std::string& filename) {
    // The texture cache has logged why the file gave no texture.
    return createWithTexture(TextureCache::instance().addImage(filename));
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    if (!texture) return nullptr;
    return createWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()), false);
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!texture) return nullptr;
    auto* sprite = new Sprite();
    return finish(sprite, sprite->initWithTexture(texture, rect, rotated));
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return nullptr;
    auto* sprite = new Sprite();
    return finish(sprite, sprite->initWithSpriteFrame(frame));
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::instance().getSpriteFrameByName(frameName);
    if (!frame) {
        log("Sprite: no sprite frame %s", frameName.c_str());
        return nullptr;
    }
    return createWithSpriteFrame(frame);
}

bool Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    // No texture is set at creation, so this fills positions and colours and leaves the texture
    // coordinates alone.
    updateQuad();
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!init()) return false;
    _texture = texture;
    setTextureRect(rect, rotated);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!init()) return false;
    setSpriteFrame(frame);
    return true;
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    _frame = frame;
    _texture = frame->getTexture();
    const Rect& rect = frame->getRect();
    const Size& original = frame->getOriginalSize();
    _rect = rect;
    _rectRotated = frame->isRotated();
    // The frame's offset runs from centre to centre, so half the trimmed space is added to get the
    // region's lower left corner. An original of 100x100 with a 60x40 region and offset (5, -10)
    // gives x = 20 + 5 = 25 and y = 30 - 10 = 20.
    _offset = Vec2((original.width - rect.size.width) * 0.5f + frame->getOffset().x,
                   (original.height - rect.size.height) * 0.5f + frame->getOffset().y);
    // The node keeps its untrimmed size. It has to be set before updateQuad, which mirrors flipped
    // sprites within the content size.
    setContentSize(original);
    updateQuad();
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::instance().getSpriteFrameByName(frameName);
    if (!frame) {
        log("Sprite: no sprite frame %s", frameName.c_str());
        return;
    }
    setSpriteFrame(frame);
}

void Sprite::setTexture(Texture2D* texture) {
    _texture = texture;
    _frame = nullptr;
    // A sprite without a region takes the whole texture. Otherwise the old pixel region and offset
    // stay and are applied to the new texture.
    if (texture && _rect.size.isEmpty()) setTextureRect(Rect(Vec2::ZERO, texture->getContentSize()));
    updateQuad();
}

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    _rect = rect;
    _rectRotated = rotated;
    // Without an untrimmed size the region fills the node and the offset becomes zero; with one,
    // the region is centred in it.
    const Size size = untrimmedSize.isEmpty() ? rect.size : untrimmedSize;
    _offset = Vec2((size.width - rect.size.width) * 0.5f, (size.height - rect.size.height) * 0.5f);
    setContentSize(size);
    updateQuad();
}

void Sprite::setFlippedX(bool flipped) {
    if (_flippedX == flipped) return;
    _flippedX = flipped;
    updateQuad();
}

void Sprite::setFlippedY(bool flipped) {
    if (_flippedY == flipped) return;
    _flippedY = flipped;
    updateQuad();
}

void Sprite::setGLProgram(GLProgram* program) { _program = program; }

void Sprite::updateQuad() {
    const Size content = getContentSize();
    float x1 = _offset.x, y1 = _offset.y;
    // A flip also mirrors the trimmed margins. With content width 100, x1 = 25 and a region 60
    // wide, the left edge moves to 100 - 25 - 60 = 15.
    if (_flippedX) x1 = content.width - x1 - _rect.size.width;
    if (_flippedY) y1 = content.height - y1 - _rect.size.height;
    const float x2 = x1 + _rect.size.width, y2 = y1 + _rect.size.height;
    _quad.bl.vertices = {x1, y1, 0};
    _quad.br.vertices = {x2, y1, 0};
    _quad.tl.vertices = {x1, y2, 0};
    _quad.tr.vertices = {x2, y2, 0};

    if (_texture) {
        const float tw = float(_texture->getPixelsWide()), th = float(_texture->getPixelsHigh());
        const Rect& r = _rect;
        if (_rectRotated) {
            // A rotated region is stored turned clockwise, so its height runs along texture x and
            // its width along texture y. Origin (10, 20) and size 30x50 in a 100x100 texture give
            // left 0.1, right 0.6, top 0.2, bottom 0.5. The sprite's horizontal axis is then
            // texture y, which is why a horizontal flip swaps top and bottom.
            float left = r.origin.x / tw, right = (r.origin.x + r.size.height) / tw;
            float top = r.origin.y / th, bottom = (r.origin.y + r.size.width) / th;
            if (_flippedX) std::swap(top, bottom);
            if (_flippedY) std::swap(left, right);
            _quad.bl.texCoords = {left, top};
            _quad.br.texCoords = {left, bottom};
            _quad.tl.texCoords = {right, top};
            _quad.tr.texCoords = {right, bottom};
        } else {
            float left = r.origin.x / tw, right = (r.origin.x + r.size.width) / tw;
            float top = r.origin.y / th, bottom = (r.origin.y + r.size.height) / th;
            if (_flippedX) std::swap(left, right);
            if (_flippedY) std::swap(top, bottom);
            // Texture y grows downwards, so the lower corners take the larger coordinate.
            _quad.bl.texCoords = {left, bottom};
            _quad.br.texCoords = {right, bottom};
            _quad.tl.texCoords = {left, top};
            _quad.tr.texCoords = {right, top};
        }
    }
    updateColor();
}

void Sprite::updateColor() {
    const Color3B& c = getDisplayedColor();
    const Color4B color(c, getDisplayedOpacity());
    _quad.bl.colors = _quad.br.colors = _quad.tl.colors = _quad.tr.colors = color;
}

// Colour and opacity live in the vertices, so a change rewrites the four colours and leaves the
// geometry as it is.
void Sprite::onDisplayedColorChanged() { updateColor(); }

void Sprite::draw(Renderer& renderer, const Mat4& transform, uint32_t) {
    if (!_texture || _rect.size.isEmpty()) return;
    // A fully transparent quad changes nothing under these factors.
    const bool noEffect = getDisplayedOpacity() == 0 && (_blend.src == blend::SRC_ALPHA || _blend.src == blend::ZERO) &&
                          (_blend.dst == blend::ONE || _blend.dst == blend::ONE_MINUS_SRC_ALPHA);
    // With SRC_ALPHA and ONE_MINUS_SRC_ALPHA at alpha 0 the result is source * 0 + target * 1, the
    // target unchanged. Other factor pairs may still change the target, so their quads are
    // submitted.
    if (noEffect) return;
    renderer.addQuads(_texture.get(), _program.get(), _blend, &_quad, 1, transform);
}

}  // namespace engine
