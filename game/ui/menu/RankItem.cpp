/*
 * Builds a board row once with placeholder texts, which updateView later replaces as often as
 * needed. The rank number and its colour are fixed at creation. rowLabel gives the three labels
 * the same white, outlined look, and rankColor then recolours the number alone.
 */
#include "ui/menu/RankItem.h"

#include "app/Consts.h"
#include "app/Utils.h"
#include "engine/Factory.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "ui/widgets/GameFont.h"

namespace zol {

namespace {

engine::Color4B rankColor(int rank) {
    switch (rank) {
        case 1:
            return Consts::RANK_YELLOW;
        case 2:
            return Consts::RANK_GREEN;
        case 3:
            return Consts::RANK_MEGA;
        default:
            return engine::Color4B::WHITE;
    }
}

engine::Label* rowLabel(float size, int outline, const std::string& text, const engine::Vec2& anchor,
                        const engine::Vec2& at) {
    auto* label = engine::Label::createWithTTF(gameFont(size, outline), text);
    label->setTextColor(engine::Color4B::WHITE);
    label->enableOutline(engine::Color4B::BLACK, outline);
    label->setAnchorPoint(anchor);
    label->setPosition(at);
    return label;
}

}  // namespace

RankItem* RankItem::create(int rank) {
    auto* item = new RankItem();
    return engine::finishCreate(item, item->initWithRank(rank));
}

bool RankItem::initWithRank(int rank) {
    if (!Node::init()) return false;
    auto* back = engine::Sprite::createWithSpriteFrameName("Menu/Jianghu/rankItemBack.png");
    if (!back) return false;
    addChild(back);
    // Centred on its point, so "10" widens evenly to both sides and stays in line with "9".
    rank_ = rowLabel(24.f, 1, to_string(rank), engine::Vec2(0.5f, 0.5f), engine::Vec2(-86.f, -1.f));
    rank_->setTextColor(rankColor(rank));
    addChild(rank_);
    // Anchored at the left edge, so a longer name grows to the right only; it has 110 points, from
    // -70 to 40, before it meets the score.
    name_ = rowLabel(20.f, 1, "9527", engine::Vec2(0.f, 0.5f), engine::Vec2(-70.f, -1.f));
    addChild(name_, 1);
    score_ = rowLabel(21.f, 1, "999999", engine::Vec2(0.f, 0.5f), engine::Vec2(40.f, -1.f));
    addChild(score_, 1);
    return true;
}

void RankItem::updateView(const std::string& name, const std::string& score) {
    name_->setString(name);
    score_->setString(score);
}

}  // namespace zol
