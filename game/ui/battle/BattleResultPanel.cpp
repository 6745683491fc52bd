/*
 * Shows how a battle ended and leads the player out of it. A victory plays a chain of delayed
 * steps: the banner wipe, the title, the stamp, then update counting the statistics up until
 * onComplete is called. Outside rank battles there are also chests, where each draw uses up one of
 * lottoChances_ and the last brings the leave button; a rank battle shows its score and leaves by
 * itself. A failure or time-out offers buttons instead, and there the revive button calls
 * onComplete. The numbers shown come from the panel's own copy of the result.
 */
#include "ui/battle/BattleResultPanel.h"

#include <utility>

#include "app/ActionCaster.h"
#include "app/Consts.h"
#include "app/GameContext.h"
#include "app/Utils.h"
#include "data/LevelRecords.h"
#include "data/ResourceManager.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/ClippingNode.h"
#include "engine/DrawNode.h"
#include "engine/Event.h"
#include "engine/Factory.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "progress/LeaderboardManager.h"
#include "ui/battle/OverlayLinks.h"
#include "ui/widgets/FrameSprite.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/GameFont.h"
#include "ui/widgets/LabelIcon.h"

namespace zol {

namespace {

// Language texts.
constexpr int TEXT_REVIVE = 5;
constexpr int TEXT_RESTART = 7;
constexpr int TEXT_TIME = 8;
constexpr int TEXT_COMBO = 10;
constexpr int TEXT_DRAWS_LEFT = 42;
constexpr int TEXT_HEALTH = 43;
constexpr int TEXT_DEATHS = 44;
constexpr int TEXT_CONTINUE = 70;
constexpr int TEXT_LEAVE = 99;
constexpr int TEXT_HINT = 100;
constexpr int TEXT_SPECIAL_DRAW = 103;

constexpr int MENU_TAB_CHOICE = -1;
constexpr int MENU_TAB_LEVELUP = 1;
constexpr int MENU_TAB_JIANGHU = 2;
constexpr int FIRST_FASHION = 92001;

constexpr int SLASH_FRAMES = 6;
constexpr float SLASH_DELAY = 0.1f;

// Where the icons of drawn rewards come to rest, on the frames buildLotto puts there: the single
// slot when the battle grants one draw, the other two when it grants two.
const engine::Vec2 SINGLE_SLOT(-295.f, 0.f);
const engine::Vec2 FIRST_SLOT(-330.f, 0.f);
const engine::Vec2 SECOND_SLOT(-260.f, 0.f);

std::string lang(int id) {
    return ResourceManager::instance().getLangData(id);
}

engine::Label* makeLabel(const std::string& text, float size, int outline, engine::TextHAlignment alignment,
                         float width = 0.f) {
    return engine::Label::createWithTTF(gameFont(size, outline), text, alignment, width);
}

// Without a hero this is 0, so the lose view then treats the player as one who has passed no
// level: it offers the revive button and restarts into the choice tab.
int levelProgress() {
    return GameContext::heroInfo ? GameContext::heroInfo->getLevelProgress() : 0;
}

}  // namespace

BattleResultPanel* BattleResultPanel::create(RESULT_TYPE type) {
    return create(type, BattleResult::of(GameContext::gameScene));
}

BattleResultPanel* BattleResultPanel::create(RESULT_TYPE type, const BattleResult& result) {
    auto* panel = new BattleResultPanel();
    return engine::finishCreate(panel, panel->initWithResult(type, result));
}

BattleResultPanel::~BattleResultPanel() {
    // A panel that goes without its leave button being touched must not keep the tips waiting.
    if (tipsHeld_) ActionCaster::instance().releaseTips();
}

bool BattleResultPanel::initWithResult(RESULT_TYPE type, const BattleResult& result) {
    if (!Node::init()) return false;
    resultType_ = type;
    // Frames arrive from here on, but update does nothing until counting_ is set, which the
    // victory view reaches only after its stamp.
    scheduleUpdate();
    if (type == RESULT_FAILED || type == RESULT_TIMEOUT) buildLoseView();
    if (type == RESULT_SUCCESS) buildSuccessView(result);
    return true;
}

void BattleResultPanel::addBannerWipe(const std::string& frame, std::function<void()> then) {
    auto* banner = engine::Sprite::createWithSpriteFrameName(frame);
    if (!banner) {
        // The callback has to run even without the picture, and after the same time: the titles
        // and, on a victory, the stamp and the count all hang on it.
        runAction(engine::Sequence::create(engine::DelayTime::create(BANNER_WIPE_TIME),
                                           engine::CallFunc::create(std::move(then))));
        return;
    }
    const engine::Size size = banner->getContentSize();
    banner->setScale(2.f);
    // The clip is inverted, so the banner shows only where the stencil is not. The stencil starts
    // at the size of the doubled banner and hides it, then slides right to uncover it from the
    // left. For a banner 300 wide both are 600 wide and the slide is 1200, so the banner is clear
    // about half way and the callback follows at the end.
    auto* stencil = engine::DrawNode::create();
    stencil->drawSolidRect(engine::Vec2(-size.width, -size.height), engine::Vec2(size.width, size.height),
                           engine::Color4F::WHITE);
    auto* clip = engine::ClippingNode::create(stencil);
    clip->setInverted(true);
    clip->addChild(banner);
    clip->setPosition(engine::Vec2(-5.f, 120.f));
    addChild(clip, -2);
    stencil->runAction(engine::Sequence::create(
        engine::MoveBy::create(BANNER_WIPE_TIME, engine::Vec2(4.f * size.width, 0.f)),
        engine::CallFunc::create(std::move(then))));
}

// --- victory ---

void BattleResultPanel::buildSuccessView(const BattleResult& result) {
    resultCopy_ = result;
    // lottoTotal_ keeps the number granted, for choosing slots and the special draw, while
    // lottoChances_ counts down.
    lottoTotal_ = lottoChances_ = resultCopy_.resultKind;
    const bool firstPass = GameContext::heroInfo && GameContext::heroInfo->isFirstPass();
    // The second draw is granted only when the level was passed for the first time: a resultKind
    // of 2 on a level passed before becomes one draw, and so it does without a hero.
    if (resultCopy_.resultKind > 1 && !firstPass) lottoTotal_ = lottoChances_ = 1;

    level_ = OverlayLinks::currentLevelData();
    // The rows below are judged by this record's limits, so without it nothing is built and the
    // count never starts.
    if (!level_) return;

    // Counted from the end of the wipe, the title comes after 0.3 seconds and the stamp after
    // 0.65.
    addBannerWipe("Result/blackBack.png", [this] {
        runAction(engine::Sequence::create(
            engine::DelayTime::create(0.3f), engine::CallFunc::create([this] { showSuccessTitle(); }),
            engine::DelayTime::create(0.35f), engine::CallFunc::create([this] { showStamp(); })));
    });
    addFrameSprite(this, "Result/scoreBack.png", engine::Vec2(200.f, 0.f), 1);

    const BattleStatistics& s = resultCopy_.statistics;
    // The last argument marks a missed goal, which turns the number red. Meeting a limit exactly
    // is not a miss: with a gradePassTime of 60, a time of 60 stays gold and 60.5 turns red.
    timeLabel_ = addStatRow(TEXT_TIME, 40.f, "00:00", s.passTime > static_cast<float>(level_->gradePassTime));
    hpLabel_ = addStatRow(TEXT_HEALTH, 5.f, "0", s.hpPct < level_->gradeHpPct);
    comboLabel_ = addStatRow(TEXT_COMBO, -30.f, "0", s.maxCombo < level_->gradeComboNum);
    dieLabel_ = addStatRow(TEXT_DEATHS, -65.f, "0", s.dieNum > level_->gradeDieNum);

    if (LeaderboardManager::instance().getCurrentRank() == LeaderboardManager::NO_RANK) {
        buildLotto();
        return;
    }
    // The lookup gives the chain's first id when nothing of it is owned, so only a larger id shows
    // that a later step has been reached.
    const int tab =
        GameContext::heroInfo && GameContext::heroInfo->getCurFashionIdInChain(FIRST_FASHION) > FIRST_FASHION
            ? MENU_TAB_JIANGHU
            : MENU_TAB_LEVELUP;
    runAction(
        engine::Sequence::create(engine::DelayTime::create(RANK_LEAVE_DELAY),
                                 engine::CallFunc::create([tab] { OverlayLinks::switchToMenuScene(tab); })));
}

void BattleResultPanel::showSuccessTitle() {
    auto* title = addFrameSprite(this, "Result/titleSuccess.png", engine::Vec2(15.f, 122.f), -1);
    if (!title) return;
    title->setScale(1.5f);
    title->runAction(engine::ScaleTo::create(0.05f, 1.f));
}

void BattleResultPanel::showStamp() {
    engine::Node* stamp = nullptr;
    // The rank is read again here, well after the panel was built, so the rank battle must not be
    // ended before the stamp appears; otherwise a grade would be shown in place of the score.
    if (LeaderboardManager::instance().getCurrentRank() == LeaderboardManager::NO_RANK) {
        stamp =
            addFrameSprite(this, "Result/" + to_string(resultCopy_.grade) + ".png", engine::Vec2(200.f, 0.f), 1);
    } else if (auto* score =
                   makeLabel(to_string(LeaderboardManager::instance().calScore(resultCopy_.statistics)), 65.f,
                             2, engine::TextHAlignment::CENTER)) {
        score->setPosition(engine::Vec2(200.f, 0.f));
        addChild(score, 1);
        stamp = score;
    }
    if (stamp) {
        // The easing hardly shrinks the stamp at first and does most of the way at the end, so it
        // seems to slam down.
        stamp->setScale(6.f);
        stamp->runAction(engine::EaseExponentialIn::create(engine::ScaleTo::create(1.0f, 1.f)));
    }
    // Outside the test above, so that a missing picture does not hold up the count.
    startNumberCount();
}

// Returns the number's label for update to fill in, or null when it cannot be made; update checks
// for that, and the count goes on without the label.
engine::Label* BattleResultPanel::addStatRow(int captionText, float y, const std::string& initial,
                                             bool missed) {
    addFrameSprite(this, "Result/labelBack.png", engine::Vec2(-35.f, y), 0);
    if (auto* caption = makeLabel(lang(captionText), 22.f, 1, engine::TextHAlignment::CENTER)) {
        caption->setTextColor(engine::Color4B::WHITE);
        caption->enableOutline(engine::Color4B::BLACK, 1);
        caption->setPosition(engine::Vec2(-115.f, y - 1.f));
        addChild(caption, 1);
    }
    auto* value = makeLabel(initial, 22.f, 1, engine::TextHAlignment::LEFT, 100.f);
    if (!value) return nullptr;
    value->setTextColor(missed ? engine::Color4B(255, 0, 0, 255) : Consts::TUHAO_GOLD);
    value->enableOutline(engine::Color4B::BLACK, 1);
    value->setPosition(engine::Vec2(-15.f, y - 1.f));
    addChild(value, 1);
    return value;
}

// Each frame raises the four numbers by fixed steps and sets a number to its final value once the
// next step would pass it. With hpPct 7, a shown 4 becomes 6, and then 6 + 1 >= 7 sets it to 7. A
// finished number meets its test again in the following frames and so stays put while the others
// catch up.
void BattleResultPanel::update(float) {
    if (!counting_) return;
    const BattleStatistics& s = resultCopy_.statistics;

    const int oldTime = shownTime_;
    shownTime_ = oldTime + 6;
    const bool timeDone = static_cast<float>(oldTime + 5) >= s.passTime;
    // The cast drops the fraction, so a time of 62.7 seconds ends as 62.
    if (timeDone) shownTime_ = static_cast<int>(s.passTime);
    if (timeLabel_) timeLabel_->setString(makeTimeStr(shownTime_));

    const int oldHp = shownHpPct_;
    shownHpPct_ = oldHp + 2;
    const bool hpDone = oldHp + 1 >= s.hpPct;
    if (hpDone) shownHpPct_ = s.hpPct;
    if (hpLabel_) hpLabel_->setString(to_string(shownHpPct_) + "%");

    const int oldCombo = shownCombo_;
    shownCombo_ = oldCombo + 3;
    const bool comboDone = oldCombo + 2 >= s.maxCombo;
    if (comboDone) shownCombo_ = s.maxCombo;
    if (comboLabel_) comboLabel_->setString(to_string(shownCombo_));

    const int oldDie = shownDieNum_;
    shownDieNum_ = oldDie + 1;
    const bool dieDone = oldDie + 1 >= s.dieNum;
    if (dieDone) shownDieNum_ = s.dieNum;
    if (dieLabel_) dieLabel_->setString(to_string(shownDieNum_));

    if (timeDone && hpDone && comboDone && dieDone) {
        // Cleared before the callback, so that onComplete is called once per count even if the
        // callback leads back here.
        counting_ = false;
        if (onComplete) {
            engine::RefPtr<BattleResultPanel> keepAlive(this);  // the overlay's handlers may remove the panel
            // The copy keeps the function alive while it runs, even if the handler replaces or
            // clears onComplete.
            std::function<void()> complete = onComplete;
            complete();
        }
    }
}

// --- the draw ---

void BattleResultPanel::buildLotto() {
    for (int i = 0; i < CHEST_COUNT; ++i) {
        engine::RefPtr<Button> chest =
            Button::createSelectButton("Result/tClose.png", "Result/tOpen.png", Button::BM_SWAP);
        if (!chest) continue;
        chest->setPosition(engine::Vec2(-150.f + 100.f * static_cast<float>(i), -130.f));
        chest->setTouchBeganListener([this](engine::Touch* touch, engine::Event* event, Joystick::Key key) {
            treasureHandler(touch, event, key);
        });
        addChild(chest.get(), 2);
        chests_[static_cast<size_t>(i)] = chest;
    }
    lottoLabel_ = makeLabel("", 22.f, 1, engine::TextHAlignment::CENTER);
    if (lottoLabel_) {
        lottoLabel_->setTextColor(Consts::TUHAO_GOLD);
        lottoLabel_->enableOutline(engine::Color4B::BLACK, 1);
        lottoLabel_->setPosition(engine::Vec2(-3.f, -190.f));
        addChild(lottoLabel_.get(), 4);
    }
    updateLottoLabel(false);
    // Each hold needs exactly one release. tipsHeld_ records that it is still owed, so that either
    // leave or the destructor pays it back, but not both.
    ActionCaster::instance().holdTips();
    tipsHeld_ = true;
    if (lottoTotal_ < 2) {
        addFrameSprite(this, "Icon/weaponIconUp.png", SINGLE_SLOT, 0);
    } else {
        addFrameSprite(this, "Icon/weaponIconUp.png", FIRST_SLOT, 0);
        addFrameSprite(this, "Icon/weaponIconUp.png", SECOND_SLOT, 0);
    }
}

void BattleResultPanel::treasureHandler(engine::Touch* touch, engine::Event* event, Joystick::Key) {
    auto* chest = dynamic_cast<Button*>(event ? event->getCurrentTarget() : nullptr);
    // A selected chest has already been opened, so touching it again must not use up a draw.
    if (!chest || chest->isSelected()) return;
    chest->askFirst = !enterLotto(touch);
}

// Makes one draw and sends its icon from the touched point to its slot; false when no draw is
// left. With two granted, the first draw leaves lottoChances_ at 1, takes the first slot and
// prepares the special draw; the second is special, leaves 0 and takes the second slot. With one
// granted, the draw is an ordinary one and goes to the single slot.
bool BattleResultPanel::enterLotto(engine::Touch* touch) {
    if (lottoChances_ < 1) {
        showLeaveButton();
        return false;
    }
    // Has to be worked out before the count goes down. The same expression at secondComing, after
    // the decrement, means that the special draw comes next.
    const bool special = lottoTotal_ >= 2 && lottoChances_ == 1;
    const Reward reward = OverlayLinks::drawLevelReward(special);
    const bool wasLast = lottoChances_ == 1;
    --lottoChances_;
    // With no draws left this call stops at the first test, so it only shows the leave button and
    // draws nothing.
    if (wasLast) enterLotto(nullptr);

    auto* node = engine::Node::create();
    // The node is a child of the panel, so the touch location has to be converted to the panel's
    // own space.
    node->setPosition(touch ? convertToNodeSpace(touch->getLocation()) : engine::Vec2::ZERO);
    addChild(node, 100);
    ActionCaster::instance().castFrameAnimation("slash", node, SLASH_FRAMES, SLASH_DELAY, engine::Vec2::ZERO,
                                                0, false);
    const ResourceManager& tables = ResourceManager::instance();
    std::string count("X");
    count += to_string(reward.count);
    if (auto* icon =
            LabelIcon::createWithContent(tables.getItemIconName(reward.itemId),
                                         tables.getItemName(reward.itemId), LabelIcon::LI_DOUBLE, count))
        node->addChild(icon, -1);

    const engine::Vec2 slot = lottoTotal_ < 2 ? SINGLE_SLOT : (lottoChances_ > 0 ? FIRST_SLOT : SECOND_SLOT);
    const bool secondComing = lottoTotal_ >= 2 && lottoChances_ == 1;
    if (secondComing) {
        // The chests close again and the special text appears only once the first icon has reached
        // its slot, 0.5 + 0.5 seconds after the draw.
        node->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f),
                                                 engine::MoveTo::create(0.5f, slot),
                                                 engine::CallFunc::create([this] {
                                                     updateLottoLabel(true);
                                                     resetBtn();
                                                 })));
    } else {
        node->runAction(
            engine::Sequence::create(engine::DelayTime::create(0.5f), engine::MoveTo::create(0.5f, slot)));
        updateLottoLabel(false);
    }
    return true;
}

void BattleResultPanel::updateLottoLabel(bool special) {
    if (!lottoLabel_) return;
    if (special) {
        lottoLabel_->setString(lang(TEXT_SPECIAL_DRAW));
        lottoLabel_->setScale(4.f);
        lottoLabel_->runAction(engine::EaseExponentialIn::create(engine::ScaleTo::create(1.0f, 1.f)));
        return;
    }
    std::string text = lang(TEXT_DRAWS_LEFT);
    // The special draw is announced by its own text and not counted here: with two granted the
    // label starts at 1, changes to the special text and ends at 0.
    strreplace(text, "|0|", to_string(lottoChances_ == 2 ? 1 : lottoChances_));
    lottoLabel_->setString(text);
}

void BattleResultPanel::resetBtn() {
    for (const auto& chest : chests_) {
        if (!chest) return;
        // treasureHandler ignores selected chests, so an opened one must be deselected before it
        // can serve the special draw.
        chest->setIsSelected(false);
        chest->askFirst = true;
        ActionCaster::instance().castFrameAnimation("slash", chest.get(), SLASH_FRAMES, SLASH_DELAY,
                                                    engine::Vec2::ZERO, 100, false);
    }
}

void BattleResultPanel::showLeaveButton() {
    // Touching an unopened chest after the last draw leads here again, and the flag keeps it from
    // adding a second button.
    if (endButtonShown_) return;
    endButtonShown_ = true;
    addFrameSprite(this, "Menu/Level/btnBack.png", engine::Vec2(-295.f, -80.f), -1);
    leaveButton_ = Button::create("Menu/Level/btnLevelUp.png", Button::BM_PRESS, 0.f, 0.f, 0.f, 0.f, true);
    if (!leaveButton_) return;
    leaveButton_->setLabel(lang(TEXT_LEAVE),
                           gameFont(22.f, ResourceManager::instance().getFontConfig().outlineSize));
    leaveButton_->setPosition(engine::Vec2(-295.f, -80.f));
    leaveButton_->askFirst = false;
    leaveButton_->setTouchEndListener([this](engine::Touch*, engine::Event*, Joystick::Key) { leave(); });
    leaveButton_->focusPriority = 1;  // the keys' first focus
    addChild(leaveButton_.get(), 0);
}

// Further taps while the panel waits to leave change nothing: one release, one switch.
void BattleResultPanel::leave() {
    if (leaving_) return;
    leaving_ = true;
    if (tipsHeld_) {
        // Cleared along with the release, because the destructor would otherwise release the tips
        // a second time when the panel goes.
        tipsHeld_ = false;
        ActionCaster::instance().releaseTips();
    }
    runAction(engine::Sequence::create(engine::DelayTime::create(LEAVE_DELAY), engine::CallFunc::create([] {
                                           OverlayLinks::switchToMenuScene(MENU_TAB_CHOICE);
                                       })));
}

// --- failure and time-out ---

void BattleResultPanel::buildLoseView() {
    addBannerWipe("Result/redBack.png", [this] {
        auto* title = addFrameSprite(this, "Result/titleFailed.png", engine::Vec2(15.f, 122.f), -1);
        if (!title) return;
        title->setOpacity(0);
        title->runAction(engine::FadeTo::create(2.0f, 255));
    });

    addFrameSprite(this, "Result/labelBack.png", engine::Vec2(40.f, -90.f), 0);
    // The restart button and the closing cross share this handler, so closing the panel leads to
    // the menu as well.
    const auto restart = [this](engine::Touch* touch, engine::Event* event, Joystick::Key key) {
        restartHandler(touch, event, key);
    };
    restartButton_ =
        Button::createWithLabel(gameFont(16.f, 1), lang(TEXT_RESTART), 100.f, 30.f, Button::BM_LABEL);
    if (restartButton_) {
        restartButton_->setLabelColor(engine::Color4B(155, 155, 155, 255), engine::Color4B::BLACK);
        restartButton_->askFirst = false;
        restartButton_->setTouchEndListener(restart);
        restartButton_->setPosition(engine::Vec2(2.f, -91.f));
        addChild(restartButton_.get(), 1);
    }
    closeButton_ = Button::create("Menu/Sales/close.png", Button::BM_PRESS, 0.f, 0.f, 0.f, 0.f, true);
    if (closeButton_) {
        closeButton_->askFirst = false;
        closeButton_->setTouchEndListener(restart);
        closeButton_->setPosition(engine::Vec2(360.f, 200.f));
        addChild(closeButton_.get(), 1);
    }
    // Only a player without story progress gets the revive button; from a progress of 1 on, the
    // menu is the only way out offered here.
    if (levelProgress() < 1) {
        addFrameSprite(this, "Result/labelBack.png", engine::Vec2(40.f, -45.f), 0);
        // Only the caption depends on how the battle was lost; both cases use the same handler.
        const int text = resultType_ == RESULT_TIMEOUT ? TEXT_CONTINUE : TEXT_REVIVE;
        reviveButton_ =
            Button::createWithLabel(gameFont(54.f, 2), lang(text), 200.f, 110.f, Button::BM_LABEL);
        if (reviveButton_) {
            reviveButton_->setLabelColor(Consts::TUHAO_GOLD, engine::Color4B::BLACK);
            reviveButton_->askFirst = false;
            reviveButton_->setTouchEndListener(
                [this](engine::Touch* touch, engine::Event* event, Joystick::Key key) {
                    reviveHandler(touch, event, key);
                });
            reviveButton_->setPosition(engine::Vec2(4.f, -35.f));
            addChild(reviveButton_.get(), 1);
        }
    }
    if (auto* hint = makeLabel(lang(TEXT_HINT), 20.f, 1, engine::TextHAlignment::CENTER)) {
        hint->setTextColor(Consts::NORMAL_ORANGE);
        hint->enableOutline(engine::Color4B::BLACK, 1);
        hint->setPosition(engine::Vec2(15.f, -150.f));
        addChild(hint, 1);
    }
}

void BattleResultPanel::restartHandler(engine::Touch*, engine::Event*, Joystick::Key) {
    // Leads to the menu instead of starting the battle anew. A progress of 0 opens the choice tab,
    // 1 or more the level-up tab.
    OverlayLinks::switchToMenuScene(levelProgress() <= 0 ? MENU_TAB_CHOICE : MENU_TAB_LEVELUP);
}

void BattleResultPanel::reviveHandler(engine::Touch*, engine::Event*, Joystick::Key) {
    // The panel only reports the wish; what reviving does is up to whoever set onComplete, and
    // without a handler the button has no effect.
    if (!onComplete) return;
    std::function<void()> complete = onComplete;
    complete();
}

}  // namespace zol
