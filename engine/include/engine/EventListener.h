#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/KeyCode.h"
#include "engine/Ref.h"

namespace engine {

class Node;
class Touch;
class EventCustom;

// Hears events of one kind (and, for custom events, one name). Registered with the event dispatcher
// either bound to a node (scene-graph priority: it follows the node's enter, exit, pause and resume
// and hears in front-to-back draw order) or with a fixed priority. Subclass and call init() from the
// subclass's own init to make new listener kinds.
class EventListener : public Ref {
public:
    enum class Type { TOUCH_ONE_BY_ONE, KEYBOARD, CUSTOM };

    // An autoreleased copy with the same callbacks, not registered.
    virtual EventListener* clone() const = 0;
    // Whether the listener can be registered (its callbacks are set).
    virtual bool checkAvailable() const = 0;

    Type getType() const { return _type; }
    // The name of the events it hears (the custom event name; fixed names for the other kinds).
    const std::string& getListenerID() const { return _listenerID; }

    // A disabled listener hears nothing until enabled again.
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }

    // For the dispatcher.
    bool isPaused() const { return _paused; }
    void setPaused(bool paused) { _paused = paused; }
    bool isRegistered() const { return _registered; }
    void setRegistered(bool registered) { _registered = registered; }
    Node* getSceneGraphNode() const { return _node; }
    void setSceneGraphNode(Node* node) { _node = node; }
    int getFixedPriority() const { return _fixedPriority; }
    void setFixedPriority(int priority) { _fixedPriority = priority; }
    // Calls the callback given to init (keyboard and custom kinds).
    void invoke(Event* event) const;

protected:
    EventListener() = default;
    bool init(Type type, const std::string& listenerID, std::function<void(Event*)> callback);

private:
    Type _type = Type::CUSTOM;
    std::string _listenerID;
    std::function<void(Event*)> _callback;
    bool _enabled = true;
    bool _paused = true;
    bool _registered = false;
    Node* _node = nullptr;
    int _fixedPriority = 0;
};

// One touch at a time: onTouchBegan returning true claims the touch, and then its moved, ended and
// cancelled calls come to this listener. With swallowing on, a claimed touch reaches no listener
// after this one.
class EventListenerTouchOneByOne : public EventListener {
public:
    static const std::string LISTENER_ID;

    static EventListenerTouchOneByOne* create();
    EventListenerTouchOneByOne* clone() const override;
    // Needs onTouchBegan.
    bool checkAvailable() const override;

    void setSwallowTouches(bool swallow) { _swallowTouches = swallow; }
    bool isSwallowTouches() const { return _swallowTouches; }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    // Touches this listener has claimed and not yet seen end (for the dispatcher).
    std::vector<Touch*>& claimedTouches() { return _claimedTouches; }

protected:
    bool init();

private:
    bool _swallowTouches = false;
    std::vector<Touch*> _claimedTouches;
};

class EventListenerKeyboard : public EventListener {
public:
    static const std::string LISTENER_ID;

    static EventListenerKeyboard* create();
    EventListenerKeyboard* clone() const override;
    // Needs at least one of the callbacks.
    bool checkAvailable() const override;

    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;

protected:
    bool init();
};

// Hears custom events of one name.
class EventListenerCustom : public EventListener {
public:
    static EventListenerCustom* create(const std::string& eventName,
                                       std::function<void(EventCustom*)> callback);
    EventListenerCustom* clone() const override;
    // Needs a callback.
    bool checkAvailable() const override;

protected:
    EventListenerCustom() = default;
    bool init(const std::string& eventName, std::function<void(EventCustom*)> callback);

    std::function<void(EventCustom*)> _onCustomEvent;
};

}  // namespace engine
