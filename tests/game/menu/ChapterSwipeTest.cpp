// The carousel gesture on its own: what a release means for a drag of a given length and speed,
// and where the drag stops when no page can come in.
#include <gtest/gtest.h>

#include "ui/menu/ChapterSwipe.h"

namespace {

using zol::ChapterSwipe;

// A finger moving dx points at a steady pace over `seconds`, sampled at 60 Hz, then lifted.
ChapterSwipe::Outcome swipe(float dx, float seconds, bool capRight = false, bool capLeft = false,
                            float restBeforeLift = 0.f) {
    ChapterSwipe s;
    s.begin(400.f, 0.f, capRight, capLeft);
    const int frames = std::max(1, static_cast<int>(seconds * 60.f + 0.5f));
    for (int i = 1; i <= frames; ++i)
        s.move(400.f + dx * static_cast<float>(i) / frames, seconds * static_cast<float>(i) / frames);
    return s.end(400.f + dx, seconds + restBeforeLift);
}

TEST(ChapterSwipe, AReleaseIsATapASpringBackOrATurnByDistanceAndSpeed) {
    struct Case {
        float dx, seconds;
        ChapterSwipe::Outcome outcome;
    } cases[] = {
        {0.f, 0.1f, ChapterSwipe::OUTCOME_TAP},
        {10.f, 0.02f, ChapterSwipe::OUTCOME_TAP},  // fast but short: still a tap
        {-10.f, 0.5f, ChapterSwipe::OUTCOME_TAP},
        {11.f, 0.5f, ChapterSwipe::OUTCOME_SPRING_BACK},
        {50.f, 0.5f, ChapterSwipe::OUTCOME_SPRING_BACK},
        {-50.f, 0.5f, ChapterSwipe::OUTCOME_SPRING_BACK},
        {51.f, 0.5f, ChapterSwipe::OUTCOME_TURN_RIGHT},
        {-51.f, 0.5f, ChapterSwipe::OUTCOME_TURN_LEFT},
        {300.f, 1.f, ChapterSwipe::OUTCOME_TURN_RIGHT},
        // flings: short drags released at speed
        {40.f, 0.05f, ChapterSwipe::OUTCOME_TURN_RIGHT},
        {-40.f, 0.05f, ChapterSwipe::OUTCOME_TURN_LEFT},
        {40.f, 0.2f, ChapterSwipe::OUTCOME_SPRING_BACK},  // 200 points a second is no fling
    };
    for (const Case& c : cases) EXPECT_EQ(swipe(c.dx, c.seconds), c.outcome) << c.dx << " in " << c.seconds;
}

TEST(ChapterSwipe, AFingerThatStopsBeforeLiftingDoesNotFling) {
    EXPECT_EQ(swipe(40.f, 0.05f, false, false, 0.3f), ChapterSwipe::OUTCOME_SPRING_BACK);
}

TEST(ChapterSwipe, AFlingBackAgainstTheDragDoesNotTurnTheOtherWay) {
    ChapterSwipe s;
    s.begin(400.f, 0.f, false, false);
    s.move(440.f, 0.5f);   // slowly 40 to the right
    s.move(420.f, 0.51f);  // then quickly back a little
    EXPECT_EQ(s.end(415.f, 0.52f), ChapterSwipe::OUTCOME_SPRING_BACK);
    EXPECT_LT(s.speed(), -ChapterSwipe::FLING_SPEED);
}

TEST(ChapterSwipe, TheDragStopsAtTheCapWhereNoPageCanComeIn) {
    ChapterSwipe s;
    s.begin(100.f, 0.f, true, false);
    EXPECT_FLOAT_EQ(s.move(130.f, 0.1f), 30.f);
    EXPECT_FLOAT_EQ(s.move(400.f, 0.2f), 20.f) << "held at 50";
    EXPECT_FLOAT_EQ(s.dx(), 50.f);
    EXPECT_FLOAT_EQ(s.move(20.f, 0.3f), -130.f) << "the other way is free";
    EXPECT_FLOAT_EQ(s.dx(), -80.f);

    // Held on both sides, even a far fast fling springs back.
    EXPECT_EQ(swipe(400.f, 0.05f, true, true), ChapterSwipe::OUTCOME_SPRING_BACK);
    EXPECT_EQ(swipe(-400.f, 0.05f, true, true), ChapterSwipe::OUTCOME_SPRING_BACK);
    EXPECT_EQ(swipe(-400.f, 0.5f, true, false), ChapterSwipe::OUTCOME_TURN_LEFT);
}

TEST(ChapterSwipe, WithoutABeginningMovesAndEndsDoNothing) {
    ChapterSwipe s;
    EXPECT_FLOAT_EQ(s.move(200.f, 0.1f), 0.f);
    EXPECT_EQ(s.end(300.f, 0.2f), ChapterSwipe::OUTCOME_NONE);
    s.begin(0.f, 0.f, false, false);
    s.cancel();
    EXPECT_EQ(s.end(300.f, 0.2f), ChapterSwipe::OUTCOME_NONE);
}

}  // namespace
