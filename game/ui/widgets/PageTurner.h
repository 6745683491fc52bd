#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Node.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

namespace zol {

class Button;

// A vertical page indicator: the page numbers in a column, a marker on the current one and an arrow
// above and below to turn. Turning past either end does nothing and tells nobody.
//
// Bad input: a frame that is not in the cache (or no GL for the arrows' bright look) gives null.
class PageTurner : public engine::Node {
public:
    static PageTurner* createContentVer(const std::string& arrowFrame, const std::string& markerFrame,
                                        int pageCount, float fontSize);

    void turnPrev();
    void turnPost();
    void updateCurrPage();
    int getCurrPage() const { return currPage_; }
    int getPageCount() const { return pageCount_; }
    Button* getUpArrow() const { return up_; }
    Button* getDownArrow() const { return down_; }
    engine::Sprite* getMarker() const { return marker_; }
    engine::Label* getPageLabel(int page) const { return labels_.at(static_cast<size_t>(page)); }

    std::function<void(int)> onPageChanged;

protected:
    PageTurner() = default;
    bool initContentVer(const std::string& arrowFrame, const std::string& markerFrame, int pageCount,
                        float fontSize);

private:
    int pageCount_ = 0;
    int currPage_ = 0;
    Button* up_ = nullptr;                // child
    Button* down_ = nullptr;              // child
    engine::Sprite* marker_ = nullptr;    // child
    std::vector<engine::Label*> labels_;  // children
};

}  // namespace zol
