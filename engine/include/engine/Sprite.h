#pragma once

#include <string>

#include "engine/BlendFunc.h"
#include "engine/GLProgram.h"
#include "engine/Node.h"
#include "engine/Renderer.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture2D.h"

namespace engine {

// A textured quad: a whole texture, a rectangle of one, or a sprite frame (trimmed, rotated).
// Content size is the untrimmed size; the anchor defaults to the middle.
class Sprite : public Node {
public:
    // Autoreleased; null (one log line) when the file, frame or texture is missing.
    static Sprite* create(const std::string& filename);
    static Sprite* create();
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& frameName);

    bool init() override;
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    bool initWithSpriteFrame(SpriteFrame* frame);

    // Null keeps the current frame (one log line for a missing name).
    void setSpriteFrame(SpriteFrame* frame);
    void setSpriteFrame(const std::string& frameName);
    SpriteFrame* getSpriteFrame() const { return _frame.get(); }
    bool isFrameDisplayed(const SpriteFrame* frame) const { return frame && frame == _frame.get(); }

    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return _texture.get(); }
    // A rectangle of the texture (pixels from its top-left); untrimmedSize 0 means the rect's size.
    void setTextureRect(const Rect& rect, bool rotated = false, const Size& untrimmedSize = Size::ZERO);
    const Rect& getTextureRect() const { return _rect; }
    bool isTextureRectRotated() const { return _rectRotated; }

    void setFlippedX(bool flipped);
    void setFlippedY(bool flipped);
    bool isFlippedX() const { return _flippedX; }
    bool isFlippedY() const { return _flippedY; }

    void setBlendFunc(const BlendFunc& blend) { _blend = blend; }
    const BlendFunc& getBlendFunc() const { return _blend; }
    // Null draws with the standard program.
    void setGLProgram(GLProgram* program);
    GLProgram* getGLProgram() const { return _program.get(); }

    // Vertices in node space, colours from the displayed colour and opacity.
    const V3F_C4B_T2F_Quad& getQuad() const { return _quad; }

    void draw(Renderer& renderer, const Mat4& transform, uint32_t flags) override;

protected:
    Sprite() = default;
    void onDisplayedColorChanged() override;
    void updateQuad();
    void updateColor();

    RefPtr<Texture2D> _texture;
    RefPtr<SpriteFrame> _frame;
    RefPtr<GLProgram> _program;
    Rect _rect;
    bool _rectRotated = false;
    Vec2 _offset;  // of the trimmed rect inside the untrimmed one, from its bottom-left
    bool _flippedX = false, _flippedY = false;
    BlendFunc _blend = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    V3F_C4B_T2F_Quad _quad;
};

}  // namespace engine
