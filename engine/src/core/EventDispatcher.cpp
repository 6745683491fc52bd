/*
 * Keeps event listeners by listener ID and delivers touch, key and custom events to them in
 * priority order. The host entry points turn raw input into events, dispatchEvent() picks the
 * path, and orderedListeners() supplies a sorted copy to walk. _dispatching counts nested
 * dispatches: while it is above zero, new listeners wait in _pending and removed ones are merely
 * marked, so the stored lists don't change under a running loop. purgeRemoved() settles both when
 * the outermost dispatch ends. A touch first has to be claimed in its began event, and later
 * events for it reach just the listeners that claimed it.
 */
#include "engine/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/EventListener.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Touch.h"

namespace engine {

namespace {

// Numbers the nodes of a tree in draw order (children below z 0, the node, the other children).
void numberInDrawOrder(Node* node, std::unordered_map<const Node*, int>& order, int& next) {
    // The loop below stops at the first child with z 0 or more, so it needs the children in sorted
    // order.
    node->sortAllChildren();
    const auto& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        numberInDrawOrder(children[i].get(), order, next);
    }
    // The node takes its number between the two groups. A root with leaf children at z -1, 0 and 2
    // gives 0 to the first child, 1 to the root, and 2 and 3 to the others.
    order[node] = next++;
    for (; i < children.size(); ++i) numberInDrawOrder(children[i].get(), order, next);
}

// The set contains the node itself as well as all its descendants.
void collectSubtree(Node* node, std::unordered_set<const Node*>& nodes) {
    nodes.insert(node);
    for (const auto& child : node->getChildren()) collectSubtree(child.get(), nodes);
}

// Compares pointers, and does nothing if the listener never claimed the touch, so it can be called
// for any listener.
void forgetTouch(EventListenerTouchOneByOne* listener, Touch* touch) {
    auto& claimed = listener->claimedTouches();
    claimed.erase(std::remove(claimed.begin(), claimed.end(), touch), claimed.end());
}

}  // namespace

EventDispatcher::EventDispatcher() = default;

// Listeners may be referenced from elsewhere and outlive the dispatcher. Clearing the flag lets
// them be registered again, and clearing the node leaves no pointer to it behind.
EventDispatcher::~EventDispatcher() {
    for (auto& [id, list] : _listeners) {
        for (auto& listener : list) {
            listener->setRegistered(false);
            listener->setSceneGraphNode(nullptr);
        }
    }
}

// --- registration ----------------------------------------------------------------------------------

void EventDispatcher::addListener(EventListener* listener) {
    // Takes a listener the callers have already checked, null included. The flag goes up even when
    // the listener has to wait in _pending, so a second registration is refused in the meantime.
    listener->setRegistered(true);
    if (_dispatching > 0) {
        _pending.emplace_back(listener);
    } else {
        _listeners[listener->getListenerID()].emplace_back(listener);
    }
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) {
        log("EventDispatcher: null listener or node; refused");
        return;
    }
    if (!listener->checkAvailable() || listener->isRegistered()) {
        log("EventDispatcher: listener unavailable or already registered; refused");
        return;
    }
    // The node is what marks a listener as scene-graph ordered; the priority of 0 is never
    // compared for it.
    listener->setSceneGraphNode(node);
    listener->setFixedPriority(0);
    // A listener on a node that isn't running yet starts out paused and stays silent until
    // resumeEventListenersForTarget() reaches it.
    listener->setPaused(!node->isRunning());
    addListener(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
    if (!listener) {
        log("EventDispatcher: null listener; refused");
        return;
    }
    // Negative values are heard before the scene graph and positive ones after it, which leaves 0
    // with no place of its own.
    if (fixedPriority == 0) {
        log("EventDispatcher: fixed priority 0 is kept for scene-graph order; refused");
        return;
    }
    if (!listener->checkAvailable() || listener->isRegistered()) {
        log("EventDispatcher: listener unavailable or already registered; refused");
        return;
    }
    listener->setSceneGraphNode(nullptr);
    listener->setFixedPriority(fixedPriority);
    listener->setPaused(false);
    addListener(listener);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                             std::function<void(EventCustom*)> callback) {
    EventListenerCustom* listener = EventListenerCustom::create(eventName, std::move(callback));
    if (!listener || !listener->checkAvailable()) return nullptr;
    // Priority 1 puts custom listeners behind the scene-graph ones. The registration holds a
    // reference, so the returned pointer is for a later removal and doesn't hand over ownership.
    addEventListenerWithFixedPriority(listener, 1);
    return listener;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->isRegistered()) return;
    // The lists may hold the last references, and the listener is still used after it has been
    // dropped from one of them.
    RefPtr<EventListener> keep(listener);
    // This flag silences the listener at once, even in the middle of a dispatch, because canHear()
    // tests it before each call.
    listener->setRegistered(false);
    listener->setSceneGraphNode(nullptr);
    // Claims go with the registration; otherwise a listener registered again later would still
    // answer to touches from before.
    if (auto* touch = dynamic_cast<EventListenerTouchOneByOne*>(listener)) touch->claimedTouches().clear();
    if (_dispatching > 0) return;  // dropped from the lists when the dispatch ends
    auto drop = [listener](std::vector<RefPtr<EventListener>>& list) {
        list.erase(std::remove(list.begin(), list.end(), listener), list.end());
    };
    auto it = _listeners.find(listener->getListenerID());
    if (it != _listeners.end()) {
        drop(it->second);
        if (it->second.empty()) _listeners.erase(it);
    }
    drop(_pending);
}

// Collects the matching listeners first and acts on them afterwards. The action may be
// removeEventListener(), which erases from the very lists searched here, and the references keep
// the listeners alive meanwhile.
void EventDispatcher::forEachTargetListener(Node* node, bool recursive,
                                            const std::function<void(EventListener*)>& action) {
    if (!node) return;
    std::unordered_set<const Node*> nodes;
    if (recursive) {
        collectSubtree(node, nodes);
    } else {
        nodes.insert(node);
    }
    std::vector<RefPtr<EventListener>> matching;
    for (auto& [id, list] : _listeners) {
        for (auto& listener : list) {
            // Fixed-priority listeners have a null node, which is never in the set, so they aren't
            // touched by calls for a target.
            if (listener->isRegistered() && nodes.count(listener->getSceneGraphNode())) matching.push_back(listener);
        }
    }
    for (auto& listener : _pending) {
        if (listener->isRegistered() && nodes.count(listener->getSceneGraphNode())) matching.push_back(listener);
    }
    for (auto& listener : matching) action(listener.get());
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    forEachTargetListener(node, recursive, [this](EventListener* l) { removeEventListener(l); });
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    std::vector<RefPtr<EventListener>> matching;
    auto it = _listeners.find(eventName);
    // Copied, because removing the last listener of an ID erases the whole map entry.
    if (it != _listeners.end()) matching = it->second;
    for (auto& listener : _pending) {
        if (listener->getListenerID() == eventName) matching.push_back(listener);
    }
    for (auto& listener : matching) removeEventListener(listener.get());
}

void EventDispatcher::removeAllEventListeners() {
    // Waiting listeners are included, so one added during the current dispatch doesn't turn up
    // after it.
    std::vector<RefPtr<EventListener>> all = _pending;
    for (auto& [id, list] : _listeners) all.insert(all.end(), list.begin(), list.end());
    for (auto& listener : all) removeEventListener(listener.get());
}

void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive) {
    forEachTargetListener(node, recursive, [](EventListener* l) { l->setPaused(true); });
}

void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive) {
    forEachTargetListener(node, recursive, [](EventListener* l) { l->setPaused(false); });
}

// Looks at registered listeners in both places, so during a dispatch the count already leaves out
// those just removed and includes those just added.
size_t EventDispatcher::getListenerCount(const std::string& listenerID) const {
    size_t count = 0;
    auto it = _listeners.find(listenerID);
    if (it != _listeners.end()) {
        count += static_cast<size_t>(std::count_if(it->second.begin(), it->second.end(),
                                                   [](const auto& l) { return l->isRegistered(); }));
    }
    for (const auto& listener : _pending) {
        if (listener->isRegistered() && listener->getListenerID() == listenerID) ++count;
    }
    return count;
}

bool EventDispatcher::hasEventListener(const std::string& listenerID) const {
    return getListenerCount(listenerID) > 0;
}

// --- ordering --------------------------------------------------------------------------------------

std::vector<RefPtr<EventListener>> EventDispatcher::orderedListeners(const std::string& listenerID) {
    // Builds the order as negative priorities, scene graph, then positive priorities. Fixed
    // priorities -5 and 3 with one node listener are heard as -5, node, 3. The result holds
    // references of its own, so callbacks are free to change the registrations while it is walked.
    std::vector<RefPtr<EventListener>> result;
    auto it = _listeners.find(listenerID);
    if (it == _listeners.end()) return result;

    std::vector<RefPtr<EventListener>> below, graph, above;
    for (auto& listener : it->second) {
        if (!listener->isRegistered()) continue;
        if (listener->getSceneGraphNode()) {
            graph.push_back(listener);
        } else if (listener->getFixedPriority() < 0) {
            below.push_back(listener);
        } else {
            above.push_back(listener);
        }
    }
    auto byPriority = [](const RefPtr<EventListener>& a, const RefPtr<EventListener>& b) {
        return a->getFixedPriority() < b->getFixedPriority();
    };
    // The stable sort lets listeners of equal priority be heard in the order they were registered.
    std::stable_sort(below.begin(), below.end(), byPriority);
    std::stable_sort(above.begin(), above.end(), byPriority);

    if (!graph.empty()) {
        // Only nodes of the running scene take part; the front-most (drawn last) hears first.
        std::unordered_map<const Node*, int> order;
        int next = 0;
        // The numbering is made afresh for each dispatch, so it follows changes in the tree.
        // Without a running scene the map stays empty and no scene-graph listener is called.
        if (Scene* scene = Director::getInstance()->getRunningScene()) numberInDrawOrder(scene, order, next);
        std::vector<std::pair<int, RefPtr<EventListener>>> ranked;
        for (auto& listener : graph) {
            auto found = order.find(listener->getSceneGraphNode());
            // Nodes outside the running scene have no number, so their listeners are left out of
            // this dispatch but stay registered.
            if (found != order.end()) ranked.emplace_back(found->second, listener);
        }
        // Higher numbers are drawn later and so come first. Listeners on the same node share a
        // number and keep their registration order.
        std::stable_sort(ranked.begin(), ranked.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        graph.clear();
        for (auto& [rank, listener] : ranked) graph.push_back(listener);
    }

    result.reserve(below.size() + graph.size() + above.size());
    result.insert(result.end(), below.begin(), below.end());
    result.insert(result.end(), graph.begin(), graph.end());
    result.insert(result.end(), above.begin(), above.end());
    return result;
}

void EventDispatcher::purgeRemoved() {
    // An inner dispatch must leave the lists alone while an outer one is still going; the
    // outermost call does the work.
    if (_dispatching > 0) return;
    for (auto it = _listeners.begin(); it != _listeners.end();) {
        auto& list = it->second;
        list.erase(std::remove_if(list.begin(), list.end(), [](const auto& l) { return !l->isRegistered(); }),
                   list.end());
        // Erasing invalidates the iterator, so the loop goes on from the one that erase() returns.
        // IDs without listeners don't stay in the map.
        it = list.empty() ? _listeners.erase(it) : std::next(it);
    }
    std::vector<RefPtr<EventListener>> pending;
    pending.swap(_pending);
    for (auto& listener : pending) {
        // A listener added and removed again within the same dispatch is no longer registered, and
        // is dropped here.
        if (listener->isRegistered()) _listeners[listener->getListenerID()].push_back(listener);
    }
}

// --- dispatching -----------------------------------------------------------------------------------

namespace {

// Asked right before each call rather than once up front, because an earlier callback may have
// removed, disabled or paused a listener that is next in line.
bool canHear(const EventListener& listener) {
    return listener.isRegistered() && listener.isEnabled() && !listener.isPaused();
}

}  // namespace

void EventDispatcher::dispatchEvent(Event* event) {
    if (!event) return;
    // Touches leave before the _enabled test. Their own path checks it for each listener, so a
    // touch that ends while dispatching is disabled still has its claims released.
    if (event->getType() == Event::Type::TOUCH) {
        dispatchTouchEvent(static_cast<EventTouch*>(event));
        return;
    }
    if (!_enabled) return;
    const std::string& id = event->getType() == Event::Type::KEYBOARD
                                ? EventListenerKeyboard::LISTENER_ID
                                : static_cast<EventCustom*>(event)->getEventName();
    std::vector<RefPtr<EventListener>> listeners = orderedListeners(id);
    ++_dispatching;
    for (auto& listener : listeners) {
        if (!canHear(*listener)) continue;
        // The callback may remove the node from the tree; this reference keeps the current target
        // valid until the call returns.
        RefPtr<Node> holdNode(listener->getSceneGraphNode());
        event->setCurrentTarget(holdNode.get());
        listener->invoke(event);
        if (event->isStopped()) break;
    }
    // The target is reset so that the event doesn't keep a pointer to a node that is no longer
    // held.
    event->setCurrentTarget(nullptr);
    --_dispatching;
    purgeRemoved();
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    // The event lives on the stack and delivery is immediate, so a callback must not keep the
    // event pointer. userData is passed on as it is.
    EventCustom event(eventName);
    event.setUserData(userData);
    dispatchEvent(&event);
}

void EventDispatcher::dispatchTouchEvent(EventTouch* event) {
    std::vector<RefPtr<EventListener>> listeners = orderedListeners(EventListenerTouchOneByOne::LISTENER_ID);
    EventTouch::EventCode code = event->getEventCode();
    // Both codes finish a touch, so both give up its claims.
    bool ending = code == EventTouch::EventCode::ENDED || code == EventTouch::EventCode::CANCELLED;
    ++_dispatching;
    for (Touch* touch : event->getTouches()) {
        // A callback may cancel the touch and drop it from _activeTouches; this keeps it valid
        // through the rest of the loop.
        RefPtr<Touch> holdTouch(touch);
        for (auto& base : listeners) {
            auto* listener = static_cast<EventListenerTouchOneByOne*>(base.get());
            if (!_enabled || !canHear(*listener)) continue;
            RefPtr<Node> holdNode(listener->getSceneGraphNode());
            event->setCurrentTarget(holdNode.get());
            bool claimed = false;
            if (code == EventTouch::EventCode::BEGAN) {
                if (listener->onTouchBegan && listener->onTouchBegan(touch, event)) {
                    claimed = true;
                    // The callback may have removed its own listener, which cleared the claims.
                    // Adding one now would leave it on an unregistered listener, though the touch
                    // still counts as claimed for swallowing below.
                    if (listener->isRegistered()) listener->claimedTouches().push_back(touch);
                }
            } else {
                auto& owned = listener->claimedTouches();
                claimed = std::find(owned.begin(), owned.end(), touch) != owned.end();
                if (claimed) {
                    // Released before the callback, so code in there already finds the touch given
                    // up.
                    if (ending) forgetTouch(listener, touch);
                    switch (code) {
                        case EventTouch::EventCode::MOVED:
                            if (listener->onTouchMoved) listener->onTouchMoved(touch, event);
                            break;
                        case EventTouch::EventCode::ENDED:
                            if (listener->onTouchEnded) listener->onTouchEnded(touch, event);
                            break;
                        case EventTouch::EventCode::CANCELLED:
                            if (listener->onTouchCancelled) listener->onTouchCancelled(touch, event);
                            break;
                        case EventTouch::EventCode::BEGAN:
                            break;
                    }
                }
            }
            // Stopping the event ends the delivery for its remaining touches as well, by way of
            // the second test after the cleanup.
            if (event->isStopped()) break;
            // Swallowing ends just this touch's round. If the front listener claims and swallows a
            // began, those behind it never see it, can't claim it, and so get none of its later
            // moves or its end.
            if (claimed && listener->isSwallowTouches()) break;
        }
        if (ending) {
            // No listener may keep a touch that is over, paused ones included.
            for (auto& base : listeners) forgetTouch(static_cast<EventListenerTouchOneByOne*>(base.get()), touch);
        }
        if (event->isStopped()) break;
    }
    event->setCurrentTarget(nullptr);
    --_dispatching;
    purgeRemoved();
}

// --- host entry points -----------------------------------------------------------------------------

void EventDispatcher::handleTouchBegan(int id, const Vec2& location) {
    // An ID that is still down means its end never arrived. The old touch is cancelled at its last
    // place first, so its claimants let go before a new Touch takes over the ID.
    if (_activeTouches.count(id)) handleTouchCancelled(id, _activeTouches[id]->getLocation());
    RefPtr<Touch> touch = adoptRef(new Touch(id, location));
    _activeTouches[id] = touch;
    EventTouch event(EventTouch::EventCode::BEGAN, {touch.get()});
    dispatchEvent(&event);
}

void EventDispatcher::handleTouchMoved(int id, const Vec2& location) {
    auto it = _activeTouches.find(id);
    if (it == _activeTouches.end()) return;
    // The local reference outlives a callback that cancels the touch and so erases the map entry.
    RefPtr<Touch> touch = it->second;
    touch->setLocation(location);
    EventTouch event(EventTouch::EventCode::MOVED, {touch.get()});
    dispatchEvent(&event);
}

void EventDispatcher::handleTouchEnded(int id, const Vec2& location) {
    auto it = _activeTouches.find(id);
    if (it == _activeTouches.end()) return;
    RefPtr<Touch> touch = it->second;
    // The entry goes before the event is sent. A callback that calls cancelAllTouches() then
    // doesn't find this touch and can't finish it twice, and the ID is free for a new began.
    _activeTouches.erase(it);
    touch->setLocation(location);
    EventTouch event(EventTouch::EventCode::ENDED, {touch.get()});
    dispatchEvent(&event);
}

void EventDispatcher::handleTouchCancelled(int id, const Vec2& location) {
    auto it = _activeTouches.find(id);
    // Unknown IDs are ignored, so a cancel that comes after the end has no effect.
    if (it == _activeTouches.end()) return;
    RefPtr<Touch> touch = it->second;
    _activeTouches.erase(it);
    touch->setLocation(location);
    EventTouch event(EventTouch::EventCode::CANCELLED, {touch.get()});
    dispatchEvent(&event);
}

void EventDispatcher::cancelAllTouches() {
    std::vector<std::pair<int, Vec2>> down;
    // IDs and places are copied first, because each cancel erases its entry from the map being
    // read.
    for (auto& [id, touch] : _activeTouches) down.emplace_back(id, touch->getLocation());
    for (auto& [id, location] : down) handleTouchCancelled(id, location);
}

void EventDispatcher::handleKey(KeyCode keyCode, bool pressed) {
    EventKeyboard event(keyCode, pressed);
    dispatchEvent(&event);
}

}  // namespace engine
