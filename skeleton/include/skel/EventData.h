#pragma once

#include <string>

namespace skel {

struct EventData {
    std::string name;
    int intValue = 0;
    float floatValue = 0.f;
    std::string stringValue;
    std::string audioPath;
    float volume = 1.f, balance = 0.f;
};

// One firing of an event key; values default to the event's setup values.
struct Event {
    const EventData* data = nullptr;
    float time = 0.f;
    int intValue = 0;
    float floatValue = 0.f;
    std::string stringValue;
    float volume = 1.f, balance = 0.f;

    const std::string& name() const { return data->name; }
};

}  // namespace skel
