#pragma once

#include "app/EventUI.h"

namespace zol {

// The sending side of the UI bus: every event goes through the engine's dispatcher and has been
// handled when the call returns. Handlers may send further events; those run nested.
class UIObserver {
public:
    static UIObserver& instance();

    // A payload-free event of the given kind; the type that does not apply is ignored (pass -1).
    void dispatchEventUI(EventUI::EventType eventType, int dataType, int flowType);
    // An event the sender has filled in (data events carry the written value).
    void dispatch(EventUI& event);

private:
    UIObserver() = default;
};

}  // namespace zol
