#pragma once

#include <string>

#include "engine/Label.h"
#include "engine/Node.h"

namespace engine {
class ClippingNode;
class DrawNode;
}  // namespace engine

namespace zol {

// One line of text uncovered from left to right at a steady speed: a mask as wide as the speed
// slides off the text. The width is estimated as one full-width character per three bytes (the
// texts are Chinese in UTF-8), so narrower text finishes early and the mask stops at the estimate.
class LabelClippingNode : public engine::Node {
public:
    enum ReadState { READ_CLEARED = -2, READ_READY = -1, READ_READING = 0, READ_DONE = 1 };

    static LabelClippingNode* createWithTTF(const engine::TTFConfig& font, float speed);

    void setContent(const std::string& text);
    void startReading();
    void endReading();
    void resetReading();
    void clearContent();

    int getReadState() const { return readState_; }
    float getTextWidth() const { return textWidth_; }
    float getDuration() const { return duration_; }
    engine::Label* getLabel() const { return label_; }
    engine::DrawNode* getMask() const { return mask_; }

protected:
    LabelClippingNode() = default;
    bool initWithTTF(const engine::TTFConfig& font, float speed);

private:
    engine::Label* label_ = nullptr;           // child of the clipper
    engine::ClippingNode* clipper_ = nullptr;  // child
    engine::DrawNode* mask_ = nullptr;         // the clipper's stencil
    int fontSize_ = 0;
    float textWidth_ = 0.f;
    float speed_ = 0.f;
    float duration_ = 0.f;
    int readState_ = READ_READY;
};

}  // namespace zol
