#pragma once

#include <array>

#include "engine/Node.h"

namespace zol {

class Button;
class DailyItem;

// The daily-gift calendar: five days of gifts with today's framed (every day after the fifth
// shows the fifth as today's) and the claim button, which claims through the game context. A
// panel claims once: a second press before it is gone does nothing.
//
// Bad input: a picture that is not in the sprite-frame cache gives null.
class DailyGiftPanel : public engine::Node {
public:
    static constexpr int DAYS = 5;

    static DailyGiftPanel* create(int day);

    DailyItem* getItem(int i) const { return items_[static_cast<size_t>(i)]; }
    Button* getClaimButton() const { return claim_; }
    bool isClaimed() const { return claimed_; }

protected:
    DailyGiftPanel() = default;
    bool initDay(int day);

private:
    std::array<DailyItem*, DAYS> items_{};  // children
    Button* claim_ = nullptr;               // child
    bool claimed_ = false;
};

}  // namespace zol
