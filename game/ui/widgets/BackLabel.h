#pragma once

#include <string>

#include "engine/Node.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

namespace zol {

// A black caption with a white outline over a back sprite.
//
// Bad input: a back frame that is not in the cache gives null.
class BackLabel : public engine::Node {
public:
    static BackLabel* createWithContent(const std::string& backFrame, const std::string& text,
                                        float fontSize);
    engine::Sprite* getBack() const { return back_; }
    engine::Label* getLabel() const { return label_; }

protected:
    BackLabel() = default;
    bool initWithContent(const std::string& backFrame, const std::string& text, float fontSize);

private:
    engine::Sprite* back_ = nullptr;  // child
    engine::Label* label_ = nullptr;  // child
};

}  // namespace zol
