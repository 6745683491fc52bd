/*
 * Assembles a back sprite and its captions below the node's origin, with font sizes and offsets
 * chosen by the type. LI_GOLD returns early with one caption and leaves subLabel_ null, while the
 * other path builds both labels.
 */
#include "ui/widgets/LabelIcon.h"

#include "app/Consts.h"
#include "engine/Factory.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "ui/widgets/GameFont.h"

namespace zol {

LabelIcon* LabelIcon::createWithContent(const std::string& backFrame, const std::string& text, LI_TYPE type,
                                        const std::string& subText) {
    auto* icon = new LabelIcon();
    return engine::finishCreate(icon, icon->initWithContent(backFrame, text, type, subText));
}

bool LabelIcon::initWithContent(const std::string& backFrame, const std::string& text, LI_TYPE type,
                                const std::string& subText) {
    if (!Node::init()) return false;
    back_ = engine::Sprite::createWithSpriteFrameName(backFrame);
    if (!back_) return false;
    addChild(back_, 0);
    // subText is ignored on this path.
    if (type == LI_GOLD) {
        label_ = engine::Label::createWithTTF(gameFont(23.f, 2), text, engine::TextHAlignment::CENTER, 0.f);
        label_->setTextColor(Consts::TUHAO_GOLD);
        // The width repeats the outline of 2 asked of gameFont; this call adds the colour.
        label_->enableOutline(engine::Color4B::BLACK, 2);
        label_->setPositionY(-30.f);
        addChild(label_, 1);
        return true;
    }
    label_ = engine::Label::createWithTTF(gameFont(18.f, 1), text, engine::TextHAlignment::CENTER, 0.f);
    label_->setPositionY(-35.f);
    addChild(label_, 1);
    subLabel_ = engine::Label::createWithTTF(gameFont(14.f, 1), subText, engine::TextHAlignment::CENTER, 0.f);
    subLabel_->setPositionY(-19.f);
    addChild(subLabel_, 1);
    return true;
}

}  // namespace zol
