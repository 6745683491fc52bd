#pragma once

#include <string>

#include "engine/Node.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

namespace zol {

// A back sprite captioned in the game font: one gold caption (LI_GOLD), or a caption and a smaller
// sub-caption above it in the label's default colours (LI_DOUBLE).
//
// Bad input: a back frame that is not in the cache gives null.
class LabelIcon : public engine::Node {
public:
    enum LI_TYPE { LI_GOLD = 0, LI_DOUBLE = 1 };

    static LabelIcon* createWithContent(const std::string& backFrame, const std::string& text, LI_TYPE type,
                                        const std::string& subText = "");
    engine::Sprite* getBack() const { return back_; }
    engine::Label* getLabel() const { return label_; }
    engine::Label* getSubLabel() const { return subLabel_; }

protected:
    LabelIcon() = default;
    bool initWithContent(const std::string& backFrame, const std::string& text, LI_TYPE type,
                         const std::string& subText);

private:
    engine::Sprite* back_ = nullptr;     // child
    engine::Label* label_ = nullptr;     // child
    engine::Label* subLabel_ = nullptr;  // child, LI_DOUBLE only
};

}  // namespace zol
