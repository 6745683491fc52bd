#pragma once

namespace zol {

// Some of one item: money, a material or a potion (item ids as the item tables give them).
struct Reward {
    int itemId = 0;
    int count = 0;

    bool operator==(const Reward& other) const = default;
};

}  // namespace zol
