/*
 * Builds and runs one tile of a level page. Creation lays down the fixed art; setLevel then binds
 * a level's name and bonus badge, and updateLevel, which needs that id, works out the grade, veil
 * and highlight from the hero's progress. Touches and key focus are tied to the scene: onEnter
 * registers them and onExit takes them back. The highlight's sprites also decide how playSelected
 * starts a level, so they are rebuilt or dropped as one set. Parts held as plain pointers belong
 * to the node tree and are nulled as they are removed.
 */
#include "ui/menu/DungeonPart.h"

#include <string>

#include "app/GameContext.h"
#include "data/ResourceManager.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Event.h"
#include "engine/EventDispatcher.h"
#include "engine/Director.h"
#include "engine/Factory.h"
#include "engine/FocusNavigator.h"
#include "engine/Label.h"
#include "engine/Touch.h"
#include "ui/menu/BattleMenu.h"
#include "ui/widgets/GameFont.h"
#include "ui/widgets/MultiSprite.h"

namespace zol {

namespace {
constexpr const char* FRAME_BASE = "Menu/Battle/low.png";
constexpr const char* FRAME_LABEL_BACK = "Menu/Battle/labelBack.png";
constexpr const char* FRAME_SELECT_FRONT = "Menu/Battle/normal.png";
constexpr const char* FRAME_SELECT_BACK = "Menu/Battle/down.png";
constexpr const char* FRAME_LINE = "Menu/Battle/verLine.png";
constexpr const char* FRAME_BONUS_BACK = "Battle/dgnDoubleBack.png";
constexpr const char* FRAME_MONEY = "Icon/money.png";

// Fades out and back in without end. One cycle takes twice half, so pulse(2.f) repeats every 4
// seconds.
engine::RepeatForever* pulse(float half) {
    return engine::RepeatForever::create(
        engine::Sequence::create(engine::FadeTo::create(half, 0), engine::FadeTo::create(half, 255)));
}

// Finite, unlike pulse, so a sequence can run something after it. Six rounds of two 0.1 second
// fades last 1.2 seconds and end at full opacity.
engine::Repeat* blink() {
    return engine::Repeat::create(
        engine::Sequence::create(engine::FadeTo::create(DungeonPart::BLINK_HALF, 0),
                                 engine::FadeTo::create(DungeonPart::BLINK_HALF, 255)),
        DungeonPart::BLINK_TIMES);
}
}  // namespace

DungeonPart* DungeonPart::createWithContent(int content, int mode) {
    auto* part = new DungeonPart();
    return engine::finishCreate(part, part->initWithContent(content, mode));
}

DungeonPart::~DungeonPart() = default;

// The sprite draws the target's texture, so the target goes back through the reference for the
// tile to keep beside it. Gives null when no render texture can be made.
engine::Sprite* DungeonPart::darkSprite(engine::RefPtr<engine::RenderTexture>& target, int w, int h,
                                        float alpha) {
    target = engine::RenderTexture::create(w, h);
    if (!target) return nullptr;
    target->clear(0.f, 0.f, 0.f, alpha);
    return engine::Sprite::createWithTexture(target->getTexture());
}

bool DungeonPart::initWithContent(int content, int mode) {
    if (!Node::init()) return false;
    content_ = content;
    mode_ = mode;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    // Made up front but left off the tree; the RefPtr keeps it alive while it has no parent.
    veil_ = darkSprite(veilTarget_, static_cast<int>(WIDTH), static_cast<int>(HEIGHT), 0.65f);
    engine::Sprite* separator = darkSprite(separatorTarget_, 2, static_cast<int>(HEIGHT), 0.6f);
    if (separator) separator->setPositionX(65.f);
    if (auto* base = engine::Sprite::createWithSpriteFrameName(FRAME_BASE)) {
        base->setPositionY(-105.f);
        addChild(base, 0);
    }
    // Decorations end here without a name label, which is why setLevel tests name_.
    if (content == DC_LEFT_DECORATION) return true;
    if (content == DC_RIGHT_DECORATION) {
        showVeil();
        return true;
    }
    if (separator) addChild(separator, 1);
    auto* info = engine::Node::create();
    info->setCascadeOpacityEnabled(true);
    info->setPosition(engine::Vec2(46.f, 10.f));
    addChild(info, 2);
    if (auto* labelBack = engine::Sprite::createWithSpriteFrameName(FRAME_LABEL_BACK)) {
        labelBack->setOpacity(200);
        info->addChild(labelBack, 1);
    }
    // One character a line: the name reads top to bottom.
    name_ = engine::Label::createWithTTF(gameFont(18.f, 1), "", engine::TextHAlignment::CENTER, 20.f);
    name_->setAnchorPoint(engine::Vec2(0.5f, 1.f));
    name_->setPositionY(50.f);
    info->addChild(name_, 2);
    if (auto* picture =
            engine::Sprite::createWithSpriteFrameName("Menu/Battle/" + std::to_string(content) + ".png")) {
        // For a sprite anchored at its middle, the bottom edge stays at -60 whatever the height:
        // 200 high gives y 40, and 40 - 100 is -60.
        picture->setPositionY(picture->getContentSize().height / 2.f - 60.f);
        addChild(picture, 0);
    }
    return true;
}

void DungeonPart::setListeners(Callback began, Callback moved, Callback ended) {
    began_ = std::move(began);
    moved_ = std::move(moved);
    ended_ = std::move(ended);
}

void DungeonPart::onEnter() {
    Node::onEnter();
    // Has to follow Node::onEnter, since updateFocus does nothing while the node is not running.
    updateFocus();
    if (listener_) return;
    listener_ = engine::EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    // The owner may drop this page from inside a callback: the tile lives to the end of it.
    listener_->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
        // False leaves the touch to other listeners. The rectangle is centred on the tile's
        // origin: x from -66 to 66, y from -185 to 185.
        if (!getHitRect().containsPoint(convertToNodeSpace(touch->getLocation()))) return false;
        engine::RefPtr<DungeonPart> alive(this);
        if (began_) began_(touch, event, levelId_);
        return true;
    };
    listener_->onTouchMoved = [this](engine::Touch* touch, engine::Event* event) {
        engine::RefPtr<DungeonPart> alive(this);
        if (moved_) moved_(touch, event, levelId_);
    };
    listener_->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) {
        engine::RefPtr<DungeonPart> alive(this);
        if (ended_) ended_(touch, event, levelId_);
    };
    listener_->onTouchCancelled = [this](engine::Touch* touch, engine::Event* event) {
        engine::RefPtr<DungeonPart> alive(this);
        if (cancelled_) cancelled_(touch, event, levelId_);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_.get(), this);
}

void DungeonPart::onExit() {
    engine::FocusNavigator::instance().removeFocusable(this);
    if (listener_) {
        getEventDispatcher()->removeEventListener(listener_.get());
        listener_ = nullptr;
    }
    Node::onExit();
}

// Can be called again on the same tile: the old badge goes first, and a missing level or one with
// link 0 leaves bonus_ null. Grade, state and veil stay as they were until updateLevel.
void DungeonPart::setLevel(int levelId) {
    levelId_ = levelId;
    const LevelData* level = ResourceManager::instance().getLevelData(levelId);
    if (name_) name_->setString(level ? level->name : std::string());
    if (bonus_) {
        bonus_->removeFromParent();
        bonus_ = nullptr;
    }
    if (!level || level->link == 0) return;
    bonus_ = engine::Node::create();
    bonus_->setPosition(engine::Vec2(25.f, 110.f));
    addChild(bonus_, 1);
    if (auto* glow = engine::Sprite::createWithSpriteFrameName(FRAME_BONUS_BACK)) {
        glow->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::FadeTo::create(1.f, 0), engine::FadeTo::create(1.f, 255), engine::FadeTo::create(1.f, 0),
            engine::FadeTo::create(1.f, 255), engine::DelayTime::create(0.2f))));
        bonus_->addChild(glow, 0);
    }
    if (auto* money = engine::Sprite::createWithSpriteFrameName(FRAME_MONEY)) {
        money->setScale(0.9f);
        bonus_->addChild(money, 1);
    }
    // The two moves cancel out, so the badge is back at its start every 3 seconds and does not
    // drift.
    bonus_->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::MoveBy::create(1.5f, engine::Vec2(0.f, 10.f)),
                                 engine::MoveBy::create(1.5f, engine::Vec2(0.f, -10.f)))));
}

// Story levels compare their id with the progress: with lp 4, level 4 is open, 5 is next and 6 is
// locked.
DungeonPart::DUNGEON_STATE DungeonPart::stateFor(int lp, int chapter) const {
    const int L = levelId_;
    if (mode_ == BattleMenu::BATTLE_STORY) {
        if (lp == L - 1) return DS_NEXT;
        return lp >= L ? DS_OPEN : DS_LOCKED;
    }
    // The special dungeons open one a chapter; with the story done the last one is next.
    const int opened = lp > 24 ? 5 : chapter - 1;
    // In hard mode at chapter 3, opened is 2: ids below 1001 are open, 1001 is next and 1002 is
    // locked. With lp above 24, opened is 5 and 1004 is next whatever the chapter.
    const int base = mode_ == BattleMenu::BATTLE_HARD ? 999 : 1099;
    if (L < base + opened) return DS_OPEN;
    return L == base + opened ? DS_NEXT : DS_LOCKED;
}

void DungeonPart::updateLevel() {
    // A tile whose level was never set still has id -1 and leaves here with its veil as it was.
    if (levelId_ < 1) return;
    HeroInfo* hero = GameContext::heroInfo.get();
    if (grade_) {
        grade_->removeFromParent();
        grade_ = nullptr;
    }
    if (const LevelRecord* record = hero ? hero->getLevelRecord(levelId_) : nullptr) {
        grade_ = engine::Sprite::createWithSpriteFrameName("Menu/Battle/Grade/" +
                                                           std::to_string(record->grade) + ".png");
        if (grade_) {
            grade_->setPositionY(-125.f);
            addChild(grade_, 2);
        }
    }
    clearSelection();
    selected_ = false;
    // The veil comes off before the new state is known, so a tile that was locked can turn open or
    // next on a later call.
    if (veil_ && veil_->getParent()) veil_->removeFromParent();
    // Without a hero the progress counts as 0 and the chapter as 1, so story level 1 comes out as
    // next and the later ones as locked.
    state_ = stateFor(hero ? hero->getLevelProgress() : 0, hero ? hero->getCurrChapter() : 1);
    if (state_ == DS_NEXT) setSelected(true);
    if (state_ == DS_LOCKED) showVeil();
}

// Does nothing while the veil is already on, as a node can have one parent at a time. The darkness
// comes from the 0.65 alpha in the texture, not from the sprite's opacity.
void DungeonPart::showVeil() {
    if (!veil_ || veil_->getParent()) return;
    veil_->setOpacity(255);
    addChild(veil_.get(), 2);
}

// Stopping the frame's actions also drops a start still waiting behind the blink in playSelected,
// so the level does not begin once the highlight is gone.
void DungeonPart::clearSelection() {
    if (frame_) {
        frame_->stopAllActions();
        frame_->removeFromParent();
        frame_ = nullptr;
    }
    // Taken by reference so that the null below lands in lines_ itself and not in a copy.
    for (engine::Sprite*& line : lines_) {
        if (!line) continue;
        line->stopAllActions();
        line->removeFromParent();
        line = nullptr;
    }
}

// Level tiles take the keys' focus, the highlighted one first; the decorations do not.
void DungeonPart::updateFocus() {
    // A highlight set before the tile enters the scene just changes selected_; onEnter then
    // registers the tile with that value.
    if (!isRunning() || content_ < 0) return;
    engine::FocusableDef def;
    def.rect = getHitRect();
    def.priority = selected_ ? 1 : 0;
    // Only the page in the middle: a neighbouring chapter's tiles show at the screen's edges.
    def.enabled = [this] {
        // The position is read at each call, so the answer follows the page as it moves. The
        // page's origin is tested, not the tile's own place.
        const engine::Node* page = getParent();
        if (!page) return false;
        engine::Director* director = engine::Director::getInstance();
        const engine::Rect screen(director->getVisibleOrigin(), director->getVisibleSize());
        return screen.containsPoint(page->convertToWorldSpace(engine::Vec2()));
    };
    engine::FocusNavigator::instance().addFocusable(this, def);
}

void DungeonPart::setSelected(bool on) {
    // clearSelection can drop the callback that would reset this flag. Left true, it would make
    // playSelected ignore the next highlight.
    starting_ = false;
    selected_ = on;
    updateFocus();
    clearSelection();
    if (!on) return;
    frame_ = MultiSprite::createWithContent(FRAME_SELECT_FRONT, FRAME_SELECT_BACK);
    if (frame_) {
        addChild(frame_, 2);
        // The pulse runs on the back alone; the frame's own actions are left to the blink.
        if (frame_->getBack()) frame_->getBack()->runAction(pulse(2.f));
    }
    const float xs[2] = {-51.f, 50.f};
    for (int i = 0; i < 2; ++i) {
        lines_[i] = engine::Sprite::createWithSpriteFrameName(FRAME_LINE);
        if (!lines_[i]) continue;
        lines_[i]->setPositionX(xs[i]);
        // One picture serves both sides: the right line is the left one mirrored.
        if (i == 1) lines_[i]->setScaleX(-1.f);
        lines_[i]->runAction(pulse(2.f));
        addChild(lines_[i], 2);
    }
}

void DungeonPart::playSelected(int levelId) {
    // The blink below uses the frame and both lines without further tests, so if one is missing
    // the level starts at once.
    if (!frame_ || !lines_[0] || !lines_[1]) {
        GameContext::startLevel(levelId);
        return;
    }
    // A second tap during the 1.2 second blink is ignored, so the level is not started twice.
    if (starting_) return;
    frame_->stopAllActions();
    // The endless pulse has to stop first, or two fades would set the same opacity.
    for (engine::Sprite* line : lines_) line->stopAllActions();
    for (engine::Sprite* line : lines_) line->runAction(blink());
    // With -1 the highlight blinks and no level starts. starting_ stays false, so a real start can
    // still follow.
    if (levelId == -1) {
        frame_->runAction(blink());
        return;
    }
    starting_ = true;
    // The flag falls before the level starts, and nothing of the tile is used after startLevel.
    frame_->runAction(engine::Sequence::create(blink(), engine::CallFunc::create([this, levelId] {
                                                   starting_ = false;
                                                   GameContext::startLevel(levelId);
                                               })));
}

}  // namespace zol
