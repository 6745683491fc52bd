/*
 * Drives the engine's event dispatcher with made-up touches, keys and custom events, and checks
 * who hears them and in what order. The fixture takes the dispatcher from the director, and its
 * helpers build listeners that write a line per callback into a shared journal. Most tests
 * register listeners, send input through the dispatcher and compare the journal with the exact
 * expected sequence. Dispatch is synchronous, so results are read straight after the call. The
 * later tests cover lifetime and propagation: nodes that remove themselves inside a callback,
 * stopped events, and listener subclasses with their own validity check.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreFixture.h"
#include "engine/Event.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/KeyCode.h"
#include "engine/Node.h"
#include "engine/RefPtr.h"
#include "engine/Touch.h"

using namespace engine;

namespace {

// Journal lines pile up across touches, so a test with several phases clears the journal between
// them or counts the total.
class EventTest : public CoreTest {
protected:
    void SetUp() override {
        // The base set-up runs first because the next line already uses director.
        CoreTest::SetUp();
        dispatcher = director->getEventDispatcher();
    }

    // A touch listener that writes "<name> began/moved/ended/cancelled" and claims when told to.
    EventListenerTouchOneByOne* touchListener(const std::string& name, bool claims, bool swallows = false) {
        // The callbacks capture this to reach the journal, so a listener made here must not be
        // called once the fixture is gone. The name and the claim answer are copied into them.
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallows);
        listener->onTouchBegan = [this, name, claims](Touch*, Event*) {
            journal.add(name + " began");
            return claims;
        };
        listener->onTouchMoved = [this, name](Touch*, Event*) { journal.add(name + " moved"); };
        listener->onTouchEnded = [this, name](Touch*, Event*) { journal.add(name + " ended"); };
        listener->onTouchCancelled = [this, name](Touch*, Event*) { journal.add(name + " cancelled"); };
        return listener;
    }

    // Adds the node to its parent before registering, so the listener starts at its place in the
    // tree. With the defaults it only observes: it hears the began, refuses the touch and gets
    // nothing further.
    Node* nodeWithListener(Node* parent, const std::string& name, int z, bool claims = false, bool swallows = false) {
        Node* node = Node::create();
        node->setName(name);
        parent->addChild(node, z);
        dispatcher->addEventListenerWithSceneGraphPriority(touchListener(name, claims, swallows), node);
        return node;
    }

    // Sends one whole touch, by default from x 10 through 11 to 12. A listener that claims it adds
    // three lines to the journal, one that refuses adds a single began, and the counts of 3 and 7
    // in later tests rest on this.
    void tap(int id = 0, Vec2 at = Vec2(10.f, 10.f)) {
        dispatcher->handleTouchBegan(id, at);
        dispatcher->handleTouchMoved(id, at + Vec2(1.f, 0.f));
        dispatcher->handleTouchEnded(id, at + Vec2(2.f, 0.f));
    }

    EventDispatcher* dispatcher = nullptr;
    Journal journal;
};

// A custom event that carries its own data, as game events do.
class ScoreEvent : public EventCustom {
public:
    // The base is given the name "score", which is what listeners are matched by. They then cast
    // the event back to this class to read points.
    explicit ScoreEvent(int value) : EventCustom("score"), points(value) {}
    int points;
};

using Lines = std::vector<std::string>;

}  // namespace

TEST_F(EventTest, BeganClaimsAndTheRestGoesToTheClaimerOnly) {
    // Being in front gives only the first chance: this listener refuses, so the touch passes on to
    // the one behind and the front hears no move or end.
    nodeWithListener(scene, "front", 2, false);
    nodeWithListener(scene, "back", 1, true);
    tap();
    EXPECT_EQ(journal.lines, (Lines{"front began", "back began", "back moved", "back ended"}));
}

TEST_F(EventTest, SwallowingStopsTheTouchAtTheClaimer) {
    // The back listener would claim too, but a claim combined with swallowing ends the began pass,
    // so it is not even asked.
    nodeWithListener(scene, "front", 2, true, true);
    nodeWithListener(scene, "back", 1, true);
    tap();
    EXPECT_EQ(journal.lines, (Lines{"front began", "front moved", "front ended"}));

    // Without swallowing both may claim, and both hear the rest in the same order.
    journal.clear();
    // Clears out the first pair together with their nodes, so that only the new pair can write to
    // the journal.
    scene->removeAllChildren();
    nodeWithListener(scene, "front", 2, true, false);
    nodeWithListener(scene, "back", 1, true);
    tap();
    EXPECT_EQ(journal.lines,
              (Lines{"front began", "back began", "front moved", "back moved", "front ended", "back ended"}));
}

TEST_F(EventTest, SceneGraphListenersHearFrontToBackInDrawOrder) {
    Node* p = nodeWithListener(scene, "P", 0);
    nodeWithListener(scene, "Q", 0);  // same z, later: in front of P
    Node* r = nodeWithListener(scene, "R", -5);
    // Drawing goes R, pNeg, P, pPos, Q: negative children come before their parent, the others
    // after it, and a whole subtree comes before the next sibling. Touches are offered in exactly
    // the reverse order.
    nodeWithListener(p, "pNeg", -1);  // drawn before its parent
    nodeWithListener(p, "pPos", 1);
    // All five refuse, so one began is enough to reveal the complete order.
    dispatcher->handleTouchBegan(0, Vec2::ZERO);
    EXPECT_EQ(journal.lines, (Lines{"Q began", "pPos began", "P began", "pNeg began", "R began"}));

    journal.clear();
    // Moving R from -5 to 10 after registration takes it from last to first. The order therefore
    // follows the current tree, with no need to register again.
    r->setLocalZOrder(10);
    dispatcher->handleTouchBegan(1, Vec2::ZERO);
    EXPECT_EQ(journal.lines, (Lines{"R began", "Q began", "pPos began", "P began", "pNeg began"}));
}

TEST_F(EventTest, FixedPrioritiesSurroundTheSceneGraph) {
    nodeWithListener(scene, "graph-back", 0);
    nodeWithListener(scene, "graph-front", 1);
    // Registered out of order on purpose: the result is sorted as -5, -1, then the scene graph
    // front to back, then 1, 1, 3. The two listeners at priority 1 keep the order in which they
    // were added.
    dispatcher->addEventListenerWithFixedPriority(touchListener("plus3", false), 3);
    dispatcher->addEventListenerWithFixedPriority(touchListener("minus1", false), -1);
    dispatcher->addEventListenerWithFixedPriority(touchListener("plus1-a", false), 1);
    dispatcher->addEventListenerWithFixedPriority(touchListener("minus5", false), -5);
    dispatcher->addEventListenerWithFixedPriority(touchListener("plus1-b", false), 1);
    dispatcher->handleTouchBegan(0, Vec2::ZERO);
    EXPECT_EQ(journal.lines, (Lines{"minus5 began", "minus1 began", "graph-front began", "graph-back began",
                                    "plus1-a began", "plus1-b began", "plus3 began"}));

    // A swallowing claimer at a negative priority hides the touch from the whole scene.
    journal.clear();
    dispatcher->addEventListenerWithFixedPriority(touchListener("shield", true, true), -10);
    // Touch 0 was never ended above, so this tap uses another id. The shield at -10 is asked
    // before -5, and its swallowed claim keeps all seven earlier listeners silent.
    tap(2);
    EXPECT_EQ(journal.lines, (Lines{"shield began", "shield moved", "shield ended"}));
}

TEST_F(EventTest, RefusedRegistrations) {
    Node* node = Node::create();
    scene->addChild(node);
    auto* noBegan = EventListenerTouchOneByOne::create();
    // A one-by-one touch listener without onTouchBegan could never claim anything, so registration
    // leaves it out.
    dispatcher->addEventListenerWithSceneGraphPriority(noBegan, node);
    EXPECT_FALSE(noBegan->isRegistered());

    auto* listener = touchListener("x", true);
    dispatcher->addEventListenerWithFixedPriority(listener, 0);  // kept for scene-graph order
    EXPECT_FALSE(listener->isRegistered());
    // A scene-graph listener needs a node to take its order from. The refusals so far leave the
    // listener unchanged, and it can still be registered properly below.
    dispatcher->addEventListenerWithSceneGraphPriority(listener, nullptr);
    EXPECT_FALSE(listener->isRegistered());
    // A null listener is ignored; the count of 1 further down confirms that nothing was added for
    // it.
    dispatcher->addEventListenerWithSceneGraphPriority(nullptr, node);

    dispatcher->addEventListenerWithSceneGraphPriority(listener, node);
    // The second registration does not move the listener to priority 4: it keeps its node, and it
    // is counted once.
    dispatcher->addEventListenerWithFixedPriority(listener, 4);  // already registered
    EXPECT_EQ(listener->getSceneGraphNode(), node);
    EXPECT_EQ(dispatcher->getListenerCount(EventListenerTouchOneByOne::LISTENER_ID), 1u);
    dispatcher->removeEventListener(listener);
    dispatcher->removeEventListener(listener);  // not registered: nothing
    EXPECT_EQ(dispatcher->getListenerCount(EventListenerTouchOneByOne::LISTENER_ID), 0u);
}

TEST_F(EventTest, ListenersFollowTheirNodeOffStageAndBack) {
    Node* node = nodeWithListener(scene, "n", 0, true);
    // Holds the node while it is off stage; removal from the parent drops the parent's reference,
    // and the node is added again later.
    RefPtr<Node> keep(node);

    // A node that is not under the running scene hears nothing.
    Node* loose = Node::create();
    RefPtr<Node> keepLoose(loose);
    dispatcher->addEventListenerWithSceneGraphPriority(touchListener("loose", true), loose);

    node->removeFromParent();  // with cleanup: its listener is paused, not lost
    tap();
    EXPECT_TRUE(journal.lines.empty());

    // Entering the scene again wakes the paused listener without a new registration. The loose
    // node's listener would claim as well, yet it stays silent throughout.
    scene->addChild(node);
    tap();
    EXPECT_EQ(journal.lines, (Lines{"n began", "n moved", "n ended"}));

    // Pausing the node pauses its listeners too.
    journal.clear();
    node->pause();
    tap();
    EXPECT_TRUE(journal.lines.empty());
    node->resume();
    tap();
    // Three lines are one full tap, the one after resume; the tap during the pause added none.
    EXPECT_EQ(journal.lines.size(), 3u);

    // A node that dies takes its listeners along.
    keep = nullptr;
    node->removeFromParent();
    // The count is taken after a frame has run, because references still waiting in the
    // autorelease pool can outlast removeFromParent.
    frames(1);
    EXPECT_EQ(dispatcher->getListenerCount(EventListenerTouchOneByOne::LISTENER_ID), 1u);  // loose's
}

TEST_F(EventTest, NodeRemovingItselfInItsTouchCallback) {
    Node* node = Node::create();
    scene->addChild(node, 1);
    nodeWithListener(scene, "below", 0, true);
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](Touch*, Event* event) {
        Node* self = event->getCurrentTarget();
        // Taking the node off the scene in the middle of the call also ends its listener's part in
        // this touch, so the true returned below brings it no "self ended".
        self->removeFromParent();  // its last reference goes; it lives until the callback returns
        self->setPosition(1.f, 1.f);
        journal.add("self began");
        return true;
    };
    listener->onTouchEnded = [this](Touch*, Event*) { journal.add("self ended"); };
    dispatcher->addEventListenerWithSceneGraphPriority(listener, node);
    // Drops the pool's references first, leaving the scene as the node's only owner. Otherwise the
    // pool would keep the node alive and the test would not exercise its last release.
    AutoreleasePool::instance().clear();

    tap();
    // The removed listener did not swallow, so the one below is still asked and follows the touch
    // to its end.
    EXPECT_EQ(journal.lines, (Lines{"self began", "below began", "below moved", "below ended"}));
    tap();
    // The first tap left four lines and the second adds three from the listener below, which makes
    // 7.
    EXPECT_EQ(journal.lines.size(), 7u);  // only the one below is left
}

TEST_F(EventTest, ListenersRemovedOrAddedDuringADispatch) {
    // Created ahead of the remover because the remover's callback refers to it. At priority 5 it
    // is due after the remover at 1, so its removal must take effect within the same pass.
    auto* later = touchListener("later", false);
    auto* remover = EventListenerTouchOneByOne::create();
    remover->onTouchBegan = [&](Touch*, Event*) {
        journal.add("remover began");
        dispatcher->removeEventListener(later);  // heard nothing more, at once
        // Priority 2 lies after the remover at 1, so the new listener would be reached in this
        // same pass if additions took effect at once. They wait for the next dispatch.
        dispatcher->addEventListenerWithFixedPriority(touchListener("added", false), 2);
        return false;
    };
    dispatcher->addEventListenerWithFixedPriority(remover, 1);
    dispatcher->addEventListenerWithFixedPriority(later, 5);
    dispatcher->handleTouchBegan(0, Vec2::ZERO);
    EXPECT_EQ(journal.lines, (Lines{"remover began"}));
    journal.clear();
    // With the remover gone, the second touch cannot add another listener, and "added" is the only
    // one left to hear it.
    dispatcher->removeEventListener(remover);
    dispatcher->handleTouchBegan(1, Vec2::ZERO);
    EXPECT_EQ(journal.lines, (Lines{"added began"}));  // the one added mid-dispatch hears the next touch
}

TEST_F(EventTest, TouchBookkeeping) {
    Touch* seen = nullptr;
    Vec2 delta;
    auto* listener = touchListener("t", true);
    // Replaces the journaling callback, so moves in this test leave no line and are seen only
    // through the captured variables.
    listener->onTouchMoved = [&](Touch* touch, Event*) {
        seen = touch;
        delta = touch->getDelta();
    };
    dispatcher->addEventListenerWithFixedPriority(listener, 1);

    dispatcher->handleTouchMoved(9, Vec2::ZERO);  // never began: ignored
    dispatcher->handleTouchEnded(9, Vec2::ZERO);
    EXPECT_TRUE(journal.lines.empty());

    dispatcher->handleTouchBegan(3, Vec2(5.f, 5.f));
    dispatcher->handleTouchMoved(3, Vec2(8.f, 1.f));
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen->getId(), 3);
    EXPECT_EQ(seen->getStartLocation(), Vec2(5.f, 5.f));
    // The delta is the new position minus the previous one: (8, 1) - (5, 5) = (3, -4). The start
    // location stays at (5, 5).
    EXPECT_EQ(delta, Vec2(3.f, -4.f));

    // The same id beginning again cancels the first touch.
    journal.clear();
    // The listener still holds the first touch 3, so it must hear a cancel before the new began;
    // otherwise the first touch would never be closed for it.
    dispatcher->handleTouchBegan(3, Vec2(1.f, 1.f));
    EXPECT_EQ(journal.lines, (Lines{"t cancelled", "t began"}));

    // Going to the background cancels every touch that is down.
    journal.clear();
    dispatcher->handleTouchBegan(4, Vec2::ZERO);
    dispatcher->cancelAllTouches();
    // Touch 3 is still down from the restart above, so two touches are cancelled. The single began
    // belongs to touch 4.
    EXPECT_EQ(journal.lines, (Lines{"t began", "t cancelled", "t cancelled"}));
    // A cancelled touch is forgotten, so its late end is ignored just like the end of an id that
    // never began.
    dispatcher->handleTouchEnded(4, Vec2::ZERO);
    EXPECT_EQ(journal.lines.size(), 3u);
}

TEST_F(EventTest, DisabledListenersAndDispatcherDeliverNothing) {
    auto* listener = touchListener("t", true);
    dispatcher->addEventListenerWithFixedPriority(listener, 1);
    listener->setEnabled(false);
    // The listener stays registered while disabled; enabling it again is enough for the last tap
    // to reach it.
    tap();
    EXPECT_TRUE(journal.lines.empty());
    listener->setEnabled(true);
    dispatcher->setEnabled(false);
    tap();
    dispatcher->handleKey(KeyCode::KEY_BACK, false);
    EXPECT_TRUE(journal.lines.empty());
    dispatcher->setEnabled(true);
    tap();
    // Only the last of the three taps is heard. The earlier ones are dropped rather than queued,
    // or there would be more than three lines.
    EXPECT_EQ(journal.lines.size(), 3u);
}

TEST_F(EventTest, KeyboardListenersAndStoppingPropagation) {
    EXPECT_EQ(static_cast<int>(KeyCode::KEY_BACK), 6);
    // Back and escape share the value 6, so a handler that compares with KEY_BACK also reacts to
    // escape.
    EXPECT_EQ(static_cast<int>(KeyCode::KEY_ESCAPE), 6);
    EXPECT_EQ(static_cast<int>(KeyCode::KEY_BACKSPACE), 7);
    EXPECT_EQ(static_cast<int>(KeyCode::KEY_MENU), 15);
    EXPECT_EQ(keyCodeForCharacter('j'), KeyCode::KEY_J);
    // Letters are found in lower and upper case alike, and a character without a key gives
    // KEY_NONE.
    EXPECT_EQ(keyCodeForCharacter('W'), KeyCode::KEY_W);
    EXPECT_EQ(keyCodeForCharacter('#'), KeyCode::KEY_NONE);

    Node* node = Node::create();
    scene->addChild(node);
    auto* onNode = EventListenerKeyboard::create();
    onNode->onKeyReleased = [&](KeyCode code, Event* event) {
        journal.add("node released " + std::to_string(static_cast<int>(code)));
        // Only the back key is stopped here. The fixed listener at priority 1 comes after the
        // node's, so it hears the release of 15 but not that of 6.
        if (code == KeyCode::KEY_BACK) event->stopPropagation();
    };
    onNode->onKeyPressed = [&](KeyCode code, Event*) {
        journal.add("node pressed " + std::to_string(static_cast<int>(code)));
    };
    dispatcher->addEventListenerWithSceneGraphPriority(onNode, node);
    // Only the release callback is set. That is enough for registration, and the press of KEY_MENU
    // passes this listener by without a line.
    auto* fixed = EventListenerKeyboard::create();
    fixed->onKeyReleased = [&](KeyCode code, Event*) {
        journal.add("fixed released " + std::to_string(static_cast<int>(code)));
    };
    dispatcher->addEventListenerWithFixedPriority(fixed, 1);

    dispatcher->handleKey(KeyCode::KEY_MENU, true);
    dispatcher->handleKey(KeyCode::KEY_MENU, false);
    dispatcher->handleKey(KeyCode::KEY_BACK, false);
    EXPECT_EQ(journal.lines,
              (Lines{"node pressed 15", "node released 15", "fixed released 15", "node released 6"}));

    // A clone takes over the callbacks, which makes it available, but not the registration: it has
    // to be added to the dispatcher by itself.
    EventListenerKeyboard* copy = onNode->clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->isRegistered());
    EXPECT_TRUE(copy->checkAvailable());
    EXPECT_FALSE(EventListenerKeyboard::create()->checkAvailable());
}

TEST_F(EventTest, CustomEventsByNameWithPayloadAndNestedDispatch) {
    int payload = 41;
    std::vector<std::string> heard;
    dispatcher->addCustomEventListener("ping", [&](EventCustom* event) {
        // The user data is an untyped pointer, so sender and handler must agree that it points to
        // an int. The payload is a local of the test and outlives the synchronous dispatch.
        heard.push_back("ping " + std::to_string(*static_cast<int*>(event->getUserData())));
        // The nested event can live on the stack because dispatchEvent returns only after its
        // listeners have run. That is why "score 7" lands between the two ping lines.
        ScoreEvent nested(7);
        dispatcher->dispatchEvent(&nested);  // runs to completion before this handler goes on
        heard.push_back("ping done");
    });
    auto* scores = EventListenerCustom::create("score", [&](EventCustom* event) {
        heard.push_back("score " + std::to_string(static_cast<ScoreEvent*>(event)->points));
    });
    dispatcher->addEventListenerWithFixedPriority(scores, 1);

    dispatcher->dispatchCustomEvent("ping", &payload);
    // An event that nobody listens for is simply dropped; the payload is not touched.
    dispatcher->dispatchCustomEvent("nobody", &payload);
    EXPECT_EQ(heard, (std::vector<std::string>{"ping 41", "score 7", "ping done"}));
    EXPECT_TRUE(dispatcher->hasEventListener("score"));

    dispatcher->removeCustomEventListeners("score");
    EXPECT_FALSE(dispatcher->hasEventListener("score"));
    ScoreEvent again(1);
    dispatcher->dispatchEvent(&again);
    EXPECT_EQ(heard.size(), 3u);
    // Without a callback no listener is made, and the caller gets null back.
    EXPECT_EQ(dispatcher->addCustomEventListener("empty", nullptr), nullptr);

    // The original was removed from the dispatcher above, so cloning does not depend on being
    // registered.
    EventListenerCustom* copy = scores->clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getListenerID(), "score");
}

TEST_F(EventTest, StoppingABeganWithoutClaimingHidesTheTouchFromEveryoneBelow) {
    // A modal backdrop: it takes no touch but lets nothing behind it see one; a panel in front of it
    // still gets its touches.
    Node* panel = nodeWithListener(scene, "panel", 3, false, true);
    Node* shield = Node::create();
    scene->addChild(shield, 2);
    auto* backdrop = EventListenerTouchOneByOne::create();
    backdrop->onTouchBegan = [this](Touch*, Event* event) {
        journal.add("shield began");
        // Stopping the event works even though this listener returns false. The button at 1 and
        // the fixed listener would both claim, but they are not asked, so the tap's move and end
        // reach nobody.
        event->stopPropagation();
        return false;
    };
    dispatcher->addEventListenerWithSceneGraphPriority(backdrop, shield);
    nodeWithListener(scene, "button", 1, true);
    dispatcher->addEventListenerWithFixedPriority(touchListener("fixed", true), 1);

    tap();
    EXPECT_EQ(journal.lines, (Lines{"panel began", "shield began"}));

    journal.clear();
    dispatcher->removeEventListenersForTarget(panel);
    // Same node, so the place in front of the shield is unchanged. Now the panel claims and
    // swallows, and the touch ends its way there before the shield is asked.
    dispatcher->addEventListenerWithSceneGraphPriority(touchListener("panel", true, true), panel);
    tap();
    EXPECT_EQ(journal.lines, (Lines{"panel began", "panel moved", "panel ended"}));
}

TEST_F(EventTest, AStoppedEndLeavesNoListenerHoldingTheTouch) {
    // Both claim; the front one stops the end, so the back one never hears it. The back one must
    // still let go: a later touch (maybe at the same address) is not its own.
    auto* front = touchListener("front", true);
    front->onTouchEnded = [this](Touch*, Event* event) {
        journal.add("front ended");
        event->stopPropagation();
    };
    Node* frontNode = Node::create();
    scene->addChild(frontNode, 2);
    dispatcher->addEventListenerWithSceneGraphPriority(front, frontNode);
    bool backClaims = true;
    auto* back = touchListener("back", true);
    // The answer is read from backClaims at the time of the call, so the second tap can be refused
    // without registering another listener.
    back->onTouchBegan = [&](Touch*, Event*) {
        journal.add("back began");
        return backClaims;
    };
    Node* backNode = Node::create();
    scene->addChild(backNode, 1);
    dispatcher->addEventListenerWithSceneGraphPriority(back, backNode);

    tap();
    EXPECT_EQ(journal.lines,
              (Lines{"front began", "back began", "front moved", "back moved", "front ended"}));
    EXPECT_TRUE(back->claimedTouches().empty());

    journal.clear();
    // Back refuses this time, so a claim left over from the first tap would give itself away as an
    // unexpected "back moved" or "back ended".
    backClaims = false;
    tap();
    EXPECT_EQ(journal.lines, (Lines{"front began", "back began", "front moved", "front ended"}));
}

TEST_F(EventTest, ButtonThatLeavesInItsOwnEndCallback) {
    // A control registers its listener on entering and removes it on leaving; its end callback
    // switches screens, which takes the control off stage while its listener is being called.
    class Control : public Node {
    public:
        static Control* create(Journal& journal) {
            // The object is handed to the autorelease pool, so the caller owns nothing and must
            // attach it to a parent before the pool is cleared.
            auto* control = new Control(journal);
            control->init();
            control->autorelease();
            return control;
        }
        void onEnter() override {
            Node::onEnter();
            _listener = EventListenerTouchOneByOne::create();
            _listener->setSwallowTouches(true);
            _listener->onTouchBegan = [](Touch*, Event*) { return true; };
            // Captures the bare this without a reference: the dispatcher has to keep both the node
            // and this listener alive until the callback returns, since removeFromParent runs
            // onExit while the callback is still executing.
            _listener->onTouchEnded = [this](Touch*, Event*) {
                _journal.add("control ended");
                removeFromParent();
                _journal.add("still alive");
            };
            getEventDispatcher()->addEventListenerWithSceneGraphPriority(_listener.get(), this);
        }
        void onExit() override {
            getEventDispatcher()->removeEventListener(_listener.get());
            // Gives up the control's own reference in the middle of the callback. If nothing else
            // held the listener, the function being executed would be destroyed along with it.
            _listener = nullptr;
            Node::onExit();
        }
        // Writes to the journal as the node dies, so the test can see the moment. The journal is
        // held by reference and must outlive the control.
        ~Control() override { _journal.add("control destroyed"); }

    private:
        explicit Control(Journal& journal) : _journal(journal) {}
        Journal& _journal;
        RefPtr<EventListenerTouchOneByOne> _listener;
    };

    scene->addChild(Control::create(journal), 1);
    nodeWithListener(scene, "below", 0, true);
    AutoreleasePool::instance().clear();  // the scene holds the only reference

    tap();
    // The began callback writes nothing, so the end comes first. Destruction follows "still alive"
    // but happens before tap returns, with no frame or pool clearing in between.
    EXPECT_EQ(journal.lines, (Lines{"control ended", "still alive", "control destroyed"}));
    EXPECT_EQ(dispatcher->getListenerCount(EventListenerTouchOneByOne::LISTENER_ID), 1u);
    journal.clear();
    tap();
    EXPECT_EQ(journal.lines, (Lines{"below began", "below moved", "below ended"}));
}

namespace {

// A game-side listener kind: a custom listener with a callback of its own that also has to be set.
class TypedListener : public EventListenerCustom {
public:
    static TypedListener* create(std::function<void(ScoreEvent*)> callback) {
        // A null callback does not make creation fail, since init does not look at it; such a
        // listener is turned away later, when it is registered.
        auto* listener = new TypedListener();
        if (!listener->init(std::move(callback))) {
            delete listener;
            return nullptr;
        }
        listener->autorelease();
        return listener;
    }
    // Goes through create so that the copy gets a wrapper bound to itself. A copied wrapper would
    // still point at the original and call the original's callback.
    TypedListener* clone() const override { return create(_typed); }
    // The wrapper passed to the base is set even when _typed is empty, so the base check alone
    // could not tell that there is nothing to call.
    bool checkAvailable() const override { return EventListenerCustom::checkAvailable() && bool(_typed); }

private:
    bool init(std::function<void(ScoreEvent*)> callback) {
        _typed = std::move(callback);
        return EventListenerCustom::init("score", [this](EventCustom* event) {
            // The cast is unchecked: whatever is dispatched under "score" must really be a
            // ScoreEvent while such a listener is registered.
            if (_typed) _typed(static_cast<ScoreEvent*>(event));
        });
    }
    std::function<void(ScoreEvent*)> _typed;
};

}  // namespace

TEST_F(EventTest, CustomListenerSubclassWithItsOwnAvailability) {
    TypedListener* empty = TypedListener::create(nullptr);
    ASSERT_NE(empty, nullptr);
    // Creation succeeded, but the overridden availability check makes the dispatcher refuse the
    // listener.
    dispatcher->addEventListenerWithFixedPriority(empty, 1);
    EXPECT_FALSE(empty->isRegistered());

    std::vector<int> seen;
    TypedListener* listener =
        TypedListener::create([&](ScoreEvent* event) { seen.push_back(event->points); });
    dispatcher->addEventListenerWithFixedPriority(listener, 1);
    ASSERT_TRUE(listener->isRegistered());
    TypedListener* copy = listener->clone();
    dispatcher->addEventListenerWithFixedPriority(copy, 2);

    // Events made per dispatch and deleted right after, as the game's senders do.
    auto* event = new ScoreEvent(5);
    dispatcher->dispatchEvent(event);
    delete event;
    // Listener and clone both append to the same vector, so one event with 5 points is recorded
    // twice.
    EXPECT_EQ(seen, (std::vector<int>{5, 5}));
}
