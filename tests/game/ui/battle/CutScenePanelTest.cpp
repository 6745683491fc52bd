// The cut-scene dialogue on level 1's own cut scenes: portraits sliding in and dimming, names from
// the language table, the text revealed after the portraits, finished by a touch and advanced by
// the next, and the skip button.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "LogCapture.h"
#include <memory>

#include "battle/GameScene.h"
#include "battle/Level.h"
#include "battle/LevelManager.h"
#include "OverlayFixture.h"
#include "app/VisibleRect.h"
#include "data/LevelRecords.h"
#include "engine/Color.h"
#include "engine/Sprite.h"
#include "ui/battle/CutScenePanel.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/LabelClippingNode.h"
#include "ui/widgets/ScrollDailog.h"

namespace zol::test {
namespace {

// At this step 0.2 s is 12 frames, which the frame-count bounds in the tests below rest on.
constexpr float FRAME = 1.f / 60.f;

// Puts a panel in the middle of the overlay scene and feeds it lines by hand. The callback only
// counts, so the panel's request for another line never brings one by itself.
class CutScenePanelTest : public OverlayTest {
protected:
    void SetUp() override {
        OverlayTest::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function alone, so it is
        // checked again before the tables are used.
        if (IsSkipped() || HasFatalFailure()) return;
        const ResourceManager& tables = ResourceManager::instance();
        opening = tables.getCutSceneData(tables.getLevelData(1)->cutScene1);
        ASSERT_TRUE(opening);
        ASSERT_GE(opening->size(), 3u);
        panel = CutScenePanel::create();
        ASSERT_TRUE(panel);
        panel->onLineDone = [this] { ++linesDone; };
        panel->setPosition(VisibleRect::center());
        scene->addChild(panel);
    }
    const CutSceneData* line(int n) const { return &opening->at(n); }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) director()->mainLoop(FRAME);
    }
    // Frames until the text begins; how many it took (-1: it did not within two seconds).
    int untilText() const {
        // The frame runs before the state is read, so the smallest answer is 1, even when the text
        // was already showing.
        for (int i = 1; i <= 120; ++i) {
            director()->mainLoop(FRAME);
            if (panel->getLineState() == CutScenePanel::LINE_SHOWN) return i;
        }
        return -1;
    }
    static bool colorIs(const engine::Sprite* sprite, const engine::Color3B& color) {
        return sprite && sprite->getColor() == color;
    }
    std::string lang(int id) const { return ResourceManager::instance().getLangData(id); }
    // The panel stands at the centre of the visible area, so in its own coordinates the screen
    // edges lie at plus and minus these halves.
    static float halfW() { return VisibleRect::getVisibleRect().size.width / 2.f; }
    static float halfH() { return VisibleRect::getVisibleRect().size.height / 2.f; }

    const std::map<int, CutSceneData>* opening = nullptr;
    CutScenePanel* panel = nullptr;
    int linesDone = 0;
};

TEST_F(CutScenePanelTest, TheFirstLineOnTheRightSlidesOnlyTheRightPortraitInAndThenRevealsTheText) {
    ASSERT_EQ(line(1)->charName, "girl");
    ASSERT_NE(line(1)->position, 0);
    panel->updateCutSceneView(line(1));
    EXPECT_EQ(panel->getNameLabel()->getString(), lang(54));
    frames(1);
    engine::Sprite* girl = panel->getRightPortrait();
    ASSERT_TRUE(girl);
    EXPECT_FALSE(panel->getLeftPortrait());
    EXPECT_TRUE(girl->isFlippedX());
    const engine::Size size = girl->getContentSize();
    // The slide covers one portrait width in 12 frames, so after the single frame run so far the
    // portrait is still close to its start; the tolerance of a fifth of the width allows for that
    // step.
    EXPECT_NEAR(girl->getPositionX(), halfW() + size.width / 2.f, size.width * 0.2f)
        << "starts off the right edge";
    EXPECT_FLOAT_EQ(girl->getPositionY(), -halfH() + size.height / 2.f);
    EXPECT_FALSE(panel->getDialogBox()->isRunning());

    // A touch while the portrait slides does nothing.
    panel->onSkipClick();
    EXPECT_LT(panel->getLineState(), 0);

    const int waited = untilText();
    // One of the slide's 12 frames ran before the count began, which leaves 11; the upper bound
    // gives a few frames for the steps between slide and text.
    EXPECT_GE(waited, 11) << "the 0.2 s slide comes first";
    EXPECT_LE(waited, 16);
    EXPECT_FLOAT_EQ(girl->getPositionX(), halfW() - size.width / 2.f);
    EXPECT_TRUE(panel->getDialogBox()->isRunning());
    EXPECT_EQ(linesDone, 0);
}

TEST_F(CutScenePanelTest, ATouchFinishesTheTextAtOnceAndTheNextAsksForTheFollowingLine) {
    panel->updateCutSceneView(line(1));
    ASSERT_GT(untilText(), 0);
    frames(2);
    ScrollDailog* box = panel->getDialogBox();
    ASSERT_TRUE(box->isRunning());
    ASSERT_GT(box->getLineCount(), 1) << "long enough for two lines";
    // The last line must still be unread here, or the touch below would have nothing to finish.
    EXPECT_NE(box->getLine(box->getLineCount() - 1)->getReadState(), LabelClippingNode::READ_DONE);

    panel->onSkipClick();
    EXPECT_FALSE(box->isRunning());
    for (int i = 0; i < box->getLineCount(); ++i)
        EXPECT_EQ(box->getLine(i)->getReadState(), LabelClippingNode::READ_DONE) << i;
    frames(3);
    EXPECT_EQ(linesDone, 0) << "finishing the text is not moving on";

    panel->onSkipClick();
    // The second touch only changes the state; the callback comes with the next frame, and the
    // five frames after it show that it is not called again.
    EXPECT_EQ(panel->getLineState(), CutScenePanel::LINE_ADVANCE);
    frames(1);
    EXPECT_EQ(linesDone, 1);
    frames(5);
    EXPECT_EQ(linesDone, 1);
}

TEST_F(CutScenePanelTest, TheOtherSpeakerOnTheLeftDimsTheRightAndSlidesInFromTheLeft) {
    panel->updateCutSceneView(line(1));
    ASSERT_GT(untilText(), 0);
    engine::Sprite* girl = panel->getRightPortrait();
    ASSERT_EQ(line(2)->charName, "hero");
    ASSERT_EQ(line(2)->position, 0);
    panel->updateCutSceneView(line(2));
    EXPECT_EQ(panel->getNameLabel()->getString(), lang(53));
    // The dimming is done inside updateCutSceneView, so it shows before any frame has run.
    EXPECT_TRUE(colorIs(girl, engine::Color3B::GRAY));
    frames(1);
    engine::Sprite* hero = panel->getLeftPortrait();
    ASSERT_TRUE(hero);
    EXPECT_FALSE(hero->isFlippedX());
    EXPECT_TRUE(colorIs(hero, engine::Color3B::WHITE));
    EXPECT_GT(untilText(), 10);
    EXPECT_FLOAT_EQ(hero->getPositionX(), -halfW() + hero->getContentSize().width / 2.f);
    EXPECT_EQ(panel->getRightPortrait(), girl) << "the right side keeps its speaker";
}

TEST_F(CutScenePanelTest, TheSameSpeakerAgainStaysLitWithoutASlide) {
    panel->updateCutSceneView(line(1));
    ASSERT_GT(untilText(), 0);
    panel->updateCutSceneView(line(2));
    ASSERT_GT(untilText(), 0);
    engine::Sprite* girl = panel->getRightPortrait();
    engine::Sprite* hero = panel->getLeftPortrait();
    ASSERT_EQ(line(3)->charName, "girl");
    panel->updateCutSceneView(line(3));
    EXPECT_TRUE(colorIs(girl, engine::Color3B::WHITE));
    EXPECT_TRUE(colorIs(hero, engine::Color3B::GRAY));
    EXPECT_LE(untilText(), 2) << "no slide to wait for";
    EXPECT_EQ(panel->getRightPortrait(), girl);
    EXPECT_EQ(girl->getNumberOfRunningActions(), 0u);
}

TEST_F(CutScenePanelTest, ANewSpeakerOnTheSameSideWaitsForTheOldPortraitToLeaveAndTheNewToEnter) {
    panel->updateCutSceneView(line(1));
    ASSERT_GT(untilText(), 0);
    engine::Sprite* girl = panel->getRightPortrait();
    CutSceneData heroine = *line(1);
    heroine.charName = "heroine";
    panel->updateCutSceneView(&heroine);
    EXPECT_EQ(panel->getNameLabel()->getString(), lang(55));
    const int waited = untilText();
    // The two slides follow one another, 12 frames out and 12 in, and no frame ran before the
    // count, so about 24 are expected. Slides running together would end near 12.
    EXPECT_GE(waited, 23) << "0.2 s out, then 0.2 s in";
    EXPECT_LE(waited, 30);
    ASSERT_TRUE(panel->getRightPortrait());
    EXPECT_NE(panel->getRightPortrait(), girl);
    EXPECT_EQ(panel->getRightPortrait()->getSpriteFrame(),
              engine::SpriteFrameCache::instance().getSpriteFrameByName("Char/heroine.png"));
    bool oldStillThere = false;
    // The old sprite may already be destroyed, so its pointer is only compared and must not be
    // dereferenced.
    for (const auto& child : panel->getChildren()) oldStillThere = oldStillThere || child.get() == girl;
    EXPECT_FALSE(oldStillThere);
}

TEST_F(CutScenePanelTest, AnUnknownSpeakerIsNamedByText0AndItsMissingPortraitDoesNotStopTheLine) {
    test_support::LogCapture log;
    CutSceneData stranger = *line(2);
    stranger.charName = "stranger";
    panel->updateCutSceneView(&stranger);
    EXPECT_EQ(panel->getNameLabel()->getString(), lang(0));
    EXPECT_EQ(CutScenePanel::getCharName("stranger"), lang(0));
    EXPECT_GT(untilText(), 0);
    EXPECT_FALSE(panel->getLeftPortrait());
}

// The loop stops at 134 characters, or 402 bytes. A line of 51 bytes holds 17 of them, so the text
// would need eight lines, well past the limit.
TEST_F(CutScenePanelTest, TextBeyondFiveLinesOf51BytesIsDropped) {
    CutSceneData longLine = *line(1);
    longLine.lines.clear();
    while (longLine.lines.size() < 400) longLine.lines += "\xe5\xb8\x88";  // one three-byte character
    panel->updateCutSceneView(&longLine);
    ASSERT_GT(untilText(), 0);
    EXPECT_EQ(panel->getDialogBox()->getLineCount(), ScrollDailog::LINE_COUNT);
}

TEST_F(CutScenePanelTest, TheSkipButtonEndsTheSceneThroughTheLevel) {
    // Level 1 opens with a cut scene; skipping it moves the level to its first fight.
    std::unique_ptr<GameScene> world = GameScene::create(1, nullptr);
    ASSERT_TRUE(world);
    LevelManager& manager = LevelManager::instance();
    manager.setGameScene(world.get());
    ASSERT_TRUE(manager.startLevel(1));
    ASSERT_TRUE(manager.isCutsceneNow());
    // Copied by value, because the level has moved to another step by the time it is compared.
    const std::string cutScene = manager.getLevel()->getCurrentStep();

    panel->updateCutSceneView(line(1));
    frames(1);
    Button* skip = panel->getSkipButton();
    ASSERT_TRUE(skip);
    tap(skip->convertToWorldSpace(engine::Vec2::ZERO));
    EXPECT_NE(manager.getLevel()->getCurrentStep(), cutScene);
    EXPECT_FALSE(manager.isCutsceneNow());
    world.reset();  // detaches the manager and deletes its level
    // The manager is shared by the whole process and outlives this test, so it must not keep a
    // pointer to the destroyed world.
    EXPECT_EQ(manager.getGameScene(), nullptr);
}

TEST_F(CutScenePanelTest, ALineFedWhileTheLastIsStillShownStartsOverWithoutAskingForAnother) {
    panel->updateCutSceneView(line(1));
    ASSERT_GT(untilText(), 0);
    panel->updateCutSceneView(line(2));
    EXPECT_GT(untilText(), 10) << "the hero slides in first";
    EXPECT_EQ(panel->getLineState(), CutScenePanel::LINE_SHOWN);
    frames(10);
    EXPECT_EQ(linesDone, 0);
}

TEST_F(CutScenePanelTest, ANullRecordShowsNothing) {
    panel->updateCutSceneView(nullptr);
    // Twenty frames outlast a 12-frame slide, so a line that had started would have left the
    // waiting state by now.
    frames(20);
    EXPECT_FALSE(panel->getNameLabel());
    EXPECT_EQ(panel->getLineState(), CutScenePanel::LINE_WAIT_PORTRAITS);
    EXPECT_EQ(linesDone, 0);
}

}  // namespace
}  // namespace zol::test
