/*
 * Stretches a sprite frame to a chosen size without distorting its corners, by cutting it into
 * nine child sprites and scaling the edges and the centre. The work has two stages: slice() cuts
 * the pieces at once when the frame or the insets change, and layout() places and scales them
 * later, when visit() or getPiece() finds layoutDirty_ set. A size change only sets that flag, so
 * several in a row cost one layout. Insets are measured in frame pixels from the top left, while
 * the pieces are placed from the bottom left.
 */
#include "ui/widgets/Scale9Sprite.h"

#include "engine/Factory.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

namespace zol {

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& frameName,
                                                      const engine::Rect& capInsets) {
    engine::SpriteFrame* frame = engine::SpriteFrameCache::instance().getSpriteFrameByName(frameName);
    if (!frame) {
        engine::log("nine-slice: no sprite frame %s", frameName.c_str());
        return nullptr;
    }
    return createWithSpriteFrame(frame, capInsets);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(engine::SpriteFrame* frame, const engine::Rect& capInsets) {
    auto* sprite = new Scale9Sprite();
    return engine::finishCreate(sprite, sprite->initWithFrame(frame, capInsets));
}

Scale9Sprite* Scale9Sprite::create(const std::string& file, const engine::Rect& rect,
                                   const engine::Rect& capInsets) {
    engine::Texture2D* texture = engine::TextureCache::instance().addImage(file);
    if (!texture) {
        engine::log("nine-slice: cannot load %s", file.c_str());
        return nullptr;
    }
    const engine::Rect whole(0.f, 0.f, static_cast<float>(texture->getPixelsWide()),
                             static_cast<float>(texture->getPixelsHigh()));
    // A rect without a positive width and height selects the whole texture.
    const bool useWhole = rect.size.width <= 0.f || rect.size.height <= 0.f;
    return createWithSpriteFrame(engine::SpriteFrame::createWithTexture(texture, useWhole ? whole : rect),
                                 capInsets);
}

Scale9Sprite::~Scale9Sprite() = default;

// The copy shares the frame, is cut with its own insets and takes over the preferred size; nothing
// else is carried over.
Scale9Sprite* Scale9Sprite::resizableSpriteWithCapInsets(const engine::Rect& capInsets) const {
    Scale9Sprite* copy = createWithSpriteFrame(frame_.get(), capInsets);
    if (copy) copy->setPreferredSize(preferredSize_);
    return copy;
}

bool Scale9Sprite::initWithFrame(engine::SpriteFrame* frame, const engine::Rect& capInsets) {
    if (!Node::init() || !frame) return false;
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // Without cascading, the pieces would ignore the node's own colour and opacity.
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    // Has to be set before setSpriteFrame, which slices with these insets.
    capInsets_ = capInsets;
    if (!setSpriteFrame(frame)) return false;
    // At the frame's own size the edges and the centre have scale 1.
    setPreferredSize(originalSize_);
    return true;
}

// A refused frame changes nothing, as both checks come before the first assignment. An accepted
// one keeps the current insets and preferred size, even insets that slice() worked out from an
// earlier frame.
bool Scale9Sprite::setSpriteFrame(engine::SpriteFrame* frame) {
    if (!frame) return false;
    if (frame->isRotated()) {
        engine::log("nine-slice: rotated sprite frames are not sliced");
        return false;
    }
    frame_ = frame;
    frameRect_ = frame->getRect();
    originalSize_ = frameRect_.size;
    slice();
    return true;
}

void Scale9Sprite::slice() {
    const float W = originalSize_.width, H = originalSize_.height;
    // All zeros mean thirds: a 90 x 60 frame gets a 30 x 20 centre at (30, 20). The result is
    // stored, so the next slice no longer sees zeros.
    if (capInsets_.size.width == 0.f && capInsets_.size.height == 0.f && capInsets_.origin.x == 0.f &&
        capInsets_.origin.y == 0.f) {
        capInsets_ = engine::Rect(W / 3.f, H / 3.f, W / 3.f, H / 3.f);
    }
    // The old pieces are children too and would go on being drawn under the new ones.
    for (auto*& piece : pieces_) {
        if (piece) piece->removeFromParent();
        piece = nullptr;
    }
    // Column and row edges in frame pixels, rows from the top.
    const float xs[4] = {0.f, capInsets_.origin.x, capInsets_.origin.x + capInsets_.size.width, W};
    const float ys[4] = {0.f, capInsets_.origin.y, capInsets_.origin.y + capInsets_.size.height, H};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Neighbouring edges bound a piece: a 40 wide frame with its centre at x 10 and 20
            // wide has edges 0, 10, 30 and 40, so columns of 10, 20 and 10. The frame's origin
            // shifts them to its place in the texture.
            const engine::Rect rect(frameRect_.origin.x + xs[col], frameRect_.origin.y + ys[row],
                                    xs[col + 1] - xs[col], ys[row + 1] - ys[row]);
            auto* piece = engine::Sprite::createWithTexture(frame_->getTexture(), rect);
            if (!piece) continue;
            // Anchored at the bottom left, so layout() can place pieces by that corner and scaling
            // extends them right and up.
            piece->setAnchorPoint(engine::Vec2(0.f, 0.f));
            addChild(piece);
            // Piece values index this array as well, so they must keep this order: row by row from
            // the top, left to right.
            pieces_[static_cast<size_t>(row * 3 + col)] = piece;
        }
    }
    layoutDirty_ = true;
}

// Leaves preferredSize_ alone; setPreferredSize changes both.
void Scale9Sprite::setContentSize(const engine::Size& size) {
    Node::setContentSize(size);
    layoutDirty_ = true;
}

void Scale9Sprite::setPreferredSize(const engine::Size& size) {
    preferredSize_ = size;
    setContentSize(size);
}

void Scale9Sprite::setCapInsets(const engine::Rect& capInsets) {
    capInsets_ = capInsets;
    slice();
}

// Turns four margins into the centre rectangle: margins of 10 on a 40 x 30 frame leave a 20 x 10
// centre at (10, 10).
void Scale9Sprite::setInsets(float left, float top, float right, float bottom) {
    capInsets_ =
        engine::Rect(left, top, originalSize_.width - left - right, originalSize_.height - top - bottom);
    slice();
}

// Like the other single setters, this slices again on each call; setInsets changes all four for
// one slice.
void Scale9Sprite::setInsetLeft(float value) {
    setInsets(value, getInsetTop(), getInsetRight(), getInsetBottom());
}
void Scale9Sprite::setInsetTop(float value) {
    setInsets(getInsetLeft(), value, getInsetRight(), getInsetBottom());
}
void Scale9Sprite::setInsetRight(float value) {
    setInsets(getInsetLeft(), getInsetTop(), value, getInsetBottom());
}
void Scale9Sprite::setInsetBottom(float value) {
    setInsets(getInsetLeft(), getInsetTop(), getInsetRight(), value);
}

// Lays out first, so the caller sees the current position and scale. The piece is replaced at the
// next slice(), so the pointer should not be kept across frame or inset changes.
engine::Sprite* Scale9Sprite::getPiece(Piece piece) {
    if (layoutDirty_) layout();
    return pieces_[piece];
}

void Scale9Sprite::layout() {
    layoutDirty_ = false;
    auto sizeOf = [this](Piece p) { return pieces_[p] ? pieces_[p]->getContentSize() : engine::Size(); };
    const engine::Size S = getContentSize();
    const engine::Size centre = sizeOf(CENTRE);
    // The corners keep their width and the centre takes the rest: 100 wide with corners of 10 and
    // a centre of 20 gives 80 / 20 = 4. An empty centre gives 0 instead of a division by zero.
    const float hScale = centre.width > 0.f
                             ? (S.width - sizeOf(TOP_LEFT).width - sizeOf(TOP_RIGHT).width) / centre.width
                             : 0.f;
    // Pieces of one row share a height, so a corner from either side can stand for its row.
    const float vScale =
        centre.height > 0.f
            ? (S.height - sizeOf(TOP_LEFT).height - sizeOf(BOTTOM_RIGHT).height) / centre.height
            : 0.f;
    const float leftWidth = sizeOf(BOTTOM_LEFT).width;
    const float bottomHeight = sizeOf(BOTTOM_LEFT).height;
    const float cw = centre.width * hScale, ch = centre.height * vScale;
    struct Place {
        Piece piece;
        float x, y, sx, sy;
    };
    // Listed from the bottom row up, because y grows upwards here while slice() counts rows from
    // the top.
    const Place places[] = {
        {BOTTOM_LEFT, 0.f, 0.f, 1.f, 1.f},
        {BOTTOM, leftWidth, 0.f, hScale, 1.f},
        {BOTTOM_RIGHT, leftWidth + cw, 0.f, 1.f, 1.f},
        {LEFT, 0.f, bottomHeight, 1.f, vScale},
        {CENTRE, leftWidth, bottomHeight, hScale, vScale},
        {RIGHT, leftWidth + cw, bottomHeight, 1.f, vScale},
        {TOP_LEFT, 0.f, bottomHeight + ch, 1.f, 1.f},
        {TOP, leftWidth, bottomHeight + ch, hScale, 1.f},
        {TOP_RIGHT, leftWidth + cw, bottomHeight + ch, 1.f, 1.f},
    };
    for (const Place& p : places) {
        engine::Sprite* piece = pieces_[p.piece];
        if (!piece) continue;
        piece->setPosition(engine::Vec2(p.x, p.y));
        piece->setScale(p.sx, p.sy);
    }
}

void Scale9Sprite::visit(engine::Renderer& renderer, const engine::Mat4& parentTransform,
                         uint32_t parentFlags) {
    // Has to come before Node::visit, which draws the pieces as they are placed at that moment.
    if (layoutDirty_) layout();
    Node::visit(renderer, parentTransform, parentFlags);
}

}  // namespace zol
