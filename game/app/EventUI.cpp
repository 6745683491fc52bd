/*
 * Maps stored keys to data events and wraps a typed callback in the engine's custom listener,
 * which passes on only events that really are EventUI objects.
 */
#include "app/EventUI.h"

#include "engine/Factory.h"

namespace zol {

EventUI::DataType EventUI::dataTypeForKey(const std::string& key) {
    if (key == "levelProgress") return DATA_LEVEL_PROGRESS;
    if (key == "weaponId") return DATA_WEAPON_ID;
    if (key == "maxCombo") return DATA_MAX_COMBO;
    if (key == "level") return DATA_HERO_LEVEL;
    if (key == "levelPass") return DATA_LEVEL_PASS;
    // Unknown keys end here too, so a new hero key needs its own line above.
    return DATA_CASH;
}

EventListenerUI* EventListenerUI::create(Callback callback) {
    auto* listener = new EventListenerUI();
    return engine::finishCreate(listener, listener->init(std::move(callback)));
}

bool EventListenerUI::init(Callback callback) {
    _onEventUI = std::move(callback);
    // A plain custom event sent under the bus's name is not ours to read.
    return EventListenerCustom::init(EventUI::EVENT_NAME, [this](engine::EventCustom* event) {
        auto* ui = dynamic_cast<EventUI*>(event);
        if (ui && _onEventUI) _onEventUI(ui);
    });
}

// Builds a new listener from the stored callback, because the engine-side lambda captures this and
// would otherwise call into the original.
EventListenerUI* EventListenerUI::clone() const { return create(_onEventUI); }

bool EventListenerUI::checkAvailable() const { return EventListenerCustom::checkAvailable() && bool(_onEventUI); }

}  // namespace zol
