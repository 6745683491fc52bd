// The modal overlay of every kind on the built content: what each dims, when each posts its UI
// flow event, the touches it keeps from the screen below, the guide step's lit target, and
// screenshots of each kind at two frame sizes (/tmp/zol_overlay_<kind>_<size>.png).
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>

#include "LogCapture.h"
#include "OverlayFixture.h"
#include "app/VisibleRect.h"
#include "data/LevelRecords.h"
#include "data/ProgressRecords.h"
#include "engine/LayerColor.h"
#include "engine/Sprite.h"
#include "ui/battle/BattleResultPanel.h"
#include "ui/battle/CutScenePanel.h"
#include "ui/battle/ShadowLayer.h"
#include "ui/menu/DailyGiftPanel.h"
#include "ui/menu/DailyItem.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/GameFont.h"
#include "ui/widgets/ScrollDailog.h"

namespace zol::test {
namespace {

using Type = ShadowLayer::SHADOW_TYPE;

// Opens a ShadowLayer of each kind over the running scene, moves it on with advance and tap, and
// checks its opacity, its content and the flow events the base fixture collects in flows. open
// sets a kind's data before adding the layer, and time then carries the layer through its fade to
// its content. The content's end or a touch posts the event, depending on the kind. Posting does
// not take the layer out of the scene, so tests that open several remove each one themselves. The
// parameterized suites repeat this for title texts and frame sizes.
class ShadowLayerTest : public OverlayTest {
protected:
    using OverlayTest::OverlayTest;

    // Added as the battle scene adds its overlays: at the layer origin, z 5.
    ShadowLayer* open(Type type, const std::function<void(ShadowLayer&)>& fill = nullptr) {
        ShadowLayer* layer = ShadowLayer::create(type);
        if (!layer) return nullptr;
        // The data has to be in place before addChild, because entering the scene starts the
        // overlay: a guide already has its hand when open returns.
        if (fill) fill(*layer);
        layer->setPosition(VisibleRect::getLayerOrigin());
        scene->addChild(layer, 5);
        // The pointer is borrowed, as the scene holds the layer; a test that looks at it after
        // removal must take a RefPtr first.
        return layer;
    }
    // Entry n of level 1's cutScene1, as a pointer into the shared tables, so the caller must not
    // free it.
    const CutSceneData* openingLine(int n) const {
        const ResourceManager& tables = ResourceManager::instance();
        return &tables.getCutSceneData(tables.getLevelData(1)->cutScene1)->at(n);
    }
    static const GuideData* guide(int id) { return ResourceManager::instance().getGuideData(id); }
    // Compares addresses and never dereferences node, so it can be asked about a layer that has
    // removed itself and may be destroyed. Only direct children of the scene are searched.
    bool inScene(const engine::Node* node) const {
        for (const auto& child : scene->getChildren())
            if (child.get() == node) return true;
        return false;
    }
    // A control under the overlay, counting the touches that reach it.
    Button* controlBelow(const engine::Vec2& at) {
        Button* button = Button::createWithLabel(gameFont(20.f, 1), "x", 120.f, 120.f, Button::BM_LABEL);
        button->askFirst = false;
        button->setTouchEndListener(
            [this](engine::Touch*, engine::Event*, Joystick::Key) { ++belowTouches; });
        button->setPosition(at);
        // z 0 puts the control beneath the overlays, which open at z 5.
        scene->addChild(button, 0);
        return button;
    }
    // Positions are offsets from the visible centre, so they do not depend on where the visible
    // area starts.
    static engine::Vec2 onScreen(const engine::Vec2& fromCentre) {
        return VisibleRect::center() + fromCentre;
    }

    int belowTouches = 0;
};

TEST_F(ShadowLayerTest, EachKindNamesTheFlowEventItPosts) {
    const std::vector<std::pair<Type, int>> table = {
        {ShadowLayer::SHADOW_PRELOG, EventUI::FLOW_BATTLE_START},
        {ShadowLayer::SHADOW_DIALOG, EventUI::FLOW_DIALOG_CLOSED},
        {ShadowLayer::SHADOW_FAILED, EventUI::FLOW_FAILED_CLOSED},
        {ShadowLayer::SHADOW_SUCCESS, EventUI::FLOW_SUCCESS_CLOSED},
        {ShadowLayer::SHADOW_GUIDE, EventUI::FLOW_GUIDE_END},
        {ShadowLayer::SHADOW_DAILY, EventUI::FLOW_NONE},
        {ShadowLayer::SHADOW_TIMEOUT, EventUI::FLOW_TIMEOUT_CLOSED},
        {ShadowLayer::SHADOW_NONE, EventUI::FLOW_NONE},
    };
    for (const auto& [type, flow] : table) {
        EXPECT_EQ(ShadowLayer::flowTypeOf(type), flow) << type;
        // The layer never enters a scene here: shadowContentExit posts from the type alone. With
        // no parent to hold it, the RefPtr keeps it alive.
        engine::RefPtr<ShadowLayer> layer(ShadowLayer::create(type));
        flows.clear();
        layer->shadowContentExit();
        // For FLOW_NONE no event at all may arrive, not an event that carries FLOW_NONE.
        if (flow == EventUI::FLOW_NONE) {
            EXPECT_TRUE(flows.empty()) << type;
        } else {
            EXPECT_EQ(flows, std::vector<EventUI::FlowType>{static_cast<EventUI::FlowType>(flow)}) << type;
        }
    }
}

// (description, seconds until the battle starts)
class PrelogTest : public ShadowLayerTest,
                   public ::testing::WithParamInterface<std::tuple<const char*, float>> {};

TEST_P(PrelogTest, TheBattleStartsWhenTheTitlesHaveShown) {
    const auto [description, seconds] = GetParam();
    ShadowLayer* layer =
        open(ShadowLayer::SHADOW_PRELOG, [&](ShadowLayer& l) { l.paramSetPrelog("竹林初醒", description); });
    ASSERT_TRUE(layer);
    // Brackets the start time by 0.1 s on each side: without a description it is due at 2.0 s, so
    // there is no event at 1.9 s and one by 2.1 s; with one, the checks fall at 4.9 s and 5.1 s.
    advance(seconds - 0.1f);
    EXPECT_EQ(count(EventUI::FLOW_BATTLE_START), 0);
    advance(0.2f);
    EXPECT_EQ(count(EventUI::FLOW_BATTLE_START), 1);
    EXPECT_EQ(layer->getOpacity(), 0) << "the title overlay does not dim";
    EXPECT_TRUE(inScene(layer)) << "the flow's handler removes it";
    // The layer is still in the scene, so three more seconds would show a second posting.
    advance(3.f);
    EXPECT_EQ(count(EventUI::FLOW_BATTLE_START), 1);
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutDescription, PrelogTest,
                         ::testing::Values(std::make_tuple("", 2.0f),
                                           std::make_tuple("第一章 竹林惊变", 5.0f)));

TEST_F(ShadowLayerTest, WithoutItsTextsThePrelogShowsNothingAndNeverCompletes) {
    ShadowLayer* layer = open(ShadowLayer::SHADOW_PRELOG);
    ASSERT_TRUE(layer);
    // 6 s is longer than the 5 s that the titles take with a description, so a late start would be
    // seen too.
    advance(6.f);
    EXPECT_EQ(layer->getChildrenCount(), 0u);
    EXPECT_TRUE(flows.empty());
}

TEST_F(ShadowLayerTest, TheVictoryDimsTo75TheOtherBattleOverlaysTo140TheRestNotAtAll) {
    startLevel();
    const std::vector<std::pair<Type, int>> table = {
        {ShadowLayer::SHADOW_SUCCESS, 75},  {ShadowLayer::SHADOW_FAILED, 140},
        {ShadowLayer::SHADOW_TIMEOUT, 140}, {ShadowLayer::SHADOW_DIALOG, 140},
        {ShadowLayer::SHADOW_PRELOG, 0},    {ShadowLayer::SHADOW_GUIDE, 0},
    };
    for (const auto& [type, alpha] : table) {
        // The fill sets the data of the dialogue, the prelog and the guide whatever the type, so
        // one callback serves the whole table.
        ShadowLayer* layer = open(type, [&](ShadowLayer& l) {
            l.paramSetDialog(openingLine(1));
            l.paramSetPrelog("t", "");
            l.guideData = guide(1);
        });
        ASSERT_TRUE(layer);
        EXPECT_EQ(layer->getOpacity(), 0) << type;
        // 0.4 s is in the middle of the fade, so a dimming kind must lie strictly between 0 and
        // its target; after 0.9 s in all it must rest exactly on it.
        advance(0.4f);
        if (alpha > 0) {
            EXPECT_GT(layer->getOpacity(), 0) << type;
            EXPECT_LT(layer->getOpacity(), alpha) << type;
        }
        advance(0.5f);
        EXPECT_EQ(layer->getOpacity(), alpha) << type;
        // Without this the layers would pile up at z 5 and keep running beside the next kind.
        layer->removeFromParent();
    }
}

TEST_F(ShadowLayerTest, TheResultViewsEnterAfterTheFadeAndPostTheirEvents) {
    startLevel();
    ShadowLayer* victory = open(ShadowLayer::SHADOW_SUCCESS);
    ASSERT_TRUE(victory);
    // The result panel is made when the fade ends, which these two steps place between 0.7 s and
    // 0.9 s after opening.
    advance(0.7f);
    EXPECT_FALSE(victory->getResultPanel());
    advance(0.2f);
    ASSERT_TRUE(victory->getResultPanel());
    EXPECT_EQ(victory->getResultPanel()->getResultType(), BattleResultPanel::RESULT_SUCCESS);
    advance(4.f);  // the banner, the stamp and the count of the battle's statistics
    EXPECT_EQ(count(EventUI::FLOW_SUCCESS_CLOSED), 1);
    victory->removeFromParent();

    for (const auto& [type, flow] :
         {std::make_pair(ShadowLayer::SHADOW_FAILED, EventUI::FLOW_FAILED_CLOSED),
          std::make_pair(ShadowLayer::SHADOW_TIMEOUT, EventUI::FLOW_TIMEOUT_CLOSED)}) {
        ShadowLayer* lose = open(type);
        advance(1.f);
        ASSERT_TRUE(lose->getResultPanel());
        Button* revive = lose->getResultPanel()->getReviveButton();
        ASSERT_TRUE(revive) << "a first run";
        // Unlike the victory, a lost battle posts nothing by itself, even after 3 s in all; it
        // waits for a button.
        advance(2.f);
        EXPECT_EQ(count(flow), 0);
        // tap takes world coordinates, so the button's own origin is converted first. The count
        // follows without a frame in between, since the event is posted during the touch itself.
        tap(revive->convertToWorldSpace(engine::Vec2::ZERO));
        EXPECT_EQ(count(flow), 1) << type;
        lose->removeFromParent();
    }
}

TEST_F(ShadowLayerTest, NothingBelowTheOverlayGetsATouch) {
    startLevel();
    const engine::Vec2 spot = onScreen(engine::Vec2(-300.f, 150.f));  // clear of the result's own buttons
    controlBelow(spot);
    tap(spot);
    ASSERT_EQ(belowTouches, 1) << "the control works without the overlay";

    engine::RefPtr<ShadowLayer> layer(open(ShadowLayer::SHADOW_FAILED));  // looked at after it leaves
    ASSERT_TRUE(layer);
    EXPECT_TRUE(layer->hasTouchListener());
    // One tap falls at the very start of the fade and one after it, so the overlay must hold
    // touches back from the moment it enters.
    tap(spot);
    advance(1.f);
    tap(spot);
    EXPECT_EQ(belowTouches, 1);
    layer->removeFromParent();
    // Leaving the scene removes the listener although the RefPtr keeps the layer alive, so the
    // next tap reaches the control and the count goes from 1 to 2.
    EXPECT_FALSE(layer->hasTouchListener());
    tap(spot);
    EXPECT_EQ(belowTouches, 2);
}

TEST_F(ShadowLayerTest, TheDialogueOverlayFinishesTheLineOnATapAndPostsOnTheNext) {
    ShadowLayer* layer =
        open(ShadowLayer::SHADOW_DIALOG, [&](ShadowLayer& l) { l.paramSetDialog(openingLine(1)); });
    ASSERT_TRUE(layer);
    advance(0.9f);
    CutScenePanel* panel = layer->getCutScenePanel();
    ASSERT_TRUE(panel);
    advance(0.3f);
    // 1.2 s after opening, the line is in place but its text is still running. The first tap
    // depends on this state: with the text already complete it would close the line instead.
    ASSERT_EQ(panel->getLineState(), CutScenePanel::LINE_SHOWN);
    ASSERT_TRUE(panel->getDialogBox()->isRunning());

    const engine::Vec2 anywhere = onScreen(engine::Vec2(0.f, 50.f));
    tap(anywhere);
    EXPECT_FALSE(panel->getDialogBox()->isRunning());
    // The wait shows that a completed text does not close the line by itself.
    advance(0.2f);
    EXPECT_EQ(count(EventUI::FLOW_DIALOG_CLOSED), 0);
    tap(anywhere);
    // One frame runs before the count, so the event may come with the next update rather than
    // inside the touch.
    advance(0.05f);
    EXPECT_EQ(count(EventUI::FLOW_DIALOG_CLOSED), 1);

    // The battle feeds the next line into the same overlay.
    layer->updateDailog(openingLine(2));
    EXPECT_EQ(layer->getCutScenePanel(), panel);
    EXPECT_EQ(panel->getNameLabel()->getString(), ResourceManager::instance().getLangData(53));
}

TEST_F(ShadowLayerTest, ALineFedBeforeTheFadeEndsKeepsOneDialoguePanel) {
    ShadowLayer* layer = open(ShadowLayer::SHADOW_DIALOG, [&](ShadowLayer& l) { l.paramSetDialog(openingLine(1)); });
    ASSERT_TRUE(layer);
    // The second line arrives at 0.3 s, while the layer is still fading in. Its panel exists as
    // soon as updateDailog returns, so the end of the fade must keep that panel and not make
    // another.
    advance(0.3f);
    layer->updateDailog(openingLine(2));
    CutScenePanel* panel = layer->getCutScenePanel();
    ASSERT_TRUE(panel);
    advance(1.f);
    EXPECT_EQ(layer->getCutScenePanel(), panel);
    int panels = 0;
    // getCutScenePanel returns a single pointer and would hide a leftover panel, so the children
    // are counted by type.
    for (const auto& child : layer->getChildren()) panels += dynamic_cast<CutScenePanel*>(child.get()) != nullptr;
    EXPECT_EQ(panels, 1);
    EXPECT_EQ(panel->getNameLabel()->getString(), ResourceManager::instance().getLangData(53));
}

TEST_F(ShadowLayerTest, AGuideStepWithAHandClosesOnlyOnItsLitTarget) {
    const GuideData* step = guide(1);
    ASSERT_TRUE(step);
    // These checks fix the kind of step the test relies on: a hand type other than -1 closes only
    // on the target, and introPos 0 brings neither character nor text.
    ASSERT_NE(step->handType, -1);
    ASSERT_EQ(step->introPos, 0);
    // The target's centre lies 30 above the record's position. The outside point is 40 beyond its
    // right edge: for a width of 100 that is 50 + 40 = 90 to the right of the centre.
    const engine::Vec2 target = onScreen(engine::Vec2(step->posX, step->posY + 30.f));
    const engine::Vec2 outside = target + engine::Vec2(step->width / 2.f + 40.f, 0.f);
    controlBelow(outside);
    ShadowLayer* layer = open(ShadowLayer::SHADOW_GUIDE, [&](ShadowLayer& l) { l.guideData = step; });
    ASSERT_TRUE(layer);
    EXPECT_TRUE(ActionCaster::instance().hasGuideHand(step->id));
    ASSERT_TRUE(layer->getGuideDialog());
    EXPECT_FALSE(layer->getGuideDialog()->isRunning()) << "no character, no explanation";
    EXPECT_EQ(layer->getGuideDialog()->getChildrenCount(), 0u);
    for (const auto& child : layer->getChildren()) {
        // The guide's character has no accessor; it is known as the sprite one z step above
        // GUIDE_Z.
        auto* sprite = dynamic_cast<const engine::Sprite*>(child.get());
        EXPECT_FALSE(sprite && sprite->getLocalZOrder() == ShadowLayer::GUIDE_Z + 1) << "no guide character";
    }

    tap(outside);
    EXPECT_EQ(belowTouches, 0);
    EXPECT_EQ(count(EventUI::FLOW_GUIDE_END), 0);
    // 5 inside the right edge, so the target must take touches over its width and not just at its
    // centre.
    tap(target + engine::Vec2(step->width / 2.f - 5.f, 0.f));
    EXPECT_EQ(count(EventUI::FLOW_GUIDE_END), 1);
}

TEST_F(ShadowLayerTest, TheGuideDimsEverythingButItsTarget) {
    const GuideData* step = guide(1);
    // An even, nearly white backdrop gives every sampled pixel the known value 250 before dimming.
    auto* back = engine::LayerColor::create(engine::Color4B(250, 250, 250, 255));
    scene->addChild(back, -1);
    ShadowLayer* layer = open(ShadowLayer::SHADOW_GUIDE, [&](ShadowLayer& l) { l.guideData = step; });
    ASSERT_TRUE(layer);
    ASSERT_TRUE(layer->getGuideDimming());
    // The hand belongs to ActionCaster and is dropped here so that it cannot cover a sampled
    // pixel; the layer's dimming stays.
    ActionCaster::instance().freeGuideHand(step->id);
    ActionCaster::instance().clearGuideHands();
    const auto picture = drawFrame();
    const engine::Vec2 target = onScreen(engine::Vec2(step->posX, step->posY + 30.f));
    const int x = static_cast<int>(target.x), y = static_cast<int>(target.y);
    // World positions are used directly as frame pixels. The backdrop is grey, so the red channel
    // is enough: the point 60 right and up must be inside the target, the one 200 right and up
    // outside it.
    const int lit = pixelAt(picture, x + 60, y + 60)[0];
    const int dimmed = pixelAt(picture, x + 200, y + 200)[0];
    EXPECT_GT(lit, 240);
    // Alpha 140 lets 115 of 255 parts through: 250 * 115 / 255 gives 112, and 6 either way is
    // allowed.
    EXPECT_NEAR(dimmed, 250 * (255 - 140) / 255, 6);
}

TEST_F(ShadowLayerTest, AGuideStepWithoutAHandFinishesItsTextOnTheFirstTouchAndClosesOnTheNext) {
    const GuideData* step = guide(8);
    ASSERT_TRUE(step);
    // The opposite kind of step: with hand type -1 a touch anywhere counts, and an introPos other
    // than 0 brings the character and its text.
    ASSERT_EQ(step->handType, -1);
    ASSERT_NE(step->introPos, 0);
    ShadowLayer* layer = open(ShadowLayer::SHADOW_GUIDE, [&](ShadowLayer& l) { l.guideData = step; });
    ASSERT_TRUE(layer);
    // Short enough that the text is still running, or the first tap would have nothing to finish.
    advance(0.3f);
    ASSERT_TRUE(layer->getGuideDialog());
    ASSERT_TRUE(layer->getGuideDialog()->isRunning());
    const engine::Sprite* girl = nullptr;
    for (const auto& child : layer->getChildren())
        if (child->getLocalZOrder() == ShadowLayer::GUIDE_Z + 1)
            girl = dynamic_cast<const engine::Sprite*>(child.get());
    ASSERT_TRUE(girl);
    EXPECT_FLOAT_EQ(girl->getScaleX(), -1.f) << "in from the right, mirrored";
    // Its x is half its own width in from the right edge, a position it has already reached after
    // 0.3 s.
    EXPECT_FLOAT_EQ(girl->getPositionX(), VisibleRect::rightBottom().x - girl->getContentSize().width / 2.f);

    const engine::Vec2 anywhere = onScreen(engine::Vec2(-200.f, 100.f));
    tap(anywhere);
    EXPECT_FALSE(layer->getGuideDialog()->isRunning());
    EXPECT_EQ(count(EventUI::FLOW_GUIDE_END), 0);
    tap(anywhere);
    EXPECT_EQ(count(EventUI::FLOW_GUIDE_END), 1);
}

TEST_F(ShadowLayerTest, WithoutAGuideRecordTheGuideOverlayShowsNothingAndNeverCloses) {
    ShadowLayer* layer = open(ShadowLayer::SHADOW_GUIDE);
    ASSERT_TRUE(layer);
    // Both a touch and a full second are tried, since either might close a guide.
    tap(onScreen(engine::Vec2::ZERO));
    advance(1.f);
    EXPECT_EQ(layer->getChildrenCount(), 0u);
    EXPECT_TRUE(flows.empty());
}

TEST_F(ShadowLayerTest, TheDailyOverlayWithoutADayRemovesItselfAfterItsFade) {
    ShadowLayer* layer = open(ShadowLayer::SHADOW_DAILY, [&](ShadowLayer& l) { l.giftDay = 0; });
    ASSERT_TRUE(layer);
    // The layer must last through the fade: it is still there at 0.7 s and gone by 0.9 s.
    advance(0.7f);
    EXPECT_TRUE(inScene(layer));
    advance(0.2f);
    EXPECT_FALSE(inScene(layer));
    EXPECT_TRUE(flows.empty());
}

TEST_F(ShadowLayerTest, TheDailyOverlayShowsTheGiftCalendarOfItsDayAfterItsFadeAndStays) {
    ShadowLayer* layer = open(ShadowLayer::SHADOW_DAILY, [&](ShadowLayer& l) { l.giftDay = 3; });
    ASSERT_TRUE(layer);
    advance(0.7f);
    EXPECT_EQ(layer->getGiftPanel(), nullptr) << "still fading in";
    advance(0.2f);
    ASSERT_NE(layer->getGiftPanel(), nullptr);
    EXPECT_EQ(layer->getGiftPanel()->getParent(), layer);
    EXPECT_EQ(layer->getGiftPanel()->getPosition(), VisibleRect::center());
    // Items count from 0, so day 3 is item 2.
    EXPECT_NE(layer->getGiftPanel()->getItem(2)->getTodayFrame(), nullptr) << "day 3 is today's";
    advance(2.f);
    EXPECT_TRUE(inScene(layer)) << "only the claim closes it";
    EXPECT_TRUE(flows.empty());
}

TEST_F(ShadowLayerTest, AnOverlayOfNoTypeRemovesItselfAsSoonAsItEnters) {
    ShadowLayer* layer = open(ShadowLayer::SHADOW_NONE);
    ASSERT_TRUE(layer);
    // A single short frame is enough, as this type has no fade to wait for.
    director()->mainLoop(1.f / 60.f);
    EXPECT_FALSE(inScene(layer));
    EXPECT_TRUE(flows.empty());
}

// Every kind drawn over a stand-in battle picture, at the phone's design size and a wide frame.
class OverlayScreenTest : public ShadowLayerTest, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    // The parameter is width and height; it goes to the base constructor because SetUp builds the
    // GL context at that size.
    OverlayScreenTest() : ShadowLayerTest(GetParam().first, GetParam().second) {}

    void SetUp() override {
        ShadowLayerTest::SetUp();
        // A skip or a failed assertion in the base SetUp returns only from that function, so this
        // one has to stop as well; after a skip, scene is still null.
        if (IsSkipped() || HasFatalFailure()) return;
        startLevel();
        const engine::Rect visible = VisibleRect::getVisibleRect();
        auto* sky = engine::LayerColor::create(engine::Color4B(90, 140, 200, 255), visible.size.width,
                                               visible.size.height);
        sky->setPosition(visible.origin);
        // z -2 and -1 keep the picture below the overlays and lay the ground over the lowest 160
        // of the sky.
        scene->addChild(sky, -2);
        auto* ground =
            engine::LayerColor::create(engine::Color4B(80, 150, 70, 255), visible.size.width, 160.f);
        ground->setPosition(visible.origin);
        scene->addChild(ground, -1);
    }
    // The sky's blue at a frame corner, dimmed by the overlay's alpha.
    void expectCornerDimmedTo(int alpha) {
        const auto picture = drawFrame();
        // 3 pixels in from the left and 3 down from the top, where only the sky lies under the
        // overlay.
        const uint8_t* corner = pixelAt(picture, 3, frameH - 4);
        // Index 2 is blue, which is 200 in the sky: alpha 140 gives 200 * 115 / 255 = 90, alpha 75
        // gives 141 and alpha 0 leaves 200.
        EXPECT_NEAR(corner[2], 200 * (255 - alpha) / 255, 6);
    }
};

TEST_P(OverlayScreenTest, Prelog) {
    open(ShadowLayer::SHADOW_PRELOG, [](ShadowLayer& l) { l.paramSetPrelog("竹林初醒", "第一章 竹林惊变"); });
    // With a description the titles run for 5 s, so at 3.2 s they are still showing.
    advance(3.2f);
    expectCornerDimmedTo(0);
    saveFrame("prelog");
}

TEST_P(OverlayScreenTest, Dialogue) {
    open(ShadowLayer::SHADOW_DIALOG, [this](ShadowLayer& l) { l.paramSetDialog(openingLine(1)); });
    advance(1.3f);
    // The tap completes the line, so the picture does not depend on how much text has appeared.
    tap(onScreen(engine::Vec2(0.f, 50.f)));
    advance(0.1f);
    expectCornerDimmedTo(140);
    saveFrame("dialogue");
}

TEST_P(OverlayScreenTest, Victory) {
    ShadowLayer* layer = open(ShadowLayer::SHADOW_SUCCESS);
    advance(4.f);
    expectCornerDimmedTo(75);
    saveFrame("victory");
    // One chest opened: the reward in its slot and the leave button.
    ASSERT_TRUE(layer->getResultPanel());
    Button* chest = layer->getResultPanel()->getChest(1);
    ASSERT_TRUE(chest);
    tap(chest->convertToWorldSpace(engine::Vec2::ZERO));
    // Leaves the opened chest time to show its reward before the second picture.
    advance(1.2f);
    EXPECT_TRUE(chest->isSelected());
    saveFrame("victory_drawn");
}

TEST_P(OverlayScreenTest, Failure) {
    open(ShadowLayer::SHADOW_FAILED);
    // Long past the fade; without a tap the panel stays open for the picture.
    advance(3.2f);
    expectCornerDimmedTo(140);
    saveFrame("failure");
}

TEST_P(OverlayScreenTest, Timeout) {
    open(ShadowLayer::SHADOW_TIMEOUT);
    advance(3.2f);
    expectCornerDimmedTo(140);
    saveFrame("timeout");
}

TEST_P(OverlayScreenTest, Guide) {
    open(ShadowLayer::SHADOW_GUIDE, [](ShadowLayer& l) { l.guideData = guide(7); });
    advance(1.5f);
    // There is no corner check here: the guide dims through a node of its own, while the layer's
    // opacity stays 0.
    saveFrame("guide");
}

INSTANTIATE_TEST_SUITE_P(FrameSizes, OverlayScreenTest,
                         ::testing::Values(std::make_pair(800, 480), std::make_pair(1280, 720)),
                         [](const auto& size) {
                             // Test names may hold only letters, digits and underscores, so the
                             // numbers are joined by an x, as in 800x480.
                             return std::to_string(size.param.first) + "x" +
                                    std::to_string(size.param.second);
                         });

}  // namespace
}  // namespace zol::test
