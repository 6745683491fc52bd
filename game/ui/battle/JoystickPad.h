#pragma once

#include "engine/EventListener.h"
#include "engine/Node.h"
#include "engine/RefPtr.h"
#include "ui/battle/Joystick.h"

namespace engine {
class Sprite;
}

namespace zol {

// The on-screen stick: a back disc and a stick that follows the finger within its radius. A touch
// that begins within four radii of the centre belongs to the pad until it ends, wherever it moves;
// the stick's direction, in eight sectors, holds at most one vertical and one horizontal key on the
// controller. Inside the dead zone the held keys stay as they were.
//
// Bad input: a missing back or stick frame makes create return null.
class JoystickPad : public engine::Node {
public:
    static constexpr float RADIUS = 52.f;
    static constexpr float DEAD_ZONE = 1.f;
    static constexpr float CLAIM_RADII = 4.f;
    static constexpr uint8_t IDLE_OPACITY = 100;
    static constexpr int GUIDE_ID = 1;

    // Autoreleased; keys go to the given controller.
    static JoystickPad* create(Joystick& joystick = Joystick::instance());
    ~JoystickPad() override;

    // A point in the pad's node space (origin at its centre); returns whether the pad takes it.
    bool updateJoystick(const engine::Vec2& point, bool began);
    // The finger lifted: the stick goes home and the held keys are released.
    void releaseStick();

    Joystick::Key getVertKey() const { return vertKey_; }
    Joystick::Key getHorzKey() const { return horzKey_; }
    engine::Sprite* getBack() const { return back_; }
    engine::Sprite* getStick() const { return stick_; }

    void onEnter() override;
    void onExit() override;

protected:
    explicit JoystickPad(Joystick& joystick) : joystick_(joystick) {}
    bool init() override;

private:
    Joystick& joystick_;
    engine::Sprite* back_ = nullptr;   // child
    engine::Sprite* stick_ = nullptr;  // child
    engine::RefPtr<engine::EventListenerTouchOneByOne> listener_;
    Joystick::Key vertKey_ = Joystick::KEY_NONE;
    Joystick::Key horzKey_ = Joystick::KEY_NONE;
};

}  // namespace zol
