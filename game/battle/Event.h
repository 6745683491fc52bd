#pragma once

#include <array>
#include <cstdint>

// A message on an object's event channel: a type and a fixed payload that senders leave zeroed.
namespace zol {

struct Event {
    uint32_t type = 0;
    std::array<uint8_t, 28> payload{};
};

}  // namespace zol
