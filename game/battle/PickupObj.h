#pragma once

#include "battle/Object.h"
#include "battle/Rect2D.h"
#include "engine/RefPtr.h"
#include "engine/Sprite.h"

// An item lying in the battle: money, a material or a potion. It falls from where it was dropped,
// bounces when it lands fast, rests on the floor, and once collected rises while fading and asks
// the world to remove it. An item id without an icon name, or an icon the sprite sheets lack (logged),
// makes init fail.
namespace zol {

class Unit;

class PickupObj : public Object {
public:
    enum PickState : int32_t { PICK_FALLING = 0, PICK_RESTING = 1, PICK_RISING = 2, PICK_REMOVED = 3 };

    static constexpr const char* SHADOW_FRAME = "Battle/shadow.png";
    static constexpr float ICON_SCALE = 0.8f;
    static constexpr float POTION_ICON_SCALE = 1.f;
    // A landing faster than this bounces back at half the speed.
    static constexpr float BOUNCE_SPEED = 200.f;
    static constexpr float RISE_SPEED = 100.f;
    // Collected items are gone, fully faded, this high.
    static constexpr float RISE_HEIGHT = 50.f;
    static constexpr float SHADOW_FADE_HEIGHT = 400.f;
    static constexpr float SHADOW_SCALE = 0.5f;
    static constexpr float SHADOW_MIN_SCALE = 0.125f;
    static constexpr int DEPTH_ORDER_BASE = 1000;

    PickupObj(uint32_t id);
    ~PickupObj() override;
    PickupObj(const PickupObj&) = delete;
    PickupObj& operator=(const PickupObj&) = delete;

    virtual bool init(int itemId, int count, float x, float y, float z);
    // Only a resting item, when its icon box and box overlap.
    virtual bool canPickup(const Rect2D& box) const;
    // Gives the item to unit and starts the rise.
    virtual void pickup(Unit* unit);

    void update(float dt) override;
    void onEnterScene(const WorldPos* pos) override;
    void preExitScene() override;

    // Asks the world to remove it, once.
    void destroy();

    int getItemId() const { return _itemId; }
    int getCount() const { return _count; }
    int32_t getPickState() const { return _pickState; }
    float getVy() const { return _vy; }
    // The icon's box around the item's feet, before it is moved to the item's place.
    const Rect2D& getBox() const { return _box; }
    engine::Sprite* getIcon() const { return _icon.get(); }
    engine::Sprite* getShadow() const { return _shadow.get(); }

private:
    void fall(float dt);
    void rise(float dt);
    void refreshDisplay();

    int _itemId = 0;
    int _count = 0;
    int32_t _pickState = PICK_FALLING;
    engine::RefPtr<engine::Sprite> _icon;
    engine::RefPtr<engine::Sprite> _shadow;
    float _vy = 0.f;
    Rect2D _box;
};

}  // namespace zol
