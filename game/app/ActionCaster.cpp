/*
 * Plays the game's short visual effects: prompts, queued tips, achievement pop-ups, frame
 * animations, damage numbers and guide hands. Initialisation builds prototype actions and loads
 * textures, which later casts look up by key, so it has to run before damage numbers can appear.
 * Tips and achievements are only queued when cast; the two update methods show them one by one on
 * the running scene. Many effects remove themselves through their own action sequence, and the
 * lists of shown nodes let the clear methods take them down earlier.
 */
#include "app/ActionCaster.h"

#include <algorithm>

#include "app/Consts.h"
#include "app/VisibleRect.h"
#include "data/ResourceManager.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Animate.h"
#include "engine/Animation.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/LabelAtlas.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "ui/menu/AchieveItem.h"

namespace zol {

namespace {

using engine::Vec2;

constexpr const char* DAMAGE_DIGITS = "Number/damage.png";
constexpr const char* COMBO_CAPTION = "Number/combo.png";
// Cell size of the digit map in pixels, before castDamage scales the label.
constexpr int DIGIT_WIDTH = 70;
constexpr int DIGIT_HEIGHT = 90;
constexpr const char* GUIDE_HAND_FRAME = "Menu/hand.png";
constexpr int GUIDE_HAND_Z = 10000;
constexpr int ACHIEVE_Z = 1000;

engine::Node* runningScene() { return engine::Director::getInstance()->getRunningScene(); }

engine::TTFConfig promptFont(bool small) {
    const FontConfig font = ResourceManager::instance().getFontConfig();
    return engine::TTFConfig(font.fontFilePath, small ? 15.f : 26.f, engine::GlyphCollection::DYNAMIC,
                             font.distanceFieldEnabled, font.outlineSize);
}

// The hand's loop for each hand type: 2 sweeps around its point, 1 taps slowly, others tap fast.
engine::FiniteTimeAction* handMotion(int handType) {
    using engine::MoveBy;
    // The moves add up to zero on both axes, as in the other two loops, so the hand does not drift
    // when castGuideHand repeats them forever. This one draws a cross reaching 60 units each way.
    if (handType == 2) {
        return engine::Sequence::create(
            {MoveBy::create(1.f, Vec2(0, 60)), MoveBy::create(1.f, Vec2(0, -60)), MoveBy::create(1.f, Vec2(0, -60)),
             MoveBy::create(1.f, Vec2(0, 60)), MoveBy::create(1.f, Vec2(60, 0)), MoveBy::create(1.f, Vec2(-60, 0)),
             MoveBy::create(1.f, Vec2(-60, 0)), MoveBy::create(1.f, Vec2(60, 0))});
    }
    // One round lasts 2 seconds, half of it a pause; the fast tap below takes 0.4 seconds.
    if (handType == 1) {
        return engine::Sequence::create(MoveBy::create(0.5f, Vec2(0, -30)), MoveBy::create(0.5f, Vec2(0, 30)),
                                        engine::DelayTime::create(1.f));
    }
    return engine::Sequence::create(MoveBy::create(0.2f, Vec2(0, -30)), MoveBy::create(0.2f, Vec2(0, 30)));
}

}  // namespace

ActionCaster& ActionCaster::instance() {
    static ActionCaster caster;
    return caster;
}

ActionCaster::ActionCaster() = default;
ActionCaster::~ActionCaster() = default;

void ActionCaster::init() {
    // A quarter of the visible height, read once: a 720 high view gives a rise of 180. A later
    // change of view size needs another init().
    const float rise = engine::Director::getInstance()->getVisibleSize().height * 0.25f;
    _actions.clear();
    _actions[ACTION_DAMAGE_MOVE] = engine::EaseExponentialInOut::create(engine::MoveBy::create(1.2f, Vec2(0, rise)));
    // Fading takes 1.2 seconds like the rise, so a label running both is removed as it reaches the
    // top.
    _actions[ACTION_DAMAGE_FADE] = engine::Sequence::create(
        engine::EaseExponentialInOut::create(engine::FadeOut::create(1.2f)), engine::RemoveSelf::create());
    // The second factor undoes the first, so the node ends at the scale it started with.
    _actions[ACTION_COMBO_SCALE] =
        engine::Sequence::create(engine::ScaleBy::create(0.05f, 1.2f), engine::ScaleBy::create(0.05f, 1.f / 1.2f));
    _textures.clear();
    const std::pair<int, const char*> textures[] = {{TEXTURE_DAMAGE, DAMAGE_DIGITS}, {TEXTURE_COMBO, COMBO_CAPTION}};
    for (const auto& [key, file] : textures) {
        if (auto* texture = engine::TextureCache::instance().addImage(file)) {
            // A file that fails to load leaves its key out; fetchTexture then returns null and
            // castDamage shows nothing.
            _textures[key] = texture;
        } else {
            engine::log("effects: cannot load %s", file);
        }
    }
}

engine::FiniteTimeAction* ActionCaster::fetchAction(int key) const {
    auto it = _actions.find(key);
    // A running action keeps state for its own target, so callers get a clone and the prototype
    // stays reusable for several nodes at once.
    return it == _actions.end() ? nullptr : it->second->clone();
}

engine::Texture2D* ActionCaster::fetchTexture(int key) const {
    auto it = _textures.find(key);
    return it == _textures.end() ? nullptr : it->second.get();
}

void ActionCaster::castPrompt(const std::string& text, engine::Node* parent, bool small) {
    if (!parent) return;
    auto* label = engine::Label::createWithTTF(promptFont(small), text);
    label->setTextColor(Consts::TUHAO_GOLD);
    // Small prompts are anchored at their left edge, so the text starts 15 units in from the left
    // whatever its length.
    if (small) {
        label->setAnchorPoint(Vec2(0.f, 0.5f));
        label->setPosition(VisibleRect::left() + Vec2(15, -50));
    } else {
        label->setPosition(VisibleRect::center() + Vec2(0, 50));
    }
    parent->addChild(label, PROMPT_Z);
    label->runAction(engine::Sequence::create(engine::DelayTime::create(0.8f),
                                              engine::MoveBy::create(1.2f, Vec2(0, 50)), engine::RemoveSelf::create()));
    // Runs alongside the sequence above: the text is fully faded after 1.8 seconds, before
    // RemoveSelf takes it away at 2.0.
    label->runAction(engine::Sequence::create(engine::DelayTime::create(0.8f), engine::FadeOut::create(1.f)));
    _prompts.emplace_back(label);
}

void ActionCaster::castPromptTips(const std::string& text) { _tips.push_back(text); }

void ActionCaster::clearPrompt() {
    // Only labels already shown are removed. Tips still queued in _tips stay there, and the next
    // one waits a full TIP_INTERVAL again.
    _tipTimer = 0.f;
    for (auto& label : _prompts) label->removeFromParent();
    _prompts.clear();
}

void ActionCaster::updatePromptTips(float dt) {
    // A hold stops the timer as well as the display, so waiting time does not build up meanwhile.
    if (_tipHold >= 1) return;
    if (_tipTimer < TIP_INTERVAL) {
        _tipTimer += dt;
        return;
    }
    // The timer keeps its full value while the queue is empty, so a tip queued after a quiet spell
    // appears on the next update instead of waiting out the interval.
    if (_tips.empty()) return;
    castPrompt(_tips.front(), runningScene(), true);
    _tips.pop_front();
    _tipTimer = 0.f;
}

void ActionCaster::castAchieve(int achievementId) { _achievements.push_back(achievementId); }

void ActionCaster::updateAchieveTips() {
    // A pop-up whose scene went away mid-show (its actions dropped) must not block the queue.
    std::erase_if(_achieveItems, [](const auto& shown) {
        return !shown->getParent() || shown->getNumberOfRunningActions() == 0;
    });
    // Covers pop-ups dropped just above, whose closing callback never ran to reset the flag.
    if (_achieveItems.empty()) _achieveShown = false;
    if (_achieveShown || _achievements.empty()) return;
    const int id = _achievements.front();
    _achievements.pop_front();
    engine::Node* scene = runningScene();
    if (!scene) return;
    AchieveItem* item = AchieveItem::create();
    if (!item) return;
    item->playAchieveUp(id);
    // Starts 140 units left of the visible edge; the 280 unit slide below brings it to 140 units
    // inside.
    item->setPosition(VisibleRect::left() + Vec2(-140, 60) + VisibleRect::getLayerOrigin());
    scene->addChild(item, ACHIEVE_Z);
    _achieveShown = true;
    _achieveItems.emplace_back(item);
    // Runs after RemoveSelf. The entry in _achieveItems still refers to the item until then, and
    // erasing it by pointer leaves other entries alone.
    auto done = [this, item] {
        _achieveShown = false;
        std::erase_if(_achieveItems, [item](const auto& shown) { return shown.get() == item; });
    };
    item->runAction(engine::Sequence::create(engine::MoveBy::create(0.1f, Vec2(280, 0)),
                                             engine::DelayTime::create(5.f), engine::RemoveSelf::create(),
                                             engine::CallFunc::create(done)));
}

void ActionCaster::castFrameAnimation(const std::string& name, engine::Node* parent, int frameCount,
                                      float delayPerFrame, const Vec2& position, int zOrder, bool track) {
    // A positive count also guarantees that sequence.front() below exists.
    if (!parent || frameCount <= 0) return;
    auto& frames = engine::SpriteFrameCache::instance();
    frames.addSpriteFramesWithFile(name + ".plist");
    std::vector<engine::SpriteFrame*> sequence;
    for (int i = 0; i < frameCount; ++i) {
        // Frames are numbered from 0: name "hit" with 3 frames needs hit0.png, hit1.png and
        // hit2.png from hit.plist.
        auto* frame = frames.getSpriteFrameByName(name + std::to_string(i) + ".png");
        if (!frame) {
            engine::log("effects: %s.plist has no frame %s%d.png", name.c_str(), name.c_str(), i);
            // Gives up before a sprite is created, so a gap in the numbering shows nothing rather
            // than a partial animation.
            return;
        }
        sequence.push_back(frame);
    }
    auto* sprite = engine::Sprite::createWithSpriteFrame(sequence.front());
    if (!sprite) return;
    sprite->setPosition(position);
    parent->addChild(sprite, zOrder);
    auto* animation = engine::Animation::createWithSpriteFrames(sequence, delayPerFrame);
    // Plays once and removes the sprite; 8 frames at 0.1 seconds last 0.8 seconds.
    sprite->runAction(engine::Sequence::create(engine::Animate::create(animation), engine::RemoveSelf::create()));
    // Only tracked sprites can be cut short by clearFrameAnimation; others run to their end.
    if (track) _frameAnimations.emplace_back(sprite);
}

void ActionCaster::clearFrameAnimation() {
    for (auto& sprite : _frameAnimations) {
        sprite->stopAllActions();
        sprite->removeFromParent();
    }
    _frameAnimations.clear();
}

void ActionCaster::castDamage(int value, engine::Node* parent, bool critical, bool heroIsVictim,
                              const Vec2& position, int zOrder) {
    engine::Texture2D* digits = fetchTexture(TEXTURE_DAMAGE);
    if (!parent || !digits) return;
    // The map starts at '0', so each digit's value is its cell index.
    auto* label = engine::LabelAtlas::createWithCharMap(digits, DIGIT_WIDTH, DIGIT_HEIGHT, '0');
    if (!label) return;
    label->setString(std::to_string(value));
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    // Damage to the hero is red whether critical or not, and only its size differs. At scale 0.4
    // an ordinary three-digit hit on others is 3 * 70 * 0.4 = 84 units wide.
    if (heroIsVictim) {
        label->setColor(engine::Color3B(219, 46, 31));
        label->setScale(critical ? 0.5f : 0.3f);
    } else if (critical) {
        label->setColor(engine::Color3B(244, 148, 42));
        label->setScale(0.7f);
    } else {
        label->setColor(engine::Color3B(225, 209, 121));
        label->setScale(0.4f);
    }
    label->setPosition(position);
    parent->addChild(label, zOrder);
    // Both actions run together, and the fade sequence ends with RemoveSelf, so the label needs no
    // tracking.
    label->runAction(engine::Spawn::create(fetchAction(ACTION_DAMAGE_MOVE), fetchAction(ACTION_DAMAGE_FADE)));
}

void ActionCaster::cast(engine::Node* node, engine::Node* parent, int actionKey, const Vec2* position, int zOrder) {
    if (!node) return;
    if (position) node->setPosition(*position);
    // A node that already has a parent stays where it is, and zOrder is then ignored.
    if (!node->getParent() && parent) parent->addChild(node, zOrder);
    // With ACTION_NONE the call only places the node; an unknown key has the same effect through
    // the null check below.
    if (actionKey == ACTION_NONE) return;
    if (auto* action = fetchAction(actionKey)) node->runAction(action);
}

void ActionCaster::castGuideHand(int guideId, int handType, const Vec2& position) {
    engine::Node* scene = runningScene();
    if (!scene) return;
    auto* hand = engine::Sprite::createWithSpriteFrameName(GUIDE_HAND_FRAME);
    if (!hand) return;
    // Comes after the sprite check, so a failed creation leaves the hand already shown for this id
    // in place.
    freeGuideHand(guideId);
    // The sweeping hand sits exactly on the point; tapping hands start 10 right and 30 above, and
    // each tap moves down 30 to the point's height.
    hand->setPosition(position + VisibleRect::getLayerOrigin() + (handType == 2 ? Vec2() : Vec2(10, 30)));
    scene->addChild(hand, GUIDE_HAND_Z);
    // This never finishes by itself, so the hand stays until freeGuideHand stops it or its scene
    // goes away.
    hand->runAction(engine::RepeatForever::create(handMotion(handType)));
    _guideHands[guideId] = hand;
}

void ActionCaster::freeGuideHand(int guideId) {
    auto it = _guideHands.find(guideId);
    if (it == _guideHands.end()) return;
    it->second->stopAllActions();
    it->second->removeFromParent();
    _freedHands.push_back(guideId);
}

void ActionCaster::clearGuideHands() {
    for (int id : _freedHands) _guideHands.erase(id);
    _freedHands.clear();
}

void ActionCaster::pushDelayNode(engine::Node* node) {
    // Null is ignored; other nodes collect here until performDelay empties the list in one go.
    if (node) _delayed.emplace_back(node);
}

void ActionCaster::performDelay() { _delayed.clear(); }

}  // namespace zol
