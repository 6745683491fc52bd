// The battle scene of level 1 on the real game: built and drawn, its pauses and their still, the
// low-HP warning, one-shot animations, frames of no time and the device keys.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "BattleStage.h"
#include "app/EventUI.h"
#include "app/GameContext.h"
#include "app/UIObserver.h"
#include "battle/GameScene.h"
#include "battle/LevelManager.h"
#include "data/ResourceManager.h"
#include "engine/ActionInterval.h"
#include "engine/HostBridge.h"
#include "engine/KeyCode.h"
#include "engine/Scheduler.h"
#include "engine/Sprite.h"
#include "skel/Animation.h"
#include "skel/SkeletonData.h"
#include "skel/SkeletonNode.h"
#include "tmx/TMXTiledMap.h"
#include "ui/battle/BattleLayer.h"
#include "ui/battle/BattleScene.h"
#include "battle/Unit.h"
#include "ui/battle/ShadowLayer.h"
#include "ui/battle/BattleUILayer.h"
#include "ui/battle/InputLayer.h"
#include "ui/battle/ScreenSqureEffect.h"
#include "ui/menu/MenuScene.h"

namespace zol::test {
namespace {

// Counts direct children only, at exactly this z; deeper nodes are not seen. The tests use it
// beside the scene's own getters, since a getter returns one still or warning and would not show
// that a second one had been left among the children.
int childrenAtZ(engine::Node* parent, int z) {
    int n = 0;
    for (const auto& child : parent->getChildren()) n += child->getLocalZOrder() == z ? 1 : 0;
    return n;
}

// How much neighbouring pixels of a band of rows differ: a blurred picture has less of it.
long edgeEnergy(const std::vector<uint8_t>& frame, int width, int rowFrom, int rowTo) {
    // Adds the absolute steps between each pixel and its right-hand neighbour over red, green and
    // blue; alpha is left out. rowFrom is included and rowTo is not. The result has no fixed
    // scale, so it only means something next to another frame of the same size and rows.
    long sum = 0;
    for (int y = rowFrom; y < rowTo; ++y)
        for (int x = 0; x + 1 < width; ++x)
            for (int c = 0; c < 3; ++c) {
                // Four bytes to a pixel, rows one after another. At width 800, y 40, x 2, channel
                // 1 the index is (40 * 800 + 2) * 4 + 1 = 128009, and the neighbour is at 128013.
                // Stopping x one short of the width keeps that neighbour in the same row.
                const size_t i =
                    (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4 +
                    static_cast<size_t>(c);
                sum += std::abs(int(frame[i]) - int(frame[i + 4]));
            }
    return sum;
}

// Turns of the green channel per row (a rise followed by a fall or back): a blur that prints the
// picture several times over, a few pixels apart, ripples where a sound one is smooth.
double turnsPerRow(const std::vector<uint8_t>& frame, int width, int rowFrom, int rowTo) {
    // Greens of 10, 14, 14, 9, 12 step by +4, 0, -5, +3, which makes two turns: one at the fall
    // and one at the last rise.
    long turns = 0;
    for (int y = rowFrom; y < rowTo; ++y) {
        // Starts again at each row, so the last slope of one row is not set against the first
        // slope of the next.
        int lastSign = 0;
        for (int x = 0; x + 1 < width; ++x) {
            const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4 + 1;
            const int step = int(frame[i + 4]) - int(frame[i]);
            const int sign = (step > 0) - (step < 0);
            // A flat step leaves lastSign as it was, so a rise, a plateau and a fall count as one
            // turn and not as none.
            if (sign == 0) continue;
            if (lastSign != 0 && sign != lastSign) ++turns;
            lastSign = sign;
        }
    }
    // The mean over the rows, so rowTo must be greater than rowFrom.
    return static_cast<double>(turns) / (rowTo - rowFrom);
}

// Pixels within tolerance of a colour in a frame-pixel box (y up).
template <typename Test>
int countNear(const Test& t, const std::vector<uint8_t>& frame, int x0, int y0, int x1, int y1, int r, int g,
              int b, int tolerance) {
    // The box takes in x0 and y0 and leaves out x1 and y1. Nothing is clamped here, so the caller
    // keeps the box inside the frame.
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const uint8_t* p = t.pixel(frame, x, y);
            // Each channel is held to the tolerance by itself: a red of 217 with tolerance 40
            // takes 177 and up, whatever the green and blue are, and the other two must pass as
            // well.
            if (std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance &&
                std::abs(p[2] - b) <= tolerance)
                ++n;
        }
    return n;
}

// Fixture of the tests below: it adds to the battle stage a level 1 that is already running with
// its HUD shown, and a way past cut scenes.
class BattleSceneTest : public BattleStageTest {
public:
    // Public because countNear, a free template, reads pixels through the test object it is given.
    const uint8_t* pixel(const std::vector<uint8_t>& frame, int x, int y) const {
        return pixelAt(frame, x, y);
    }

protected:
    // Level 1 started as its prelog's end starts it (the world makes the hero and starts the
    // screen), with the HUD and controls shown as the level's first step shows them.
    BattleScene* startedLevel1() {
        BattleScene* scene = enterBattle(1, 1);
        // Null is handed on to the caller, so each test asserts on the result before using it.
        if (!scene) return nullptr;
        // Must come before showBattleUI: the HUD and input layers do not exist until the battle
        // starts.
        scene->getGameScene()->battleStart();
        // Past the opening cut scene, whose dialogue would cover the HUD.
        skipCutScenes();
        scene->showBattleUI();
        frames(2);
        return scene;
    }
    // The battle clock stands while a cut scene plays: past level 1's opening ones.
    static void skipCutScenes() {
        // At most ten scenes are skipped, so a cut scene that never ends fails the check below and
        // does not hang the run.
        LevelManager& levels = LevelManager::instance();
        for (int i = 0; i < 10 && levels.isCutsceneNow(); ++i) levels.skipCutScene();
        EXPECT_FALSE(levels.isCutsceneNow());
    }
};

TEST_F(BattleSceneTest, Level1IsBuiltOnTheGameSchedulerWithItsWorldAndPausedUntilItStarts) {
    BattleScene* scene = enterBattle(1, 1);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(GameContext::gameScene, scene->getGameScene());
    EXPECT_EQ(scene->getScheduler(), GameContext::gameScheduler.get());
    EXPECT_EQ(scene->getBattleLayer()->getScheduler(), GameContext::gameScheduler.get());
    EXPECT_TRUE(scene->isPaused());
    EXPECT_TRUE(scene->isPauseViewClosed());
    EXPECT_EQ(GameContext::welcomeScene_, nullptr);
    // The map is in the world layer; no HUD or controls before the start.
    ASSERT_NE(scene->getGameScene()->getMap().getTMXMap(), nullptr);
    EXPECT_EQ(scene->getGameScene()->getMap().getTMXMap()->getParent(), scene->getBattleLayer());
    EXPECT_EQ(scene->getUILayer(), nullptr);
    EXPECT_FALSE(scene->hasInputLayer());

    // A node added anywhere under the scene, even one given the root scheduler, runs on the game one.
    engine::Node* node = engine::Node::create();
    // Set before the node is added, so that the check after addChild proves that adding it
    // replaced the scheduler.
    node->setScheduler(director()->getScheduler());
    scene->getBattleLayer()->addChild(node, 3);
    EXPECT_EQ(node->getScheduler(), GameContext::gameScheduler.get());

    // Read before the start and compared at the end, to show that the clock has moved once the
    // battle runs.
    const float before = scene->getGameScene()->getStatistics().passTime;
    scene->getGameScene()->battleStart();
    EXPECT_FALSE(scene->isPaused());
    ASSERT_NE(scene->getUILayer(), nullptr);
    ASSERT_NE(scene->getInputLayer(), nullptr);
    // A story level keeps them hidden until its first step shows them, after the opening cut scene.
    EXPECT_FALSE(scene->getUILayer()->isVisible());
    EXPECT_FALSE(scene->getInputLayer()->isVisible());
    skipCutScenes();
    frames(2);
    EXPECT_TRUE(scene->getUILayer()->isVisible());
    EXPECT_TRUE(scene->getInputLayer()->isVisible());
    // These frames come after the cut scenes are skipped, because passTime does not move while one
    // plays.
    frames(6);
    EXPECT_GT(scene->getGameScene()->getStatistics().passTime, before);
}

TEST_F(BattleSceneTest, Level1IsDrawnWithItsMapHudAndControls) {
    BattleScene* scene = startedLevel1();
    ASSERT_NE(scene, nullptr);
    // Sets the bar to full, so that its colour is expected over a wide stretch of the box counted
    // below.
    scene->setHeroHp(100, 100);
    frames(70);
    const std::vector<uint8_t> frame = readFrame();
    // Fatal on a wrong size, because the loops below index the frame by 800 x 480.
    ASSERT_EQ(frame.size(), size_t(800) * 480 * 4);
    // The map fills the picture: hardly any pixel is left at the clear colour.
    int black = 0;
    for (size_t i = 0; i < frame.size(); i += 4)
        black += frame[i] < 8 && frame[i + 1] < 8 && frame[i + 2] < 8;
    // A pixel counts as black when all three channels are below 8; fewer than 38,400 of the
    // 384,000 may be.
    EXPECT_LT(black, 800 * 480 / 10);
    // The hero's HP bar in its colour at the top left, full.
    EXPECT_GT(countNear(*this, frame, 130, 400, 360, 440, 217, 26, 97, 40), 1000);
    // Nothing of that colour on the right half, where the controls stand.
    EXPECT_EQ(countNear(*this, frame, 420, 0, 800, 300, 217, 26, 97, 10), 0);
    EXPECT_TRUE(saveFrame("/tmp/zol_battle_800x480.png"));
}

TEST_F(BattleSceneTest, Level1IsDrawnOnAWideFrame) {
    // Comes before the scene is entered, so the level is built with the wide frame already in
    // place.
    useFrame(1280, 720);
    BattleScene* scene = startedLevel1();
    ASSERT_NE(scene, nullptr);
    frames(70);
    const std::vector<uint8_t> frame = readFrame();
    ASSERT_EQ(frame.size(), size_t(1280) * 720 * 4);
    int black = 0;
    for (size_t i = 0; i < frame.size(); i += 4)
        black += frame[i] < 8 && frame[i + 1] < 8 && frame[i + 2] < 8;
    // The same one-tenth limit as on the small frame, here 92,160 pixels.
    EXPECT_LT(black, 1280 * 720 / 10);
    EXPECT_TRUE(saveFrame("/tmp/zol_battle_1280x720.png"));
}

TEST_F(BattleSceneTest, PauseWithBlurTwiceMakesOneBlurredStillAndResumeRemovesIt) {
    BattleScene* scene = startedLevel1();
    ASSERT_NE(scene, nullptr);
    // Checked first, so that a shader that did not load is reported as such and not as a picture
    // that failed to blur.
    ASSERT_NE(ResourceManager::instance().getShader(BattleScene::BLUR_SHADER), nullptr);
    // With the HUD and controls hidden, the sharp frame holds the world without them and can be
    // compared with the still.
    scene->getUILayer()->setVisible(false);
    scene->getInputLayer()->setVisible(false);
    frames(1);
    const std::vector<uint8_t> sharp = readFrame();

    scene->battlePause(true);
    engine::Sprite* still = scene->getBlurSprite();
    ASSERT_NE(still, nullptr);
    scene->battlePause(true);
    // The same pointer shows the second pause kept the first still; the count below shows it added
    // no other beside it.
    EXPECT_EQ(scene->getBlurSprite(), still);
    EXPECT_EQ(childrenAtZ(scene, BattleScene::Z_BLUR), 1);
    // The opaque still stands in for the world, which is not drawn under it.
    EXPECT_FALSE(scene->getBattleLayer()->isVisible());
    frames(1);
    const std::vector<uint8_t> blurred = readFrame();
    // The same picture, softer: the still stands where the world is, blurred.
    const long sharpEdges = edgeEnergy(sharp, 800, 40, 440);
    const long blurredEdges = edgeEnergy(blurred, 800, 40, 440);
    // At least a quarter of the edges must go: a sharp sum of 1,000,000 needs a blurred one below
    // 750,000.
    EXPECT_LT(blurredEdges, sharpEdges * 3 / 4);
    // A still of one flat colour would pass the limit above with a sum of zero; this rules it out.
    EXPECT_GT(blurredEdges, 0);
    EXPECT_LT(turnsPerRow(blurred, 800, 40, 440), 120.0) << "the still shows ghosts of the picture";
    // Compares the red channel alone, pixel by pixel. The mean step must stay below 20, a total
    // under 7,680,000 for 384,000 pixels, so a still that is shifted or flipped shows up even if
    // it is as soft as it should be.
    long difference = 0;
    for (size_t i = 0; i < sharp.size(); i += 4) difference += std::abs(int(sharp[i]) - int(blurred[i]));
    EXPECT_LT(difference / long(800 * 480), 20) << "the still shows the world where it was";
    EXPECT_TRUE(saveFrame("/tmp/zol_battle_paused.png"));

    scene->battleResume();
    EXPECT_EQ(scene->getBlurSprite(), nullptr);
    EXPECT_EQ(childrenAtZ(scene, BattleScene::Z_BLUR), 0);
    EXPECT_TRUE(scene->getBattleLayer()->isVisible());
    EXPECT_FALSE(scene->isPaused());
}

TEST_F(BattleSceneTest, ResumeWakesExactlyWhatThePausesHalted) {
    BattleScene* scene = startedLevel1();
    ASSERT_NE(scene, nullptr);
    engine::Scheduler* scheduler = GameContext::gameScheduler.get();
    // Adds a node with a ten-second move to the battle layer, about 10 units of x a second, so any
    // frame that reaches it shows in its position. The returned pointer does not own the node.
    auto moving = [&] {
        engine::Node* node = engine::Node::create();
        scene->getBattleLayer()->addChild(node, 5);
        node->runAction(engine::MoveBy::create(10.f, engine::Vec2(100.f, 0.f)));
        return node;
    };
    engine::Node* halted = moving();
    scheduler->pauseTarget(halted);  // halted by someone else before the battle's pause
    engine::Node* first = moving();

    scene->battlePause(false);
    EXPECT_TRUE(scene->isPaused());
    EXPECT_EQ(scene->getBlurSprite(), nullptr);
    EXPECT_TRUE(scheduler->isTargetPaused(first));
    // A node that came during the pause is halted by the second pause; both must wake.
    engine::Node* second = moving();
    scene->battlePause(false);
    EXPECT_TRUE(scheduler->isTargetPaused(second));
    // Position and clock are compared for exact equality after ten frames, since a halted target
    // gets no time at all.
    const float x = first->getPosition().x;
    const float passTime = scene->getGameScene()->getStatistics().passTime;
    frames(10);
    EXPECT_EQ(first->getPosition().x, x);
    EXPECT_EQ(scene->getGameScene()->getStatistics().passTime, passTime);

    scene->battleResume();
    EXPECT_FALSE(scheduler->isTargetPaused(first));
    EXPECT_FALSE(scheduler->isTargetPaused(second));
    // The resume must work from the targets the battle's own pauses recorded. Waking every target
    // of the scheduler would also wake this one, which was halted before them.
    EXPECT_TRUE(scheduler->isTargetPaused(halted));
    // An emptied list keeps a later resume from waking targets of a pause that is already over.
    EXPECT_TRUE(scene->getPausedTargets().empty());
    frames(10);
    EXPECT_GT(first->getPosition().x, x);
}

TEST_F(BattleSceneTest, ThePauseViewIsTheMenuOverTheStilledBattleAndItsContinueResumes) {
    BattleScene* scene = startedLevel1();
    ASSERT_NE(scene, nullptr);
    scene->showPauseView();
    // A frame is run after each change of view before the running scene is read.
    frames(1);
    EXPECT_TRUE(scene->isPaused());
    EXPECT_FALSE(scene->isPauseViewClosed());
    EXPECT_NE(scene->getBlurSprite(), nullptr);
    EXPECT_TRUE(GameContext::isBattlePaused());
    ASSERT_NE(GameContext::menuScene_, nullptr);
    EXPECT_EQ(director()->getRunningScene(), static_cast<engine::Scene*>(GameContext::menuScene_.get()));

    // Closing the view has to do all of the resume: the test calls nothing on the battle scene
    // itself, yet expects the still gone and the targets awake.
    GameContext::closePauseView();
    frames(1);
    EXPECT_FALSE(GameContext::isBattlePaused());
    EXPECT_EQ(director()->getRunningScene(), static_cast<engine::Scene*>(scene));
    EXPECT_FALSE(scene->isPaused());
    EXPECT_TRUE(scene->isPauseViewClosed());
    EXPECT_EQ(scene->getBlurSprite(), nullptr);
    EXPECT_TRUE(scene->getPausedTargets().empty());
}

TEST_F(BattleSceneTest, LeavingForTheMenuLetsGoOfTheBattle) {
    BattleScene* scene = startedLevel1();
    ASSERT_NE(scene, nullptr);
    // Paused first, so that leaving has recorded targets to let go of.
    scene->battlePause(false);
    GameContext::switchToMenuScene(-1);
    // The pointer to the battle scene is cleared by the switch itself, while the game scene is
    // checked only after the next frames. The test reads scene for the last time just below,
    // before those frames run.
    EXPECT_EQ(GameContext::battleScene, nullptr);
    EXPECT_TRUE(scene->getPausedTargets().empty());
    frames(2);
    EXPECT_EQ(GameContext::gameScene, nullptr);
    EXPECT_EQ(director()->getRunningScene(), static_cast<engine::Scene*>(GameContext::menuScene_.get()));
}

TEST_F(BattleSceneTest, AFrameOfNoTimeDoesNothingAndAOneShotAnimationGoesTheFrameAfterItEnds) {
    BattleScene* scene = startedLevel1();
    ASSERT_NE(scene, nullptr);
    // Frames have run since the level was started, and a cut scene begun in them would hold the
    // clock that is compared at the end.
    skipCutScenes();
    // This hold keeps the animation alive after the scene's queue drops it, so its reference count
    // can still be read.
    engine::RefPtr<skel::SkeletonNode> anim(ResourceManager::instance().makeSkeletonAnimation("eff_summon"));
    ASSERT_NE(anim, nullptr);
    const auto& animations = anim->data().animations;
    ASSERT_FALSE(animations.empty());
    // Looks for the shortest animation, so that one step a little longer than it is enough to
    // reach the end.
    const skel::Animation* shortest = animations.front().get();
    for (const auto& a : animations)
        if (a->duration() < shortest->duration()) shortest = a.get();
    scene->playSkeletonAnim(anim.get(), shortest->name(), 7);
    EXPECT_EQ(anim->getParent(), scene);
    EXPECT_EQ(anim->getLocalZOrder(), BattleScene::Z_WORLD);

    // The animation runs to its end within one step of its own; the scene's next update lets go.
    anim->update(shortest->duration() + 0.1f);
    // At its end the animation leaves the scene at once but is not released; it waits in the queue
    // for the scene's next update.
    EXPECT_EQ(anim->getParent(), nullptr);
    EXPECT_EQ(scene->releaseQueueSize(), 1u);
    const float passTime = scene->getGameScene()->getStatistics().passTime;
    // Frames with a step of zero must neither empty the queue nor move the battle clock.
    frames(3, 0.f);
    EXPECT_EQ(scene->releaseQueueSize(), 1u);
    EXPECT_EQ(anim->getReferenceCount(), 2u) << "the test's hold and the queue's";
    EXPECT_EQ(scene->getGameScene()->getStatistics().passTime, passTime);

    frames(1);
    // The first frame with time in it empties the queue, which leaves the test's own hold as the
    // one reference.
    EXPECT_EQ(scene->releaseQueueSize(), 0u);
    EXPECT_EQ(anim->getReferenceCount(), 1u);
    EXPECT_GT(scene->getGameScene()->getStatistics().passTime, passTime);
}

TEST_F(BattleSceneTest, TheWarningIsReplacedNotDoubledAndPulsesRedCorners) {
    BattleScene* scene = startedLevel1();
    ASSERT_NE(scene, nullptr);
    scene->enableWarning(false);  // none shown: nothing happens
    EXPECT_EQ(scene->getWarningEffect(), nullptr);
    scene->enableWarning(true);
    ScreenSqureEffect* first = scene->getWarningEffect();
    ASSERT_NE(first, nullptr);
    scene->enableWarning(true);
    // The first effect is compared by address only and is not read again after it was replaced.
    EXPECT_NE(scene->getWarningEffect(), first);
    EXPECT_EQ(childrenAtZ(scene, BattleScene::Z_WARNING), 1);
    EXPECT_EQ(scene->getWarningEffect()->getChildrenCount(), 4u);

    // Most of the way up its fade back in, the left edge is redder than without the warning.
    scene->enableWarning(false);
    // Draws a frame without the effect, to give the base that the pulse is measured against.
    frames(1);
    const std::vector<uint8_t> off = readFrame();
    scene->enableWarning(true);
    advance(1.9f);
    const std::vector<uint8_t> on = readFrame();
    EXPECT_TRUE(saveFrame("/tmp/zol_battle_warning.png"));
    // Sums red minus blue over a strip 20 pixels wide and 280 rows high at the left edge. Taking
    // blue away means that a strip which merely gets brighter does not count as redder.
    auto redness = [&](const std::vector<uint8_t>& f) {
        long sum = 0;
        for (int y = 100; y < 380; ++y)
            for (int x = 0; x < 20; ++x) sum += int(pixelAt(f, x, y)[0]) - int(pixelAt(f, x, y)[2]);
        return sum;
    };
    // The strip has 5,600 pixels, so the margin of 112,000 asks for a mean gain of more than 20 a
    // pixel.
    EXPECT_GT(redness(on), redness(off) + 20L * 280 * 20);
    scene->enableWarning(false);
    EXPECT_EQ(scene->getWarningEffect(), nullptr);
    EXPECT_EQ(childrenAtZ(scene, BattleScene::Z_WARNING), 0);
}

// Keeps the names of the host's calls.
class RecordingHost : public engine::HostBridge::Host {
public:
    // Keeps a reference to the caller's vector, which must therefore outlive the host.
    explicit RecordingHost(std::vector<std::string>& calls) : calls_(calls) {}
    // Records the name, drops the argument and reports success, so the caller goes on as if the
    // host had done the work.
    bool callStaticVoidMethod(const std::string& name, const std::string&) override {
        calls_.push_back(name);
        return true;
    }

private:
    std::vector<std::string>& calls_;
};

TEST_F(BattleSceneTest, TheDeviceKeysAskForTheQuitDialogOnlyAndOtherKeysNothing) {
    BattleScene* scene = startedLevel1();
    ASSERT_NE(scene, nullptr);
    std::vector<std::string> calls;
    engine::HostBridge::instance().setHost(std::make_unique<RecordingHost>(calls));
    // Each row gives a key and the number of host calls expected once it is released.
    const struct {
        engine::KeyCode key;
        size_t calls;
    } cases[] = {{engine::KeyCode::KEY_BACK, 1},
                 {engine::KeyCode::KEY_MENU, 1},
                 {engine::KeyCode::KEY_BACKSPACE, 1},
                 {engine::KeyCode::KEY_A, 0},
                 {engine::KeyCode::KEY_SPACE, 0}};
    for (const auto& c : cases) {
        // Cleared for each key, so a count never includes the calls of the key before it.
        calls.clear();
        events()->handleKey(c.key, true);
        EXPECT_TRUE(calls.empty()) << "a press asks nothing";
        // The release is what asks. Both halves are sent for each key, so a handler that acted on
        // the press would fail the check above.
        events()->handleKey(c.key, false);
        EXPECT_EQ(calls.size(), c.calls) << static_cast<int>(c.key);
        EXPECT_FALSE(scene->isPaused());
        EXPECT_TRUE(scene->getPausedTargets().empty());
    }
    // Takes the recording host away while calls is still alive, since the host refers to that
    // vector.
    engine::HostBridge::instance().setHost(nullptr);
    frames(2);
    EXPECT_FALSE(scene->isPaused());
}

TEST_F(BattleSceneTest, ADungeonShowsItsHudAndControlsAtTheStart) {
    const auto& levels = ResourceManager::instance().levels();
    int dungeon = 0;
    // Takes the first id above 100 whose hundreds are not 12: 101 gives 1 and is taken, 1203 gives
    // 12 and is passed over.
    for (const auto& [id, record] : levels)
        if (id > 100 && id / 100 != 12) {
            dungeon = id;
            break;
        }
    // Zero means that no id matched, and the test is then skipped, not failed.
    if (dungeon == 0) GTEST_SKIP() << "no dungeon in the tables";
    BattleScene* scene = enterBattle(dungeon, 1);
    ASSERT_NE(scene, nullptr);
    scene->getGameScene()->battleStart();
    ASSERT_NE(scene->getUILayer(), nullptr);
    ASSERT_NE(scene->getInputLayer(), nullptr);
    // Checked straight after the start, with no frame run and no cut scene skipped, unlike the
    // story level, whose HUD is still hidden at this point.
    EXPECT_TRUE(scene->getUILayer()->isVisible());
    EXPECT_TRUE(scene->getInputLayer()->isVisible());
}

TEST_F(BattleSceneTest, ThePrelogsEndStartsTheBattleAndTheCountDownsEndBringsFreshControls) {
    BattleScene* scene = enterBattle(1, 1);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getGameScene()->heroUnit(), nullptr);
    // Sent as an event and not by calling battleStart, so that the scene's own handling of the
    // flow is tested. The hero is null just before it and made by the time it returns.
    UIObserver::instance().dispatchEventUI(EventUI::EVENT_FLOW, -1, EventUI::FLOW_BATTLE_START);
    EXPECT_NE(scene->getGameScene()->heroUnit(), nullptr);
    EXPECT_EQ(scene->getGameScene()->getState(), GameScene::SCENE_RUNNING);
    EXPECT_FALSE(scene->isPaused());
    ASSERT_NE(scene->getUILayer(), nullptr);
    EXPECT_TRUE(scene->getGameScene()->isEnabled());  // no rank battle: no count-down hold

    scene->battleCountStart();
    // Holding the old layer keeps its address from being reused, so the comparison of pointers is
    // sound, and lets its parent be read after it is replaced.
    engine::RefPtr<InputLayer> before(scene->getInputLayer());
    // This level has no count-down to hold the battle, so the hold is set by hand and the end of
    // the count must lift it.
    scene->getGameScene()->setEnabled(false);
    UIObserver::instance().dispatchEventUI(EventUI::EVENT_FLOW, -1, EventUI::FLOW_COUNT_END);
    EXPECT_EQ(scene->getUILayer()->getCountLabel(), nullptr);
    ASSERT_NE(scene->getInputLayer(), nullptr);
    EXPECT_NE(scene->getInputLayer(), before.get());
    EXPECT_EQ(before->getParent(), nullptr);
    EXPECT_EQ(scene->getInputLayer()->getParent(), scene);
    EXPECT_TRUE(scene->getGameScene()->isEnabled());
}

TEST_F(BattleSceneTest, AStoryLevelBeyondTheNextOneIsRefusedAndTheSceneStays) {
    BattleScene* scene = enterBattle(1, 1);
    ASSERT_NE(scene, nullptr);
    const int progress = GameContext::heroInfo->getLevelProgress();
    // Two past the progress, so one more than the next level: with a progress of 1 this asks for
    // level 3.
    GameContext::switchToBattleScene(progress + 2);
    frames(1);
    EXPECT_EQ(GameContext::battleScene, scene);
    EXPECT_EQ(director()->getRunningScene(), static_cast<engine::Scene*>(scene));
}

}  // namespace
}  // namespace zol::test

namespace zol::test {
namespace {

TEST_F(BattleSceneTest, ALevelThatCannotBeFoughtLeavesThePlayerWhereTheyWere) {
    // A plain scene stands for wherever the player was; it must still be running after each
    // refusal.
    engine::Scene* here = engine::Scene::create();
    director()->replaceScene(here);
    frames(1);
    GameContext::heroInfo->setLevelProgress(25);
    for (int levelId : {9999, -3, 0}) {
        GameContext::switchToBattleScene(levelId);
        frames(1);
        EXPECT_EQ(director()->getRunningScene(), here) << levelId;
        EXPECT_EQ(GameContext::battleScene, nullptr) << levelId;
        EXPECT_EQ(GameContext::gameScene, nullptr) << levelId;
        // Creating the scene directly must also give null, so the refusal does not rest on
        // switchToBattleScene alone.
        EXPECT_EQ(BattleScene::create(levelId), nullptr) << levelId;
    }
}

}  // namespace
}  // namespace zol::test

namespace zol::test {
namespace {

TEST_F(BattleSceneTest, AFirstRunRisesAgainWhenTheFailureViewGoesOnAndLaterRunsDoNot) {
    // The two rounds differ only in the progress given to enterBattle: 0 is the first run, 1 a
    // later one.
    for (int progress : {0, 1}) {
        SCOPED_TRACE(progress);
        BattleScene* scene = enterBattle(1, progress);
        ASSERT_NE(scene, nullptr);
        scene->getGameScene()->battleStart();
        frames(2);
        Unit* hero = scene->getGameScene()->heroUnit();
        ASSERT_NE(hero, nullptr);
        // Takes away exactly the hit points the hero has, whatever the level gave it.
        hero->addHp(-hero->hp);  // falls; dead once its death has played
        // Runs frame by frame until the death has played, for at most 600 frames; the assert after
        // it tells a real death from a run that gave up.
        for (int i = 0; i < 600 && hero->getLiveState() != LIVE_DEAD; ++i) frames(1);
        ASSERT_EQ(hero->getLiveState(), LIVE_DEAD);
        // The battle has to be paused by the death itself, as nothing in the test pauses it.
        ASSERT_TRUE(scene->isPaused());
        ASSERT_NE(scene->getShadowLayer(), nullptr);
        EXPECT_EQ(scene->getShadowLayer()->getShadowType(), ShadowLayer::SHADOW_FAILED);

        // The event that tells the scene the failure view has closed. What follows depends on the
        // progress: in the first run the hero stands up with full hit points and the battle
        // resumes, later the hero stays dead and the battle paused.
        UIObserver::instance().dispatchEventUI(EventUI::EVENT_FLOW, 0, EventUI::FLOW_FAILED_CLOSED);
        frames(1);
        if (progress == 0) {
            EXPECT_TRUE(hero->isAlive());
            EXPECT_EQ(hero->hp, hero->maxHp);
            EXPECT_FALSE(scene->isPaused());
        } else {
            EXPECT_FALSE(hero->isAlive());
            EXPECT_TRUE(scene->isPaused());
        }
        // Puts an empty scene in place of the battle, so the next round does not start on top of
        // this one; scene and hero are not used after it.
        director()->replaceScene(engine::Scene::create());
        frames(2);
    }
}

}  // namespace
}  // namespace zol::test
