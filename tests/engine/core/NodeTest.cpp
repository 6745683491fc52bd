/*
 * Checks the node tree: drawing order, lookup, transforms, cascading opacity and colour,
 * life-cycle calls, schedulers and the sizes of scenes and layers. Some tests work on nodes that
 * are not on the stage, while the life-cycle and timing tests add them to the fixture's running
 * scene and step it frame by frame. Two helper nodes make inner steps visible, one by writing its
 * life-cycle calls to a journal and one by handing its scheduler to its children. Created nodes
 * are autoreleased, so a node that has to outlast its removal or a frame needs a parent or a
 * RefPtr.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreFixture.h"
#include "engine/ActionInterval.h"
#include "engine/Layer.h"
#include "engine/LayerColor.h"
#include "engine/Node.h"
#include "engine/RefPtr.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"

using namespace engine;

namespace {

// Writes its life-cycle calls to a journal, before and after the base class runs.
class RecordingNode : public Node {
public:
    // Returns a node that the autorelease pool will let go, so the caller has to add it to a
    // parent or hold a reference to keep it.
    static RecordingNode* create(const std::string& label, Journal& journal) {
        auto* node = new RecordingNode(label, journal);
        node->init();
        node->autorelease();
        return node;
    }
    ~RecordingNode() override { _journal.add("destroy " + _label); }

    // Node::onEnter enters the children, so a child's lines fall between the two lines written
    // here. onExit has the same shape.
    void onEnter() override {
        _journal.add("enter " + _label);
        Node::onEnter();
        _journal.add("entered " + _label);
    }
    void onExit() override {
        _journal.add("exit " + _label);
        Node::onExit();
        _journal.add("exited " + _label);
    }
    void cleanup() override {
        // Written before the base call, which passes the cleanup on to the children, so a parent's
        // line comes before theirs.
        _journal.add("cleanup " + _label);
        Node::cleanup();
    }

private:
    RecordingNode(std::string label, Journal& journal) : _label(std::move(label)), _journal(journal) {}
    std::string _label;
    // The destructor still writes here, so the journal has to outlive the node.
    Journal& _journal;
};

// Gives every child its own scheduler when it is added, through both adding forms.
class SchedulingNode : public Node {
public:
    static SchedulingNode* create(Scheduler* scheduler) {
        auto* node = new SchedulingNode();
        node->init();
        // Set before the node is handed out, since the adding methods below read it back for each
        // child.
        node->setScheduler(scheduler);
        node->autorelease();
        return node;
    }
    using Node::addChild;
    void addChild(Node* child, int localZOrder, int tag) override {
        // The child gets the scheduler before it is added, because a child added to a running
        // parent enters at once and may already schedule things. A null child skips this step and
        // is left to the base class.
        if (child) child->setScheduler(getScheduler());
        Node::addChild(child, localZOrder, tag);
    }
    void addChild(Node* child, int localZOrder, const std::string& name) override {
        // Adding by name is a separate overload, so it needs the same step, or children added that
        // way would keep their former scheduler.
        if (child) child->setScheduler(getScheduler());
        Node::addChild(child, localZOrder, name);
    }
};

std::vector<std::string> namesInOrder(Node* parent) {
    // Sorts first, so that the names show drawing order and not the order in which the list
    // happens to be stored.
    parent->sortAllChildren();
    std::vector<std::string> names;
    for (const auto& child : parent->getChildren()) names.push_back(child->getName());
    return names;
}

Node* named(const std::string& name) {
    Node* node = Node::create();
    node->setName(name);
    return node;
}

// Compares with a small tolerance, because rotation and scaling leave rounding errors in the
// floats.
void expectNear(const Vec2& actual, const Vec2& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

using NodeTest = CoreTest;

}  // namespace

TEST_F(NodeTest, ChildrenSortByLocalZThenArrival) {
    Node* parent = Node::create();
    parent->addChild(named("a"), 1);
    parent->addChild(named("b"), -1);
    parent->addChild(named("c"), 1);
    parent->addChild(named("d"), 0);
    // b has z -1 and d has z 0; a and c share z 1, so a comes first because it was added first.
    EXPECT_EQ(namesInOrder(parent), (std::vector<std::string>{"b", "d", "a", "c"}));

    // Setting the same z keeps the place; a new z counts as a new arrival at that z.
    parent->getChildByName("a")->setLocalZOrder(1);
    EXPECT_EQ(namesInOrder(parent), (std::vector<std::string>{"b", "d", "a", "c"}));
    parent->getChildByName("c")->setLocalZOrder(0);
    // c joins d at z 0 but counts as the later arrival, so it goes behind d and not back to where
    // it was added.
    EXPECT_EQ(namesInOrder(parent), (std::vector<std::string>{"b", "d", "c", "a"}));
    parent->getChildByName("b")->setLocalZOrder(5);
    EXPECT_EQ(namesInOrder(parent), (std::vector<std::string>{"d", "c", "a", "b"}));
}

TEST_F(NodeTest, TagsAndNames) {
    Node* parent = Node::create();
    Node* tagged = Node::create();
    Node* byName = Node::create();
    parent->addChild(tagged, 3, 42);
    parent->addChild(byName, 0, std::string("hud"));
    EXPECT_EQ(tagged->getTag(), 42);
    EXPECT_EQ(tagged->getLocalZOrder(), 3);
    EXPECT_EQ(parent->getChildByTag(42), tagged);
    EXPECT_EQ(parent->getChildByName("hud"), byName);
    EXPECT_EQ(parent->getChildByTag(7), nullptr);
    // byName was added without a tag, and asking for the invalid tag still must not find it.
    EXPECT_EQ(parent->getChildByTag(Node::INVALID_TAG), nullptr);
    // In the same way, tagged has no name, and an empty name does not match it.
    EXPECT_EQ(parent->getChildByName(""), nullptr);

    parent->removeChildByTag(42);
    EXPECT_EQ(parent->getChildByTag(42), nullptr);
    // The node can still be read after its removal, because its autorelease reference lasts until
    // a frame has run.
    EXPECT_EQ(tagged->getParent(), nullptr);
    parent->removeChildByName("hud");
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST_F(NodeTest, RefusedAddsChangeNothing) {
    Node* first = Node::create();
    Node* second = Node::create();
    Node* child = Node::create();
    // The z of 2 and the tag of 5 are the values that the refused calls below must leave alone.
    first->addChild(child, 2, 5);

    // Already has a parent: neither the parent, the z nor the tag or name change.
    second->addChild(child, 9, 77);
    second->addChild(child, 9, std::string("other"));
    EXPECT_EQ(child->getParent(), first);
    EXPECT_EQ(child->getTag(), 5);
    EXPECT_EQ(child->getName(), "");
    EXPECT_EQ(child->getLocalZOrder(), 2);
    EXPECT_EQ(second->getChildrenCount(), 0u);

    // A node under itself or under its own descendant.
    child->addChild(first);
    child->addChild(child);
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(child->getChildrenCount(), 0u);

    first->addChild(nullptr);
    EXPECT_EQ(first->getChildrenCount(), 1u);
    // Removing a node that is not a child.
    second->removeChild(child);
    EXPECT_EQ(child->getParent(), first);
}

TEST_F(NodeTest, NodeToParentTransformAppliesAnchorScaleRotationPosition) {
    Node* node = Node::create();
    node->setContentSize(Size(20.f, 10.f));
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    node->setPosition(100.f, 50.f);
    node->setScale(2.f);
    node->setRotation(90.f);  // clockwise

    const Mat4& t = node->getNodeToParentTransform();
    expectNear(t.transformPoint(Vec2(10.f, 5.f)), Vec2(100.f, 50.f));  // the anchor sits at the position
    // Relative to the anchor the corner is (-10, -5); doubled it is (-20, -10); turned clockwise
    // it is (-10, 20); added to (100, 50) it gives (90, 70).
    expectNear(t.transformPoint(Vec2(0.f, 0.f)), Vec2(90.f, 70.f));
    expectNear(t.transformPoint(Vec2(20.f, 5.f)), Vec2(100.f, 30.f));  // +x turns to -y

    // The 20 by 10 box is doubled to 40 by 20 and the quarter turn swaps the sides, so it is 20
    // wide and 40 high around (100, 50), starting at (90, 30).
    Rect box = node->getBoundingBox();
    EXPECT_NEAR(box.origin.x, 90.f, 1e-4f);
    EXPECT_NEAR(box.origin.y, 30.f, 1e-4f);
    EXPECT_NEAR(box.size.width, 20.f, 1e-4f);
    EXPECT_NEAR(box.size.height, 40.f, 1e-4f);

    node->setIgnoreAnchorPointForPosition(true);
    node->setRotation(0.f);
    node->setScale(1.f);
    // With the anchor ignored, the lower-left corner sits at the position, where before it was the
    // middle.
    expectNear(node->getNodeToParentTransform().transformPoint(Vec2(0.f, 0.f)), Vec2(100.f, 50.f));
}

TEST_F(NodeTest, WorldAndNodeSpaceRoundTrip) {
    Node* parent = Node::create();
    parent->setPosition(10.f, 20.f);
    parent->setScale(0.5f);
    Node* child = Node::create();
    child->setPosition(4.f, 6.f);
    child->setContentSize(Size(8.f, 8.f));
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    child->setScaleX(-1.f);
    parent->addChild(child);

    // The child's anchor is at (4, 6) in the parent; halved it is (2, 3), and with the parent's
    // (10, 20) it gives (12, 23).
    expectNear(child->convertToWorldSpaceAR(Vec2::ZERO), Vec2(12.f, 23.f));
    // The same point as above, this time measured from the corner: the anchor of an 8 by 8 node is
    // at (4, 4).
    expectNear(child->convertToWorldSpace(Vec2(4.f, 4.f)), Vec2(12.f, 23.f));
    expectNear(child->convertToWorldSpace(Vec2(8.f, 4.f)), Vec2(10.f, 23.f));  // mirrored in x
    expectNear(child->convertToNodeSpace(Vec2(10.f, 23.f)), Vec2(8.f, 4.f));
    // Going back, (12, 25) less (10, 20) is (2, 5); divided by 0.5 it is (4, 10); less the child's
    // (4, 6) it is (0, 4).
    expectNear(child->convertToNodeSpaceAR(Vec2(12.f, 25.f)), Vec2(0.f, 4.f));

    // Moving the parent moves the child's world position at once.
    parent->setPosition(0.f, 0.f);
    expectNear(child->convertToWorldSpaceAR(Vec2::ZERO), Vec2(2.f, 3.f));
    // A matrix multiplied by its inverse leaves any point where it was, even one outside the node.
    Mat4 roundTrip = child->getWorldToNodeTransform() * child->getNodeToWorldTransform();
    expectNear(roundTrip.transformPoint(Vec2(3.f, -7.f)), Vec2(3.f, -7.f));
}

TEST_F(NodeTest, OpacityAndColourCascadeOnlyWhenEnabled) {
    Node* parent = Node::create();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    parent->addChild(child);
    child->addChild(grandchild);

    parent->setOpacity(128);
    child->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);  // no cascade yet

    parent->setCascadeOpacityEnabled(true);
    EXPECT_EQ(child->getDisplayedOpacity(), 64);  // 128 * 128 / 255
    EXPECT_EQ(child->getOpacity(), 128);          // the node's own value stays
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 255);  // the child does not cascade

    child->setCascadeOpacityEnabled(true);
    // The grandchild's own opacity is 255, so it shows the child's displayed 64 and not the
    // child's own 128.
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 64);
    parent->setOpacity(255);
    // The change at the top travels down two levels: 255 * 128 / 255 is 128 for the child, and the
    // grandchild takes that over.
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 128);

    // A child added later takes the cascaded value at once.
    Node* late = Node::create();
    late->setOpacity(255);
    child->addChild(late);
    EXPECT_EQ(late->getDisplayedOpacity(), 128);

    parent->setCascadeColorEnabled(true);
    parent->setColor(Color3B(255, 128, 0));
    child->setColor(Color3B(128, 255, 255));
    // Each channel is multiplied and divided by 255: 255 * 128, 128 * 255 and 0 * 255 give 128,
    // 128 and 0.
    EXPECT_EQ(child->getDisplayedColor(), Color3B(128, 128, 0));
    parent->setCascadeColorEnabled(false);
    // Switching the cascade off gives the child its own colour back without another setColor.
    EXPECT_EQ(child->getDisplayedColor(), Color3B(128, 255, 255));
}

TEST_F(NodeTest, EnterExitAndCleanupOrder) {
    Journal journal;
    RecordingNode* parent = RecordingNode::create("P", journal);
    RecordingNode* child = RecordingNode::create("C", journal);
    parent->addChild(child);
    EXPECT_TRUE(journal.lines.empty());  // nothing runs off stage

    scene->addChild(parent);
    // A parent starts to enter before its child and finishes after it.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"enter P", "enter C", "entered C", "entered P"}));
    EXPECT_TRUE(parent->isRunning());
    EXPECT_TRUE(child->isRunning());

    journal.clear();
    // Removal drops the scene's reference, so this one keeps the parent, and through it the child,
    // alive across both removals.
    RefPtr<Node> keep(parent);
    // Without cleanup only the exit calls run, and the node can be added again below.
    parent->removeFromParentAndCleanup(false);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"exit P", "exit C", "exited C", "exited P"}));
    EXPECT_FALSE(child->isRunning());

    scene->addChild(parent);
    journal.clear();
    parent->removeFromParent();  // with cleanup: exit first, then cleanup top-down
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"exit P", "exit C", "exited C", "exited P", "cleanup P",
                                                       "cleanup C"}));

    journal.clear();
    // Gives up the last reference held by the test; the frame that follows lets the node go.
    keep = nullptr;
    frames(1);
    // P comes first because its own destructor body runs before the base class releases the
    // children.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"destroy P", "destroy C"}));
}

TEST_F(NodeTest, NodeAddedToRunningParentEntersAtOnceAndLeavesWithTheScene) {
    Journal journal;
    RecordingNode* node = RecordingNode::create("N", journal);
    scene->addChild(node);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"enter N", "entered N"}));

    journal.clear();
    // This only asks for the change; the old scene leaves during the next frame, so the lines
    // below come from that single step.
    director->replaceScene(Scene::create());
    frames(1);
    // The old scene is dropped once it has left, and the node with it.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"exit N", "exited N", "cleanup N", "destroy N"}));
}

TEST_F(NodeTest, SubclassAddChildGivesChildrenItsScheduler) {
    RefPtr<Scheduler> game = RefPtr<Scheduler>(Scheduler::create());
    SchedulingNode* holder = SchedulingNode::create(game.get());
    Node* byTag = Node::create();
    Node* byName = Node::create();
    Node* plain = Node::create();
    holder->addChild(byTag, 0, 1);
    holder->addChild(byName, 0, std::string("n"));
    // The short form can be called here only because SchedulingNode brings in the base overloads;
    // its own addChild methods would otherwise hide them.
    holder->addChild(plain);  // the short forms go through the overridable ones
    EXPECT_EQ(byTag->getScheduler(), game.get());
    EXPECT_EQ(byName->getScheduler(), game.get());
    EXPECT_EQ(plain->getScheduler(), game.get());
    EXPECT_EQ(holder->getScheduler(), game.get());
}

TEST_F(NodeTest, SetSchedulerMovesRunningActionsAndTimers) {
    // A second scheduler that is not attached to the root, so it advances only when the test
    // updates it.
    RefPtr<Scheduler> game = RefPtr<Scheduler>(Scheduler::create());
    Node* node = Node::create();
    scene->addChild(node);
    node->runAction(MoveBy::create(1.f, Vec2(60.f, 0.f)));
    int runs = 0;
    node->schedule([&](float) { ++runs; }, "tick");
    frames(30);
    // Half of the one-second move is done after 30 frames, which is 30 of 60 points, and the timer
    // without an interval has run once a frame.
    EXPECT_NEAR(node->getPositionX(), 30.f, 1e-3f);
    EXPECT_EQ(runs, 30);

    node->setScheduler(game.get());
    frames(10);  // the root no longer drives the node
    EXPECT_NEAR(node->getPositionX(), 30.f, 1e-3f);
    EXPECT_EQ(runs, 30);
    // The other half of the move is driven by hand; had the action started again, the node would
    // end at 90.
    for (int i = 0; i < 30; ++i) game->update(kFrame);
    EXPECT_NEAR(node->getPositionX(), 60.f, 1e-3f);  // progress was kept
    EXPECT_EQ(runs, 60);
    // The finished action is taken off the node after moving to the new scheduler, too.
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(NodeTest, SceneAndLayerTakeTheWindowSize) {
    director->setFrameSize(1024.f, 768.f);
    // The width stays at 800 and the height follows the frame: 1024 / 800 is 1.28, and 768 / 1.28
    // is 600, not the 480 asked for.
    director->setDesignResolutionSize(800.f, 480.f, ResolutionPolicy::FIXED_WIDTH);
    Layer* layer = Layer::create();
    EXPECT_EQ(layer->getContentSize(), Size(800.f, 600.f));
    EXPECT_TRUE(layer->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(Scene::create()->getContentSize(), Size(800.f, 600.f));

    LayerColor* shade = LayerColor::create(Color4B(10, 20, 30, 128), 100.f, 50.f);
    ASSERT_NE(shade, nullptr);
    EXPECT_EQ(shade->getContentSize(), Size(100.f, 50.f));
    EXPECT_EQ(shade->getColor(), Color3B(10, 20, 30));
    // The alpha of the given colour becomes the opacity of the node, and the other three channels
    // become its colour.
    EXPECT_EQ(shade->getOpacity(), 128);
    shade->changeWidthAndHeight(30.f, 40.f);
    Vec2 corners[4];
    Color4B colour;
    shade->getQuad(corners, colour);
    // The last corner is the one opposite the origin, so it shows the new width and height
    // together.
    EXPECT_EQ(corners[3], Vec2(30.f, 40.f));
    // The quad puts colour and opacity together again, and resizing has changed neither.
    EXPECT_EQ(colour, Color4B(10, 20, 30, 128));
}
