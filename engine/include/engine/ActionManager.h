#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/RefPtr.h"

namespace engine {

class Action;
class Node;

// Runs the actions of nodes; each scheduler owns one and ticks it first in every tick. Targets are
// not retained while they have actions (a node stops its actions when it dies) but are retained
// while their actions step, so an action may remove its own node.
//
// Bad input, and what happens: a null action or target, or an action that is already running, is
// ignored; removing an action that is not running does nothing; actions added or removed while the
// manager ticks are safe (an added action makes its first step in the next tick).
class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts the action on the target (startWithTarget) and keeps it until it is done. `paused`
    // applies when the target has no actions yet; otherwise the target's pause state is kept.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;
    // Targets with at least one action.
    std::vector<Node*> getTargets() const;

    // Steps every action of every target that is not paused; finished actions are stopped and dropped.
    void update(float dt);

    // Hands the target's actions over to another manager, keeping their progress and pause state.
    void moveTarget(Node* target, ActionManager& other);

private:
    struct Element;
    Element* find(const Node* target) const;
    void purge();

    std::vector<std::unique_ptr<Element>> _elements;
    std::unordered_map<const Node*, Element*> _byTarget;
    int _ticking = 0;
    bool _needsPurge = false;
};

}  // namespace engine
