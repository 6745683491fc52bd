#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/KeyCode.h"
#include "engine/RefPtr.h"

namespace engine {

class Event;
class EventCustom;
class EventListener;
class EventListenerCustom;
class EventTouch;
class Node;
class Touch;

// Delivers events to listeners in priority order: fixed priorities below 0 (lower first), then the
// listeners bound to nodes in front-to-back draw order of the running scene, then fixed priorities
// above 0. Equal fixed priorities hear in the order they were added; so do several listeners bound
// to one node. Visibility plays no part (a hidden node's listeners hear; pause or disable them).
// A stopped event goes no further, for touches whether or not the listener claimed it: a modal
// backdrop stops the began and returns false. A touch that ends or is cancelled is let go by every
// claimer, also by those a stopped end never reached. The director owns the one the game uses.
//
// Bad input, and what happens:
// - Adding a null or unavailable listener, one that is already registered, a fixed priority of 0
//   (reserved for scene-graph order) or a null node: refused with a log line.
// - Listeners added while an event is being dispatched hear from the next event on; removed ones
//   hear nothing more, at once. A listener and its node are kept alive while called.
// - A listener whose node was removed from the scene is paused until the node enters again, and
//   dropped when the node dies; removing a listener that is not registered does nothing.
// - Touch entry points: a moved, ended or cancelled touch with an id that never began is ignored;
//   a began with an id already down cancels the old touch first.
class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    // A custom listener at fixed priority 1; returns it (or null for an empty callback).
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                std::function<void(EventCustom*)> callback);

    void removeEventListener(EventListener* listener);
    // The listeners bound to the node (and, when recursive, to its descendants).
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeCustomEventListeners(const std::string& eventName);
    void removeAllEventListeners();

    void pauseEventListenersForTarget(Node* node, bool recursive = false);
    void resumeEventListenersForTarget(Node* node, bool recursive = false);

    // A disabled dispatcher delivers nothing.
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }

    void dispatchEvent(Event* event);
    // Dispatches an EventCustom of that name carrying the payload; synchronous.
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

    // Host entry points: one touch by id, location in design coordinates (y up).
    void handleTouchBegan(int id, const Vec2& location);
    void handleTouchMoved(int id, const Vec2& location);
    void handleTouchEnded(int id, const Vec2& location);
    void handleTouchCancelled(int id, const Vec2& location);
    // Cancels every touch that is down (the app went to the background).
    void cancelAllTouches();
    void handleKey(KeyCode keyCode, bool pressed);

    // Listeners registered for the id (custom event name or a listener kind's LISTENER_ID).
    size_t getListenerCount(const std::string& listenerID) const;
    bool hasEventListener(const std::string& listenerID) const;

private:
    void addListener(EventListener* listener);
    std::vector<RefPtr<EventListener>> orderedListeners(const std::string& listenerID);
    void dispatchTouchEvent(EventTouch* event);
    void forEachTargetListener(Node* node, bool recursive, const std::function<void(EventListener*)>& action);
    void purgeRemoved();

    bool _enabled = true;
    int _dispatching = 0;
    std::map<std::string, std::vector<RefPtr<EventListener>>> _listeners;  // by listener id, in adding order
    std::vector<RefPtr<EventListener>> _pending;                           // added while dispatching
    std::map<int, RefPtr<Touch>> _activeTouches;
};

}  // namespace engine
