/*
 * Cuts a text into at most five lines and lets them appear one by one. setContent fills the lines,
 * startDailog sets the running flag, and update then polls the read state of the line at index_,
 * starting it or stepping on. Call resetDailog before setContent, not after: it empties the lines,
 * and setContent does not rewind index_.
 */
#include "ui/widgets/ScrollDailog.h"

#include "app/VisibleRect.h"
#include "engine/Factory.h"
#include "ui/widgets/LabelClippingNode.h"

namespace zol {

ScrollDailog* ScrollDailog::createWithParam(const engine::TTFConfig& font, float lineSpacing) {
    auto* box = new ScrollDailog();
    return engine::finishCreate(box, box->initWithParam(font, lineSpacing));
}

ScrollDailog::~ScrollDailog() = default;

bool ScrollDailog::initWithParam(const engine::TTFConfig& font, float lineSpacing) {
    if (!Node::init()) return false;
    const float speed = VisibleRect::getVisibleRect().size.width - 200.f;
    for (int i = 0; i < LINE_COUNT; ++i) {
        lines_[static_cast<size_t>(i)] = LabelClippingNode::createWithTTF(font, speed);
        if (!lines_[static_cast<size_t>(i)]) return false;
        lines_[static_cast<size_t>(i)]->setPosition(engine::Vec2(0.f, -lineSpacing * static_cast<float>(i)));
    }
    scheduleUpdate();
    return true;
}

void ScrollDailog::setContent(const std::string& text, int bytesPerLine) {
    // Without a usable width, one byte more than the text makes the first pass the last.
    const size_t width = bytesPerLine > 0 ? static_cast<size_t>(bytesPerLine) : text.size() + 1;
    size_t start = 0;
    lineCount_ = 0;
    while (lineCount_ < LINE_COUNT) {
        // start moves on only while more than width bytes remain, so the subtraction cannot wrap.
        // 20 bytes at 10 per line give two lines, not an empty third; an empty text still takes
        // one line.
        const bool last = text.size() - start <= width;
        lines_[static_cast<size_t>(lineCount_++)]->setContent(
            text.substr(start, last ? std::string::npos : width));
        if (last) break;
        start += width;
    }
    // Lines left from a longer text would show again on endDailog.
    for (int i = lineCount_; i < LINE_COUNT; ++i) lines_[static_cast<size_t>(i)]->clearContent();
}

void ScrollDailog::resetDailog() {
    running_ = false;
    index_ = 0;
    for (auto& line : lines_) line->clearContent();
}

void ScrollDailog::endDailog() {
    for (auto& line : lines_) {
        if (!line->getParent()) addChild(line.get());
        line->endReading();
    }
    running_ = false;
}

void ScrollDailog::update(float) {
    if (!running_) return;
    // index_ reaches lineCount_ when the last line is done, so running_ drops one frame later.
    if (index_ >= lineCount_) {
        running_ = false;
        return;
    }
    LabelClippingNode* line = lines_[static_cast<size_t>(index_)].get();
    if (line->getReadState() == LabelClippingNode::READ_DONE) {
        ++index_;
    } else if (line->getReadState() == LabelClippingNode::READ_READY) {
        if (!line->getParent()) addChild(line);
        line->startReading();
    }
}

}  // namespace zol
