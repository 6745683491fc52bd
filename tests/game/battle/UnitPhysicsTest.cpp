/*
 * Steps a unit's movement frame by frame and compares its position, speed and stance with values
 * worked out by hand or by a closed formula. A test holds keys or launches the unit with a call
 * such as jump, fall or shift, steps it, then reads the physics object and the counters kept by
 * the test unit. The tuning and the debug option are global variables, so the fixture sets them
 * before a test and restores the defaults after it. Within a test, a reset comes before the keys
 * or the launch, because it clears keys, speed and forced stance.
 */
#include "battle/UnitPhysics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "battle/PhysicsTestUnit.h"
#include "data/Option.h"
#include "data/Physics.h"

namespace zol {
namespace {

using test::PhysicsTestUnit;
using test::TestWorld;

// At this frame time the fixture's tuning gives round numbers: gravity 1200 takes 20 units/s per
// frame, ground friction 900 takes 15, and a walk at 170 covers about 2.83 units.
constexpr float kDt = 1.f / 60.f;

// The shipped tuning: a stronger gravity and friction than the built-ins, and a terminal speed
// high enough for hard landings to bounce.
class UnitPhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        physics::env::walkSpeed = 170.f;
        physics::env::frictionGround = 900.f;
        physics::env::frictionAir = 200.f;
        physics::env::gravity = 1200.f;
        // The hardest landing in the bounce test comes in at 493.5, below this limit, so its
        // flights can be predicted without a terminal speed.
        physics::env::maxYVelocity = 600.f;
        option::visualbox = 0;
        // The unit's own speed equals the table's here, so walking distances read the same from
        // either source. The test that tells them apart sets a different value.
        unit.walkSpeed = 170;
        unit.setScene(&world);
        unit.physics.reset(400.f, 0.f, 250.f);
    }
    // These variables outlive the fixture object. Without the restore, a later test in the same
    // process would run with this gravity and friction.
    void TearDown() override {
        physics::env::setDefaults();
        option::setDefaults();
    }

    // Replaces all four keys at once, so a key left out of a new call is released. The keys stay
    // held over later steps until the next call, a reset or a stop.
    void hold(bool left, bool right, bool up, bool down) { unit.physics.keys = {left, right, up, down}; }

    // Declared before the unit, which is given a pointer to it. Members are destroyed in reverse
    // order, so the world outlives the unit.
    TestWorld world;
    PhysicsTestUnit unit;
};

TEST_F(UnitPhysicsTest, StartsStillFacingRightAndResetPlacesAndClearsEverything) {
    PhysicsTestUnit fresh;
    EXPECT_EQ(fresh.physics.getPos(), WorldPos{});
    EXPECT_EQ(fresh.physics.getDirX(), 1);
    EXPECT_EQ(fresh.physics.getDirZ(), 1);
    EXPECT_EQ(fresh.physics.forcedStance(), STANCE_NONE);
    EXPECT_EQ(fresh.physics.stance(), STANCE_STAND);

    // Makes the state differ from a fresh one before the reset: left and down turn both directions
    // to -1, and the fall adds speeds of 30 and 40 and a forced stance. A field that the reset
    // forgot would show up below.
    hold(true, false, false, true);
    unit.step(1, kDt);
    unit.physics.fall(30.f, 40.f);
    unit.physics.reset(10.f, 20.f, 30.f);
    EXPECT_EQ(unit.physics.getPos(), (WorldPos{10.f, 20.f, 30.f}));
    EXPECT_EQ(unit.physics.getVX(), 0.f);
    EXPECT_EQ(unit.physics.getVY(), 0.f);
    EXPECT_EQ(unit.physics.getDirX(), 1);
    EXPECT_EQ(unit.physics.getDirZ(), 1);
    EXPECT_EQ(unit.physics.forcedStance(), STANCE_NONE);
    EXPECT_FALSE(unit.physics.keys.left || unit.physics.keys.right || unit.physics.keys.up ||
                 unit.physics.keys.down);
}

TEST_F(UnitPhysicsTest, WalkingCoversTheUnitsSpeedPerSecondAndWritesThePositionBack) {
    hold(false, true, false, false);
    unit.step(30, kDt);
    // Half a second at 170 units per second.
    EXPECT_NEAR(unit.physics.getX(), 400.f + 170.f * 0.5f, 1e-3);
    EXPECT_FLOAT_EQ(unit.physics.getZ(), 250.f);
    // The physics object works on its own position, and a step copies it to the unit. The two must
    // agree after each step.
    EXPECT_EQ(unit.getPos(), unit.physics.getPos());
    EXPECT_EQ(unit.physics.stance(), STANCE_WALK);

    hold(false, false, true, false);
    unit.step(12, kDt);
    EXPECT_NEAR(unit.physics.getZ(), 250.f + 170.f * 12.f / 60.f, 1e-3);
    hold(false, false, false, true);
    // Up has carried z from 250 to 284 in 12 frames. Down for 24 frames takes 68 off, which ends
    // at 216, as far below the start as the first walk went above it.
    unit.step(24, kDt);
    EXPECT_NEAR(unit.physics.getZ(), 250.f - 170.f * 12.f / 60.f, 1e-3);
    EXPECT_EQ(unit.physics.getDirZ(), -1);
}

TEST_F(UnitPhysicsTest, TheUnitsOwnSpeedDrivesTheWalkNotTheTable) {
    unit.walkSpeed = 60;
    hold(true, false, false, false);
    // One second at 60 ends at x 340. Had the walk used the table's 170, it would end at 230.
    unit.step(60, kDt);
    EXPECT_NEAR(unit.physics.getX(), 400.f - 60.f, 1e-3);
}

TEST_F(UnitPhysicsTest, ADiagonalWalkCoversPoint707OfTheStraightDistanceOnEachAxis) {
    struct Case {
        bool left, right, up, down;
        float sx, sz;
    };
    const Case cases[] = {
        {false, true, true, false, 1.f, 1.f},
        {true, false, true, false, -1.f, 1.f},
        {false, true, false, true, 1.f, -1.f},
        {true, false, false, true, -1.f, -1.f},
    };
    for (const Case& c : cases) {
        // The reset clears the keys as well as the position, so it has to come before the keys are
        // held.
        unit.physics.reset(400.f, 0.f, 250.f);
        hold(c.left, c.right, c.up, c.down);
        unit.step(30, kDt);
        // The factor is 0.707 and not the exact root: 85 · 0.707 is 60.095, while 85 / √2 is
        // 60.104. The gap of 0.009 is wider than the tolerance, so the test tells the two apart.
        const double perAxis = 0.707 * 170.0 * 0.5;
        EXPECT_NEAR(unit.physics.getX(), 400.0 + c.sx * perAxis, 1e-3);
        EXPECT_NEAR(unit.physics.getZ(), 250.0 + c.sz * perAxis, 1e-3);
        EXPECT_EQ(unit.physics.getDirX(), static_cast<int>(c.sx));
        EXPECT_EQ(unit.physics.getDirZ(), static_cast<int>(c.sz));
    }
}

TEST_F(UnitPhysicsTest, OpposingKeysCancelAndLeaveTheDirectionAsItWas) {
    hold(true, false, false, false);
    unit.step(1, kDt);
    // A new unit faces right, so it is first turned left. Otherwise a direction that was kept
    // could not be told from one that was set back to its default.
    ASSERT_EQ(unit.physics.getDirX(), -1);
    const float x = unit.physics.getX();

    hold(true, true, false, false);
    unit.step(10, kDt);
    EXPECT_FLOAT_EQ(unit.physics.getX(), x);
    EXPECT_FALSE(unit.physics.isMovingX());
    EXPECT_EQ(unit.physics.getDirX(), -1);
    EXPECT_EQ(unit.physics.stance(), STANCE_STAND);
    EXPECT_EQ(unit.getFacing(), Object::FACING_LEFT);

    // Left and right still cancel, but up is unopposed. The unit counts as walking although its x
    // stands still.
    hold(true, true, true, false);
    unit.step(1, kDt);
    EXPECT_EQ(unit.physics.stance(), STANCE_WALK);
    EXPECT_FLOAT_EQ(unit.physics.getX(), x);

    hold(true, true, true, true);
    // Read after the single step up, which moved z by about 2.83, and before the opposing keys are
    // stepped.
    const float z = unit.physics.getZ();
    unit.step(5, kDt);
    EXPECT_EQ(unit.physics.stance(), STANCE_STAND);
    EXPECT_FLOAT_EQ(unit.physics.getZ(), z);
    EXPECT_EQ(unit.physics.getDirZ(), 1);
}

TEST_F(UnitPhysicsTest, AnIdleUnitKeepsFacingTheLastHorizontalDirection) {
    hold(true, false, false, false);
    unit.step(1, kDt);
    EXPECT_EQ(unit.getFacing(), Object::FACING_LEFT);
    // A walk in depth alone has no horizontal direction to turn to, so the left facing from the
    // first step must survive it, and the idle frames after it too.
    hold(false, false, true, false);
    unit.step(3, kDt);
    EXPECT_EQ(unit.getFacing(), Object::FACING_LEFT);
    hold(false, false, false, false);
    unit.step(3, kDt);
    EXPECT_EQ(unit.getFacing(), Object::FACING_LEFT);
    hold(false, true, false, false);
    unit.step(1, kDt);
    EXPECT_EQ(unit.getFacing(), Object::FACING_RIGHT);
}

TEST_F(UnitPhysicsTest, AUnitThatMayNotWalkStaysAndKeepsItsFacingButTakesTheKeysDirection) {
    unit.walkable = false;
    hold(true, false, false, false);
    unit.step(10, kDt);
    EXPECT_FLOAT_EQ(unit.physics.getX(), 400.f);
    // The direction in the physics and the facing of the unit are separate values. Holding left
    // changes the first even when walking is barred, while the facing stays right.
    EXPECT_EQ(unit.physics.getDirX(), -1);
    EXPECT_EQ(unit.getFacing(), Object::FACING_RIGHT);
}

TEST_F(UnitPhysicsTest, ASlideLosesFrictionEachFrameAndStopsInTheFirstFrameBelowIt) {
    for (float sign : {1.f, -1.f}) {
        unit.physics.reset(400.f, 0.f, 250.f);
        // The slide sets its forced stance at once, before any step. The sign runs the same slide
        // both ways, since friction has to work towards zero from either side.
        unit.physics.shift(100.f * sign);
        ASSERT_EQ(unit.physics.stance(), STANCE_SHIFT);
        // 900 units/s² over 1/60 s takes 15 off per frame: 100, 85, ... 25 slide on; the frame
        // that starts at 10 still moves by 10/60 and ends the slide.
        const float speeds[] = {100.f, 85.f, 70.f, 55.f, 40.f, 25.f, 10.f};
        // Each frame moves by the speed it started with, and friction comes after the move. The
        // seven speeds add up to 385, so the slide covers 385 / 60, about 6.42 units.
        double x = 400.0;
        for (size_t frame = 0; frame < std::size(speeds); ++frame) {
            EXPECT_EQ(unit.physics.stance(), STANCE_SHIFT) << frame;
            EXPECT_NEAR(unit.physics.getVX(), speeds[frame] * sign, 1e-3) << frame;
            unit.step(1, kDt);
            x += speeds[frame] * sign / 60.0;
            EXPECT_NEAR(unit.physics.getX(), x, 1e-3) << frame;
        }
        // An exact zero, not a near one: taking 15 from the last speed of 10 would turn the slide
        // round at -5, so the speed is cleared instead.
        EXPECT_EQ(unit.physics.getVX(), 0.f);
        EXPECT_EQ(unit.physics.forcedStance(), STANCE_NONE);
        EXPECT_EQ(unit.physics.stance(), STANCE_STAND);
        // Idle frames after the slide show that no leftover speed keeps moving the unit.
        unit.step(5, kDt);
        EXPECT_NEAR(unit.physics.getX(), x, 1e-3);
    }
}

TEST_F(UnitPhysicsTest, ASlideStartingAFrameAtExactlyTheFrictionRunsOneMoreFrame) {
    // Exact binary fractions: 80 units/s² over 1/8 s take exactly 10 per frame.
    physics::env::frictionGround = 80.f;
    unit.physics.shift(30.f);
    // Two frames take the speed from 30 to 20 and then to 10, which equals the friction of one
    // frame.
    unit.step(2, 0.125f);
    EXPECT_EQ(unit.physics.getVX(), 10.f);
    unit.step(1, 0.125f);  // 10 is not below 10: the friction takes it to 0, still sliding
    EXPECT_EQ(unit.physics.getVX(), 0.f);
    EXPECT_EQ(unit.physics.forcedStance(), STANCE_SHIFT);
    // This frame starts at speed 0, which is below 10, so it ends the stance without moving the
    // unit.
    unit.step(1, 0.125f);
    EXPECT_EQ(unit.physics.forcedStance(), STANCE_NONE);
    // The distance is 60 / 8 = 7.5. It is exact in binary like the speeds, so the position can be
    // compared without a tolerance.
    EXPECT_EQ(unit.physics.getX(), 400.f + (30.f + 20.f + 10.f) * 0.125f);
}

TEST_F(UnitPhysicsTest, ASlideIgnoresTheWalkingKeys) {
    unit.physics.shift(60.f);
    hold(true, false, true, false);
    unit.step(1, kDt);
    // The slide moves 60 / 60 = 1 unit to the right although left is held, and the held up key
    // leaves z alone.
    EXPECT_NEAR(unit.physics.getX(), 401.f, 1e-4);
    EXPECT_FLOAT_EQ(unit.physics.getZ(), 250.f);
}

// Height after n frames of a jump that left the floor at speed v0 from the 0.1 lift: the speed
// drops by g·dt before each frame's move, so y_n = 0.1 + dt·Σ(v0 − i·g·dt).
double heightAfter(int n, double v0, double g = 1200.0) {
    const double dt = 1.0 / 60.0;
    // The sum of i from 1 to n is n(n + 1) / 2, which gives the closed form. For n = 1 and v0 =
    // 410 it is 0.1 + (410 − 20) / 60 = 6.6.
    return 0.1 + dt * (n * v0 - g * dt * n * (n + 1) / 2.0);
}

TEST_F(UnitPhysicsTest, AJumpRisesToItsApexTurnsDownOnceAndLandsWhenTheParabolaReturns) {
    // 410 up, 20 units/s lost per frame: rising for 20 frames, down from the 21st, floor at 41.
    unit.walkable = false;
    ASSERT_TRUE(unit.physics.jump(100.f, 410.f, 0.f, false));
    EXPECT_EQ(unit.physics.stance(), STANCE_JUMP);
    EXPECT_FLOAT_EQ(unit.physics.getY(), 0.1f);

    float apex = 0.f;
    int apexFrame = 0;
    // At frame 40 the terms cancel, 40 · 410 against 10 · 40 · 41, so the unit is back at the 0.1
    // lift and still in the air. The frame after that would put it at about -6.73.
    for (int n = 1; n <= 40; ++n) {
        unit.step(1, kDt);
        ASSERT_EQ(unit.landings, 0) << "landed early at frame " << n;
        EXPECT_NEAR(unit.physics.getY(), heightAfter(n, 410.0), 1e-3) << n;
        EXPECT_EQ(unit.jumpDowns, n >= 21 ? 1 : 0) << n;
        // The strict comparison keeps the first frame that reaches the greatest height. Frame 20
        // still rises at 10 units/s and frame 21 falls at 10, so there is one highest frame.
        if (unit.physics.getY() > apex) {
            apex = unit.physics.getY();
            apexFrame = n;
        }
    }
    EXPECT_EQ(apexFrame, 20);
    EXPECT_NEAR(apex, 0.1 + (20 * 410.0 - 10.0 * 20 * 21) / 60.0, 1e-3);

    unit.step(1, kDt);
    ASSERT_EQ(unit.landings, 1);
    EXPECT_EQ(unit.heightAtLanding.front(), 0.f);
    EXPECT_EQ(unit.physics.getY(), 0.f);
    EXPECT_EQ(unit.getY(), 0.f);
    EXPECT_EQ(unit.physics.stance(), STANCE_LAND);
    // Horizontal speed under 150 is left alone in the air: 41 frames at 100.
    EXPECT_NEAR(unit.physics.getX(), 400.0 + 41 * 100.0 / 60.0, 1e-3);
    EXPECT_EQ(unit.jumpDowns, 1);
}

TEST_F(UnitPhysicsTest, AJumpWithPreparationHoldsStillUntilDoJump) {
    ASSERT_TRUE(unit.physics.jump(0.f, 300.f, 0.f, true));
    EXPECT_EQ(unit.physics.stance(), STANCE_JUMP_PRE);
    // Keys are held through the preparation to show that they do not walk the unit while it
    // gathers itself.
    hold(false, true, true, false);
    unit.step(20, kDt);
    EXPECT_EQ(unit.physics.getPos(), (WorldPos{400.f, 0.f, 250.f}));
    // The speed given to the jump waits through the 20 frames of preparation, and so does the
    // lift. The first frame after this call therefore matches the first frame of an unprepared
    // jump, about 4.77 high.
    unit.physics.doJump();
    EXPECT_EQ(unit.physics.stance(), STANCE_JUMP);
    unit.step(1, kDt);
    EXPECT_NEAR(unit.physics.getY(), heightAfter(1, 300.0), 1e-4);
}

TEST_F(UnitPhysicsTest, ATargetedJumpFollowsTheParabolaOfItsHeightAndLandsAfterItsFlightTime) {
    // From (400, 250) to (600, 450), 80 high: flight time T = 2·sqrt(2·80/1200), and after
    // n frames the height is ½·g·t·(T − t) with t = n/60, because the unit crosses the planar
    // distance at a steady pace.
    unit.walkable = false;
    // The target's z of 450 lies beyond the world's usual far edge at 400, where the flight would
    // be clamped.
    world.zMax = 1000.f;
    ASSERT_TRUE(unit.physics.jumpTo(600.f, 450.f, 80.f, false));
    EXPECT_EQ(unit.physics.getJumpMode(), UnitPhysics::JUMP_MODE_TARGETED);
    EXPECT_NEAR(unit.physics.getJumpDistance(), std::hypot(200.0, 200.0), 1e-3);
    const double T = 2.0 * std::sqrt(2.0 * 80.0 / 1200.0);
    // T is about 0.730 s, so each axis moves at about 274 units/s. That is above the 150 at which
    // air friction begins in a free flight, yet the checks below expect the pace to hold.
    EXPECT_NEAR(unit.physics.getVX(), 200.0 / T, 1e-3);
    EXPECT_NEAR(unit.physics.getVZ(), 200.0 / T, 1e-3);

    const int landingFrame = static_cast<int>(std::ceil(T * 60.0));  // 44
    // T · 60 is about 43.8, so the landing falls in frame 44. The check fixes the length of the
    // loop below.
    ASSERT_EQ(landingFrame, 44);
    float apex = 0.f;
    for (int n = 1; n < landingFrame; ++n) {
        unit.step(1, kDt);
        ASSERT_EQ(unit.landings, 0) << n;
        const double t = n / 60.0;
        // The formula has no 0.1 lift, unlike the one for a jump by velocity: this height comes
        // from the parabola alone, starting at the floor.
        EXPECT_NEAR(unit.physics.getY(), 0.5 * 1200.0 * t * (T - t), 1e-2) << n;
        apex = std::max(apex, unit.physics.getY());
    }
    EXPECT_LE(apex, 80.f + 1e-3f);
    // The true top lies between two frames, at 21.9. Frame 22 is almost on it, so the highest
    // sampled height comes close to 80 without passing it.
    EXPECT_GT(apex, 79.f);
    EXPECT_EQ(unit.jumpDowns, 0);  // the parabola has no vertical speed to turn

    unit.step(1, kDt);
    EXPECT_EQ(unit.landings, 1);
    EXPECT_EQ(unit.physics.getY(), 0.f);
    const double travelled = landingFrame / 60.0 / T;  // share of the way, just past 1
    // The last frame overshoots, since 44 / 43.8 is about 1.004. The unit ends near x 600.8 and z
    // 450.8 and is not pulled back onto the target.
    EXPECT_NEAR(unit.physics.getX(), 400.0 + 200.0 * travelled, 1e-2);
    EXPECT_NEAR(unit.physics.getZ(), 250.0 + 200.0 * travelled, 1e-2);
}

TEST_F(UnitPhysicsTest, ATargetedJumpKnockedIntoAFallFliesByVelocityFromThere) {
    unit.walkable = false;
    ASSERT_TRUE(unit.physics.jumpTo(600.f, 250.f, 80.f, false));
    unit.step(10, kDt);
    const float y = unit.physics.getY();
    const float x = unit.physics.getX();
    ASSERT_GT(y, 10.f);
    // The hit is played in two calls: the first ends the jump, the second launches the fall from
    // the current height. After that the flight must follow its velocity and no longer the
    // parabola.
    unit.physics.stopInterruptableStance();
    unit.physics.fall(-60.f, 200.f);
    unit.step(1, kDt);
    // The fall adds its 0.1 lift to the height already reached. Gravity then takes 20 from the 200
    // before the move, so the frame rises by 3.
    EXPECT_NEAR(unit.physics.getY(), y + 0.1f + (200.f - 20.f) / 60.f, 1e-3);
    EXPECT_NEAR(unit.physics.getX(), x - 1.f, 1e-3);
}

TEST_F(UnitPhysicsTest, ATargetedJumpThatCannotFlyIsRefusedAndLeavesTheStance) {
    struct Case {
        const char* what;
        float tx, tz, height;
    };
    const Case cases[] = {
        {"under a unit away", 400.5f, 250.5f, 80.f},
        {"onto its own spot", 400.f, 250.f, 80.f},
        {"with no height", 600.f, 250.f, 0.f},
        {"with a negative height", 600.f, 250.f, -10.f},
    };
    for (const Case& c : cases) {
        unit.physics.reset(400.f, 0.f, 250.f);
        EXPECT_FALSE(unit.physics.jumpTo(c.tx, c.tz, c.height, false)) << c.what;
        EXPECT_EQ(unit.physics.forcedStance(), STANCE_NONE) << c.what;
        EXPECT_EQ(unit.physics.getY(), 0.f) << c.what;
        EXPECT_EQ(unit.physics.getVX(), 0.f) << c.what;
    }
    unit.physics.reset(400.f, 0.f, 250.f);
    // Exactly one unit away is far enough, so the limit itself is accepted. The first case above,
    // about 0.71 away, is refused.
    EXPECT_TRUE(unit.physics.jumpTo(401.f, 250.f, 80.f, true));
    EXPECT_EQ(unit.physics.forcedStance(), STANCE_JUMP_PRE);
}

// The frame count includes the landing frame. The landing speed keeps its sign, so it is negative
// on the way down.
struct Flight {
    int frames = 0;
    double apex = 0.0;
    double landingSpeed = 0.0;
};

// A launch from the 0.1 lift at v0 (no terminal speed reached): the frame it drops below the
// floor, its highest point and its vertical speed then.
Flight predictFlight(double v0) {
    Flight f;
    // The loop needs no upper limit, because the pull of gravity grows with n² and outgrows v0 · n
    // at some frame.
    for (int n = 1;; ++n) {
        const double y = heightAfter(n, v0);
        if (y < 0.0001) {
            f.frames = n;
            f.landingSpeed = v0 - n * 1200.0 / 60.0;
            return f;
        }
        f.apex = std::max(f.apex, y);
    }
}

TEST_F(UnitPhysicsTest, ALaunchBouncesOnHardLandingsAtHalfSpeedAndComesToLieOnASoftOne) {
    unit.walkable = false;
    unit.physics.fall(0.f, 506.5f);
    EXPECT_EQ(unit.physics.stance(), STANCE_FALL);
    EXPECT_FLOAT_EQ(unit.physics.getY(), 0.1f);

    // 506.5 up lands at −493.5 and bounces with trunc(493.5)/2 = 246.5, which lands at −233.5
    // and bounces with 116.5, which lands softer than 200 (at −103.5) and lies.
    const double launches[] = {506.5, 246.5, 116.5};
    // The three flights last 50, 24 and 11 frames. Each is stepped to one frame before its
    // predicted landing, so a landing that comes early or late fails at its own flight.
    for (size_t i = 0; i < std::size(launches); ++i) {
        const Flight expected = predictFlight(launches[i]);
        float apex = 0.f;
        for (int n = 1; n < expected.frames; ++n) {
            unit.step(1, kDt);
            ASSERT_EQ(unit.landings, static_cast<int>(i)) << "flight " << i << " frame " << n;
            apex = std::max(apex, unit.physics.getY());
        }
        EXPECT_NEAR(apex, expected.apex, 1e-2) << "flight " << i;
        unit.step(1, kDt);
        ASSERT_EQ(unit.landings, static_cast<int>(i) + 1) << "flight " << i;
        EXPECT_EQ(unit.heightAtLanding.back(), 0.f);
        if (i + 1 < std::size(launches)) {
            // Checks the table of launches itself: trunc(493.5) · 0.5 is 246.5 and trunc(233.5) ·
            // 0.5 is 116.5, both under the cap of 300.
            EXPECT_EQ(std::min(std::trunc(-expected.landingSpeed) * 0.5, 300.0), launches[i + 1]);
            EXPECT_NEAR(unit.physics.getVY(), launches[i + 1], 1e-3) << "flight " << i;
            // A bounce puts the unit back at the same lift as the first launch, so one height
            // formula serves all three flights.
            EXPECT_FLOAT_EQ(unit.physics.getY(), 0.1f);
            EXPECT_EQ(unit.physics.stance(), STANCE_FALL);
        }
    }
    // Two bounces against three landings: a landing that bounces is counted as a landing too.
    EXPECT_EQ(unit.bounces, 2);
    EXPECT_EQ(unit.physics.stance(), STANCE_LIE);
    EXPECT_EQ(unit.physics.getY(), 0.f);
    EXPECT_EQ(unit.physics.getVY(), 0.f);
    EXPECT_EQ(unit.jumpDowns, 0);  // a launch is no jump
}

TEST_F(UnitPhysicsTest, ABounceTruncatesHalvesAndCapsTheSpeed) {
    struct Case {
        float vy;
        bool bounces;
        float after;
    };
    // Exactly 200 does not bounce. The fraction goes before the halving, so 201.9 becomes 201 and
    // then 100.5, and the cap comes last, so 1000 becomes 500 and then 300.
    const Case cases[] = {
        {-200.f, false, -200.f}, {-199.f, false, -199.f}, {-201.9f, true, 100.5f},
        {-333.7f, true, 166.5f}, {-600.f, true, 300.f},   {-1000.f, true, 300.f},
    };
    for (const Case& c : cases) {
        unit.physics.reset(400.f, 0.f, 250.f);
        // Puts the unit into the fall stance at the 0.1 lift. The bounce is then called without a
        // step, so gravity does not change the speed under test.
        unit.physics.fall(0.f, 0.f);
        unit.physics.setVY(c.vy);
        EXPECT_EQ(unit.physics.bounce(), c.bounces) << c.vy;
        EXPECT_FLOAT_EQ(unit.physics.getVY(), c.after) << c.vy;
        EXPECT_FLOAT_EQ(unit.physics.getY(), 0.1f) << c.vy;
    }
}

TEST_F(UnitPhysicsTest, AirFrictionSlowsFastFlightDownTo150AndNeverBelow) {
    struct Case {
        float vx;
        std::vector<float> speeds;  // at the start of each of five frames, then after them
    };
    // 200 units/s² takes 10/3 per frame above 150, and no more than what lies above 150.
    const float d = 200.f / 60.f;
    // From 157 the speed drops to about 153.67 and 150.33, and the third frame takes only the
    // remaining 0.33. Negative speeds follow the same steps towards -150.
    const Case cases[] = {
        {300.f, {300.f, 300.f - d, 300.f - 2 * d, 300.f - 3 * d, 300.f - 4 * d, 300.f - 5 * d}},
        {-300.f, {-300.f, -300.f + d, -300.f + 2 * d, -300.f + 3 * d, -300.f + 4 * d, -300.f + 5 * d}},
        {157.f, {157.f, 157.f - d, 157.f - 2 * d, 150.f, 150.f, 150.f}},
        {-152.f, {-152.f, -150.f, -150.f, -150.f, -150.f, -150.f}},
        {120.f, {120.f, 120.f, 120.f, 120.f, 120.f, 120.f}},
    };
    world.minX = -10000.f;
    world.maxX = 10000.f;
    for (const Case& c : cases) {
        unit.physics.reset(400.f, 0.f, 250.f);
        // The upward 300 keeps the unit in the air for all five frames, so ground handling does
        // not touch the horizontal speed.
        unit.physics.fall(c.vx, 300.f);
        double x = 400.0;
        for (int frame = 0; frame < 5; ++frame) {
            EXPECT_NEAR(unit.physics.getVX(), c.speeds[frame], 1e-3) << c.vx << " frame " << frame;
            unit.step(1, kDt);
            x += c.speeds[frame] / 60.0;  // the move uses the speed before friction
        }
        EXPECT_NEAR(unit.physics.getVX(), c.speeds[5], 1e-3) << c.vx;
        EXPECT_NEAR(unit.physics.getX(), x, 1e-3) << c.vx;
    }
}

TEST_F(UnitPhysicsTest, GravityGrowsByAFifthForEvery32AirHitsAndSoDoesTheTerminalSpeed) {
    struct Case {
        int airHits;
        double k;
    };
    // The factor is 1 + 0.2 · (hits / 32) in whole numbers: 31 hits give 1.0, 32 give 1.2, and 100
    // give three steps, 1.6.
    const Case cases[] = {{0, 1.0}, {31, 1.0}, {32, 1.2}, {63, 1.2}, {64, 1.4}, {100, 1.6}};
    for (const Case& c : cases) {
        unit.airHits = c.airHits;
        unit.physics.reset(400.f, 0.f, 250.f);
        // The launch is faster than the terminal speed of 600 and is not cut to it. The limit
        // applies to falling, not to rising.
        unit.physics.fall(0.f, 1000.f);
        unit.step(1, kDt);
        EXPECT_NEAR(unit.physics.getVY(), 1000.0 - 1200.0 / 60.0 * c.k, 1e-3) << c.airHits;

        unit.physics.reset(400.f, 5000.f, 250.f);  // high enough to reach terminal speed
        unit.physics.fall(0.f, -590.f);
        unit.step(1, kDt);
        // Without hits, -610 is held at -600. At a factor of 1.2 the speed is -614, which passes
        // because the limit has grown to -720.
        const double expected = std::max(-590.0 - 20.0 * c.k, -600.0 * c.k);
        EXPECT_NEAR(unit.physics.getVY(), expected, 1e-3) << c.airHits;
        EXPECT_NEAR(unit.physics.getY(), 5000.1 + expected / 60.0, 1e-2) << c.airHits;
    }
}

TEST_F(UnitPhysicsTest, AFallingUnitIsSetExactlyOnTheFloorBeforeItLands) {
    struct Case {
        const char* what;
        float launch;
    };
    // From the 0.1 lift, one frame at launch − 20 ends below the floor, or just above it but
    // under the floor margin: (0.1 − 0.00005) · 60 = 5.997 down.
    const Case cases[] = {{"below the floor", -3.f}, {"a hair above it", 20.f - 5.997f}};
    for (const Case& c : cases) {
        // A new unit for each case starts with empty counters, so the first recorded landing
        // belongs to this fall.
        PhysicsTestUnit faller;
        faller.setScene(&world);
        faller.physics.reset(400.f, 0.f, 250.f);
        faller.physics.fall(0.f, c.launch);
        faller.step(1, kDt);
        ASSERT_EQ(faller.landings, 1) << c.what;
        EXPECT_EQ(faller.heightAtLanding.front(), 0.f) << c.what;
        EXPECT_EQ(faller.getY(), 0.f) << c.what;
        EXPECT_EQ(faller.physics.stance(), STANCE_LIE) << c.what;
    }
}

TEST_F(UnitPhysicsTest, TheWalkableAreaClampsEachEdge) {
    struct Case {
        const char* edge;
        WorldPos start;
        bool left, right, up, down;
        WorldPos end;
    };
    // The world's area is x 80..816, z 100..400; 60 frames at 170 push well past each edge.
    const Case cases[] = {
        {"left", {100.f, 0.f, 250.f}, true, false, false, false, {80.f, 0.f, 250.f}},
        {"right", {800.f, 0.f, 250.f}, false, true, false, false, {816.f, 0.f, 250.f}},
        {"far", {400.f, 0.f, 390.f}, false, false, true, false, {400.f, 0.f, 400.f}},
        {"near", {400.f, 0.f, 110.f}, false, false, false, true, {400.f, 0.f, 100.f}},
        {"near left corner", {90.f, 0.f, 110.f}, true, false, false, true, {80.f, 0.f, 100.f}},
        {"far right corner", {810.f, 0.f, 395.f}, false, true, true, false, {816.f, 0.f, 400.f}},
    };
    for (const Case& c : cases) {
        unit.physics.reset(c.start.x, c.start.y, c.start.z);
        hold(c.left, c.right, c.up, c.down);
        unit.step(60, kDt);
        // Clamping assigns the limit itself, so the end is compared exactly. The corner cases walk
        // about 120 units on each axis, still far beyond their edges.
        EXPECT_EQ(unit.physics.getPos(), c.end) << c.edge;
        EXPECT_EQ(unit.getPos(), c.end) << c.edge;
    }
}

TEST_F(UnitPhysicsTest, ClampingTestsTheLowerBoundFirst) {
    world.minX = 500.f;
    world.maxX = 300.f;
    world.zMin = 260.f;
    world.zMax = 240.f;
    // With the limits crossed, 100 is first raised to 500 and then lowered to 300. Testing the
    // upper limit first would leave it at 500, so the result shows the order.
    for (float x : {100.f, 400.f, 900.f}) {
        float tx = x;
        float tz = 250.f;
        unit.physics.trimXZ(&tx, &tz);
        EXPECT_EQ(tx, 300.f) << x;
        EXPECT_EQ(tz, 240.f) << x;
    }
}

TEST_F(UnitPhysicsTest, OutsideAnyWorldNothingIsClamped) {
    unit.setScene(nullptr);
    unit.physics.reset(10.f, 0.f, 20.f);
    hold(true, false, false, true);
    // A second of diagonal walking covers about 120 units on each axis, which takes both
    // coordinates below zero. Stepping without a world is allowed and simply drops the limits.
    unit.step(60, kDt);
    EXPECT_LT(unit.physics.getX(), 0.f);
    EXPECT_LT(unit.physics.getZ(), 0.f);
}

TEST_F(UnitPhysicsTest, ABlinkHoldsStillUntilRelocateAndMovesInOneStep) {
    ASSERT_TRUE(unit.physics.blink(700.f, 0.f, 350.f));
    EXPECT_EQ(unit.physics.stance(), STANCE_BLINK);
    EXPECT_EQ(unit.physics.getBlinkTarget(), (WorldPos{700.f, 0.f, 350.f}));
    hold(false, true, true, false);
    for (int n = 0; n < 15; ++n) {
        unit.step(1, kDt);
        EXPECT_EQ(unit.getPos(), (WorldPos{400.f, 0.f, 250.f})) << n;
    }
    unit.physics.relocate();
    EXPECT_EQ(unit.physics.getPos(), (WorldPos{700.f, 0.f, 350.f}));
    // The relocation moves the physics position. The unit's own position follows with this step.
    unit.step(1, kDt);
    EXPECT_EQ(unit.getPos(), (WorldPos{700.f, 0.f, 350.f}));
    EXPECT_EQ(unit.physics.stance(), STANCE_BLINK);  // until the blink animation ends
    // Right and up have been held since before the blink, so once the stance is gone the next step
    // walks on from the new place.
    unit.physics.stopForcedStance();
    unit.step(1, kDt);
    EXPECT_GT(unit.physics.getX(), 700.f);
}

TEST_F(UnitPhysicsTest, ABlinkIsRefusedInEveryForcedStance) {
    const Stance forced[] = {STANCE_SHIFT, STANCE_JUMP_PRE, STANCE_JUMP, STANCE_LAND,
                             STANCE_FALL,  STANCE_LIE,      STANCE_RISE, STANCE_BLINK};
    for (Stance s : forced) {
        unit.physics.reset(400.f, 0.f, 250.f);
        switch (s) {
            case STANCE_SHIFT:
                unit.physics.shift(50.f);
                break;
            case STANCE_JUMP_PRE:
                unit.physics.jump(0.f, 100.f, 0.f, true);
                break;
            case STANCE_JUMP:
                unit.physics.jump(0.f, 100.f, 0.f, false);
                break;
            case STANCE_LAND:
                unit.physics.land();
                break;
            case STANCE_FALL:
                unit.physics.fall(0.f, 100.f);
                break;
            case STANCE_LIE:
                unit.physics.lie();
                break;
            case STANCE_RISE:
                unit.physics.rise();
                break;
            // Stands for the blink stance. The first blink is accepted and leaves its own target,
            // which the refused second one must not overwrite.
            default:
                ASSERT_TRUE(unit.physics.blink(1.f, 2.f, 3.f));
                break;
        }
        // Confirms that the setup reached the stance, so that the refusal below can be put down to
        // it.
        ASSERT_EQ(unit.physics.forcedStance(), s);
        EXPECT_FALSE(unit.physics.blink(700.f, 0.f, 350.f)) << s;
        EXPECT_EQ(unit.physics.forcedStance(), s);
        EXPECT_NE(unit.physics.getBlinkTarget(), (WorldPos{700.f, 0.f, 350.f})) << s;
    }
}

TEST_F(UnitPhysicsTest, AHitEndsOnlyTheInterruptableStances) {
    struct Case {
        Stance before;
        Stance after;
        bool velocityKept;
    };
    const Case cases[] = {
        {STANCE_JUMP_PRE, STANCE_NONE, false}, {STANCE_JUMP, STANCE_NONE, true},
        {STANCE_LAND, STANCE_NONE, true},      {STANCE_BLINK, STANCE_NONE, true},
        {STANCE_SHIFT, STANCE_SHIFT, true},    {STANCE_FALL, STANCE_FALL, true},
        {STANCE_LIE, STANCE_LIE, true},        {STANCE_RISE, STANCE_RISE, true},
        {STANCE_NONE, STANCE_NONE, true},
    };
    for (const Case& c : cases) {
        unit.physics.reset(400.f, 0.f, 250.f);
        unit.physics.jump(30.f, 40.f, 50.f, true);  // only for its velocity
        switch (c.before) {
            // The jump above already left the unit in this stance, so there is nothing more to do.
            case STANCE_JUMP_PRE:
                break;
            case STANCE_JUMP:
                unit.physics.doJump();
                break;
            case STANCE_LAND:
                unit.physics.land();
                break;
            case STANCE_BLINK:
                // A blink is refused in a forced stance, so the preparation has to end first.
                unit.physics.stopForcedStance();
                unit.physics.blink(1.f, 2.f, 3.f);
                break;
            case STANCE_SHIFT:
                unit.physics.shift(30.f);
                break;
            case STANCE_FALL:
                unit.physics.fall(30.f, 40.f);
                break;
            case STANCE_LIE:
                unit.physics.lie();
                break;
            case STANCE_RISE:
                unit.physics.rise();
                break;
            default:
                unit.physics.stopForcedStance();
                break;
        }
        ASSERT_EQ(unit.physics.forcedStance(), c.before);
        // Read after the setup, because shift and fall set speeds of their own. The check is that
        // the hit itself changes nothing, whatever the values are.
        const float vx = unit.physics.getVX();
        const float vy = unit.physics.getVY();
        unit.physics.stopInterruptableStance();
        EXPECT_EQ(unit.physics.forcedStance(), c.after) << c.before;
        EXPECT_EQ(unit.physics.getVX(), c.velocityKept ? vx : 0.f) << c.before;
        EXPECT_EQ(unit.physics.getVY(), c.velocityKept ? vy : 0.f) << c.before;
        if (!c.velocityKept) {
            EXPECT_EQ(unit.physics.getVZ(), 0.f);
        }
    }
}

TEST_F(UnitPhysicsTest, RootMotionMovesByTheBonesDisplacementTurnedToTheFacing) {
    unit.rootMotion = true;
    // One displacement is used per step. Facing right, the first adds 5 to x. Facing left, the
    // next two are mirrored, taking 7 off and then adding 3, while their height parts of 2 and -2
    // apply unturned.
    unit.rootDeltas = {{5.f, 0.f}, {7.f, 2.f}, {-3.f, -2.f}};
    hold(false, true, true, false);  // keys do not walk under root motion
    unit.step(1, kDt);
    EXPECT_EQ(unit.physics.getPos(), (WorldPos{405.f, 0.f, 250.f}));
    unit.setFacing(Object::FACING_LEFT);
    unit.step(1, kDt);
    EXPECT_EQ(unit.physics.getPos(), (WorldPos{398.f, 2.f, 250.f}));
    unit.step(1, kDt);
    EXPECT_EQ(unit.physics.getPos(), (WorldPos{401.f, 0.f, 250.f}));
    EXPECT_EQ(unit.getPos(), unit.physics.getPos());
    EXPECT_EQ(unit.landings, 0);  // root motion never lands the unit
    unit.rootMotion = false;
    hold(false, true, false, false);
    unit.step(1, kDt);
    EXPECT_NEAR(unit.physics.getX(), 401.f + 170.f / 60.f, 1e-4);
}

TEST_F(UnitPhysicsTest, StopDropsHorizontalSpeedStanceAndKeysButKeepsVerticalSpeed) {
    unit.physics.fall(120.f, 300.f);
    hold(true, false, true, false);
    unit.physics.stop();
    EXPECT_EQ(unit.physics.getVX(), 0.f);
    EXPECT_EQ(unit.physics.getVZ(), 0.f);
    EXPECT_EQ(unit.physics.getVY(), 300.f);
    // With no forced stance, the stance is worked out from the height, and the fall has left the
    // unit at 0.1.
    EXPECT_EQ(unit.physics.forcedStance(), STANCE_NONE);
    EXPECT_EQ(unit.physics.stance(), STANCE_JUMP);  // still above the floor
    EXPECT_FALSE(unit.physics.keys.left || unit.physics.keys.up);
}

TEST_F(UnitPhysicsTest, DebugPointsAreDrawnForAirborneUnitsOnlyWithTheOption) {
    unit.physics.jump(0.f, 300.f, 0.f, false);
    unit.step(3, kDt);
    EXPECT_TRUE(world.debugPoints.empty());
    option::visualbox = 1;
    // Read before the step, because the debug point is expected at the height of the previous
    // frame.
    const float viewY = unit.getViewY();
    unit.step(1, kDt);
    ASSERT_EQ(world.debugPoints.size(), 1u);
    EXPECT_FLOAT_EQ(world.debugPoints[0].x, unit.getViewX());
    EXPECT_FLOAT_EQ(world.debugPoints[0].y, viewY);  // where the unit was drawn last
    unit.physics.reset(400.f, 0.f, 250.f);
    unit.step(3, kDt);
    EXPECT_EQ(world.debugPoints.size(), 1u);
}

// Runs one scripted scuffle of walking, a jump, a launch with bounces and a slide.
std::vector<WorldPos> scuffle() {
    TestWorld world;
    PhysicsTestUnit unit;
    unit.walkSpeed = 170;
    unit.setScene(&world);
    unit.physics.reset(300.f, 0.f, 200.f);
    std::vector<WorldPos> trace;
    for (int frame = 0; frame < 400; ++frame) {
        // The four keys repeat with different periods, so the combinations keep changing, opposing
        // keys included, while each frame's input depends on the frame number alone.
        unit.physics.keys = {frame % 90 < 30, frame % 70 > 40, frame % 50 < 20, frame % 110 > 80};
        if (frame == 60) unit.physics.jump(-120.f, 380.f, 30.f, false);
        if (frame == 150) unit.physics.fall(260.f, 520.f);
        if (frame == 300) unit.physics.shift(-140.f);
        // There is no animation here to end a landing or a lying stance. Without this the unit
        // would stay in it and ignore the keys.
        if (unit.physics.stance() == STANCE_LAND || unit.physics.stance() == STANCE_LIE) {
            unit.physics.stopForcedStance();
        }
        // Every third frame is twice as long, so the replay also covers uneven frame times.
        unit.physics.refresh(frame % 3 == 0 ? 1.f / 30.f : 1.f / 60.f);
        trace.push_back(unit.getPos());
    }
    return trace;
}

TEST_F(UnitPhysicsTest, TheSameInputsReplayExactly) {
    const std::vector<WorldPos> first = scuffle();
    const std::vector<WorldPos> second = scuffle();
    ASSERT_EQ(first.size(), second.size());
    // Positions are compared exactly, without a tolerance, and the check stops at the first frame
    // that differs.
    for (size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "frame " << i;
    // The scuffle went somewhere: it left the spot and the floor.
    float highest = 0.f;
    for (const WorldPos& p : first) highest = std::max(highest, p.y);
    EXPECT_GT(highest, 50.f);
    EXPECT_NE(first.back(), (WorldPos{300.f, 0.f, 200.f}));
}

}  // namespace
}  // namespace zol
