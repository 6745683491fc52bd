#pragma once

// The real game launched once per test program on the built assets and a headless GL context,
// drawing through the director's frame renderer; each test enters a battle through the game
// context and leaves it for a blank scene. Frames go through the director's main loop.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Geometry.h"
#include "progress/HeroInfo.h"
#include "ui/battle/Joystick.h"

namespace zol {
class BattleScene;
class HeroInfo;
}  // namespace zol

namespace zol::test {

// Every press and release, in order; the flags and event list work as the real controller's.
class RecordingJoystick : public Joystick {
public:
    struct Call {
        Key key;
        bool pressed;
        bool operator==(const Call&) const = default;
    };
    void pressButton(Key key) override {
        calls.push_back({key, true});
        Joystick::pressButton(key);
    }
    void releaseButton(Key key) override {
        calls.push_back({key, false});
        Joystick::releaseButton(key);
    }
    std::vector<Call> calls;
};

// The process-wide controller back at rest.
void resetJoystick();

class BattleStageTest : public ::testing::Test {
protected:
    static constexpr float FRAME = 1.f / 60.f;
    void SetUp() override;
    void TearDown() override;

    // The frame in pixels and the design resolution applied to it; call before entering a battle.
    void useFrame(int width, int height);
    // Level `levelId` entered through the game context, one frame run, by a hero with that level
    // progress (0: a fresh hero state; frames up to 1280 x 720); null (with a failure) when the battle scene
    // did not come up.
    BattleScene* enterBattle(int levelId, int levelProgress);
    static void frames(int count, float dt = FRAME);
    static void advance(float seconds) { frames(static_cast<int>(seconds / FRAME + 0.5f)); }
    // The last drawn frame, RGBA rows top first, frame-sized.
    std::vector<uint8_t> readFrame() const;
    // The pixel at design-frame pixel (x, y), y up, of a readFrame picture.
    const uint8_t* pixelAt(const std::vector<uint8_t>& frame, int x, int y) const;
    bool saveFrame(const std::string& path) const;
    static engine::Director* director() { return engine::Director::getInstance(); }
    static engine::EventDispatcher* events() { return director()->getEventDispatcher(); }

    std::unique_ptr<HeroInfo> savedHero;  // the launched hero while a fresh one stands in
    int frameW = 800;
    int frameH = 480;
};

}  // namespace zol::test
