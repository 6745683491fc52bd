#include "app/UIObserver.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"

namespace zol {

UIObserver& UIObserver::instance() {
    static UIObserver observer;
    return observer;
}

void UIObserver::dispatchEventUI(EventUI::EventType eventType, int dataType, int flowType) {
    EventUI event(eventType);
    if (eventType == EventUI::EVENT_DATA) event.dataType = static_cast<EventUI::DataType>(dataType);
    if (eventType == EventUI::EVENT_FLOW) event.flowType = static_cast<EventUI::FlowType>(flowType);
    dispatch(event);
}

void UIObserver::dispatch(EventUI& event) { engine::Director::getInstance()->getEventDispatcher()->dispatchEvent(&event); }

}  // namespace zol
