/*
 * Runs a real scene through the director and checks on screen when the keyboard focus ring is
 * drawn around a box and when it is gone. Key events go through the director's dispatcher to the
 * focus navigator, the next frame updates and draws the scene, and narrow pixel windows then look
 * for the ring. The navigator and the director are shared by the whole process, so whatever a test
 * registers has to be taken out again.
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/FocusNavigator.h"
#include "engine/LayerColor.h"
#include "engine/Scene.h"

using namespace engine;

namespace {

// A scene with one focus scope holding a grey 100 x 60 box at (300, 200)..(400, 260).
class FocusRingTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        director = Director::getInstance();
        director->reset();
        scene = Scene::create();
        director->runWithScene(scene);
        director->mainLoop(0.f);
        scope = Node::create();
        scene->addChild(scope);
        box = LayerColor::create(Color4B(90, 90, 90, 255), 100.f, 60.f);
        box->setPosition(Vec2(300.f, 200.f));
        scope->addChild(box);
        nav().addScope(scope, FocusScopeDef{});
        nav().addFocusable(box, FocusableDef{});
    }
    void TearDown() override {
        // The ring and both registrations go while box and scope still point to live nodes; the
        // director is reset only afterwards. Left in the navigator, they would carry over into the
        // next test.
        nav().hideFocus();
        nav().removeFocusable(box);
        nav().removeScope(scope);
        director->reset();
        RenderFixture::TearDown();
    }
    static FocusNavigator& nav() { return FocusNavigator::instance(); }
    void frame() {
        // The loop runs first so that the ring is up to date; the clear then wipes what it may
        // have drawn, leaving only the explicit draw to be measured.
        director->mainLoop(1.f / 60.f);
        renderer->clear(Color4F(0, 0, 0, 1));
        draw(scene);
    }
    // The ring's yellow on its four sides, 3 points out from the box.
    int ringSides() {
        const Color4B ring{255, 219, 64, 255};
        // Each window is 3 pixels across the line and 1 along it, just outside the box: x 296 to
        // 298 on the left, for instance, where the box starts at 300. One matching pixel is enough
        // for a side to count.
        return (countNear(296, 230, 3, 1, ring, 24) > 0) + (countNear(401, 230, 3, 1, ring, 24) > 0) +
               (countNear(350, 196, 1, 3, ring, 24) > 0) + (countNear(350, 261, 1, 3, ring, 24) > 0);
    }

    Director* director = nullptr;
    // These pointers own nothing: the scene holds scope, and scope holds box.
    Scene* scene = nullptr;
    Node* scope = nullptr;
    LayerColor* box = nullptr;
};

TEST_F(FocusRingTest, TheRingFramesTheFocusedBoxOnlyWhileTheFocusShows) {
    frame();
    EXPECT_EQ(ringSides(), 0) << "no key yet";
    director->getEventDispatcher()->handleKey(KeyCode::KEY_DOWN_ARROW, true);
    director->getEventDispatcher()->handleKey(KeyCode::KEY_DOWN_ARROW, false);
    ASSERT_EQ(nav().getFocused(), box);
    frame();
    EXPECT_EQ(ringSides(), 4);
    EXPECT_TRUE(near(pixel(350, 230), Color4B{90, 90, 90, 255})) << "the box itself is not covered";
    // It follows the box.
    box->setPosition(Vec2(320.f, 200.f));
    frame();
    EXPECT_EQ(ringSides(), 2) << "the top and bottom lines still cross x 350, the sides moved";
    box->setPosition(Vec2(300.f, 200.f));
    // A modal scope over it hides it until it goes.
    Node* panel = Node::create();
    scene->addChild(panel, 1);
    nav().addScope(panel, FocusScopeDef{});
    frame();
    EXPECT_EQ(ringSides(), 0);
    // The scope is taken out before its node, while panel is still certain to be valid.
    nav().removeScope(panel);
    panel->removeFromParent();
    frame();
    EXPECT_EQ(ringSides(), 4);
    nav().hideFocus();
    frame();
    EXPECT_EQ(ringSides(), 0);
}

}  // namespace
