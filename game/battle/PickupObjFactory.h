#pragma once

// Makes dropped items; null when the item has no pickup (see PickupObj::init).
namespace zol {

class PickupObj;

class PickupObjFactory {
public:
    static PickupObj* make(int itemId, int count, float x, float y, float z);
};

}  // namespace zol
