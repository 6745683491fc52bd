/*
 * Drives a dropped item through its states: update falls until the item rests, pickup turns it
 * into a rise, and the rise ends in destroy. One vertical speed serves both movements, and
 * refreshDisplay carries the resulting position over to the icon and its shadow. init has to
 * succeed before the item is used, since it creates the icon and measures the box that canPickup
 * tests.
 */
#include "battle/PickupObj.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/Audio.h"
#include "app/Utils.h"
#include "battle/BattleWorld.h"
#include "battle/ObjectType.h"
#include "battle/Unit.h"
#include "data/Physics.h"
#include "progress/AchievementManager.h"

namespace zol {
namespace {

constexpr int ITEM_HP_POTION = 2200;
constexpr int ITEM_SP_POTION = 2210;

}  // namespace

PickupObj::PickupObj(uint32_t id) : Object(OBJECT_PICKUP, id) {}

PickupObj::~PickupObj() {
    // Detached here so that no picture stays on screen after the item is gone.
    if (_icon) _icon->removeFromParent();
    if (_shadow) _shadow->removeFromParent();
}

bool PickupObj::init(int itemId, int count, float x, float y, float z) {
    const char* iconName = getItemIconName(itemId);
    if (!iconName) return false;
    // The sprite lookup names a frame the sheets lack.
    const std::string frame = std::string("Icon/") + iconName + ".png";
    engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName(frame);
    if (!icon) return false;
    _icon = icon;
    _itemId = itemId;
    _count = count;
    _icon->setAnchorPoint(engine::Vec2(0.5f, 0.f));
    const bool potion = itemId == ITEM_HP_POTION || itemId == ITEM_SP_POTION;
    _icon->setScale(potion ? POTION_ICON_SCALE : ICON_SCALE);
    // The shadow only decorates; an item without one is still an item.
    _shadow = engine::Sprite::createWithSpriteFrameName(SHADOW_FRAME);
    // Measured after anchor and scale are set, because both change the bounds. With the anchor at
    // the bottom centre, an icon 40 wide spans -20 to 20 in x and starts at 0 in y.
    const engine::Rect bounds = _icon->getBoundingBox();
    const float x0 = bounds.origin.x;
    const float x1 = bounds.origin.x + bounds.size.width;
    const float y0 = bounds.origin.y;
    const float y1 = bounds.origin.y + bounds.size.height;
    _box = Rect2D{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
    // The height loses its fraction and its sign, so -12.7 becomes 12 and the fall cannot start
    // below the floor.
    setPos({x, std::fabs(std::trunc(y)), z});
    _vy = 0.f;
    _pickState = PICK_FALLING;
    refreshDisplay();
    return true;
}

bool PickupObj::canPickup(const Rect2D& box) const {
    if (_pickState != PICK_RESTING) return false;
    // The stored box is relative to the item, so its position is added first. Depth plays no part
    // in this test.
    const Rect2D mine{_box.minX + getX(), _box.minY + getY(), _box.maxX + getX(), _box.maxY + getY()};
    return mine.overlaps(box);
}

void PickupObj::pickup(Unit* unit) {
    _pickState = PICK_RISING;
    _vy = RISE_SPEED;
    if (unit) unit->addItem(_itemId, _count);
    Audio::playEffect("pickup");
    AchievementManager::instance().onPickItem(_itemId);
}

void PickupObj::destroy() {
    // The state is changed before the world is told, so a second call ends here and removal is
    // requested once.
    if (_pickState == PICK_REMOVED) return;
    _pickState = PICK_REMOVED;
    if (BattleWorld* world = getScene()) world->removePickupObj(this);
}

void PickupObj::update(float dt) {
    switch (_pickState) {
        case PICK_FALLING: fall(dt); break;
        case PICK_RISING:
        // A removed item that is still updated keeps rising, fully faded; destroy ignores the
        // repeated calls.
        case PICK_REMOVED: rise(dt); break;
        default: return;  // resting: nothing changes, not even the picture
    }
    refreshDisplay();
}

void PickupObj::fall(float dt) {
    _vy -= physics::env::gravity * dt;
    float y = getY() + _vy * dt;
    if (y < 0.f) {
        // Landing at -300.7 sends it back up at 150; at -200 or slower it comes to rest.
        if (_vy < -BOUNCE_SPEED) {
            _vy = std::fabs(std::trunc(_vy)) * 0.5f;
        } else {
            _vy = 0.f;
            _pickState = PICK_RESTING;
        }
        // Never drawn below the floor, not even in the frame of a bounce.
        y = 0.f;
    }
    setY(y);
}

void PickupObj::rise(float dt) {
    const float y = getY() + _vy * dt;
    // At height 25 the opacity is 127. The clamp matters above RISE_HEIGHT, where the value is
    // negative and would not fit the byte.
    const float opacity = std::clamp((1.f - y / RISE_HEIGHT) * 255.f, 0.f, 255.f);
    if (_icon) _icon->setOpacity(static_cast<uint8_t>(opacity));
    setY(y);
    // update redraws after this, so the item must outlive the world's removal call.
    if (y > RISE_HEIGHT) destroy();
}

void PickupObj::onEnterScene(const WorldPos* pos) {
    if (pos) setPos(*pos);
    refreshDisplay();
    if (BattleWorld* world = getScene()) world->enter(this);
}

void PickupObj::preExitScene() {
    if (BattleWorld* world = getScene()) world->exit(this);
}

void PickupObj::refreshDisplay() {
    // A larger z gives a lower order, so nearer items cover farther ones: z 120.7 gives 880, z 80
    // gives 920.
    const int order = DEPTH_ORDER_BASE - static_cast<int>(std::floor(getZ()));
    if (_icon) {
        _icon->setPosition(getViewX(), getViewY());
        _icon->setLocalZOrder(order);
    }
    if (_shadow) {
        // The shadow stays on the floor: its position leaves out the height, which only affects
        // its size.
        _shadow->setPosition(getX(), getZ() * 0.5f);
        const float y = getY();
        const float falling = (SHADOW_FADE_HEIGHT - y) / SHADOW_FADE_HEIGHT * SHADOW_SCALE;
        _shadow->setScale(y > SHADOW_FADE_HEIGHT ? SHADOW_MIN_SCALE : falling);
        _shadow->setLocalZOrder(order);
    }
}

}  // namespace zol
