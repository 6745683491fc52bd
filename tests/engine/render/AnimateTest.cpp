/*
 * Checks that an Animate action shows the right sprite frame at the right time, by drawing the
 * sprite and reading back one pixel. No scheduler takes part: each test calls startWithTarget,
 * then step with chosen times, then stop where the action has finished. Every frame has a colour
 * of its own, so the colour read back tells which frame is on show.
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/Animate.h"
#include "engine/Animation.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"

using namespace engine;

namespace {
const Color4B RED{255, 0, 0, 255}, GREEN{0, 255, 0, 255}, BLUE{0, 0, 255, 255}, WHITE{255, 255, 255, 255};
}  // namespace

// A strip of three 10 x 10 frames (red, green, blue) and a white picture to start from.
class AnimateTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        strip = blockTexture(10, 10, {{RED, GREEN, BLUE, WHITE}});
        ASSERT_TRUE(strip);
        // The frames start at x = 0, 10 and 20. The white block at 30 is kept out of the
        // animation, so white on screen means that none of its frames is showing.
        for (int i = 0; i < 3; ++i) frames.emplace_back(SpriteFrame::createWithTexture(strip.get(), Rect(10.f * float(i), 0, 10, 10)));
        start = SpriteFrame::createWithTexture(strip.get(), Rect(30, 0, 10, 10));
        sprite = Sprite::createWithSpriteFrame(start.get());
        // The same point that shown() reads.
        sprite->setPosition(100, 100);
    }
    void TearDown() override {
        // The cache is shared by the whole process, so names added by one test would otherwise be
        // found by the next.
        SpriteFrameCache::instance().removeSpriteFrames();
        RenderFixture::TearDown();
    }

    Animation* animation(float delay, unsigned loops = 1) {
        // The factory takes raw pointers, while the fixture's frames keep owning the objects.
        std::vector<SpriteFrame*> raw;
        for (auto& f : frames) raw.push_back(f.get());
        return Animation::createWithSpriteFrames(raw, delay, loops);
    }

    Color4B shown() {
        // Black is none of the four test colours, so a sprite that fails to draw cannot pass for
        // an earlier picture.
        renderer->clear(Color4F(0, 0, 0, 1));
        draw(sprite.get());
        return pixel(100, 100);
    }

    RefPtr<Texture2D> strip;
    std::vector<RefPtr<SpriteFrame>> frames;
    RefPtr<SpriteFrame> start;
    RefPtr<Sprite> sprite;
};

TEST_F(AnimateTest, FramesFollowEachOtherAtTheirDelay) {
    RefPtr<Animate> animate = Animate::create(animation(0.1f));
    ASSERT_TRUE(animate);
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.3f);
    EXPECT_TRUE(near(shown(), WHITE));
    animate->startWithTarget(sprite.get());
    // Looked at halfway between frame changes: 0.025 s, 0.075 s, ... 0.275 s.
    const Color4B expected[] = {RED, RED, GREEN, GREEN, BLUE, BLUE};
    // The odd first step keeps every later look away from 0.1 and 0.2 s, where rounding could pick
    // either frame.
    animate->step(0.025f);
    for (const Color4B& colour : expected) {
        EXPECT_TRUE(near(shown(), colour)) << "after " << animate->getElapsed() << " s: " << shown();
        EXPECT_FALSE(animate->isDone());
        animate->step(0.05f);
    }
    // The sixth step in the loop brings the time to 0.325 s, past the 0.3 s duration.
    EXPECT_TRUE(animate->isDone());
    animate->stop();
    EXPECT_TRUE(near(shown(), BLUE)) << "the last frame stays";
}

TEST_F(AnimateTest, LoopsReverseRestoreAndClone) {
    struct Case {
        const char* what;
        unsigned loops;
        bool reverse, restore;
        float at;  // seconds stepped before looking
        Color4B expected;
    } cases[] = {
        {"second loop starts over", 2, false, false, 0.35f, RED},
        {"second loop, last frame", 2, false, false, 0.55f, BLUE},
        {"reversed starts at the end", 1, true, false, 0.05f, BLUE},
        {"reversed, middle frame", 1, true, false, 0.15f, GREEN},
        {"reversed ends at the start", 1, true, false, 0.3f, RED},
        {"restored after the end", 1, false, true, 0.3f, WHITE},
    };
    for (const Case& c : cases) {
        // The cases share one sprite, and the restoring case expects white, so each has to begin
        // from the white frame.
        sprite->setSpriteFrame(start.get());
        Animation* a = animation(0.1f, c.loops);
        a->setRestoreOriginalFrame(c.restore);
        RefPtr<Animate> original = Animate::create(a);
        // The original is never run: every case plays a copy, which must have kept the delay, the
        // loop count and the restore flag.
        RefPtr<Animate> animate = c.reverse ? original->reverse() : original->clone();
        ASSERT_TRUE(animate) << c.what;
        animate->startWithTarget(sprite.get());
        // The small margin stops rounding in t from adding a step, so 0.3 s takes six steps and
        // not seven.
        for (float t = 0.f; t < c.at - 1e-4f; t += 0.05f) animate->step(0.05f);
        if (animate->isDone()) animate->stop();
        EXPECT_TRUE(near(shown(), c.expected)) << c.what << ": " << shown();
    }
}

TEST_F(AnimateTest, FramesByNameAndBadInput) {
    SpriteFrameCache::instance().addSpriteFrame(frames[1].get(), "walk_1.png");
    Animation* a = Animation::create();
    EXPECT_TRUE(a->addSpriteFrameWithName("walk_1.png"));
    EXPECT_FALSE(a->addSpriteFrameWithName("walk_9.png"));
    a->addSpriteFrame(nullptr);
    // Only the name found in the cache added a frame; the unknown name and the null frame left the
    // list as it was.
    EXPECT_EQ(a->getFrames().size(), 1u);
    a->setDelayPerUnit(-1.f);
    EXPECT_EQ(a->getDelayPerUnit(), 0.f);

    EXPECT_FALSE(Animate::create(nullptr));
    EXPECT_FALSE(Animate::create(Animation::create())) << "no frames";

    // On a node that is not a sprite it does nothing.
    RefPtr<Node> plain = Node::create();
    RefPtr<Animate> animate = Animate::create(animation(0.1f));
    animate->startWithTarget(plain.get());
    animate->step(0.2f);
    // The action still keeps time on such a node, although it has no frame to change.
    EXPECT_FLOAT_EQ(animate->getElapsed(), 0.2f);
}
