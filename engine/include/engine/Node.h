#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Geometry.h"
#include "engine/Mat4.h"
#include "engine/Ref.h"
#include "engine/RefPtr.h"

namespace engine {

class Renderer;
class Scene;
class Scheduler;
class ActionManager;
class Action;
class EventDispatcher;

// Bits of the flags handed down through visit() and draw().
enum NodeFlags : uint32_t {
    FLAGS_TRANSFORM_DIRTY = 1u << 0,  // this node's world transform changed since the last visit
    FLAGS_CONTENT_SIZE_DIRTY = 1u << 1,
};

// A scene-graph node. Children are kept in order of local z, then of arrival. A node runs its
// updates, timers and actions on its scheduler, and its touch and key listeners follow its enter,
// exit, pause and resume. The scheduler is the director's until one is set; setting one carries the
// node's subtree along, and a child added later takes its parent's, except nodes that were given
// a scheduler of their own (those keep it, and their subtrees follow them).
//
// Bad input, and what happens:
// - addChild of null, of a node that already has a parent, of the node itself or of one of its
//   ancestors: refused with a log line; nothing changes.
// - A node removed (even destroyed) during its own update, timer, action or touch callback: the
//   caller holds a reference for the duration of the callback, so it dies right after it.
// - runAction on a node that is not running (not in a running scene): the action is kept paused
//   and starts when the node enters. runAction(null) is ignored.
// - removeChild of a node that is not a child: nothing happens.
class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    static Node* create();

    ~Node() override;

    virtual bool init();

    // --- children -----------------------------------------------------------------------------------
    // addChild(child) keeps the child's own local z and tag.
    void addChild(Node* child);
    void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);

    // Children in the order they were added; call sortAllChildren() first for draw order.
    const std::vector<RefPtr<Node>>& getChildren() const { return _children; }
    size_t getChildrenCount() const { return _children.size(); }
    // Sorts children by local z, then arrival, when the order changed. visit() does this itself.
    void sortAllChildren();

    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    Node* getParent() const { return _parent; }
    // The scene this node is under, or null.
    Scene* getScene() const;

    // With cleanup, the removed node's actions, timers and updates are dropped (see cleanup()).
    void removeFromParent();
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);

    void setLocalZOrder(int z);
    int getLocalZOrder() const { return _localZOrder; }
    uint32_t getOrderOfArrival() const { return _orderOfArrival; }

    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }
    void setName(const std::string& name) { _name = name; }
    const std::string& getName() const { return _name; }
    // A reference kept for the owner's use (released with the node).
    void setUserObject(Ref* object) { _userObject = object; }
    Ref* getUserObject() const { return _userObject.get(); }
    void setUserData(void* data) { _userData = data; }
    void* getUserData() const { return _userData; }

    // --- geometry ----------------------------------------------------------------------------------
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return _position; }
    void setPositionX(float x) { setPosition(Vec2(x, _position.y)); }
    void setPositionY(float y) { setPosition(Vec2(_position.x, y)); }
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }

    // Normalised (0..1) point of the content box that sits at the position and that rotation and
    // scale turn around.
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return _anchorPoint; }
    Vec2 getAnchorPointInPoints() const;
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return _contentSize; }
    // When set, the position is that of the bottom-left corner whatever the anchor (scenes, layers).
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchorPointForPosition; }

    virtual void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    // The x scale (meaningful when both scales are equal).
    float getScale() const { return _scaleX; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    // Degrees, clockwise.
    virtual void setRotation(float degrees);
    float getRotation() const { return _rotation; }

    virtual void setVisible(bool visible);
    bool isVisible() const { return _visible; }

    // Parent space from node space: translate(position) * rotate * scale * translate(-anchor).
    const Mat4& getNodeToParentTransform() const;
    Mat4 getParentToNodeTransform() const;
    Mat4 getNodeToWorldTransform() const;
    Mat4 getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // As above, with the anchor point of this node as the origin of node space.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    // The content box in parent space (axis-aligned around the transformed corners).
    Rect getBoundingBox() const;

    // --- colour and opacity ------------------------------------------------------------------------
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return _realOpacity; }
    uint8_t getDisplayedOpacity() const { return _displayedOpacity; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return _realColor; }
    const Color3B& getDisplayedColor() const { return _displayedColor; }
    // With cascading on, the children's displayed values are multiplied by this node's.
    void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return _cascadeOpacityEnabled; }
    void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return _cascadeColorEnabled; }
    // Recomputes the displayed values from the parent's and passes them on to the children.
    void updateDisplayedOpacity(uint8_t parentOpacity);
    void updateDisplayedColor(const Color3B& parentColor);

    // --- drawing -----------------------------------------------------------------------------------
    // Skips invisible nodes; transform = parent * node-to-parent; visits children with z < 0, then
    // draw(), then the other children.
    virtual void visit(Renderer& renderer, const Mat4& parentTransform, uint32_t parentFlags);
    virtual void draw(Renderer& renderer, const Mat4& transform, uint32_t flags);

    // --- life cycle --------------------------------------------------------------------------------
    // onEnter: the node is running, its children enter, then its updates, timers, actions and
    // listeners resume. onExit: they pause, then the children exit. Subclasses call the base.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Done with what the node was doing (a replaced scene, a node removed with cleanup): drops the
    // actions and timers of this node and of its children, and takes their per-frame updates off
    // the scheduler, so that nothing of a dropped subtree is held there. What a node is rather
    // than does stays: a node that asked for scheduleUpdate (and did not unschedule it) gets its
    // update back when it enters again, so a kept scene that runs again animates as before; its
    // event listeners stay registered too, paused while the node is off stage, and go when it dies.
    virtual void cleanup();
    bool isRunning() const { return _running; }

    // --- time --------------------------------------------------------------------------------------
    // Gives this node its own scheduler: moves its updates, timers and actions to it (and its
    // action manager), keeping their state, and does the same for every descendant that has not
    // been given one of its own. Null is ignored.
    virtual void setScheduler(Scheduler* scheduler);
    Scheduler* getScheduler() const { return _scheduler.get(); }
    ActionManager* getActionManager() const;
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher; }

    // Per-frame update(dt) on the node's scheduler (priority 0 unless given), until
    // unscheduleUpdate or unscheduleAllCallbacks; it survives cleanup (see there).
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt);

    // Timers keyed by name per node; scheduling an existing key again changes its timing.
    // repeat counts the runs after the first; REPEAT_FOREVER (the default) never stops.
    using Callback = std::function<void(float)>;
    void schedule(const Callback& callback, const std::string& key);
    void schedule(const Callback& callback, float interval, const std::string& key);
    void schedule(const Callback& callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void scheduleOnce(const Callback& callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();

    // Pauses / resumes this node's updates, timers, actions and listeners (not its children's).
    virtual void pause();
    virtual void resume();

    // --- actions -----------------------------------------------------------------------------------
    // Returns the action (now owned by the action manager) or null.
    Action* runAction(Action* action);
    void stopAction(Action* action);
    void stopAllActions();
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

protected:
    Node();

    // Called when the displayed colour or opacity may have changed (refresh vertex colours here).
    virtual void onDisplayedColorChanged() {}
    // The world transform changed flag for a child visit, from the parent's flags and own state.
    uint32_t processParentFlags(const Mat4& parentTransform, uint32_t parentFlags);
    const Mat4& getModelViewTransform() const { return _modelViewTransform; }

private:
    bool canAdopt(const Node* child) const;
    void insertChild(Node* child, int localZOrder);
    void detachChild(size_t index, bool cleanup);
    void markTransformDirty();
    bool isAncestorOf(const Node* node) const;
    // Moves this node and the descendants without a scheduler of their own to `scheduler`.
    void adoptScheduler(Scheduler* scheduler);

    Node* _parent = nullptr;
    std::vector<RefPtr<Node>> _children;
    bool _reorderChildDirty = false;

    int _localZOrder = 0;
    uint32_t _orderOfArrival = 0;
    int _tag = INVALID_TAG;
    std::string _name;
    RefPtr<Ref> _userObject;
    void* _userData = nullptr;

    Vec2 _position;
    Vec2 _anchorPoint;
    Size _contentSize;
    bool _ignoreAnchorPointForPosition = false;
    float _scaleX = 1.f;
    float _scaleY = 1.f;
    float _rotation = 0.f;
    bool _visible = true;

    mutable Mat4 _transform;
    mutable bool _transformDirty = true;
    bool _transformUpdated = true;  // since the last visit
    Mat4 _modelViewTransform;

    uint8_t _realOpacity = 255;
    uint8_t _displayedOpacity = 255;
    Color3B _realColor = Color3B::WHITE;
    Color3B _displayedColor = Color3B::WHITE;
    bool _cascadeOpacityEnabled = false;
    bool _cascadeColorEnabled = false;

    bool _running = false;
    RefPtr<Scheduler> _scheduler;
    bool _ownScheduler = false;  // given by setScheduler, not taken from the parent
    bool _wantsUpdate = false;   // scheduleUpdate was asked for: restored on enter after a cleanup
    int _updatePriority = 0;
    EventDispatcher* _eventDispatcher = nullptr;
};

}  // namespace engine
