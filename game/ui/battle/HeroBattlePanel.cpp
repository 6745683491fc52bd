/*
 * Builds the hero's corner of the battle HUD from sprite frames, two progress bars and a text
 * label, then fills it from GameContext::heroInfo. The bars and the label are plain pointers to
 * children, and init fails when one cannot be made, so the other methods use them without a null
 * check. With no heroInfo, the level and boost refreshes leave the panel as it is.
 */
#include "ui/battle/HeroBattlePanel.h"

#include <string>

#include "app/ActionCaster.h"
#include "app/GameContext.h"
#include "engine/Factory.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "ui/widgets/GameFont.h"
#include "ui/widgets/ProgressBar.h"

namespace zol {

namespace {

// Asks the frame cache first, so a missing picture comes back as null and the callers can skip it.
engine::Sprite* frameSprite(const std::string& name) {
    if (!engine::SpriteFrameCache::instance().getSpriteFrameByName(name)) return nullptr;
    return engine::Sprite::createWithSpriteFrameName(name);
}

}  // namespace

HeroBattlePanel* HeroBattlePanel::create() {
    auto* panel = new HeroBattlePanel();
    return engine::finishCreate(panel, panel->init());
}

bool HeroBattlePanel::init() {
    if (!engine::Node::init()) return false;
    // The z values set the layering: blood frame 0, bars 1, this back and the boost icons 2, level
    // label 3.
    if (engine::Sprite* back = frameSprite("Battle/heroInfoBack.png")) addChild(back, 2);
    hpBar_ = ProgressBar::createWithColor(engine::Color4F(0.85f, 0.1f, 0.38f, 1.f), 178.f, 16.f, "",
                                          ProgressBar::BAR_FROM_LEFT, 1.f, engine::Vec2(0.f, 0.f));
    spBar_ = ProgressBar::createWithColor(engine::Color4F(0.2f, 0.85f, 1.f, 1.f), 174.f, 10.f, "",
                                          ProgressBar::BAR_FROM_LEFT, 1.f, engine::Vec2(0.f, 0.f));
    if (!hpBar_ || !spBar_) return false;
    hpBar_->setPosition(28.f, -8.f);
    addChild(hpBar_, 1);
    spBar_->setPosition(11.f, -20.5f);
    addChild(spBar_, 1);
    if (engine::Sprite* frame = frameSprite("Battle/heroBloodBack.png")) {
        frame->setPosition(23.f, -12.3f);
        addChild(frame, 0);
    }
    // The text "25" stays only while there is no heroInfo; otherwise updateLevelView below
    // replaces it, which is why that call must follow the label's creation.
    levelLabel_ = engine::Label::createWithTTF(gameFont(16.f, 1), "25");
    if (!levelLabel_) return false;
    levelLabel_->setPosition(-70.f, -32.f);
    addChild(levelLabel_, 3);
    updateLevelView();
    updateBuffView();
    return true;
}

// The static value must be set first, as it is where the run to toPct starts. Neither value is
// clamped here.
void HeroBattlePanel::setHeroHp(float fromPct, float toPct) {
    hpBar_->setStaticPercent(fromPct);
    hpBar_->setActionPercent(toPct);
}

void HeroBattlePanel::setHeroSp(float fromPct, float toPct) {
    spBar_->setStaticPercent(fromPct);
    spBar_->setActionPercent(toPct);
}

void HeroBattlePanel::updateLevelView() {
    if (GameContext::heroInfo) levelLabel_->setString(std::to_string(GameContext::heroInfo->getLevel()));
}

void HeroBattlePanel::updateBuffView() {
    const HeroInfo* hero = GameContext::heroInfo.get();
    if (!hero) return;
    // Left to right from x -36, 25 apart; a boost not in force leaves no gap.
    int shown = 0;
    const struct {
        bool on;
        const char* frame;
        float y;
    } boosts[] = {{hero->hasTripleExp(), "Icon/tExp.png", -43.f},
                  {hero->hasDoubleAttack(), "Icon/dAttack.png", -42.f},
                  {hero->hasFastSpRefill(), "Icon/dRecover.png", -43.f}};
    for (const auto& boost : boosts) {
        if (!boost.on) continue;
        engine::Sprite* icon = frameSprite(boost.frame);
        if (!icon) continue;
        icon->setScale(0.4f);
        // shown counts icons really added, not table rows. With only the second and third boosts
        // on, they land at x -36 and -11; a missing picture takes no place either.
        icon->setPosition(-36.f + 25.f * static_cast<float>(shown), boost.y);
        addChild(icon, 2);
        ++shown;
    }
}

// The label changes in the same call that starts the slash, without waiting for its frames to
// finish.
void HeroBattlePanel::updateHeroLv() {
    ActionCaster::instance().castFrameAnimation("slash", this, SLASH_FRAMES, SLASH_FRAME_SECONDS,
                                                engine::Vec2(-85.f, 0.f), 5, false);
    updateLevelView();
}

}  // namespace zol
