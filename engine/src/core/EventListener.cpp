/*
 * Ties user callbacks to an event type and a listener ID. Touch and keyboard listeners use a fixed
 * ID, while a custom one uses its event name. Keyboard and custom listeners hand the base class a
 * lambda that casts the event and forwards it, so invoke() reaches the user's function. After
 * create(), touch and key callbacks are assigned as members, and checkAvailable() tells whether
 * enough of them are set.
 */
#include "engine/EventListener.h"

#include "engine/Factory.h"

namespace engine {

const std::string EventListenerTouchOneByOne::LISTENER_ID = "__touch_one_by_one";
const std::string EventListenerKeyboard::LISTENER_ID = "__keyboard";

bool EventListener::init(Type type, const std::string& listenerID, std::function<void(Event*)> callback) {
    _type = type;
    _listenerID = listenerID;
    _callback = std::move(callback);
    return true;
}

void EventListener::invoke(Event* event) const {
    // An empty callback, as a touch listener has, makes this a no-op; calling an empty
    // std::function would throw.
    if (_callback) _callback(event);
}

// --- touch -----------------------------------------------------------------------------------------

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* listener = new EventListenerTouchOneByOne();
    return finishCreate(listener, listener->init());
}

bool EventListenerTouchOneByOne::init() {
    // The dispatcher calls the four touch callbacks itself.
    return EventListener::init(Type::TOUCH_ONE_BY_ONE, LISTENER_ID, nullptr);
}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::clone() const {
    // Going through create() gives the copy its own base state, so only the callbacks and the
    // swallow flag are carried over.
    EventListenerTouchOneByOne* copy = create();
    if (!copy) return nullptr;
    copy->onTouchBegan = onTouchBegan;
    copy->onTouchMoved = onTouchMoved;
    copy->onTouchEnded = onTouchEnded;
    copy->onTouchCancelled = onTouchCancelled;
    copy->_swallowTouches = _swallowTouches;
    return copy;
}

// A touch listener needs onTouchBegan; the other three callbacks alone do not make it usable.
bool EventListenerTouchOneByOne::checkAvailable() const { return bool(onTouchBegan); }

// --- keyboard --------------------------------------------------------------------------------------

EventListenerKeyboard* EventListenerKeyboard::create() {
    auto* listener = new EventListenerKeyboard();
    return finishCreate(listener, listener->init());
}

bool EventListenerKeyboard::init() {
    // The lambda reads the key callbacks when an event arrives, so they may be set or replaced
    // after create(). It holds a raw this, which is why clone() builds a new listener: a copied
    // lambda would still call the source.
    return EventListener::init(Type::KEYBOARD, LISTENER_ID, [this](Event* event) {
        auto* key = static_cast<EventKeyboard*>(event);
        if (key->isPressed()) {
            if (onKeyPressed) onKeyPressed(key->getKeyCode(), event);
        } else if (onKeyReleased) {
            onKeyReleased(key->getKeyCode(), event);
        }
    });
}

EventListenerKeyboard* EventListenerKeyboard::clone() const {
    EventListenerKeyboard* copy = create();
    if (!copy) return nullptr;
    copy->onKeyPressed = onKeyPressed;
    copy->onKeyReleased = onKeyReleased;
    return copy;
}

bool EventListenerKeyboard::checkAvailable() const { return onKeyPressed || onKeyReleased; }

// --- custom ----------------------------------------------------------------------------------------

EventListenerCustom* EventListenerCustom::create(const std::string& eventName,
                                                 std::function<void(EventCustom*)> callback) {
    auto* listener = new EventListenerCustom();
    return finishCreate(listener, listener->init(eventName, std::move(callback)));
}

bool EventListenerCustom::init(const std::string& eventName, std::function<void(EventCustom*)> callback) {
    _onCustomEvent = std::move(callback);
    return EventListener::init(Type::CUSTOM, eventName, [this](Event* event) {
        if (_onCustomEvent) _onCustomEvent(static_cast<EventCustom*>(event));
    });
}

// Running init() again binds the new lambda to the copy.
EventListenerCustom* EventListenerCustom::clone() const { return create(getListenerID(), _onCustomEvent); }

bool EventListenerCustom::checkAvailable() const { return bool(_onCustomEvent); }

}  // namespace engine
