/*
 * Turns touches and key events into presses and releases on one Joystick, and keeps the on-screen
 * controls in step with the hero's SP, cooldowns and weapon. init builds the stick, attack button,
 * skill buttons and switcher in any case, but adds them to the layer only from level progress 1
 * on; before that, enterInputGuide adds them one by one. The RefPtr members keep a control alive
 * while it has no parent. Skill buttons, SP costs and skill chains share one index, 0 to 2, and
 * updateSpView compares against the costs that updateSpCost last stored.
 */
#include "ui/battle/InputLayer.h"

#include <string>

#include "app/ActionCaster.h"
#include "app/Audio.h"
#include "app/Cooldown.h"
#include "app/GameContext.h"
#include "app/VisibleRect.h"
#include "data/ResourceManager.h"
#include "engine/EventDispatcher.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Factory.h"
#include "engine/Log.h"
#include "progress/GuideManager.h"
#include "ui/battle/BattleScene.h"
#include "ui/battle/JoystickPad.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/HorSwitcher.h"
#include "ui/widgets/SkillButton.h"

namespace zol {

namespace {

// Names the repeating attack callback; onAttackEnded can stop what onAttackBegan scheduled only
// because both use this same key.
const char* const ATTACK_REPEAT_KEY = "attackInput";

struct SkillSlot {
    const char* icon;
    engine::Vec2 offset;  // from the right-bottom corner
    Joystick::Key key;
    // Guide step cancelled when the button is touched; it must match the id that guidedControl
    // maps to the same button.
    int guide;
    const char* down;
    const char* up;
};
// Row order is the index used for skills_, spCost_ and SKILL_CHAINS, so rows cannot be moved on
// their own. The guide ids do not follow that order: row 1 has 21 and row 2 has 3.
const SkillSlot SKILL_SLOTS[3] = {
    {"Icon/sk1.png", {-178.f, 55.f}, Joystick::KEY_BUTTON2, 2, "here button2 down", "here button2 up"},
    {"Icon/sk2.png", {-150.f, 140.f}, Joystick::KEY_BUTTON3, 21, "here button3 down", "here button3 up"},
    {"Icon/sk3.png", {-65.f, 175.f}, Joystick::KEY_BUTTON4, 3, "here button4 down", "here button4 up"},
};

const engine::Vec2 PAD_OFFSET(105.f, 100.f);       // from the left-bottom corner
const engine::Vec2 ATTACK_OFFSET(-80.f, 80.f);     // from the right-bottom corner
const engine::Vec2 SWITCHER_OFFSET(-290.f, 55.f);  // from the right-bottom corner
const engine::Vec2 SWITCHER_GUIDED(-280.f, 55.f);  // where its guide step takes it
const engine::Vec2 PAUSE_OFFSET(50.f, 120.f);      // from the left edge

// Counts a missing hero as progress 0, which keeps the controls hidden.
int levelProgress() {
    return GameContext::heroInfo ? GameContext::heroInfo->getLevelProgress() : 0;
}

}  // namespace

InputLayer* InputLayer::create(Joystick& joystick) {
    auto* layer = new InputLayer(joystick);
    return engine::finishCreate(layer, layer->init());
}

InputLayer::~InputLayer() = default;

bool InputLayer::init() {
    if (!BattleLayer::init()) return false;
    const bool shown = levelProgress() >= 1;
    buildControls(shown);
    // Integer division drops the last two digits to get the chain id: 8000103 / 100 * 100 is
    // 8000100, the second entry of WEAPON_CHAINS, so the switcher goes to position 1.
    if (GameContext::heroInfo) updateWeaponButton(GameContext::heroInfo->getWeaponId() / 100 * 100);
    // The pause button exists only when the controls are shown. pause_ stays null otherwise, and
    // onKey relies on that to ignore the pause keys as well.
    if (shown) {
        pause_ = Button::create("Battle/pause.png", Button::BM_PRESS, 0.f, 0.f, 0.f, 0.f, true);
        if (pause_) {
            pause_->setPosition(VisibleRect::left() + PAUSE_OFFSET);
            pause_->setTouchBeganListener([](engine::Touch*, engine::Event*, Joystick::Key) {
                if (BattleScene* scene = GameContext::battleScene) scene->showPauseView();
            });
            addChild(pause_);
        }
    }
    updateSpCost();
    keyListener_ = engine::EventListenerKeyboard::create();
    keyListener_->onKeyPressed = [this](engine::KeyCode key, engine::Event*) { onKey(key, true); };
    keyListener_->onKeyReleased = [this](engine::KeyCode key, engine::Event*) { onKey(key, false); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keyListener_.get(), this);
    // The held attack key repeats on the battle's clock, so it stops while the battle is paused.
    scheduleUpdate();
    return true;
}

// The play keys get the first look; only a key they do not claim can open the pause view, and only
// on its press. Play keys work even while the touch controls are still hidden.
void InputLayer::onKey(engine::KeyCode key, bool down) {
    if (keys_.handleKey(key, down)) return;
    const bool pauseKey = key == engine::KeyCode::KEY_P || key == engine::KeyCode::KEY_GAMEPAD_START;
    if (pauseKey && down && pause_) {
        if (BattleScene* scene = GameContext::battleScene) scene->showPauseView();
    }
}

void InputLayer::update(float dt) { keys_.update(dt); }

void InputLayer::onExit() {
    // Keys held when the controls go must not stay held on the controller.
    keys_.releaseAll();
    BattleLayer::onExit();
}

// Creates the controls and wires their handlers whether or not they are shown. With show false
// they are left without a parent, already placed and ready for enterInputGuide; a control that
// could not be created is skipped.
void InputLayer::buildControls(bool show) {
    pad_ = JoystickPad::create(joystick_);
    if (pad_) {
        pad_->setPosition(VisibleRect::leftBottom() + PAD_OFFSET);
        if (show) addChild(pad_.get());
    }

    attack_ = Button::create("Input/btnAttack.png", Button::BM_PRESS, 20.f, -20.f, -20.f, -20.f, true);
    if (attack_) {
        attack_->key = Joystick::KEY_BUTTON1;
        attack_->askFirst = false;
        attack_->setPosition(VisibleRect::rightBottom() + ATTACK_OFFSET);
        attack_->setTouchBeganListener(
            [this](engine::Touch*, engine::Event*, Joystick::Key) { onAttackBegan(); });
        attack_->setTouchEndListener(
            [this](engine::Touch*, engine::Event*, Joystick::Key) { onAttackEnded(); });
        if (show) addChild(attack_.get());
    }

    for (int i = 0; i < 3; ++i) {
        const SkillSlot& slot = SKILL_SLOTS[i];
        skills_[i] = SkillButton::create(slot.icon, "Input/btnSkill.png", 32.f);
        SkillButton* button = skills_[i].get();
        if (!button) continue;
        button->tuneFramePos(5.f, -4.f);
        button->key = slot.key;
        button->askFirst = false;
        button->setPosition(VisibleRect::rightBottom() + slot.offset);
        // slot refers to an element of the constant table, which outlives the loop, so the
        // handlers can go on using it by reference.
        button->setTouchBeganListener([this, &slot](engine::Touch*, engine::Event*, Joystick::Key key) {
            GuideManager::instance().guideCanel(slot.guide);
            engine::log("input: %s", slot.down);
            joystick_.pressButton(key);
        });
        button->setTouchEndListener([this, &slot](engine::Touch*, engine::Event*, Joystick::Key key) {
            engine::log("input: %s", slot.up);
            joystick_.releaseButton(key);
        });
        if (show) addChild(button);
    }

    switcher_ = HorSwitcher::createWithContent("", "Icon/wp1s.png", "Icon/wp2s.png", "Icon/wp3s.png");
    if (switcher_) {
        switcher_->tuneBack(4.5f, -4.f);
        switcher_->key = Joystick::KEY_BUTTON6;
        switcher_->setPosition(VisibleRect::rightBottom() + SWITCHER_OFFSET);
        switcher_->setTouchBeganListener([this](engine::Touch*, engine::Event*, Joystick::Key key) {
            GuideManager::instance().guideCanel(4);
            engine::log("input: here button6 down");
            joystick_.pressButton(key);
        });
        switcher_->setTouchEndListener([this](engine::Touch*, engine::Event*, Joystick::Key key) {
            engine::log("input: here button6 up");
            joystick_.releaseButton(key);
        });
        if (show) addChild(switcher_.get());
    }
}

// Presses once at once and then again on each scheduled call, so a touch held for 0.7 s gives
// about three presses: at 0, 0.3 and 0.6 s. Held attack keys do not come through here; KeyControls
// times their repeat.
void InputLayer::onAttackBegan() {
    GuideManager::instance().guideCanel(11);
    engine::log("input: here button1 down");
    schedule([this](float dt) { attackInput(dt); }, ATTACK_REPEAT, ATTACK_REPEAT_KEY);
    joystick_.pressButton(Joystick::KEY_BUTTON1);
}

void InputLayer::onAttackEnded() {
    engine::log("input: here button1 up");
    unschedule(ATTACK_REPEAT_KEY);
    joystick_.releaseButton(Joystick::KEY_BUTTON1);
}

// Each repeat is a further press with no release between, since the controller lists every press
// as a new event.
void InputLayer::attackInput(float) {
    joystick_.pressButton(Joystick::KEY_BUTTON1);
}

// Looks for an exact chain id, so callers must round a weapon id down to its hundred first. A
// known chain returns true even when there is no switcher to move.
bool InputLayer::updateWeaponButton(int weaponChainId) {
    for (int i = 0; i < 3; ++i) {
        if (weaponChainId != WEAPON_CHAINS[i]) continue;
        if (switcher_) switcher_->performSwitch(i);
        return true;
    }
    return false;
}

void InputLayer::switchWeaponButton() {
    if (!GameContext::heroInfo) return;
    // The switcher's own switch plays its slash.
    if (updateWeaponButton(GameContext::heroInfo->getWeaponId() / 100 * 100)) Audio::playEffect("confirm");
}

// Takes the cost from the skill the hero currently has in each chain, or from the chain id itself
// when there is no hero. Missing skill data gives cost 0, so that button is enabled at any SP from
// 0 up.
void InputLayer::updateSpCost() {
    const HeroInfo* hero = GameContext::heroInfo.get();
    for (int i = 0; i < 3; ++i) {
        const int skillId = hero ? hero->getCurSkillIdInChain(SKILL_CHAINS[i]) : SKILL_CHAINS[i];
        const SkillData* skill = ResourceManager::instance().getSkillData(skillId);
        spCost_[i] = skill ? skill->conSp : 0;
    }
}

// A cost equal to the SP still enables the button: with costs 20, 30 and 45, an SP of 30 enables
// the first two and disables the third.
void InputLayer::updateSpView(int sp) {
    for (int i = 0; i < 3; ++i)
        if (skills_[i]) skills_[i]->setIsEnabled(sp >= spCost_[i]);
}

// Asks by chain id, not by the id of the current skill. An empty callback or a null answer leaves
// the button untouched.
void InputLayer::updateCooldown(const CooldownOf& cooldownOf) {
    for (int i = 0; i < 3; ++i) {
        const Cooldown* cooldown = cooldownOf ? cooldownOf(SKILL_CHAINS[i]) : nullptr;
        if (cooldown && skills_[i]) skills_[i]->updateCooldown(*cooldown);
    }
}

// target is written only for a known id, and the returned control may still be null if it could
// not be created, so the result has to be checked before target is used.
engine::Node* InputLayer::guidedControl(int guideId, engine::Vec2* target) const {
    const engine::Vec2 rb = VisibleRect::rightBottom();
    switch (guideId) {
        case 1:
            *target = VisibleRect::leftBottom() + PAD_OFFSET;
            return pad_.get();
        case 2:
            *target = rb + SKILL_SLOTS[0].offset;
            return skills_[0].get();
        case 3:
            *target = rb + SKILL_SLOTS[2].offset;
            return skills_[2].get();
        case 4:
            *target = rb + SWITCHER_GUIDED;
            return switcher_.get();
        case 11:
            *target = rb + ATTACK_OFFSET;
            return attack_.get();
        case 21:
            *target = rb + SKILL_SLOTS[1].offset;
            return skills_[1].get();
        default:
            return nullptr;
    }
}

void InputLayer::enterInputGuide(int guideId) {
    engine::Vec2 target;
    engine::Node* control = guidedControl(guideId, &target);
    // A control that already has a parent is on screen, so a repeated step, or one in a level that
    // shows the controls from the start, ends here without moving it or reporting to GuideManager.
    if (!control || control->getParent()) return;
    control->setPosition(VisibleRect::center());
    control->setScale(3.f);
    addChild(control);
    const GuideData* guide = ResourceManager::instance().getGuideData(guideId);
    const int handType = guide ? guide->handType : 0;
    // The control shrinks from triple size in 0.1 s, waits 0.5 s and moves for 0.3 s, so the hand
    // and the end of the guide step come about 0.9 s after the start. The callback captures plain
    // values and needs nothing from the layer.
    control->runAction(engine::Sequence::create(
        engine::ScaleTo::create(0.1f, 1.f), engine::DelayTime::create(0.5f),
        engine::MoveTo::create(0.3f, target), engine::CallFunc::create([guideId, handType, target] {
            ActionCaster::instance().castGuideHand(guideId, handType, target);
            GuideManager::instance().guideEndCallBack(false);
        })));
}

}  // namespace zol
