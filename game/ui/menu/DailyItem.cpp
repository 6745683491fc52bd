/*
 * Builds one day's card in layers: the back at -2, today's frame at -1, the card at 0, and texts
 * and pictures at 1. The day number selects the final or the normal look, the title text and the
 * gift record. Only the back and the card are required; the other pictures are left out when they
 * cannot be made.
 */
#include "ui/menu/DailyItem.h"

#include "app/Consts.h"
#include "app/Utils.h"
#include "data/ResourceManager.h"
#include "engine/Factory.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "ui/widgets/GameFont.h"
#include "ui/widgets/Scale9Sprite.h"

namespace zol {

namespace {

// Day 1 has text 61 and day 5 has text 65.
constexpr int TEXT_FIRST_DAY = 60;  // + day

engine::Label* goldLabel(const std::string& text, float size) {
    auto* label = engine::Label::createWithTTF(gameFont(size, 1), text, engine::TextHAlignment::CENTER);
    label->setTextColor(Consts::TUHAO_GOLD);
    return label;
}

// Gives null when the sprite cannot be made, so callers check before adding it.
engine::Sprite* placed(const char* frame, const engine::Vec2& at) {
    auto* s = engine::Sprite::createWithSpriteFrameName(frame);
    if (s) s->setPosition(at);
    return s;
}

}  // namespace

DailyItem* DailyItem::create(int day, bool isToday) {
    auto* item = new DailyItem();
    return engine::finishCreate(item, item->initDay(day, isToday));
}

bool DailyItem::initDay(int day, bool isToday) {
    if (!Node::init()) return false;
    day_ = day;
    // True from day 5 on, the same days for which isFinal holds.
    const bool final = day > LAST_DAY - 1;
    auto* back = engine::Sprite::createWithSpriteFrameName(final ? "Menu/Daily/finalBack.png"
                                                                 : "Menu/Daily/normalBack.png");
    auto* card = Scale9Sprite::createWithSpriteFrameName("Menu/frame.png");
    if (!back || !card) return false;
    back->setScale(5.f);
    addChild(back, -2);
    if (isToday) {
        frame_ = engine::Sprite::createWithSpriteFrameName(final ? "Menu/Daily/finalFrame.png"
                                                                 : "Menu/Daily/normalFrame.png");
        if (frame_) addChild(frame_, -1);
    }
    card->setContentSize(engine::Size(112.f, 152.f));
    addChild(card, 0);
    const ResourceManager& tables = ResourceManager::instance();
    title_ = goldLabel(tables.getLangData(TEXT_FIRST_DAY + day), 30.f);
    title_->setPosition(engine::Vec2(0.f, 50.f));
    addChild(title_, 1);

    if (final) {
        plus_ = placed("Menu/Daily/plus.png", engine::Vec2(-15.f, -45.f));
        question_ = placed("Menu/Daily/question.png", engine::Vec2(15.f, -45.f));
        if (plus_) addChild(plus_, 1);
        if (question_) addChild(question_, 1);
    } else if (auto* song = placed("Menu/Daily/song.png", engine::Vec2(-22.f, 18.f))) {
        addChild(song, 1);
    }
    // Gift records count from 0, so day 1 reads record 0. Without one the card is still valid, and
    // icon_ and amount_ stay null.
    const DailyData* gift = tables.getDailyData(day - 1);
    if (!gift) return true;
    icon_ = engine::Sprite::createWithSpriteFrameName(tables.getItemIconName(gift->itemId));
    if (icon_) {
        icon_->setScale(0.7f);
        // The final card centres its icon and raises the amount to -14, above the plus and
        // question marks at -45. A normal card sets the icon low on the right, across from the
        // song picture.
        icon_->setPosition(final ? engine::Vec2(0.f, 15.f) : engine::Vec2(20.f, -15.f));
        addChild(icon_, 1);
    }
    std::string amount = "X";
    amount += to_string(gift->num);
    amount_ = goldLabel(amount, 30.f);
    amount_->setPosition(engine::Vec2(0.f, final ? -14.f : -50.f));
    addChild(amount_, 1);
    return true;
}

}  // namespace zol
