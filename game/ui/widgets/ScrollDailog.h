#pragma once

#include <array>
#include <string>

#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/RefPtr.h"

namespace zol {

class LabelClippingNode;

// A box of five revealed lines: the text is cut into lines of a given byte length and the lines are
// uncovered one after another (the next from the frame after the last one finished), or all at
// once on endDailog. Lines join the box as they start. Text beyond five lines is dropped.
//
// Bad input: a line length of zero or below puts the whole text (up to five lines' worth) on one line.
class ScrollDailog : public engine::Node {
public:
    static constexpr int LINE_COUNT = 5;

    static ScrollDailog* createWithParam(const engine::TTFConfig& font, float lineSpacing);
    ~ScrollDailog() override;

    void setContent(const std::string& text, int bytesPerLine);
    void startDailog() { running_ = true; }
    void resetDailog();
    void endDailog();

    bool isRunning() const { return running_; }
    int getLineCount() const { return lineCount_; }
    int getLineIndex() const { return index_; }
    LabelClippingNode* getLine(int i) const { return lines_[static_cast<size_t>(i)].get(); }

    void update(float dt) override;

protected:
    ScrollDailog() = default;
    bool initWithParam(const engine::TTFConfig& font, float lineSpacing);

private:
    std::array<engine::RefPtr<LabelClippingNode>, LINE_COUNT> lines_;
    int lineCount_ = 0;
    int index_ = 0;
    bool running_ = false;
};

}  // namespace zol
