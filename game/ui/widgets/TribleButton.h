#pragma once

#include <string>

#include "ui/widgets/Button.h"

namespace zol {

// A select button with a third sprite between its two looks (a tab with its caption, an icon in
// a frame). It starts unselected, which in BM_TINT tints it gray.
//
// Bad input: a frame that is not in the cache gives null.
class TribleButton : public Button {
public:
    // The four trailing numbers are accepted for the callers' sake and not used: the hit
    // rectangle is always the whole sprite box.
    static TribleButton* create(const std::string& normalFrame, const std::string& selectedFrame,
                                const std::string& midFrame, BUTTON_MODE mode, int midZOrder,
                                float unused1 = 0.f, float unused2 = 0.f, float unused3 = 0.f,
                                float unused4 = 0.f);

    void tuneMidScale(float scale);
    void tuneMidPos(float x, float y);
    engine::Sprite* getMidSprite() const { return midSprite_; }

protected:
    TribleButton() = default;
    bool initTrible(const std::string& normalFrame, const std::string& selectedFrame,
                    const std::string& midFrame, BUTTON_MODE mode, int midZOrder);

private:
    engine::Sprite* midSprite_ = nullptr;  // child
};

}  // namespace zol
