/*
 * Shows a sprite of four coloured quarters through a progress timer and counts how many pixels of
 * each colour appear in their own quarter. Counting by colour and place tells how much is revealed
 * and also which part, so direction and starting point are covered by the same numbers. The timers
 * are drawn into the fixture's shared target, which table-driven tests clear for each case. The
 * last test leaves rendering aside and steps progress actions by hand to follow the percentage
 * they write to the timer.
 */
#include <gtest/gtest.h>

#include <array>

#include "RenderFixture.h"
#include "engine/ProgressActions.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"

using namespace engine;

namespace {
const Color4B RED{255, 0, 0, 255}, GREEN{0, 255, 0, 255}, BLUE{0, 0, 255, 255}, WHITE{255, 255, 255, 255};
constexpr int QUARTER = 50 * 50;
}  // namespace

// A 100 x 100 sprite whose quarters are red (top left), green (top right), blue (bottom left) and
// white (bottom right), shown through a timer centred at (400, 240).
class ProgressTimerTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        texture = blockTexture(50, 50, {{RED, GREEN}, {BLUE, WHITE}});
        ASSERT_TRUE(texture);
    }

    ProgressTimer* timer() {
        ProgressTimer* t = ProgressTimer::create(Sprite::createWithTexture(texture.get()));
        // Centred here, the sprite covers x 350 to 450 and y 190 to 290, which is where the
        // counting windows below are placed.
        t->setPosition(400, 240);
        return t;
    }

    // Pixels of each quarter's own colour: top left, top right, bottom left, bottom right.
    std::array<int, 4> quarters() {
        // y grows upwards, so the top quarters start at 240. A colour in another quarter's window
        // is not counted, which makes a mirrored or turned picture fail.
        return {countNear(350, 240, 50, 50, RED), countNear(400, 240, 50, 50, GREEN),
                countNear(350, 190, 50, 50, BLUE), countNear(400, 190, 50, 50, WHITE)};
    }

    RefPtr<Texture2D> texture;
};

TEST_F(ProgressTimerTest, RadialSweepCoversItsShareClockwiseFromTwelve) {
    // At 12.5 percent the sweep has turned 45 degrees and cuts the first quarter along its
    // diagonal, leaving 1,250 of its 2,500 pixels. Reversed, 25 percent fills the top left quarter
    // instead of the top right.
    struct Case {
        float percent;
        bool reverse;
        std::array<int, 4> expected;  // quarters as above
    } cases[] = {
        {25, false, {0, QUARTER, 0, 0}},
        {25, true, {QUARTER, 0, 0, 0}},
        {50, false, {0, QUARTER, 0, QUARTER}},
        {75, false, {0, QUARTER, QUARTER, QUARTER}},
        {75, true, {QUARTER, 0, QUARTER, QUARTER}},
        {12.5f, false, {0, QUARTER / 2, 0, 0}},
        {100, false, {QUARTER, QUARTER, QUARTER, QUARTER}},
        {0, false, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        renderer->clear(Color4F(0, 0, 0, 1));
        RefPtr<ProgressTimer> t = timer();
        t->setReverseDirection(c.reverse);
        t->setPercentage(c.percent);
        draw(t.get());
        const auto got = quarters();
        // The tolerance of 60 leaves room for a slanted edge, which crosses about 50 pixels of a
        // quarter.
        for (size_t q = 0; q < 4; ++q)
            EXPECT_NEAR(got[q], c.expected[q], 60) << c.percent << "% reverse " << c.reverse << " quarter " << q;
        // The window reaches 50 pixels beyond the sprite on every side. Each pixel in it must be
        // exactly black or already counted in its own quarter, so a stray or misplaced colour
        // breaks the sum.
        EXPECT_EQ(countNear(300, 140, 200, 200, {0, 0, 0, 255}, 0), 200 * 200 - (got[0] + got[1] + got[2] + got[3]))
            << c.percent << "%: nothing outside the sprite and no colour in the wrong place";
    }
}

TEST_F(ProgressTimerTest, BarGrowsFromItsMidpointAlongTheChangingAxes) {
    struct Case {
        const char* what;
        // The midpoint is a fraction of the sprite from its bottom left corner, and an axis with
        // rate 0 stays at full length. With both rates 1, 50 percent shows a 50 x 50 square about
        // the centre, so 25 x 25, or 625 pixels, in each quarter.
        Vec2 midpoint, rate;
        float percent;
        std::array<int, 4> expected;
    } cases[] = {
        {"left to right", {0, 0.5f}, {1, 0}, 50, {QUARTER, 0, QUARTER, 0}},
        {"right to left", {1, 0.5f}, {1, 0}, 50, {0, QUARTER, 0, QUARTER}},
        {"bottom to top", {0.5f, 0}, {0, 1}, 50, {0, 0, QUARTER, QUARTER}},
        {"top to bottom", {0.5f, 1}, {0, 1}, 50, {QUARTER, QUARTER, 0, 0}},
        {"from the centre both ways", {0.5f, 0.5f}, {1, 1}, 50, {625, 625, 625, 625}},
        {"a quarter from the left", {0, 0.5f}, {1, 0}, 25, {QUARTER / 2, 0, QUARTER / 2, 0}},
        {"full", {0, 0.5f}, {1, 0}, 100, {QUARTER, QUARTER, QUARTER, QUARTER}},
    };
    for (const Case& c : cases) {
        renderer->clear(Color4F(0, 0, 0, 1));
        RefPtr<ProgressTimer> t = timer();
        // A new timer is radial, as the sweep test above relies on, so the type has to be set.
        t->setType(ProgressTimer::Type::BAR);
        t->setMidpoint(c.midpoint);
        t->setBarChangeRate(c.rate);
        t->setPercentage(c.percent);
        draw(t.get());
        const auto got = quarters();
        for (size_t q = 0; q < 4; ++q) EXPECT_NEAR(got[q], c.expected[q], 60) << c.what << " quarter " << q;
    }
}

TEST_F(ProgressTimerTest, PercentageIsClampedAndChangesShowNextFrame) {
    RefPtr<ProgressTimer> t = timer();
    t->setPercentage(250);
    EXPECT_EQ(t->getPercentage(), 100.f);
    t->setPercentage(-3);
    EXPECT_EQ(t->getPercentage(), 0.f);
    draw(t.get());
    EXPECT_EQ(countNear(350, 190, 100, 100, {0, 0, 0, 255}, 0), 100 * 100);
    // No clear is needed in between, since at 0 percent the first draw left the area black.
    t->setPercentage(25);
    draw(t.get());
    EXPECT_NEAR(quarters()[1], QUARTER, 60);
}

TEST_F(ProgressTimerTest, FollowsTheTimersOpacityAndTheSpritesColour) {
    RefPtr<ProgressTimer> t = timer();
    t->setPercentage(100);
    // The tint is set on the sprite and the opacity on the timer, and both have to reach the
    // pixel: white becomes (0, 255, 255), then 128/255 of it over black gives (0, 128, 128).
    t->getSprite()->setColor(Color3B(0, 255, 255));
    t->setOpacity(128);
    draw(t.get());
    const Color4B c = pixel(425, 215);  // the white quarter, tinted cyan, half opaque over black
    EXPECT_TRUE(near(c, {0, 128, 128, 255}, 4)) << c;
    EXPECT_EQ(t->getContentSize(), Size(100, 100));
    EXPECT_FALSE(ProgressTimer::create(nullptr));
}

// Steps an action on its target by hand, 1/60 s at a time.
static void stepFrames(Action* action, int frames) {
    // Stepping ends as soon as the action is done, so frames is an upper limit and callers can
    // pass 60 just to finish an action.
    for (int i = 0; i < frames && !action->isDone(); ++i) action->step(1.f / 60.f);
}

TEST_F(ProgressTimerTest, ProgressActionsMoveThePercentageAndPickUpWhereTheLastStopped) {
    RefPtr<ProgressTimer> t = timer();
    t->setPercentage(100);
    RefPtr<ProgressTo> down = ProgressTo::create(1.f, 0.f);
    down->startWithTarget(t.get());
    // 15 frames are a quarter of the one-second action, so 100 has fallen to 75.
    stepFrames(down.get(), 15);
    EXPECT_NEAR(t->getPercentage(), 75.f, 0.01f);

    // A second action started half way takes over from where the first had got to.
    RefPtr<ProgressTo> up = ProgressTo::create(1.f, 50.f);
    // The action takes its starting value from the timer at this moment, 75, so half way to 50 it
    // stands at 62.5.
    up->startWithTarget(t.get());
    stepFrames(up.get(), 30);
    EXPECT_NEAR(t->getPercentage(), 62.5f, 0.01f);
    stepFrames(up.get(), 60);
    EXPECT_TRUE(up->isDone());
    EXPECT_EQ(t->getPercentage(), 50.f);

    RefPtr<ProgressFromTo> sweep = ProgressFromTo::create(0.5f, 100.f, 0.f);
    sweep->startWithTarget(t.get());
    stepFrames(sweep.get(), 1);
    // Half a second is 30 frames, so one step removes 100/30, about 3.33.
    EXPECT_NEAR(t->getPercentage(), 100.f - 100.f / 30.f, 0.01f);
    stepFrames(sweep.get(), 60);
    EXPECT_EQ(t->getPercentage(), 0.f);
    // Reversing swaps the two ends, so this one runs from 0 back up to 100.
    RefPtr<ProgressFromTo> back(sweep->reverse());
    back->startWithTarget(t.get());
    stepFrames(back.get(), 60);
    EXPECT_EQ(t->getPercentage(), 100.f);

    // On a node that is not a timer they do nothing.
    RefPtr<Node> plain = Node::create();
    // The clone starts from the beginning although down has already been started, and its time
    // runs out as usual even with no percentage to change.
    RefPtr<ProgressTo> idle(down->clone());
    idle->startWithTarget(plain.get());
    stepFrames(idle.get(), 60);
    EXPECT_TRUE(idle->isDone());
}
