#pragma once

#include <array>
#include <string>

#include "engine/Geometry.h"
#include "engine/Node.h"
#include "engine/RefPtr.h"
#include "engine/SpriteFrame.h"

namespace engine {
class Renderer;
class Sprite;
class SpriteFrame;
}  // namespace engine

namespace zol {

// A sprite frame cut into nine pieces along its cap insets (the stretchable centre, in frame pixels
// from the frame's top-left) and laid out to any content size: corners keep their size, edges
// stretch along their side, the centre both ways. A zero cap rectangle means the middle third.
// The layout is redone just before the node is next drawn after a size or inset change. Colour and
// opacity reach all nine pieces. A content size smaller than two corners gives a negative centre
// scale (the pieces overlap mirrored); callers use larger sizes.
//
// Bad input: a frame or file that cannot be found, or a rotated frame, gives null (one log line).
class Scale9Sprite : public engine::Node {
public:
    static Scale9Sprite* createWithSpriteFrameName(const std::string& frameName,
                                                   const engine::Rect& capInsets = engine::Rect());
    static Scale9Sprite* createWithSpriteFrame(engine::SpriteFrame* frame,
                                               const engine::Rect& capInsets = engine::Rect());
    static Scale9Sprite* create(const std::string& file, const engine::Rect& rect = engine::Rect(),
                                const engine::Rect& capInsets = engine::Rect());
    ~Scale9Sprite() override;

    // The same frame at the same preferred size with other insets.
    Scale9Sprite* resizableSpriteWithCapInsets(const engine::Rect& capInsets) const;

    bool setSpriteFrame(engine::SpriteFrame* frame);
    void setContentSize(const engine::Size& size) override;
    void setPreferredSize(const engine::Size& size);
    const engine::Size& getPreferredSize() const { return preferredSize_; }
    void setCapInsets(const engine::Rect& capInsets);
    const engine::Rect& getCapInsets() const { return capInsets_; }
    void setInsetLeft(float value);
    void setInsetTop(float value);
    void setInsetRight(float value);
    void setInsetBottom(float value);
    float getInsetLeft() const { return capInsets_.origin.x; }
    float getInsetTop() const { return capInsets_.origin.y; }
    float getInsetRight() const { return originalSize_.width - capInsets_.origin.x - capInsets_.size.width; }
    float getInsetBottom() const {
        return originalSize_.height - capInsets_.origin.y - capInsets_.size.height;
    }
    // The frame's size.
    const engine::Size& getOriginalSize() const { return originalSize_; }
    void setOpacityModifyRGB(bool modify) { opacityModifyRGB_ = modify; }
    bool isOpacityModifyRGB() const { return opacityModifyRGB_; }

    enum Piece {
        TOP_LEFT,
        TOP,
        TOP_RIGHT,
        LEFT,
        CENTRE,
        RIGHT,
        BOTTOM_LEFT,
        BOTTOM,
        BOTTOM_RIGHT,
        PIECE_COUNT
    };
    // The piece as laid out (lays out first when a change is pending).
    engine::Sprite* getPiece(Piece piece);

    void visit(engine::Renderer& renderer, const engine::Mat4& parentTransform,
               uint32_t parentFlags) override;

protected:
    Scale9Sprite() = default;
    bool initWithFrame(engine::SpriteFrame* frame, const engine::Rect& capInsets);

private:
    void slice();
    void layout();
    void setInsets(float left, float top, float right, float bottom);

    engine::RefPtr<engine::SpriteFrame> frame_;
    engine::Rect frameRect_;
    engine::Size originalSize_;
    engine::Rect capInsets_;
    engine::Size preferredSize_;
    std::array<engine::Sprite*, PIECE_COUNT> pieces_{};  // children
    bool layoutDirty_ = true;
    bool opacityModifyRGB_ = false;
};

}  // namespace zol
