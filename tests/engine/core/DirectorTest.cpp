/*
 * Checks how the director turns a frame size and a design size into a visible area, and how it
 * changes scenes, ends, stops and resets. Scene requests made between frames wait for the next
 * mainLoop, so a test asks for a change, runs a frame and then looks at the result. Within a frame
 * the timers tick before the scene change: the scene on its way out still ticks once, and the one
 * coming in starts with the next frame. RecordingScene writes its life cycle into a shared
 * journal, and comparing the whole list of lines proves both what happened and what did not.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/KeyCode.h"
#include "engine/MainThreadQueue.h"
#include "engine/RefPtr.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/Touch.h"

using namespace engine;

namespace {

// A scene that writes its life cycle to a journal and counts the runs of a timer of its own.
class RecordingScene : public Scene {
public:
    // init is called here and not in the constructor, because a virtual call made during
    // construction wouldn't reach an override. The scene then belongs to the pool until the
    // director or a RefPtr takes it.
    static RecordingScene* create(const std::string& label, Journal& journal) {
        auto* scene = new RecordingScene(label, journal);
        scene->init();
        scene->autorelease();
        return scene;
    }
    // Written by the destructor, so its place in the journal shows when the last reference went.
    ~RecordingScene() override { _journal.add("destroy " + _label); }
    bool init() override {
        if (!Scene::init()) return false;
        // Made once, at creation and before the scene has entered. It ticks while the scene is on
        // stage, and because init isn't run again, a cleanup removes it for good.
        schedule([this](float) { ++ticks; }, "tick");
        return true;
    }
    void onEnter() override {
        Scene::onEnter();
        _journal.add("enter " + _label);
    }
    void onExit() override {
        _journal.add("exit " + _label);
        Scene::onExit();
    }
    void cleanup() override {
        _journal.add("cleanup " + _label);
        Scene::cleanup();
    }
    int ticks = 0;

private:
    RecordingScene(std::string label, Journal& journal) : _label(std::move(label)), _journal(journal) {}
    std::string _label;
    // Held by reference and written to even from the destructor, so the journal must outlive the
    // scene.
    Journal& _journal;
};

// Starts with a director that has no scene, unlike CoreTest, because these tests also check how
// the first one enters.
class DirectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        director = Director::getInstance();
        director->reset();
    }
    void TearDown() override {
        director->reset();
        // Drained after the reset, since the pool may still hold scenes the director has let go.
        // They then write their last lines while the journal still exists.
        AutoreleasePool::instance().clear();
    }
    void frames(int n, float dt = 1.f / 60.f) {
        for (int i = 0; i < n; ++i) director->mainLoop(dt);
    }
    Director* director = nullptr;
    Journal journal;
};

using Lines = std::vector<std::string>;

}  // namespace

TEST_F(DirectorTest, ResolutionPolicies) {
    struct Case {
        const char* name;
        Size frame;
        ResolutionPolicy policy;
        Size visible;
        Vec2 origin;
        float scaleX, scaleY;
    };
    const float wide = 1280.f * 480.f / 720.f;  // 853.33...
    // Every row uses the 800 x 480 design. On 1024 x 768 the two ratios are 1.28 and 1.6. Fixed
    // width takes 1.28 and shows 768 / 1.28 = 600 units of height. Show all takes the smaller
    // ratio and keeps the full design. No border takes the larger one, sees 1024 / 1.6 = 640 units
    // of width and starts at (800 - 640) / 2 = 80. Exact fit uses both and stretches.
    const std::vector<Case> cases = {
        {"4:3 fixed width", {1024.f, 768.f}, ResolutionPolicy::FIXED_WIDTH, {800.f, 600.f}, {0.f, 0.f}, 1.28f, 1.28f},
        {"16:9 fixed height", {1280.f, 720.f}, ResolutionPolicy::FIXED_HEIGHT, {wide, 480.f}, {0.f, 0.f}, 1.5f, 1.5f},
        {"16:9 full HD fixed height", {1920.f, 1080.f}, ResolutionPolicy::FIXED_HEIGHT, {wide, 480.f}, {0.f, 0.f},
         2.25f, 2.25f},
        {"5:3 fixed height", {1000.f, 600.f}, ResolutionPolicy::FIXED_HEIGHT, {800.f, 480.f}, {0.f, 0.f}, 1.25f, 1.25f},
        {"16:10 fixed width", {2560.f, 1600.f}, ResolutionPolicy::FIXED_WIDTH, {800.f, 500.f}, {0.f, 0.f}, 3.2f, 3.2f},
        {"4:3 show all", {1024.f, 768.f}, ResolutionPolicy::SHOW_ALL, {800.f, 480.f}, {0.f, 0.f}, 1.28f, 1.28f},
        {"4:3 no border", {1024.f, 768.f}, ResolutionPolicy::NO_BORDER, {640.f, 480.f}, {80.f, 0.f}, 1.6f, 1.6f},
        {"4:3 exact fit", {1024.f, 768.f}, ResolutionPolicy::EXACT_FIT, {800.f, 480.f}, {0.f, 0.f}, 1.28f, 1.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        director->setFrameSize(c.frame.width, c.frame.height);
        // Set after the frame size, so the values read below belong to this row's frame and policy
        // together.
        director->setDesignResolutionSize(800.f, 480.f, c.policy);
        Size visible = director->getVisibleSize();
        EXPECT_FLOAT_EQ(visible.width, c.visible.width);
        EXPECT_FLOAT_EQ(visible.height, c.visible.height);
        EXPECT_FLOAT_EQ(director->getVisibleOrigin().x, c.origin.x);
        EXPECT_FLOAT_EQ(director->getVisibleOrigin().y, c.origin.y);
        EXPECT_FLOAT_EQ(director->getScaleX(), c.scaleX);
        EXPECT_FLOAT_EQ(director->getScaleY(), c.scaleY);
    }
}

TEST_F(DirectorTest, FourByThreeAndSixteenByNineScreensComeOutExactly) {
    // The 800 x 480 design on the screen shapes the game lays out for. The fixed side must come out
    // exact (a centred 800 x 480 layer on 4:3 sits at y = (600 - 480) / 2 = 60, not 59.99), the free
    // side follows the aspect, nothing is cut off or barred, and the frame's corners are the
    // visible area's corners.
    struct Case {
        const char* name;
        Size frame;
        ResolutionPolicy policy;
        Size visible;
    };
    // Worked out in double and rounded to float once, because the sizes below are compared with
    // EXPECT_EQ and no tolerance is given.
    const float sixteenByNine = static_cast<float>(480.0 * 16.0 / 9.0);  // 853.33...
    // The 854 x 480 row has a scale of exactly 1, so its visible width has to be 854 and must not
    // be pulled to the 853.33 of a true 16:9 screen.
    const std::vector<Case> cases = {
        {"4:3 1024 x 768", {1024.f, 768.f}, ResolutionPolicy::FIXED_WIDTH, {800.f, 600.f}},
        {"4:3 2048 x 1536", {2048.f, 1536.f}, ResolutionPolicy::FIXED_WIDTH, {800.f, 600.f}},
        {"4:3 800 x 600", {800.f, 600.f}, ResolutionPolicy::FIXED_WIDTH, {800.f, 600.f}},
        {"16:9 1280 x 720", {1280.f, 720.f}, ResolutionPolicy::FIXED_HEIGHT, {sixteenByNine, 480.f}},
        {"16:9 1920 x 1080", {1920.f, 1080.f}, ResolutionPolicy::FIXED_HEIGHT, {sixteenByNine, 480.f}},
        {"16:9 2560 x 1440", {2560.f, 1440.f}, ResolutionPolicy::FIXED_HEIGHT, {sixteenByNine, 480.f}},
        {"almost 16:9 854 x 480", {854.f, 480.f}, ResolutionPolicy::FIXED_HEIGHT, {854.f, 480.f}},
        {"5:3 1000 x 600", {1000.f, 600.f}, ResolutionPolicy::FIXED_HEIGHT, {800.f, 480.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        director->setFrameSize(c.frame.width, c.frame.height);
        director->setDesignResolutionSize(800.f, 480.f, c.policy);
        EXPECT_EQ(director->getVisibleSize(), c.visible);
        EXPECT_EQ(director->getWinSize(), c.visible);
        EXPECT_EQ(director->getVisibleOrigin(), Vec2(0.f, 0.f));
        // One scale for both axes means that nothing is stretched.
        EXPECT_EQ(director->getScaleX(), director->getScaleY());

        Rect viewport = director->getViewport();
        EXPECT_NEAR(viewport.origin.x, 0.f, 1e-3f);
        EXPECT_NEAR(viewport.origin.y, 0.f, 1e-3f);
        EXPECT_NEAR(viewport.size.width, c.frame.width, 1e-2f);
        EXPECT_NEAR(viewport.size.height, c.frame.height, 1e-2f);

        // Frame points count y downwards from the top and design points upwards from the bottom,
        // so the frame's origin lands at the full visible height.
        Vec2 topLeft = director->convertToGL(Vec2(0.f, 0.f));
        Vec2 bottomRight = director->convertToGL(Vec2(c.frame.width, c.frame.height));
        EXPECT_NEAR(topLeft.x, 0.f, 1e-3f);
        EXPECT_NEAR(topLeft.y, c.visible.height, 1e-3f);
        EXPECT_NEAR(bottomRight.x, c.visible.width, 1e-3f);
        EXPECT_NEAR(bottomRight.y, 0.f, 1e-3f);
    }
}

TEST_F(DirectorTest, FramePointsMapToDesignPoints) {
    director->setFrameSize(1024.f, 768.f);
    director->setDesignResolutionSize(800.f, 480.f, ResolutionPolicy::FIXED_WIDTH);
    auto expectNear = [](const Vec2& a, const Vec2& b) {
        EXPECT_NEAR(a.x, b.x, 1e-3f);
        EXPECT_NEAR(a.y, b.y, 1e-3f);
    };
    expectNear(director->convertToGL(Vec2(0.f, 0.f)), Vec2(0.f, 600.f));  // top-left, y down
    expectNear(director->convertToGL(Vec2(1024.f, 768.f)), Vec2(800.f, 0.f));
    // The way back at a scale of 1.28: x is 400 * 1.28 = 512, and y is flipped first, (600 - 300)
    // * 1.28 = 384.
    expectNear(director->convertToUI(Vec2(400.f, 300.f)), Vec2(512.f, 384.f));

    // Show-all letterboxes: the viewport is centred in the frame.
    director->setDesignResolutionSize(800.f, 480.f, ResolutionPolicy::SHOW_ALL);
    Rect viewport = director->getViewport();
    // The design is 480 * 1.28 = 614.4 high in a frame of 768, which leaves a bar of 76.8 above
    // and below.
    EXPECT_FLOAT_EQ(viewport.origin.y, (768.f - 480.f * 1.28f) * 0.5f);
    EXPECT_FLOAT_EQ(viewport.size.width, 1024.f);
    // The point at y = 768 - 76.8 = 691.2 is the lower edge of the viewport, not of the frame, and
    // that edge is design y 0.
    Vec2 bottomLeft = director->convertToGL(Vec2(0.f, 768.f - viewport.origin.y));
    EXPECT_NEAR(bottomLeft.x, 0.f, 1e-3f);
    EXPECT_NEAR(bottomLeft.y, 0.f, 1e-3f);
}

TEST_F(DirectorTest, BadSizesAreIgnored) {
    director->setFrameSize(1024.f, 768.f);
    director->setDesignResolutionSize(800.f, 480.f, ResolutionPolicy::FIXED_WIDTH);
    director->setFrameSize(0.f, 768.f);
    director->setFrameSize(-5.f, -5.f);
    // A bad size rejects the whole call: the new policy passed along with it must not be taken
    // over either, as the check for FIXED_WIDTH shows.
    director->setDesignResolutionSize(800.f, 0.f, ResolutionPolicy::FIXED_HEIGHT);
    EXPECT_EQ(director->getFrameSize(), Size(1024.f, 768.f));
    EXPECT_EQ(director->getResolutionPolicy(), ResolutionPolicy::FIXED_WIDTH);
    EXPECT_EQ(director->getVisibleSize(), Size(800.f, 600.f));
}

TEST_F(DirectorTest, SceneStackRunPushPopReplace) {
    RecordingScene* a = RecordingScene::create("A", journal);
    director->runWithScene(a);
    EXPECT_EQ(director->getRunningScene(), nullptr);  // takes effect in the next frame
    frames(1);
    EXPECT_EQ(director->getRunningScene(), a);
    EXPECT_EQ(journal.lines, (Lines{"enter A"}));
    frames(3);
    // The frame that let A enter had ticked before the change, so it doesn't count; the three
    // frames after it do.
    EXPECT_EQ(a->ticks, 3);

    // Push: A exits but keeps its timers; B runs on top.
    journal.clear();
    RecordingScene* b = RecordingScene::create("B", journal);
    director->pushScene(b);
    frames(1);
    EXPECT_EQ(journal.lines, (Lines{"exit A", "enter B"}));
    EXPECT_EQ(director->getSceneCount(), 2u);
    frames(5);
    EXPECT_EQ(a->ticks, 4);  // ticked in the frame of the push, then paused

    // Pop: B is cleaned up and dropped, A comes back with its timer.
    journal.clear();
    director->popScene();
    frames(1);
    // B is gone before A enters again, so the two never overlap on stage.
    EXPECT_EQ(journal.lines, (Lines{"exit B", "cleanup B", "destroy B", "enter A"}));
    frames(2);
    // The frame of the pop ticked while B was on top. A's count of 4 grows just by the two frames
    // after it.
    EXPECT_EQ(a->ticks, 6);

    // Replace: A is cleaned up and, with nobody holding it, destroyed.
    journal.clear();
    RecordingScene* c = RecordingScene::create("C", journal);
    director->replaceScene(c);
    frames(1);
    // The old scene is cleaned up and destroyed before the new one enters, so whatever the old one
    // owned is already released by then.
    EXPECT_EQ(journal.lines, (Lines{"exit A", "cleanup A", "destroy A", "enter C"}));
    EXPECT_EQ(director->getSceneCount(), 1u);

    // Replacing with the running scene does nothing.
    journal.clear();
    director->replaceScene(c);
    director->replaceScene(nullptr);
    director->pushScene(nullptr);
    frames(1);
    EXPECT_TRUE(journal.lines.empty());
}

TEST_F(DirectorTest, KeptSceneReplacedAndShownAgainKeepsItsListenersButNotItsTimers) {
    // The RefPtr is what makes this a kept scene: without it the first replacement would destroy
    // the menu.
    RefPtr<RecordingScene> menu(RecordingScene::create("M", journal));
    int keys = 0;
    auto* listener = EventListenerKeyboard::create();
    listener->onKeyReleased = [&](KeyCode, Event*) { ++keys; };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, menu.get());
    director->runWithScene(menu.get());
    frames(1);
    // Being replaced cleans the menu up, which drops its timers, while the listener tied to it
    // survives and just falls silent off stage.
    director->replaceScene(Scene::create());
    frames(1);
    director->getEventDispatcher()->handleKey(KeyCode::KEY_BACK, false);
    EXPECT_EQ(keys, 0);  // off stage
    director->replaceScene(menu.get());
    frames(1);
    director->getEventDispatcher()->handleKey(KeyCode::KEY_BACK, false);
    EXPECT_EQ(keys, 1);
    int before = menu->ticks;
    frames(3);
    // Entering again doesn't run init, where the timer was made, so nothing schedules it anew.
    EXPECT_EQ(menu->ticks, before);  // timers went with the cleanup
}

TEST_F(DirectorTest, PopToRootAndPoppingTheLastSceneEnds) {
    RecordingScene* root = RecordingScene::create("R", journal);
    director->runWithScene(root);
    director->pushScene(RecordingScene::create("S1", journal));
    director->pushScene(RecordingScene::create("S2", journal));
    // All three requests take effect in this one frame, and just the scene on top, S2, enters.
    frames(1);
    EXPECT_EQ(director->getSceneCount(), 3u);
    journal.clear();
    director->popToRootScene();
    frames(1);
    EXPECT_EQ(director->getRunningScene(), root);
    EXPECT_EQ(director->getSceneCount(), 1u);
    // S1 never entered, so it is cleaned up without an exit. S2 was running and gets both, and R
    // enters after the two are gone.
    EXPECT_EQ(journal.lines, (Lines{"cleanup S1", "destroy S1", "exit S2", "cleanup S2", "destroy S2", "enter R"}));

    journal.clear();
    director->popScene();
    // The pop has been asked for but not carried out, so the director isn't ended until the next
    // frame.
    EXPECT_FALSE(director->isEnded());
    frames(1);
    EXPECT_TRUE(director->isEnded());
    EXPECT_EQ(director->getRunningScene(), nullptr);
    EXPECT_EQ(journal.lines, (Lines{"exit R", "cleanup R", "destroy R"}));
}

TEST_F(DirectorTest, PopThenReplaceByTheSceneOnTopDropsTheSceneBelowForGood) {
    // Quitting a paused battle: the kept menu, pushed over the battle, pops itself and replaces the
    // stack by itself in the same frame. The battle below must be cleaned up and go; the menu stays
    // on screen untouched.
    RecordingScene* battle = RecordingScene::create("battle", journal);
    RefPtr<RecordingScene> menu(RecordingScene::create("menu", journal));
    director->runWithScene(battle);
    frames(1);
    director->pushScene(menu.get());
    frames(1);
    journal.clear();

    director->popScene();
    // The stack goes from battle, menu to battle, and then the replacement puts the menu in
    // battle's place. When the frame comes, the scene to show is the one already running, so the
    // menu neither exits nor enters, and battle alone is dropped.
    director->replaceScene(menu.get());
    frames(1);
    EXPECT_EQ(journal.lines, (Lines{"cleanup battle", "destroy battle"}));
    EXPECT_EQ(director->getRunningScene(), menu.get());
    EXPECT_EQ(director->getSceneCount(), 1u);
    int before = menu->ticks;
    frames(2);
    EXPECT_EQ(menu->ticks, before + 2);  // its timers run on

    // A scene pushed and popped between two frames never entered: nothing to undo.
    journal.clear();
    // Held here because the pop takes the scene off the stack again before it was ever shown.
    RefPtr<RecordingScene> brief(RecordingScene::create("brief", journal));
    director->pushScene(brief.get());
    director->popScene();
    frames(1);
    // Not even a cleanup line is allowed: cleaning the scene up would remove the timer that the
    // last check of this test still expects to run.
    EXPECT_TRUE(journal.lines.empty());
    director->pushScene(brief.get());
    frames(1);
    EXPECT_EQ(journal.lines, (Lines{"exit menu", "enter brief"}));
    frames(1);
    EXPECT_EQ(brief->ticks, 1);  // the timer it made before it first showed still runs
}

TEST_F(DirectorTest, EndDropsEveryScene) {
    director->runWithScene(RecordingScene::create("A", journal));
    director->pushScene(RecordingScene::create("B", journal));
    frames(1);
    journal.clear();
    director->end();
    frames(1);
    EXPECT_TRUE(director->isEnded());
    EXPECT_EQ(director->getSceneCount(), 0u);
    // An ASSERT because the next line reads up to begin() + 3, which needs at least three lines to
    // exist.
    ASSERT_EQ(journal.lines.size(), 5u);
    // A was never on stage, so it has a cleanup but no exit. The order of the two destroy lines
    // isn't fixed, so they are just counted below.
    EXPECT_EQ(Lines(journal.lines.begin(), journal.lines.begin() + 3), (Lines{"exit B", "cleanup B", "cleanup A"}));
    EXPECT_EQ(std::count(journal.lines.begin(), journal.lines.end(), "destroy A"), 1);
    EXPECT_EQ(std::count(journal.lines.begin(), journal.lines.end(), "destroy B"), 1);
    frames(2);  // ended: nothing more happens
}

TEST_F(DirectorTest, StoppedLoopNeitherTicksNorChangesScenesButDrainsTheQueue) {
    RecordingScene* a = RecordingScene::create("A", journal);
    director->runWithScene(a);
    frames(3);  // the first frame enters the scene after the tick
    EXPECT_EQ(a->ticks, 2);
    // Starts at -1, which no frame can deliver, so the later 0 proves that the timer really ran.
    float dt = -1.f;
    a->schedule([&](float d) { dt = d; }, "dt");

    director->stopAnimation();
    EXPECT_FALSE(director->isAnimating());
    bool ran = false;
    MainThreadQueue::instance().post([&] { ran = true; });
    // Taken after the stop, so the five frames that follow must leave this number unchanged.
    uint64_t before = director->getTotalFrames();
    frames(5);
    EXPECT_TRUE(ran);  // replies from the host still arrive in the background
    EXPECT_EQ(a->ticks, 2);
    EXPECT_EQ(director->getTotalFrames(), before);

    director->startAnimation();
    // The 0.5 s passed in stands for the time spent away, which must not make timers and actions
    // jump.
    frames(1, 0.5f);  // the first frame back has dt 0, whatever the host measured
    EXPECT_EQ(dt, 0.f);
    EXPECT_EQ(director->getDeltaTime(), 0.f);
    frames(1);
    EXPECT_FLOAT_EQ(dt, 1.f / 60.f);
    // The frame with dt 0 is still a full tick, so the two frames since the restart bring 2 up to
    // 4.
    EXPECT_EQ(a->ticks, 4);
}

TEST_F(DirectorTest, AutoreleasedObjectsLiveUntilTheEndOfTheFrame) {
    bool gone = false;
    struct Flag : Node {
        bool* flag = nullptr;
        ~Flag() override { *flag = true; }
    };
    auto* node = new Flag();
    // Set right after construction, because the destructor writes through this pointer
    // unconditionally.
    node->flag = &gone;
    node->autorelease();
    // From here on the pool holds the one reference. After the next frame the node is gone, so the
    // bool is checked and the pointer isn't used again.
    EXPECT_TRUE(AutoreleasePool::instance().contains(node));
    EXPECT_FALSE(gone);
    frames(1);
    EXPECT_TRUE(gone);
    EXPECT_EQ(AutoreleasePool::instance().size(), 0u);
}

TEST_F(DirectorTest, OnlyTheSceneOnTopHearsKeysAndTouches) {
    // A menu pushed over a paused battle: the back key and touches go to the menu alone, and to
    // the battle again once the menu is popped.
    Scene* battle = Scene::create();
    Scene* menu = Scene::create();
    // Keeps the popped menu and its listeners alive. Its silence in the second half then comes
    // from being off stage and not from having been destroyed.
    RefPtr<Scene> keepMenu(menu);
    EventDispatcher* dispatcher = director->getEventDispatcher();
    for (Scene* scene : {battle, menu}) {
        const std::string name = scene == battle ? "battle" : "menu";
        auto* keys = EventListenerKeyboard::create();
        // The name is captured by value because the string ends with each pass of the loop, while
        // the listener lives on.
        keys->onKeyReleased = [this, name](KeyCode, Event*) { journal.add(name + " key"); };
        dispatcher->addEventListenerWithSceneGraphPriority(keys, scene);
        auto* touches = EventListenerTouchOneByOne::create();
        touches->onTouchBegan = [this, name](Touch*, Event*) {
            journal.add(name + " touch");
            // Returning false leaves the touch unclaimed, so it could go on to other listeners.
            // The scene below must stay silent by itself and not because the one on top swallowed
            // the touch.
            return false;
        };
        dispatcher->addEventListenerWithSceneGraphPriority(touches, scene);
    }
    auto keyAndTouch = [&] {
        dispatcher->handleKey(KeyCode::KEY_BACK, false);
        dispatcher->handleTouchBegan(0, Vec2(5.f, 5.f));
        dispatcher->handleTouchEnded(0, Vec2(5.f, 5.f));
    };
    director->runWithScene(battle);
    frames(1);
    director->pushScene(menu);
    frames(1);
    keyAndTouch();
    // Just two lines: the listeners of the battle are still registered but don't hear anything
    // while it is off stage.
    EXPECT_EQ(journal.lines, (Lines{"menu key", "menu touch"}));

    journal.clear();
    director->popScene();
    frames(1);
    keyAndTouch();
    EXPECT_EQ(journal.lines, (Lines{"battle key", "battle touch"}));
}

TEST_F(DirectorTest, TheFrameTimesTheHostRecordsAreForgottenByAReset) {
    director->getFrameTimeStats().record(12.0);
    director->getFrameTimeStats().record(20.0);
    EXPECT_EQ(director->getFrameTimeStats().count(), 2u);
    EXPECT_DOUBLE_EQ(director->getFrameTimeStats().max(), 20.0);
    // The statistics belong to the shared director, so without this a later test would start with
    // the times recorded by an earlier one.
    director->reset();
    EXPECT_EQ(director->getFrameTimeStats().count(), 0u);
    EXPECT_EQ(director->getFrameTimeStats().max(), 0.0);
}
