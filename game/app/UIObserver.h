#pragma once

#include "app/EventUI.h"
#include "engine/RefPtr.h"

namespace zol {

// The UI bus: every event goes through the engine's dispatcher to the one listener registered by
// init, and has been handled when the call returns. Handlers may send further events; those run
// nested. Data events refresh what shows the changed value; flow events move the battle on.
class UIObserver {
public:
    static UIObserver& instance();

    // Registers the bus's listener at fixed priority 1, for the life of the process (again after
    // the director's listeners were reset).
    void init();
    void handleUIDataEvent(EventUI& event);
    void handleUIFlowEvent(EventUI& event);

    // A payload-free event of the given kind; the type that does not apply is ignored (pass -1).
    void dispatchEventUI(EventUI::EventType eventType, int dataType, int flowType);
    // An event the sender has filled in (data events carry the written value).
    void dispatch(EventUI& event);

private:
    UIObserver() = default;
    static void battleStarted();
    static void countDownEnded();
    // The failure or time-out view asks to go on: a first run revives the hero.
    static void firstRunRevive();

    engine::RefPtr<EventListenerUI> _listener;
};

}  // namespace zol
