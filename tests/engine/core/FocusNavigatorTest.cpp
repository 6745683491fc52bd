/*
 * Sends key and touch events through the event dispatcher and checks where FocusNavigator puts the
 * focus and whom it tells. The fixture registers a scope with a grid of boxes; a key then moves
 * the focus among the candidates of the front scope, presses the focused box, or calls the scope's
 * own callbacks. Results are read from the name of the focused node and from a journal that the
 * callbacks write to. The navigator is a single shared instance, so nodes registered by a test
 * have to be taken out again before the next one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreFixture.h"
#include "engine/Event.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/FocusNavigator.h"
#include "engine/Touch.h"

using namespace engine;

namespace {

// A small screen: a scope holding a 3 x 2 grid of 40 x 40 boxes 100 points apart, optionally a
// modal panel over it.
class FocusTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        layer = Node::create();
        scene->addChild(layer);
        nav().addScope(layer, scopeDef(journal, "layer"));
        for (int row = 0; row < 2; ++row) {
            for (int col = 0; col < 3; ++col) {
                // Names run in reading order: row 1, column 1 gives 'a' + 4, which is "e", at
                // (300, 200). The same number is the index in boxes.
                const std::string name = std::string(1, char('a' + row * 3 + col));
                Node* box = addBox(layer, name, Vec2(200.f + 100.f * col, 300.f - 100.f * row));
                boxes.push_back(box);
            }
        }
    }

    // Deregisters the nodes before the base fixture tears down, because the shared navigator
    // outlives the test.
    void TearDown() override {
        for (Node* b : all) nav().removeFocusable(b);
        for (Node* s : scopes) nav().removeScope(s);
        nav().removeScope(layer);
        nav().hideFocus();
        CoreTest::TearDown();
    }

    static FocusNavigator& nav() { return FocusNavigator::instance(); }

    FocusScopeDef scopeDef(Journal& j, const std::string& name) {
        FocusScopeDef def;
        // The name is captured by value because the callback runs long after this call returns.
        // The journal is captured by reference and has to outlive the scope.
        def.back = [&j, name] { j.add("back " + name); };
        return def;
    }

    // A 40 x 40 box centred at `at`, which records its presses.
    Node* addBox(Node* parent, const std::string& name, const Vec2& at, int priority = 0) {
        Node* box = Node::create();
        box->setContentSize(Size(40.f, 40.f));
        box->setAnchorPoint(Vec2(0.5f, 0.5f));
        box->setPosition(at);
        box->setName(name);
        parent->addChild(box);
        FocusableDef def;
        def.priority = priority;
        // Giving a press callback replaces the default press, which is a tap sent through the
        // dispatcher.
        def.press = [this, name] { journal.add("press " + name); };
        nav().addFocusable(box, def);
        all.push_back(box);
        return box;
    }

    std::string focusedName() {
        Node* f = nav().getFocused();
        // "-" stands for no focus and matches none of the box names.
        return f ? f->getName() : "-";
    }

    void key(KeyCode code) {
        // Sends a press and its release, since the navigator can take both halves of a key.
        director->getEventDispatcher()->handleKey(code, true);
        director->getEventDispatcher()->handleKey(code, false);
    }

    Journal journal;
    Node* layer = nullptr;
    // boxes holds just the grid, all holds what addBox made, and scopes holds the extra scopes
    // that a test pushes itself so that TearDown can remove them.
    std::vector<Node*> boxes, all, scopes;
};

TEST_F(FocusTest, TheFirstKeyShowsTheFocusOnTheHighestPriorityOrTheFirstInDrawOrder) {
    EXPECT_EQ(focusedName(), "-");
    key(KeyCode::KEY_RIGHT_ARROW);
    EXPECT_EQ(focusedName(), "a") << "the first key only shows the focus";
    nav().hideFocus();
    nav().removeFocusable(boxes[4]);
    FocusableDef preferred;
    preferred.priority = 5;
    // Box e comes back with priority 5, against the 0 that addBox gave to b, c, d and f.
    nav().addFocusable(boxes[4], preferred);
    // Forget the focus: a leaves the stage and comes back.
    nav().removeFocusable(boxes[0]);
    nav().addFocusable(boxes[0], FocusableDef{});
    key(KeyCode::KEY_DOWN_ARROW);
    // Being first in draw order would favour a, but the higher priority decides, so the key shows
    // the focus on e.
    EXPECT_EQ(focusedName(), "e");
}

TEST_F(FocusTest, EachDirectionGoesToTheNearestBoxThatWay) {
    // Grid: a b c / d e f; from e.
    struct Case {
        KeyCode key;
        const char* expected;
    } cases[] = {
        {KeyCode::KEY_LEFT_ARROW, "d"}, {KeyCode::KEY_RIGHT_ARROW, "f"}, {KeyCode::KEY_UP_ARROW, "b"},
        {KeyCode::KEY_DOWN_ARROW, "e"},  // nothing below: stays
        {KeyCode::KEY_DPAD_LEFT, "d"},  {KeyCode::KEY_DPAD_UP, "b"},
    };
    for (const Case& c : cases) {
        // Starts each case from e again, so that no case depends on where the one before it ended.
        ASSERT_TRUE(nav().focus(boxes[4]));
        key(c.key);
        EXPECT_EQ(focusedName(), c.expected) << int(c.key);
    }
}

TEST_F(FocusTest, TheConeWinsOverANearerBoxAside) {
    // From a (200, 300): one box far to the right on its row and a near one low to the right.
    Node* far = addBox(layer, "far", Vec2(600.f, 300.f));
    Node* aside = addBox(layer, "aside", Vec2(260.f, 180.f));
    (void)far;
    (void)aside;
    // far is 400 points straight to the right. aside is 60 right and 120 down, about 134 points
    // away but more below than ahead, so being nearer does not help it.
    std::vector<std::pair<Node*, Vec2>> centres = {{far, Vec2(600.f, 300.f)}, {aside, Vec2(260.f, 180.f)}};
    EXPECT_EQ(pickInDirection(Vec2(200.f, 300.f), FocusDirection::RIGHT, centres), far);
    // Nothing in the cone: the one ahead still counts.
    centres = {{aside, Vec2(260.f, 180.f)}};
    EXPECT_EQ(pickInDirection(Vec2(200.f, 300.f), FocusDirection::RIGHT, centres), aside);
    // aside lies to the right of the start, so a search to the left finds nothing and returns
    // null.
    EXPECT_EQ(pickInDirection(Vec2(200.f, 300.f), FocusDirection::LEFT, centres), nullptr);
}

TEST_F(FocusTest, HiddenDisabledAndOffScreenBoxesAreSkipped) {
    boxes[1]->setVisible(false);  // b
    bool cEnabled = false;
    nav().removeFocusable(boxes[2]);
    FocusableDef c;
    // The callback is asked again at later lookups, so changing cEnabled below is enough to bring
    // c back without registering it anew.
    c.enabled = [&cEnabled] { return cEnabled; };
    nav().addFocusable(boxes[2], c);
    addBox(layer, "off", Vec2(1200.f, 300.f));
    // Centred at 805 and 40 wide, this box spans 785 to 825. It is still left out, because its
    // middle is past the edge.
    addBox(layer, "middle off the edge", Vec2(805.f, 300.f));
    const std::vector<Node*> expected = {boxes[0], boxes[3], boxes[4], boxes[5]};
    EXPECT_EQ(nav().candidates(), expected);
    key(KeyCode::KEY_RIGHT_ARROW);
    // The first key showed the focus on a (200, 300). With b and c out, e at (300, 200) is the
    // nearest to the right; d is straight below a and does not count as right.
    key(KeyCode::KEY_RIGHT_ARROW);
    EXPECT_EQ(focusedName(), "e") << "b and c are out: the diagonal";
    cEnabled = true;
    ASSERT_TRUE(nav().focus(boxes[0]));
    // Now c is 200 points straight ahead and e about 141 away on the diagonal, and the one
    // straight ahead wins.
    key(KeyCode::KEY_RIGHT_ARROW);
    EXPECT_EQ(focusedName(), "c");
}

TEST_F(FocusTest, TheFrontMostModalScopeWinsAndGivesTheFocusBackWhenItGoes) {
    key(KeyCode::KEY_RIGHT_ARROW);
    key(KeyCode::KEY_RIGHT_ARROW);
    ASSERT_EQ(focusedName(), "b");
    Node* panel = Node::create();
    // The z order of 5 puts the panel in front of the layer, which was added with the default
    // order.
    scene->addChild(panel, 5);
    nav().addScope(panel, scopeDef(journal, "panel"));
    scopes.push_back(panel);
    addBox(panel, "ok", Vec2(400.f, 100.f), 1);
    addBox(panel, "cancel", Vec2(250.f, 100.f));
    ASSERT_EQ(nav().frontScope(), panel);
    key(KeyCode::KEY_UP_ARROW);
    EXPECT_EQ(focusedName(), "ok") << "the panel's primary button first";
    // Box f at (400, 200) is directly above ok, so only the modal scope keeps the focus from
    // moving there.
    key(KeyCode::KEY_UP_ARROW);
    EXPECT_EQ(focusedName(), "ok") << "the boxes beneath are out of reach";
    key(KeyCode::KEY_LEFT_ARROW);
    EXPECT_EQ(focusedName(), "cancel");
    key(KeyCode::KEY_ESCAPE);
    EXPECT_EQ(journal.lines, std::vector<std::string>{"back panel"});
    // Taking the panel off the stage is enough to end its hold; its scope is still registered
    // until TearDown.
    panel->removeFromParent();
    // This key shows the remembered focus and does not also move, or it would have ended on e
    // below b.
    key(KeyCode::KEY_DOWN_ARROW);
    EXPECT_EQ(focusedName(), "b") << "the layer's own focus comes back first";
}

TEST_F(FocusTest, ConfirmKeysPressTheFocusedBoxAndBackKeysGoToTheScope) {
    // Nothing is focused yet, and a confirm key both shows the focus on a and presses it, unlike
    // an arrow key, which only shows it.
    key(KeyCode::KEY_RETURN);
    key(KeyCode::KEY_RIGHT_ARROW);
    key(KeyCode::KEY_SPACE);
    key(KeyCode::KEY_GAMEPAD_SOUTH);
    key(KeyCode::KEY_GAMEPAD_EAST);
    key(KeyCode::KEY_BACKSPACE);
    const std::vector<std::string> expected = {"press a", "press b", "press b", "back layer", "back layer"};
    EXPECT_EQ(journal.lines, expected);
}

TEST_F(FocusTest, TakenKeysStopThereAndOthersPassOn) {
    std::vector<std::string> heard;
    RefPtr<EventListenerKeyboard> later = EventListenerKeyboard::create();
    later->onKeyPressed = [&heard](KeyCode k, Event*) { heard.push_back("down " + std::to_string(int(k))); };
    later->onKeyReleased = [&heard](KeyCode k, Event*) { heard.push_back("up " + std::to_string(int(k))); };
    // This listener hears just the keys that the navigator lets through.
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(later.get(), scene);
    key(KeyCode::KEY_RIGHT_ARROW);
    key(KeyCode::KEY_J);
    // Neither the press nor the release of the right arrow arrives, while J, which the navigator
    // does not use, arrives with both.
    EXPECT_EQ(heard, (std::vector<std::string>{"down 74", "up 74"}));
    // Without a scope the arrows are not ours (a battle walks with them).
    heard.clear();
    nav().removeScope(layer);
    key(KeyCode::KEY_RIGHT_ARROW);
    EXPECT_EQ(heard, (std::vector<std::string>{"down 21", "up 21"}));
}

TEST_F(FocusTest, ADefaultPressIsATapThroughTheDispatcherAndARealTouchHidesTheRing) {
    nav().removeFocusable(boxes[0]);
    // The new definition has no press callback, so pressing the box sends a touch to its centre at
    // (200, 300).
    nav().addFocusable(boxes[0], FocusableDef{});
    std::vector<std::string> taps;
    RefPtr<EventListenerTouchOneByOne> touch = EventListenerTouchOneByOne::create();
    touch->onTouchBegan = [&taps](Touch* t, Event*) {
        taps.push_back("began " + std::to_string(int(t->getLocation().x)) + "," +
                       std::to_string(int(t->getLocation().y)));
        return true;
    };
    touch->onTouchEnded = [&taps](Touch*, Event*) { taps.push_back("ended"); };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch.get(), boxes[0]);
    key(KeyCode::KEY_RETURN);
    EXPECT_EQ(taps, (std::vector<std::string>{"began 200,300", "ended"}));
    EXPECT_EQ(focusedName(), "a") << "its own tap keeps the ring";
    // This touch is far from box a, yet it still hides the focus, since it did not come from the
    // navigator.
    director->getEventDispatcher()->handleTouchBegan(0, Vec2(10.f, 10.f));
    director->getEventDispatcher()->handleTouchEnded(0, Vec2(10.f, 10.f));
    EXPECT_EQ(focusedName(), "-");
    EXPECT_FALSE(nav().isFocusVisible());
}

TEST_F(FocusTest, AnEmptyScopeTapsItsPointAndAnEdgeGoesToTheScope) {
    Node* overlay = Node::create();
    scene->addChild(overlay, 5);
    std::vector<std::string> heard;
    FocusScopeDef def;
    // The callback fills in the point and returns true to say that there is one to tap.
    def.tapPoint = [](Vec2& p) {
        p = Vec2(50.f, 60.f);
        return true;
    };
    nav().addScope(overlay, def);
    scopes.push_back(overlay);
    RefPtr<EventListenerTouchOneByOne> touch = EventListenerTouchOneByOne::create();
    touch->onTouchBegan = [&heard](Touch* t, Event*) {
        heard.push_back(std::to_string(int(t->getLocation().x)));
        return false;
    };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch.get(), overlay);
    // The overlay is in front and has no boxes, so the confirm key taps the scope's point.
    key(KeyCode::KEY_GAMEPAD_SOUTH);
    EXPECT_EQ(heard, std::vector<std::string>{"50"});
    key(KeyCode::KEY_ESCAPE);  // no back: passes on
    overlay->removeFromParent();

    FocusScopeDef edged = scopeDef(journal, "layer");
    edged.edge = [this](FocusDirection d) { journal.add(d == FocusDirection::RIGHT ? "edge right" : "edge"); return true; };
    // Registering the layer again puts the new definition, with its edge callback, in place of the
    // old one.
    nav().addScope(layer, edged);
    key(KeyCode::KEY_RIGHT_ARROW);  // a
    key(KeyCode::KEY_RIGHT_ARROW);  // b
    key(KeyCode::KEY_RIGHT_ARROW);  // c
    key(KeyCode::KEY_RIGHT_ARROW);  // edge
    EXPECT_EQ(focusedName(), "c");
    // One entry means the edge was reported once, from c. It also shows that the Escape above did
    // not reach the layer's back callback beneath the overlay.
    EXPECT_EQ(journal.lines, std::vector<std::string>{"edge right"});
}

}  // namespace
