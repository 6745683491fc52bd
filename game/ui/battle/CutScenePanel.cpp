/*
 * Plays one dialogue line at a time as a small state machine driven by update and two counters.
 * updateCutSceneView stores the line and makes each side report once in portraitSteps_; update
 * then places both portraits, and each of them adds one to lineState_, which brings it from
 * LINE_WAIT_PORTRAITS to LINE_READY. The next update starts the text, and onSkipClick first
 * completes it and then sets LINE_ADVANCE. The update after that calls onLineDone, from which the
 * host can feed the next line.
 */
#include "ui/battle/CutScenePanel.h"

#include <array>
#include <utility>

#include "app/VisibleRect.h"
#include "data/LevelRecords.h"
#include "data/ResourceManager.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Color.h"
#include "engine/Factory.h"
#include "ui/battle/OverlayLinks.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/GameFont.h"
#include "ui/widgets/ScrollDailog.h"

namespace zol {

namespace {

constexpr int TEXT_SKIP = 68;
constexpr int TEXT_UNKNOWN_SPEAKER = 0;
const char* const NAME_FONT = "fonts/HKHLJ.ttf";

// Ties the charName key of a record to the id of the language text that holds the displayed name.
struct Speaker {
    const char* key;
    int text;
};
constexpr std::array<Speaker, 7> SPEAKERS{{{"hero", 53},
                                           {"girl", 54},
                                           {"heroine", 55},
                                           {"boss3", 56},
                                           {"boss1", 57},
                                           {"boss2", 58},
                                           {"boss4", 59}}};

engine::Size visibleSize() {
    return VisibleRect::getVisibleRect().size;
}

}  // namespace

CutScenePanel* CutScenePanel::create() {
    auto* panel = new CutScenePanel();
    return engine::finishCreate(panel, panel->init());
}

// Defined here because the header only forward-declares Button and ScrollDailog, and releasing
// their RefPtr members may need the complete types.
CutScenePanel::~CutScenePanel() = default;

bool CutScenePanel::init() {
    if (!Node::init()) return false;
    left_.direction = -1.f;
    right_.direction = 1.f;

    auto* skipGroup = engine::Node::create();
    skipGroup->setPosition(engine::Vec2(-290.f, 205.f));
    addChild(skipGroup, 2);
    if (auto* caption = engine::Label::createWithTTF(gameFont(28.f, 1),
                                                     ResourceManager::instance().getLangData(TEXT_SKIP),
                                                     engine::TextHAlignment::LEFT)) {
        caption->setTextColor(engine::Color4B::WHITE);
        caption->enableOutline(engine::Color4B::BLACK, 1);
        caption->setPositionX(8.f);
        skipGroup->addChild(caption, 1);
    }
    skipButton_ = Button::create("Battle/arrow.png", Button::BM_PRESS, 0.f, 0.f, 0.f, -20.f, true);
    // The button is optional: without it, touches still carry the dialogue from line to line.
    if (skipButton_) {
        skipButton_->setScaleX(1.f);
        skipButton_->askFirst = false;
        // The listener captures nothing, so it does not depend on this panel being alive.
        skipButton_->setTouchEndListener(
            [](engine::Touch*, engine::Event*, Joystick::Key) { OverlayLinks::skipCutScene(); });
        skipButton_->setPositionY(-10.f);
        skipGroup->addChild(skipButton_.get(), 0);
    }

    box_ = ScrollDailog::createWithParam(
        gameFont(22.f, ResourceManager::instance().getFontConfig().outlineSize), 30.f);
    // The text box is required, because update and onSkipClick use it unchecked.
    if (!box_) return false;
    box_->setPosition(engine::Vec2(-190.f, -100.f));
    addChild(box_.get(), 3);

    if (auto* next = engine::Sprite::createWithSpriteFrameName("Battle/forward.png")) {
        next->setPosition(engine::Vec2(145.f, -205.f));
        addChild(next, 5);
    }
    scheduleUpdate();
    return true;
}

std::string CutScenePanel::getCharName(const std::string& key) {
    int text = TEXT_UNKNOWN_SPEAKER;
    // Compares whole keys, so "heroine" does not match "hero". A key that is not in the table
    // keeps the fallback id.
    for (const Speaker& speaker : SPEAKERS)
        if (key == speaker.key) text = speaker.text;
    return ResourceManager::instance().getLangData(text);
}

void CutScenePanel::rebuildNameLabel() {
    if (nameLabel_) nameLabel_->removeFromParent();
    engine::TTFConfig font(NAME_FONT, 26.f, engine::GlyphCollection::DYNAMIC, true, 1);
    nameLabel_ = engine::Label::createWithTTF(font, "", engine::TextHAlignment::CENTER, 500.f);
    if (!nameLabel_) return;
    nameLabel_->setAnchorPoint(engine::Vec2(0.f, 0.f));
    nameLabel_->setTextColor(engine::Color4B::WHITE);
    nameLabel_->enableOutline(engine::Color4B::BLACK, 1);
    // Relative to the centre, this is 160 above the bottom edge: with a visible height of 640, y
    // is 160 - 320 = -160.
    nameLabel_->setPosition(engine::Vec2(-190.f, 160.f - visibleSize().height / 2.f));
    addChild(nameLabel_.get(), 1);
}

void CutScenePanel::updateCutSceneView(const CutSceneData* record) {
    if (!record) return;
    // A line fed before the last one was advanced starts over rather than counting on from it.
    lineState_ = LINE_WAIT_PORTRAITS;
    portraitSteps_ = -1;
    box_->resetDailog();

    rebuildNameLabel();
    pendingText_ = record->lines;
    if (nameLabel_) nameLabel_->setString(getCharName(record->charName));
    // Only the side whose speaker changes sets its flag again; placePortrait makes a new sprite
    // for that side alone.
    left_.changed = right_.changed = false;

    // Zero means that the left side speaks, any other value the right. Each branch handles both
    // sides, so exactly two portrait steps are counted per line.
    if (record->position != 0) {
        dimSide(left_);
        if (record->charName != rightName_) {
            rightName_ = record->charName;
            changeSpeaker(right_);
        } else {
            keepSpeaker(right_);
        }
    } else {
        if (record->charName == leftName_) {
            keepSpeaker(left_);
        } else {
            leftName_ = record->charName;
            changeSpeaker(left_);
        }
        dimSide(right_);
    }
}

void CutScenePanel::dimSide(Side& side) {
    if (side.portrait) side.portrait->setColor(engine::Color3B::GRAY);
    countPortraitStep();
}

void CutScenePanel::keepSpeaker(Side& side) {
    if (side.portrait) side.portrait->setColor(engine::Color3B::WHITE);
    countPortraitStep();
}

// Forgets the old portrait at once, but counts the step only when it has slid out, so the new one
// does not enter before that. With no old portrait the step counts immediately.
void CutScenePanel::changeSpeaker(Side& side) {
    side.changed = true;
    if (!side.portrait) {
        countPortraitStep();
        return;
    }
    engine::RefPtr<engine::Sprite> leaving = std::move(side.portrait);
    side.portrait = nullptr;
    const float w = leaving->getContentSize().width;
    // The count comes before RemoveSelf, since removing the sprite stops its remaining actions.
    leaving->runAction(engine::Sequence::create(
        engine::MoveBy::create(SLIDE_TIME, engine::Vec2(side.direction * w, 0.f)),
        engine::CallFunc::create([this] { countPortraitStep(); }), engine::RemoveSelf::create()));
}

// Each path adds one to lineState_, now or at the end of the slide. A path without it would leave
// the line waiting for ever.
void CutScenePanel::placePortrait(Side& side, const std::string& key) {
    // This side has had no speaker yet, as on the first line of a scene.
    if (key.empty()) {
        ++lineState_;
        return;
    }
    const engine::Size view = visibleSize();
    if (side.changed) {
        side.portrait = engine::Sprite::createWithSpriteFrameName("Char/" + key + ".png");
        if (!side.portrait) {
            ++lineState_;
            return;
        }
        const engine::Size size = side.portrait->getContentSize();
        side.portrait->setFlippedX(side.direction > 0.f);
        // Starts just outside its edge and slides in by its own width. On the right, with a view
        // 800 wide and a portrait 200 wide, x goes from 400 + 100 = 500 to 300.
        side.portrait->setPosition(engine::Vec2(side.direction * (view.width / 2.f + size.width / 2.f),
                                                -view.height / 2.f + size.height / 2.f));
        side.portrait->setColor(engine::Color3B::WHITE);
        addChild(side.portrait.get(), 2);
        side.portrait->runAction(engine::Sequence::create(
            engine::MoveBy::create(SLIDE_TIME, engine::Vec2(-side.direction * size.width, 0.f)),
            engine::CallFunc::create([this] { ++lineState_; })));
        return;
    }
    // An unchanged portrait is put at the same resting place that a slide ends at.
    if (side.portrait) {
        const engine::Size size = side.portrait->getContentSize();
        side.portrait->setPosition(engine::Vec2(side.direction * (view.width / 2.f - size.width / 2.f),
                                                -view.height / 2.f + size.height / 2.f));
    }
    ++lineState_;
}

void CutScenePanel::update(float) {
    // Tested before the portraits are placed below, so the text starts one frame after them at the
    // earliest.
    if (lineState_ == LINE_READY) {
        box_->setContent(pendingText_, BYTES_PER_LINE);
        box_->startDailog();
        lineState_ = LINE_SHOWN;
    }
    // Both sides have reported: -1 + 2 = 1. Going back to -1 makes the placing happen once per
    // line.
    if (portraitSteps_ > 0) {
        portraitSteps_ = -1;
        placePortrait(left_, leftName_);
        placePortrait(right_, rightName_);
    }
    if (lineState_ > 0) {
        // Reset before the call, so one advance asks for one line even if the host feeds none.
        lineState_ = LINE_WAIT_PORTRAITS;
        if (onLineDone) {
            // The host may feed the next line from here, or close the dialogue and drop the panel.
            engine::RefPtr<CutScenePanel> keepAlive(this);
            // A copy, so the host may replace onLineDone while it is running.
            std::function<void()> done = onLineDone;
            done();
        }
    }
}

void CutScenePanel::onSkipClick() {
    // Touches while the portraits are still moving, or after an advance was already asked for, do
    // nothing.
    if (lineState_ != LINE_SHOWN) return;
    if (box_->isRunning()) {
        box_->endDailog();
        return;
    }
    // Only marks the advance; the next update calls the host, outside the touch handling.
    lineState_ = LINE_ADVANCE;
    box_->resetDailog();
    pendingText_.clear();
}

}  // namespace zol
