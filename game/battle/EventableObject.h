#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "battle/Event.h"

// A small typed event channel that behaviour code subscribes to. Handlers of one type run in the
// order they subscribed; a type nobody subscribed to reaches nobody.
namespace zol {

class EventableObject {
public:
    using Handler = std::function<void(Event&)>;

    EventableObject() = default;
    EventableObject(const EventableObject&) = delete;
    EventableObject& operator=(const EventableObject&) = delete;
    virtual ~EventableObject() = default;

    virtual int32_t getInstanceId() const { return -1; }

    // Returns how many handlers the type has now. An empty handler is a programmer's mistake.
    int32_t addEventListener(uint32_t type, Handler handler);

    template <class T>
    int32_t addEventListener(uint32_t type, T* object, void (T::*member)(Event&)) {
        return addEventListener(type, [object, member](Event& e) { (object->*member)(e); });
    }

    // Handlers subscribed while the event is being dispatched hear only later events.
    void dispatchEvent(Event& event);

private:
    std::map<uint32_t, std::vector<Handler>> _listeners;
};

}  // namespace zol
