/*
 * Implements the scene tree: parents hold counted references to their children, and children hold
 * a plain pointer back. Position, scale, rotation and size feed a cached matrix that is rebuilt on
 * demand, and visit() combines these matrices from the parent down while drawing in z order.
 * Opacity and colour are instead pushed down when they change. onEnter() and onExit() switch a
 * subtree between running and paused, and timers and event listeners follow. Callbacks can edit
 * the tree, so the life cycle loops walk copies of the child list.
 */
#include "engine/Node.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/Action.h"
#include "engine/ActionManager.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"

namespace engine {

namespace {

// Arrival order breaks ties between children of equal z; it only needs to grow.
uint32_t nextOrderOfArrival() {
    // A plain static without a lock: nodes are to be added and reordered on one thread.
    static uint32_t counter = 0;
    return ++counter;
}

constexpr float kDegreesToRadians = 3.14159265358979323846f / 180.f;

}  // namespace

Node* Node::create() {
    // The nothrow form gives null when memory runs out, and deleting null below is harmless. A
    // finished node is autoreleased, so a caller that wants to keep it must retain it or add it to
    // a parent.
    Node* node = new (std::nothrow) Node();
    if (node && node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

Node::Node() {
    Director* director = Director::getInstance();
    // A node starts on the Director's scheduler; insertChild() may later move it to its parent's.
    _scheduler = director->getScheduler();
    _eventDispatcher = director->getEventDispatcher();
}

Node::~Node() {
    // A child can outlive this node through another reference, so its back pointer is cleared
    // before the list lets go.
    for (auto& child : _children) child->_parent = nullptr;
    _children.clear();
    // These services refer to the node by its address, so its entries must go before the memory
    // does.
    if (_eventDispatcher) _eventDispatcher->removeEventListenersForTarget(this);
    if (_scheduler) {
        _scheduler->getActionManager()->removeAllActionsFromTarget(this);
        _scheduler->removeTarget(this);
    }
}

bool Node::init() { return true; }

// --- children ----------------------------------------------------------------------------------------

void Node::addChild(Node* child) {
    if (!child) return;
    // Keeps the z order and tag the child already has.
    addChild(child, child->_localZOrder, child->_tag);
}

void Node::addChild(Node* child, int localZOrder) {
    if (!child) return;
    addChild(child, localZOrder, child->_tag);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    // Checked before anything is written, so a refused child keeps its old tag.
    if (!canAdopt(child)) return;
    child->_tag = tag;
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!canAdopt(child)) return;
    child->_name = name;
    insertChild(child, localZOrder);
}

// A child must have no parent and must not be this node or one of its ancestors, which would close
// the tree into a loop. addChild() does not move a node: remove it from its old parent first.
bool Node::canAdopt(const Node* child) const {
    if (!child) return false;
    if (child->_parent) {
        log("Node::addChild: the node already has a parent; refused");
        return false;
    }
    if (child->isAncestorOf(this)) {
        log("Node::addChild: a node cannot be added under itself; refused");
        return false;
    }
    return true;
}

bool Node::isAncestorOf(const Node* node) const {
    // The walk starts at the node itself, so a node counts as its own ancestor; canAdopt() relies
    // on this to refuse adding a node to itself.
    for (const Node* n = node; n; n = n->_parent) {
        if (n == this) return true;
    }
    return false;
}

// Links the child first and notifies it last, because onEnter() uses the scheduler and may look at
// the parent. The caller must have checked canAdopt().
void Node::insertChild(Node* child, int localZOrder) {
    _children.emplace_back(child);
    child->_parent = this;
    // A child given its own scheduler by setScheduler() keeps it; others join the parent's.
    if (!child->_ownScheduler) child->adoptScheduler(_scheduler.get());
    child->_localZOrder = localZOrder;
    child->_orderOfArrival = nextOrderOfArrival();
    child->markTransformDirty();
    _reorderChildDirty = true;
    // With cascading off the child is computed against 255 or white, which leaves its own value
    // unchanged.
    child->updateDisplayedOpacity(_cascadeOpacityEnabled ? _displayedOpacity : 255);
    child->updateDisplayedColor(_cascadeColorEnabled ? _displayedColor : Color3B::WHITE);
    // A running parent brings the child on stage at once; otherwise the parent's own onEnter()
    // does it later.
    if (_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::sortAllChildren() {
    // Sorting waits for the next visit(), so many additions or z changes cost one sort. Children
    // A, B and C added in that order with z 2, 0 and 0 end up as B, C, A.
    if (!_reorderChildDirty) return;
    std::stable_sort(_children.begin(), _children.end(), [](const RefPtr<Node>& a, const RefPtr<Node>& b) {
        if (a->_localZOrder != b->_localZOrder) return a->_localZOrder < b->_localZOrder;
        return a->_orderOfArrival < b->_orderOfArrival;
    });
    _reorderChildDirty = false;
}

Node* Node::getChildByTag(int tag) const {
    if (tag == INVALID_TAG) return nullptr;
    // Tags need not be unique: the first match in list order wins, and sorting can change that
    // order.
    for (const auto& child : _children) {
        if (child->_tag == tag) return child.get();
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    if (name.empty()) return nullptr;
    for (const auto& child : _children) {
        if (child->_name == name) return child.get();
    }
    return nullptr;
}

Scene* Node::getScene() const {
    const Node* top = this;
    while (top->_parent) top = top->_parent;
    // Gives null when the topmost node is not a Scene, as in a detached subtree.
    return dynamic_cast<Scene*>(const_cast<Node*>(top));
}

void Node::removeFromParent() { removeFromParentAndCleanup(true); }

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (_parent) _parent->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->_parent != this) return;
    for (size_t i = 0; i < _children.size(); ++i) {
        if (_children[i].get() == child) {
            detachChild(i, cleanup);
            return;
        }
    }
}

void Node::detachChild(size_t index, bool cleanup) {
    // Keeps the child alive through its callbacks and the erase, which may drop the last other
    // reference.
    RefPtr<Node> child = _children[index];
    // Exit runs while the child is still linked, so its callbacks can reach the parent.
    if (child->_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup the child's actions and timers stay registered for when it is added again.
    if (cleanup) child->cleanup();
    // The exit callbacks may have changed the list: find the child again.
    auto it = std::find(_children.begin(), _children.end(), child);
    if (it != _children.end() && child->_parent == this) {
        child->_parent = nullptr;
        _children.erase(it);
    }
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

void Node::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    std::vector<RefPtr<Node>> children;
    // Emptying the list first keeps callbacks from disturbing this loop, and children they add
    // land in the fresh list and stay. The old children keep their _parent until their callbacks
    // are done.
    children.swap(_children);
    for (auto& child : children) {
        if (child->_running) {
            child->onExitTransitionDidStart();
            child->onExit();
        }
        if (cleanup) child->cleanup();
        child->_parent = nullptr;
    }
}

void Node::setLocalZOrder(int z) {
    if (_localZOrder == z) return;
    _localZOrder = z;
    if (_parent) {
        // A new arrival number puts the node after siblings that already have this z, so it is
        // drawn on top of them.
        _orderOfArrival = nextOrderOfArrival();
        _parent->_reorderChildDirty = true;
    }
}

// --- geometry ----------------------------------------------------------------------------------------

void Node::markTransformDirty() {
    // The two flags have different readers: _transformDirty makes getNodeToParentTransform()
    // rebuild the matrix, while _transformUpdated waits for the next visit, which passes the
    // change on to the subtree.
    _transformDirty = true;
    _transformUpdated = true;
}

void Node::setPosition(const Vec2& position) {
    if (_position == position) return;
    _position = position;
    markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& anchor) {
    if (_anchorPoint == anchor) return;
    _anchorPoint = anchor;
    markTransformDirty();
}

Vec2 Node::getAnchorPointInPoints() const {
    return {_anchorPoint.x * _contentSize.width, _anchorPoint.y * _contentSize.height};
}

void Node::setContentSize(const Size& size) {
    if (_contentSize == size) return;
    _contentSize = size;
    // The anchor is a fraction of the size, so a new size shifts the matrix too.
    markTransformDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    if (_ignoreAnchorPointForPosition == ignore) return;
    _ignoreAnchorPointForPosition = ignore;
    markTransformDirty();
}

void Node::setScale(float scale) { setScale(scale, scale); }

void Node::setScale(float scaleX, float scaleY) {
    setScaleX(scaleX);
    setScaleY(scaleY);
}

void Node::setScaleX(float scaleX) {
    if (_scaleX == scaleX) return;
    _scaleX = scaleX;
    markTransformDirty();
}

void Node::setScaleY(float scaleY) {
    if (_scaleY == scaleY) return;
    _scaleY = scaleY;
    markTransformDirty();
}

void Node::setRotation(float degrees) {
    if (_rotation == degrees) return;
    _rotation = degrees;
    markTransformDirty();
}

void Node::setVisible(bool visible) {
    if (_visible == visible) return;
    _visible = visible;
    // The matrix itself is unchanged, so only the flag for the next visit is set.
    _transformUpdated = true;
}

const Mat4& Node::getNodeToParentTransform() const {
    if (_transformDirty) {
        Vec2 anchor = getAnchorPointInPoints();
        Vec2 position = _position;
        // Position now places the node's origin instead of its anchor: without scale or rotation
        // this offset cancels the anchor term below. Scale and rotation still work about the
        // anchor.
        if (_ignoreAnchorPointForPosition) position += anchor;
        // Clockwise degrees become a counter-clockwise angle.
        float radians = -_rotation * kDegreesToRadians;
        float c = 1.f, s = 0.f;
        if (radians != 0.f) {
            c = std::cos(radians);
            s = std::sin(radians);
        }
        Mat4 m;
        // m[0] and m[1] hold the image of the x axis, m[4] and m[5] that of the y axis. A rotation
        // of 90 gives c near 0 and s = -1, so the x axis turns to (0, -1), clockwise with y up.
        m.m[0] = c * _scaleX;
        m.m[1] = s * _scaleX;
        m.m[4] = -s * _scaleY;
        m.m[5] = c * _scaleY;
        // Moves the anchor onto position. For size 100 x 50, anchor (0.5, 0.5), position (200,
        // 100) and no rotation, the origin lands on (150, 75) at scale 1 and on (100, 50) at scale
        // 2.
        m.m[12] = position.x - (m.m[0] * anchor.x + m.m[4] * anchor.y);
        m.m[13] = position.y - (m.m[1] * anchor.x + m.m[5] * anchor.y);
        _transform = m;
        _transformDirty = false;
    }
    return _transform;
}

Mat4 Node::getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }

Mat4 Node::getNodeToWorldTransform() const {
    Mat4 t = getNodeToParentTransform();
    // Each ancestor multiplies from the left, so a point passes through the node's own matrix
    // first and the root's last.
    for (const Node* p = _parent; p; p = p->_parent) t = p->getNodeToParentTransform() * t;
    return t;
}

Mat4 Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().transformPoint(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().transformPoint(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    // Measured from the anchor: in a 100 x 50 node with a centred anchor, node point (60, 30)
    // becomes (10, 5).
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Rect Node::getBoundingBox() const {
    // The box is in the parent's space. Rotation can make any corner the outermost, so all four
    // are compared: a 100 x 50 node turned by 90 degrees gives a box about 50 wide and 100 high.
    const Mat4& t = getNodeToParentTransform();
    Vec2 corners[4] = {t.transformPoint(Vec2(0.f, 0.f)), t.transformPoint(Vec2(_contentSize.width, 0.f)),
                       t.transformPoint(Vec2(0.f, _contentSize.height)),
                       t.transformPoint(Vec2(_contentSize.width, _contentSize.height))};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// --- colour and opacity ----------------------------------------------------------------------------

void Node::setOpacity(uint8_t opacity) {
    // The node's own value is kept apart from the displayed one, which is derived from it each
    // time, so rounding does not build up over repeated changes.
    _realOpacity = opacity;
    uint8_t parentOpacity = (_parent && _parent->_cascadeOpacityEnabled) ? _parent->_displayedOpacity : 255;
    updateDisplayedOpacity(parentOpacity);
}

void Node::setColor(const Color3B& color) {
    _realColor = color;
    Color3B parentColor = (_parent && _parent->_cascadeColorEnabled) ? _parent->_displayedColor : Color3B::WHITE;
    updateDisplayedColor(parentColor);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    // The product is computed as int, so it does not overflow 8 bits, and the division rounds
    // down: 128 under a parent at 128 gives 16384 / 255 = 64.
    _displayedOpacity = static_cast<uint8_t>(_realOpacity * parentOpacity / 255);
    onDisplayedColorChanged();
    // Without cascading the descent ends here, since the children do not depend on this value.
    if (_cascadeOpacityEnabled) {
        for (auto& child : _children) child->updateDisplayedOpacity(_displayedOpacity);
    }
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    _displayedColor = Color3B(static_cast<uint8_t>(_realColor.r * parentColor.r / 255),
                              static_cast<uint8_t>(_realColor.g * parentColor.g / 255),
                              static_cast<uint8_t>(_realColor.b * parentColor.b / 255));
    onDisplayedColorChanged();
    if (_cascadeColorEnabled) {
        for (auto& child : _children) child->updateDisplayedColor(_displayedColor);
    }
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    if (_cascadeOpacityEnabled == enabled) return;
    _cascadeOpacityEnabled = enabled;
    // Switching off passes 255, which returns the children to their own opacity.
    uint8_t passed = enabled ? _displayedOpacity : 255;
    for (auto& child : _children) child->updateDisplayedOpacity(passed);
}

void Node::setCascadeColorEnabled(bool enabled) {
    if (_cascadeColorEnabled == enabled) return;
    _cascadeColorEnabled = enabled;
    Color3B passed = enabled ? _displayedColor : Color3B::WHITE;
    for (auto& child : _children) child->updateDisplayedColor(passed);
}

// --- drawing ---------------------------------------------------------------------------------------

uint32_t Node::processParentFlags(const Mat4& parentTransform, uint32_t parentFlags) {
    uint32_t flags = parentFlags;
    // Flags only gain bits on the way down, so a moved node marks its visited subtree as changed
    // even where the children's own matrices are not.
    if (_transformUpdated) flags |= FLAGS_TRANSFORM_DIRTY;
    // Always recomposed: the same node may be drawn under different parents' matrices (render targets).
    _modelViewTransform = parentTransform * getNodeToParentTransform();
    _transformUpdated = false;
    return flags;
}

void Node::visit(Renderer& renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    // A hidden node hides its whole subtree, and its change flag stays set until a later visit
    // draws it.
    if (!_visible) return;
    uint32_t flags = processParentFlags(parentTransform, parentFlags);
    sortAllChildren();
    // Keep this node and the list entries alive even if a draw call edits the tree.
    RefPtr<Node> self(this);
    // Relies on the sorted list: children with negative z are drawn first, so behind this node,
    // and the same index carries on with z 0 and up. With z -1, 0 and 3 the order is first child,
    // this node, then the other two.
    size_t i = 0;
    for (; i < _children.size(); ++i) {
        Node* child = _children[i].get();
        if (child->_localZOrder >= 0) break;
        child->visit(renderer, _modelViewTransform, flags);
    }
    draw(renderer, _modelViewTransform, flags);
    for (; i < _children.size(); ++i) _children[i]->visit(renderer, _modelViewTransform, flags);
}

void Node::draw(Renderer&, const Mat4&, uint32_t) {}

// --- life cycle ------------------------------------------------------------------------------------

void Node::onEnter() {
    // Set before the children are entered, so insertChild() enters a child that a callback adds.
    // The _running test below keeps a child from being entered twice.
    _running = true;
    std::vector<RefPtr<Node>> children = _children;
    for (auto& child : children) {
        if (child->_parent == this && !child->_running) child->onEnter();
    }
    // Back after a cleanup: scheduled paused here, running with the resume below.
    if (_wantsUpdate && !_scheduler->isUpdateScheduled(this)) _scheduler->scheduleUpdate(this, _updatePriority, true);
    // Comes last, so the children have entered before this node's own timers and listeners wake.
    resume();
}

void Node::onEnterTransitionDidFinish() {
    std::vector<RefPtr<Node>> children = _children;
    for (auto& child : children) {
        if (child->_parent == this) child->onEnterTransitionDidFinish();
    }
}

void Node::onExitTransitionDidStart() {
    std::vector<RefPtr<Node>> children = _children;
    for (auto& child : children) {
        if (child->_parent == this) child->onExitTransitionDidStart();
    }
}

void Node::onExit() {
    // Timers and listeners are only suspended and stay registered, so onEnter() can resume them.
    pause();
    _running = false;
    std::vector<RefPtr<Node>> children = _children;
    for (auto& child : children) {
        if (child->_parent == this && child->_running) child->onExit();
    }
}

void Node::cleanup() {
    // _wantsUpdate stays set, so onEnter() restores the per-frame update of a node that is added
    // again. Actions and keyed callbacks are not restored and must be started anew.
    stopAllActions();
    _scheduler->unscheduleAllForTarget(this);
    // Listeners stay (paused while off stage): a node that is kept, removed and added again, like a
    // scene that is replaced and shown later, keeps its touch and key handling. They go when it dies.
    std::vector<RefPtr<Node>> children = _children;
    for (auto& child : children) child->cleanup();
}

// --- time ------------------------------------------------------------------------------------------

void Node::setScheduler(Scheduler* scheduler) {
    if (!scheduler) return;
    // The mark keeps insertChild() and a parent's adoptScheduler() from replacing this choice.
    // Descendants without a scheduler of their own still follow this node.
    _ownScheduler = true;
    adoptScheduler(scheduler);
}

void Node::adoptScheduler(Scheduler* scheduler) {
    // A child without its own scheduler always shares its parent's: when this one already runs on
    // `scheduler`, so does the rest of the subtree that follows it.
    if (scheduler == _scheduler.get()) return;
    // Holds the old scheduler until the move is over, since _scheduler may be its last reference.
    RefPtr<Scheduler> keep = _scheduler;
    _scheduler->moveTarget(this, *scheduler);
    _scheduler = scheduler;
    std::vector<RefPtr<Node>> children = _children;
    for (auto& child : children) {
        if (!child->_ownScheduler) child->adoptScheduler(scheduler);
    }
}

// The manager comes from the node's current scheduler, so a node with its own scheduler has its
// actions managed there too.
ActionManager* Node::getActionManager() const { return _scheduler->getActionManager(); }

void Node::scheduleUpdate() { scheduleUpdateWithPriority(0); }

void Node::scheduleUpdateWithPriority(int priority) {
    // Remembered here as well, because cleanup() removes the scheduler's entry and onEnter() needs
    // the wish and the priority to register the node again.
    _wantsUpdate = true;
    _updatePriority = priority;
    _scheduler->scheduleUpdate(this, priority, !_running);
}

void Node::unscheduleUpdate() {
    _wantsUpdate = false;
    _scheduler->unscheduleUpdate(this);
}

void Node::update(float) {}

void Node::schedule(const Callback& callback, const std::string& key) { schedule(callback, 0.f, key); }

void Node::schedule(const Callback& callback, float interval, const std::string& key) {
    schedule(callback, interval, Scheduler::REPEAT_FOREVER, 0.f, key);
}

void Node::schedule(const Callback& callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    // A callback scheduled off stage starts paused and waits for the resume() in onEnter().
    _scheduler->schedule(callback, this, interval, repeat, delay, !_running, key);
}

void Node::scheduleOnce(const Callback& callback, float delay, const std::string& key) {
    // A repeat count of 0 asks for a single call, in contrast to REPEAT_FOREVER above.
    schedule(callback, 0.f, 0, delay, key);
}

void Node::unschedule(const std::string& key) { _scheduler->unschedule(key, this); }

bool Node::isScheduled(const std::string& key) const { return _scheduler->isScheduled(key, this); }

void Node::unscheduleAllCallbacks() {
    // Unlike cleanup(), this also drops the wish for update(), so onEnter() does not bring it
    // back.
    _wantsUpdate = false;
    _scheduler->unscheduleAllForTarget(this);
}

void Node::pause() {
    // Affects this node alone; onExit() reaches the children through its own loop.
    _scheduler->pauseTarget(this);
    if (_eventDispatcher) _eventDispatcher->pauseEventListenersForTarget(this);
}

void Node::resume() {
    _scheduler->resumeTarget(this);
    if (_eventDispatcher) _eventDispatcher->resumeEventListenersForTarget(this);
}

// --- actions ---------------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // An action serves one target at a time. Null tells the caller that nothing was started.
    if (action->getTarget()) {
        log("Node::runAction: the action is already running; refused");
        return nullptr;
    }
    // An action given to a node that is off stage or paused is added paused too.
    bool paused = !_running || _scheduler->isTargetPaused(this);
    getActionManager()->addAction(action, this, paused);
    return action;
}

void Node::stopAction(Action* action) { getActionManager()->removeAction(action); }

void Node::stopAllActions() { getActionManager()->removeAllActionsFromTarget(this); }

void Node::stopActionByTag(int tag) { getActionManager()->removeActionByTag(tag, this); }

void Node::stopAllActionsByTag(int tag) { getActionManager()->removeAllActionsByTag(tag, this); }

Action* Node::getActionByTag(int tag) const { return getActionManager()->getActionByTag(tag, this); }

size_t Node::getNumberOfRunningActions() const {
    return getActionManager()->getNumberOfRunningActionsInTarget(this);
}

}  // namespace engine
