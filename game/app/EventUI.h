#pragma once

#include <functional>
#include <string>

#include "engine/Event.h"
#include "engine/EventListener.h"
#include "engine/Value.h"

namespace zol {

// One notification of the UI bus: a data event (a stored hero value changed, so screens refresh)
// or a flow event (an overlay or HUD step is over, so the battle moves on). Travels through the
// engine's dispatcher as a custom event named EVENT_NAME and is delivered synchronously.
class EventUI : public engine::EventCustom {
public:
    static constexpr const char* EVENT_NAME = "UIEvent";

    enum EventType { EVENT_FLOW = 0, EVENT_DATA = 1 };

    enum FlowType {
        FLOW_NONE = -1,
        FLOW_BATTLE_START = 0,
        FLOW_SUCCESS_CLOSED = 5,
        FLOW_FAILED_CLOSED = 6,
        FLOW_DIALOG_CLOSED = 7,
        FLOW_BOSS_WARNING_END = 8,
        FLOW_GUIDE_END = 9,
        FLOW_COUNT_END = 10,
        FLOW_TIMEOUT_CLOSED = 11,
    };

    enum DataType {
        DATA_NONE = -1,
        DATA_HERO_LEVEL = 100,
        DATA_WEAPON_ID = 101,
        DATA_LEVEL_PROGRESS = 102,
        DATA_LEVEL_PASS = 103,
        DATA_MAX_COMBO = 109,
        DATA_WEAPON_LEVEL = 200,
        DATA_SKILL_LEVEL = 201,
        DATA_CASH = 202,
        DATA_LEVEL_RECORD = 203,
        DATA_ACHIEVE = 204,
        DATA_LEADERBOARD = 205,
        DATA_GUIDE = 206,
        DATA_SUIT = 207,
        DATA_FASHION_LEVEL = 209,
    };

    explicit EventUI(EventType type) : engine::EventCustom(EVENT_NAME), eventType(type) {}

    // The data event a write of this stored key raises: the named hero keys have their own, every
    // other key counts as a currency change.
    static DataType dataTypeForKey(const std::string& key);

    engine::Value value;
    EventType eventType;
    FlowType flowType = FLOW_NONE;
    DataType dataType = DATA_NONE;
};

// Hears the bus's events. Available when the engine's own check passes and a callback is set.
class EventListenerUI : public engine::EventListenerCustom {
public:
    using Callback = std::function<void(EventUI*)>;

    // Null when the engine's listener initialisation fails. Autoreleased.
    static EventListenerUI* create(Callback callback);
    EventListenerUI* clone() const override;
    bool checkAvailable() const override;

private:
    EventListenerUI() = default;
    bool init(Callback callback);

    Callback _onEventUI;
};

}  // namespace zol
