#pragma once

#include <string>

#include "engine/Color.h"
#include "engine/Geometry.h"
#include "engine/Node.h"
#include "engine/RefPtr.h"
#include "engine/RenderTexture.h"

namespace engine {
class ProgressTimer;
class RenderTexture;
class Sprite;
}  // namespace engine

namespace zol {

// A bar of one colour over an optional back sprite, filled to a percentage at once or over a second
// (a second move starts from wherever the first had got to).
//
// Bad input: a size below one pixel, a missing back frame or no GL for the colour gives null.
class ProgressBar : public engine::Node {
public:
    enum BarDir { BAR_FROM_LEFT = 0, BAR_FROM_RIGHT = 1 };

    static ProgressBar* createWithColor(const engine::Color4F& fill, float width, float height,
                                        const std::string& backFrame, BarDir direction, float changeRate,
                                        const engine::Vec2& barPosition);
    ~ProgressBar() override;

    void setStaticPercent(float percent);
    void setActionPercent(float percent);
    float getPercent() const { return percent_; }
    engine::ProgressTimer* getTimer() const { return timer_; }

protected:
    ProgressBar() = default;
    bool initWithColor(const engine::Color4F& fill, float width, float height, const std::string& backFrame,
                       BarDir direction, float changeRate, const engine::Vec2& barPosition);

private:
    float percent_ = 100.f;
    engine::RefPtr<engine::RenderTexture> colour_;
    engine::ProgressTimer* timer_ = nullptr;  // child
    engine::Sprite* back_ = nullptr;          // child
};

}  // namespace zol
