#pragma once

#include <string>

#include "engine/Node.h"
#include "ui/widgets/Button.h"

namespace zol {

// A select button (BM_OVERLAY, asks its began callback first) with a badge at its top right.
//
// Bad input: a frame that is not in the cache gives null.
class MuiltButton : public engine::Node {
public:
    static MuiltButton* createWithContent(const std::string& normalFrame, const std::string& selectedFrame,
                                          const std::string& badgeFrame, float left = 0.f, float top = 0.f,
                                          float right = 0.f, float bottom = 0.f);

    void setTouchBeganListener(const ButtonCallback& callback) { inner_->setTouchBeganListener(callback); }
    Button* getInner() const { return inner_; }
    engine::Sprite* getBadge() const { return badge_; }

protected:
    MuiltButton() = default;
    bool initWithContent(const std::string& normalFrame, const std::string& selectedFrame,
                         const std::string& badgeFrame, float left, float top, float right, float bottom);

private:
    Button* inner_ = nullptr;          // child
    engine::Sprite* badge_ = nullptr;  // child
};

}  // namespace zol
