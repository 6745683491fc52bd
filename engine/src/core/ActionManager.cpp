/*
 * Steps the actions attached to nodes, one element per target, and stops each action once it
 * reports that it is done. _elements owns the elements in the order they were added, while
 * _byTarget finds the current one for a node. Removing takes effect at once, but leaves a null
 * slot or a dead element behind, because update() may be walking the same vectors further up the
 * call stack. purge() closes those gaps when no tick is running, which is what lets a callback out
 * of step() add, remove, pause or move actions.
 */
#include "engine/ActionManager.h"

#include <algorithm>

#include "engine/Action.h"
#include "engine/Log.h"
#include "engine/Node.h"

namespace engine {

struct ActionManager::Element {
    Node* target = nullptr;
    std::vector<RefPtr<Action>> actions;  // null slots are removed actions awaiting the purge
    bool paused = false;
    bool dead = false;  // the target has gone; purge drops the element

    // Null slots don't count: with slots {a, null, b} the result is 2, although actions.size() is
    // 3.
    size_t liveCount() const {
        return static_cast<size_t>(
            std::count_if(actions.begin(), actions.end(), [](const RefPtr<Action>& a) { return bool(a); }));
    }
};

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    for (auto& element : _elements) {
        for (auto& action : element->actions) {
            if (action) action->stop();
        }
    }
}

ActionManager::Element* ActionManager::find(const Node* target) const {
    auto it = _byTarget.find(target);
    return it == _byTarget.end() ? nullptr : it->second;
}

// The paused argument counts just when the target has no live action. If one is still there, the
// element keeps its own state, so adding a second action can't pause or wake the first.
void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    if (action->getTarget()) {
        log("ActionManager::addAction: the action is already running; ignored");
        return;
    }
    Element* element = find(target);
    if (!element) {
        auto created = std::make_unique<Element>();
        created->target = target;
        created->paused = paused;
        element = created.get();
        _elements.push_back(std::move(created));
        _byTarget[target] = element;
    } else if (element->liveCount() == 0) {
        element->paused = paused;  // an emptied element waiting for the purge counts as new
    }
    // The element takes its reference before the action starts, so the action is already owned and
    // findable while startWithTarget() runs.
    element->actions.emplace_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Element* element = find(action->getOriginalTarget());
    if (!element) return;
    for (auto& slot : element->actions) {
        if (slot.get() == action) {
            // The slot may hold the last reference, so keep carries the action through stop(). The
            // slot is emptied rather than erased, so the indexes of an update() in progress still
            // point at the same actions.
            RefPtr<Action> keep = std::move(slot);
            slot = nullptr;
            _needsPurge = true;
            keep->stop();
            break;
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Element* element = find(target);
    if (!element || tag == Action::INVALID_TAG) return;
    for (auto& slot : element->actions) {
        if (slot && slot->getTag() == tag) {
            removeAction(slot.get());
            return;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    Element* element = find(target);
    if (!element || tag == Action::INVALID_TAG) return;
    // Matches are gathered before the first removal, so stop() callbacks run when the walk over
    // the slots is already over.
    std::vector<Action*> matching;
    for (auto& slot : element->actions) {
        if (slot && slot->getTag() == tag) matching.push_back(slot.get());
    }
    for (Action* action : matching) removeAction(action);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Element* element = find(target);
    if (!element) return;
    std::vector<RefPtr<Action>> removed;
    // The element is emptied and unlinked before the first stop(). A callback that adds a new
    // action to the same target then gets a fresh element, and that action isn't swept away with
    // the old ones.
    removed.swap(element->actions);
    element->dead = true;
    _byTarget.erase(target);
    _needsPurge = true;
    for (auto& action : removed) {
        if (action) action->stop();
    }
}

void ActionManager::removeAllActions() {
    // Works on a copy of the target list, since stopping actions can add elements while the loop
    // runs.
    std::vector<Node*> targets = getTargets();
    for (Node* target : targets) removeAllActionsFromTarget(target);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Element* element = find(target);
    if (!element || tag == Action::INVALID_TAG) return nullptr;
    for (const auto& slot : element->actions) {
        if (slot && slot->getTag() == tag) return slot.get();
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Element* element = find(target);
    return element ? element->liveCount() : 0;
}

void ActionManager::pauseTarget(Node* target) {
    if (Element* element = find(target)) element->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* element = find(target)) element->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    Element* element = find(target);
    return element && element->paused;
}

std::vector<Node*> ActionManager::getTargets() const {
    std::vector<Node*> targets;
    for (const auto& element : _elements) {
        if (!element->dead && element->liveCount() > 0) targets.push_back(element->target);
    }
    return targets;
}

// Hands the actions over without stopping or restarting them, so they carry on where they were.
// The pause state travels along just when the other manager has no element for the target yet; an
// existing one keeps its own.
void ActionManager::moveTarget(Node* target, ActionManager& other) {
    if (&other == this) return;
    Element* element = find(target);
    if (!element) return;
    bool paused = element->paused;
    std::vector<RefPtr<Action>> actions;
    actions.swap(element->actions);
    element->dead = true;
    _byTarget.erase(target);
    _needsPurge = true;

    Element* destination = other.find(target);
    if (!destination) {
        auto created = std::make_unique<Element>();
        created->target = target;
        created->paused = paused;
        destination = created.get();
        other._elements.push_back(std::move(created));
        other._byTarget[target] = destination;
    }
    for (auto& action : actions) {
        if (action) destination->actions.push_back(std::move(action));
    }
}

void ActionManager::update(float dt) {
    // Removed actions and targets are unlinked at once; their slots go here, once a tick, so that
    // tearing down a scene of many nodes stays linear.
    purge();
    ++_ticking;
    // The count is taken up front, so targets added during this tick are first stepped in the next
    // one. The elements are heap objects, so the pointer below holds even if the vector grows.
    size_t elementCount = _elements.size();
    for (size_t i = 0; i < elementCount; ++i) {
        Element* element = _elements[i].get();
        if (element->dead || element->paused || element->actions.empty()) continue;
        // A step may drop the last outside reference to the node; this one keeps it alive until
        // its actions have been walked.
        RefPtr<Node> holdTarget(element->target);
        size_t actionCount = element->actions.size();
        // The fixed count leaves out actions added during the tick. The second test covers a
        // callback that empties the vector, as removing all actions or moving the target does.
        for (size_t j = 0; j < actionCount && j < element->actions.size(); ++j) {
            if (element->dead || element->paused) break;
            RefPtr<Action> action = element->actions[j];
            if (!action) continue;
            action->step(dt);
            // The slot is compared again after the step, because the action may have removed
            // itself. It has been stopped by then and must not be stopped twice.
            if (j < element->actions.size() && element->actions[j] == action && action->isDone()) {
                element->actions[j] = nullptr;
                _needsPurge = true;
                action->stop();
            }
        }
    }
    --_ticking;
    if (_ticking == 0) purge();
}

void ActionManager::purge() {
    if (!_needsPurge || _ticking > 0) return;
    for (auto& element : _elements) {
        auto& actions = element->actions;
        actions.erase(std::remove_if(actions.begin(), actions.end(), [](const RefPtr<Action>& a) { return !a; }),
                      actions.end());
    }
    auto drop = [this](const std::unique_ptr<Element>& element) {
        if (!element->dead && !element->actions.empty()) return false;
        auto it = _byTarget.find(element->target);
        // A target that was cleared and then used again has a newer element in the map. Only an
        // entry that still points to the element being dropped may go.
        if (it != _byTarget.end() && it->second == element.get()) _byTarget.erase(it);
        return true;
    };
    _elements.erase(std::remove_if(_elements.begin(), _elements.end(), drop), _elements.end());
    _needsPurge = false;
}

}  // namespace engine
