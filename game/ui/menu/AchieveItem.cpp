/*
 * Builds the row's labels, bar and star holder once in initItem, then refills them from the record
 * that findAchievement returns. updateView shows the standing state; playAchieveUp shows the stage
 * just reached and 1.1 s later calls updateView and shrinks the newest star into place. The lookup
 * is one static function shared by the rows, so replacing it changes what they read on their next
 * update. Labels and bar are reused, while the mark and the stars are replaced by new sprites.
 */
#include "ui/menu/AchieveItem.h"

#include "app/Consts.h"
#include "app/Utils.h"
#include "data/ProgressRecords.h"
#include "data/ResourceManager.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Factory.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "ui/widgets/GameFont.h"
#include "ui/widgets/ProgressBar.h"

namespace zol {

namespace {

constexpr const char* STAR = "Menu/Jianghu/star.png";

AchieveItem::Lookup& lookup() {
    // Built on first use, so it can be set at start-up whatever the order of static
    // initialisation. Empty means that recordOf is used.
    static AchieveItem::Lookup current;
    return current;
}

const Achievement* recordOf(int id) {
    for (const Achievement* record : ResourceManager::instance().getAchievementRecords()) {
        // Null entries in the table are passed over, and the first record with the id wins.
        if (record && record->id == id) return record;
    }
    return nullptr;
}

struct StarPlace {
    float x, y;
    int z;
};
// The middle star has the highest z, 3 against 1, so it is drawn in front of its neighbours.
constexpr StarPlace STAR_PLACES[3] = {{-25.f, -2.f, 1}, {0.f, 2.f, 3}, {24.f, -2.f, 1}};

std::string withTarget(const std::string& desc, int target) {
    // The copy leaves the record's own text with its placeholder, so it can be filled with another
    // number later: "Win {0} fights" with 10 reads "Win 10 fights".
    std::string text = desc;
    return strreplace(text, "{0}", to_string(target));
}

}  // namespace

void AchieveItem::setAchievementLookup(Lookup lookupFn) {
    lookup() = std::move(lookupFn);
}

const Achievement* AchieveItem::findAchievement(int id) {
    // Negative ids stop here, so a lookup that was set from outside is not asked about them.
    if (id < 0) return nullptr;
    return lookup() ? lookup()(id) : recordOf(id);
}

AchieveItem* AchieveItem::create() {
    auto* item = new AchieveItem();
    return engine::finishCreate(item, item->initItem());
}

bool AchieveItem::initItem() {
    if (!Node::init()) return false;
    back_ = engine::Sprite::createWithSpriteFrameName("Menu/Jianghu/achieveItemBack.png");
    auto* starBack = engine::Sprite::createWithSpriteFrameName("Menu/Jianghu/starBack.png");
    if (!back_ || !starBack) return false;
    back_->setColor(engine::Color3B::BLACK);
    addChild(back_);
    starNode_ = engine::Node::create();
    starNode_->setPosition(engine::Vec2(90.f, 0.f));
    starNode_->addChild(starBack, -1);
    addChild(starNode_);

    name_ = engine::Label::createWithTTF(gameFont(15.f, 1), "", engine::TextHAlignment::LEFT, 0.f);
    name_->setTextColor(engine::Color4B::WHITE);
    name_->enableOutline(engine::Color4B::BLACK, 1);
    // Left-aligned on the description's column, clear of the mark.
    name_->setAnchorPoint(engine::Vec2(0.f, 0.5f));
    name_->setPosition(engine::Vec2(-80.f, 18.f));
    addChild(name_, 1);
    desc_ = engine::Label::createWithTTF(gameFont(12.f, 0), "", engine::TextHAlignment::LEFT, 0.f);
    desc_->setAnchorPoint(engine::Vec2(0.f, 0.5f));
    desc_->setPosition(engine::Vec2(-80.f, 2.f));
    addChild(desc_, 1);
    progress_ = engine::Label::createWithTTF(gameFont(11.f, 0), "", engine::TextHAlignment::CENTER, 0.f);
    progress_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    progress_->setPosition(engine::Vec2(-20.f, -18.f));
    addChild(progress_, 1);
    bar_ = ProgressBar::createWithColor(Consts::LIGHT_GREEN_F, 122.f, 10.f,
                                        "Menu/Jianghu/achieveProgressBack.png", ProgressBar::BAR_FROM_LEFT,
                                        1.f, engine::Vec2());
    if (!bar_) return false;
    bar_->setPosition(engine::Vec2(-20.f, -18.f));
    bar_->setStaticPercent(100.f);
    addChild(bar_, 0);
    return true;
}

void AchieveItem::showMark(int markNumber) {
    auto* mark = engine::Sprite::createWithSpriteFrameName("Menu/Jianghu/achieveMark/" +
                                                           to_string(markNumber) + ".png");
    // The old mark goes even when the new frame is missing: the row then shows no mark instead of
    // another achievement's.
    if (mark_) mark_->removeFromParent();
    mark_ = mark;
    if (!mark_) return;
    mark_->setPosition(engine::Vec2(-108.f, 0.f));
    addChild(mark_, 1);
}

void AchieveItem::updateView(int id) {
    const Achievement* record = findAchievement(id);
    if (!record) return;
    name_->setString(record->name);
    desc_->setString(withTarget(record->desc, record->nextTarget));
    progress_->setString(to_string(record->value) + "/" + to_string(record->nextTarget));
    progress_->setVisible(true);
    // A target of zero or less counts as full, which also avoids a division by zero; 3 of 12 gives
    // 25.
    const float percent = record->nextTarget > 0 ? static_cast<float>(record->value) * 100.f /
                                                       static_cast<float>(record->nextTarget)
                                                 : 100.f;
    bar_->setStaticPercent(percent);
    showMark(record->type);
    updateStarView(record->stage);
}

void AchieveItem::updateStarView(int stars) {
    for (auto*& star : stars_) {
        if (star) star->removeFromParent();
        // The slots are plain pointers to children, so each is cleared as its star leaves; the
        // loop below may fill fewer of them than before.
        star = nullptr;
    }
    // Bounded by the three slots as well as by the count: 5 shows three stars, and zero or less
    // shows none.
    for (int i = 0; i < 3 && i < stars; ++i) {
        auto* star = engine::Sprite::createWithSpriteFrameName(STAR);
        if (!star) return;
        star->setPosition(engine::Vec2(STAR_PLACES[i].x, STAR_PLACES[i].y));
        starNode_->addChild(star, STAR_PLACES[i].z);
        stars_[static_cast<size_t>(i)] = star;
    }
}

void AchieveItem::playAchieveUp(int id) {
    const Achievement* record = findAchievement(id);
    if (!record || record->stage < 1) return;
    // This is the target already met, not nextTarget. With level1 at 10, a row at stage 1 first
    // reads 10 and changes to nextTarget when updateView runs. Stages from 3 up use level3.
    const int threshold = record->stage == 1   ? record->level1
                          : record->stage == 2 ? record->level2
                                               : record->level3;
    name_->setString(record->name);
    desc_->setString(withTarget(record->desc, threshold));
    progress_->setVisible(false);
    showMark(record->type);
    // The run from 65 to 100 is a fixed show, unrelated to the record's value, and the number
    // stays hidden during it. updateView later restores the number and the real percentage.
    bar_->setStaticPercent(65.f);
    bar_->setActionPercent(100.f);
    runAction(engine::Sequence::create(engine::DelayTime::create(1.1f), engine::CallFunc::create([this, id] {
                                           updateView(id);
                                           // Looked up again because the record may have changed
                                           // or gone during the wait.
                                           const Achievement* now = findAchievement(id);
                                           if (!now || now->stage < 1) return;
                                           // Must come after updateView, which replaces the star
                                           // sprites. Stage 1 takes slot 0, and stages from 3 up
                                           // take slot 2.
                                           engine::Sprite* newest =
                                               stars_[static_cast<size_t>(std::min(now->stage, 3) - 1)];
                                           if (!newest) return;
                                           newest->setScale(5.f);
                                           newest->runAction(engine::ScaleTo::create(0.2f, 1.f));
                                       })));
}

}  // namespace zol
