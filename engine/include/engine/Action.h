#pragma once

#include "engine/Ref.h"

namespace engine {

class Node;

// Something that changes a node over time. Actions are built by `create` factories (autoreleased),
// run with Node::runAction, and copied with clone(): a prebuilt action can be handed out as a copy.
// An action runs on one node at a time; run a clone to run it on another.
class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    // An autoreleased copy, not started.
    virtual Action* clone() const = 0;
    // An autoreleased action that undoes this one, or null when there is none.
    virtual Action* reverse() const { return nullptr; }

    virtual bool isDone() const { return true; }
    // Binds the action to its node and takes its start values; called by the action manager.
    virtual void startWithTarget(Node* target);
    // Unbinds from the node; called when the action is done or removed.
    virtual void stop();
    // Advances by dt seconds.
    virtual void step(float dt) = 0;
    // Applies progress t (0 at the start, 1 at the end; easings may leave the range in between).
    virtual void update(float t);

    Node* getTarget() const { return _target; }
    void setTarget(Node* target) { _target = target; }
    Node* getOriginalTarget() const { return _originalTarget; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }

protected:
    Action() = default;

    Node* _target = nullptr;
    Node* _originalTarget = nullptr;
    int _tag = INVALID_TAG;
};

// An action with a known duration in seconds.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return _duration; }
    void setDuration(float duration) { _duration = duration; }
    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override { return nullptr; }

protected:
    FiniteTimeAction() = default;
    float _duration = 0.f;
};

}  // namespace engine
