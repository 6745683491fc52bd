#include "battle/EventableObject.h"

#include <cassert>
#include <utility>

namespace zol {

int32_t EventableObject::addEventListener(uint32_t type, Handler handler) {
    assert(handler);
    auto& list = _listeners[type];
    list.push_back(std::move(handler));
    return static_cast<int32_t>(list.size());
}

void EventableObject::dispatchEvent(Event& event) {
    if (_listeners.empty()) return;
    auto it = _listeners.find(event.type);
    if (it == _listeners.end()) return;
    // A handler may subscribe more handlers, which can move the list: call a copy, by index.
    const size_t count = it->second.size();
    for (size_t i = 0; i < count; ++i) {
        Handler handler = it->second[i];
        handler(event);
    }
}

}  // namespace zol
