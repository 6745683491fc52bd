/*
 * Lays out a column of page numbers with two arrow buttons and keeps a marker on the current
 * number. The arrows' began callbacks call turnPrev and turnPost, which the owner can also call
 * directly. Both stop at the ends, move the marker through updateCurrPage and then report the new
 * page, counted from 0, through onPageChanged.
 */
#include "ui/widgets/PageTurner.h"

#include "engine/Factory.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/GameFont.h"

namespace zol {

PageTurner* PageTurner::createContentVer(const std::string& arrowFrame, const std::string& markerFrame,
                                         int pageCount, float fontSize) {
    auto* turner = new PageTurner();
    return engine::finishCreate(turner, turner->initContentVer(arrowFrame, markerFrame, pageCount, fontSize));
}

bool PageTurner::initContentVer(const std::string& arrowFrame, const std::string& markerFrame, int pageCount,
                                float fontSize) {
    // At least one page is needed, because updateCurrPage reads the first label at the end of this
    // method.
    if (!Node::init() || pageCount <= 0) return false;
    pageCount_ = pageCount;
    up_ = Button::create(arrowFrame, Button::BM_PRESS, 0.f, 0.f, 0.f, 0.f, true);
    down_ = Button::create(arrowFrame, Button::BM_PRESS, 0.f, 0.f, 0.f, 0.f, true);
    marker_ = engine::Sprite::createWithSpriteFrameName(markerFrame);
    if (!up_ || !down_ || !marker_) return false;
    up_->setPosition(engine::Vec2(0.f, 92.f));
    up_->setScale(0.75f);
    up_->setTouchBeganListener([this](engine::Touch*, engine::Event*, Joystick::Key) { turnPrev(); });
    addChild(up_, 0);
    down_->setPosition(engine::Vec2(0.f, -70.f));
    // The negative y scale turns the same arrow picture upside down.
    down_->setScale(0.75f, -0.75f);
    down_->setTouchBeganListener([this](engine::Touch*, engine::Event*, Joystick::Key) { turnPost(); });
    addChild(down_, 0);
    addChild(marker_, 0);
    const int h = static_cast<int>(marker_->getContentSize().height);
    // Page 1 sits at half the total height and each further page one marker height lower: with h
    // 20 and 5 pages, the labels are at 50, 30, 10, -10 and -30.
    const engine::Vec2 top(0.f, static_cast<float>((h * pageCount) / 2));
    const engine::TTFConfig font = gameFont(fontSize, 1);
    for (int i = 1; i <= pageCount; ++i) {
        auto* label =
            engine::Label::createWithTTF(font, std::to_string(i), engine::TextHAlignment::LEFT, 0.f);
        label->setTextColor(engine::Color4B::WHITE);
        label->enableOutline(engine::Color4B::BLACK, 1);
        label->setPosition(top - engine::Vec2(0.f, static_cast<float>((i - 1) * h)));
        addChild(label, 1);
        labels_.push_back(label);
    }
    // Has to follow the loop, since the marker copies its position from a label.
    updateCurrPage();
    return true;
}

void PageTurner::updateCurrPage() {
    marker_->setPosition(labels_[static_cast<size_t>(currPage_)]->getPosition());
}

void PageTurner::turnPrev() {
    if (currPage_ <= 0) return;
    --currPage_;
    updateCurrPage();
    // Reported last, so a callback that reads getCurrPage or the marker sees the new page.
    if (onPageChanged) onPageChanged(currPage_);
}

void PageTurner::turnPost() {
    // With 5 pages the last index is 4, although its label reads 5.
    if (currPage_ >= pageCount_ - 1) return;
    ++currPage_;
    updateCurrPage();
    if (onPageChanged) onPageChanged(currPage_);
}

}  // namespace zol
