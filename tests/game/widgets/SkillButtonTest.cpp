// The skill button's cool-down: sweep and counter while it runs, one slash when it ends.
#include "WidgetFixture.h"
#include "app/Cooldown.h"
#include "engine/LabelAtlas.h"
#include "engine/LayerColor.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"
#include "ui/widgets/SkillButton.h"

namespace {

using engine::Vec2;
using zol::SkillButton;

// The slash frame animation adds a plain sprite child (the icon and ring are the other ones).
size_t slashSprites(SkillButton* button) {
    size_t count = 0;
    // Finds the slash by exclusion: children that are not sprites fail the cast, and the button's
    // own three sprites are compared away. Another sprite child added to the button would be
    // counted as a slash too.
    for (const auto& child : button->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child.get());
        if (sprite && sprite != button->getNormalSprite() && sprite != button->getLightSprite() &&
            sprite != button->getFrameSprite()) {
            ++count;
        }
    }
    return count;
}

class SkillButtonTest : public WidgetTest {
protected:
    // ASSERT_NE needs a function returning void, so a failure is only recorded here and null is
    // passed on. That is why each test checks the result again before using it.
    SkillButton* make() {
        auto* button = SkillButton::create("Input/btnSkill.png", "Battle/ring.png", 40.f);
        EXPECT_NE(button, nullptr);
        if (button) scene->addChild(button);
        return button;
    }
};

TEST_F(SkillButtonTest, IsBuiltHiddenWithAFullSweepAndAMissingFrameGivesNone) {
    // Either picture missing makes the creation fail as a whole. An empty ring name, as at the end
    // of this test, is different: it asks for no ring.
    EXPECT_EQ(SkillButton::create("Input/nothing.png", "Battle/ring.png", 40.f), nullptr);
    EXPECT_EQ(SkillButton::create("Input/btnSkill.png", "Battle/nothing.png", 40.f), nullptr);
    SkillButton* button = make();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getMode(), zol::Button::BM_PRESS);
    EXPECT_EQ(button->getFrameSprite()->getLocalZOrder(), -1);
    EXPECT_FALSE(button->getShield()->isVisible());
    EXPECT_FLOAT_EQ(button->getShield()->getPercentage(), 100.f);
    // Mirrored from left to right, so the share that is left lies to the left of twelve o'clock.
    // At 25 % the top left quadrant is the dark one, as the last test here sees in the picture.
    EXPECT_FLOAT_EQ(button->getShield()->getScaleX(), -1.f);
    EXPECT_FALSE(button->getCDLabel()->isVisible());
    EXPECT_EQ(button->getCDLabel()->getString(), "0.1");
    EXPECT_NE(SkillButton::create("Input/btnSkill.png", "", 40.f), nullptr);  // no ring is fine
}

TEST_F(SkillButtonTest, TheCounterShowsWholeSecondsLeftAndTheSweepTheShareLeft) {
    SkillButton* button = make();
    ASSERT_NE(button, nullptr);
    struct Case {
        int remaining, total;
        const char* text;
    };
    // The text is the remaining milliseconds divided by 1000 and cut off, not rounded: 2999 gives
    // "2" and 999 gives "0". The sweep keeps the fraction, so 999 of 3000 shows 33.3 %.
    const Case cases[] = {{2999, 3000, "2"}, {3000, 3000, "3"}, {999, 3000, "0"}, {1000, 4000, "1"}};
    for (const Case& c : cases) {
        zol::Cooldown cd;
        cd.start(1, c.total);
        // Runs the cool-down for the elapsed part, so that exactly `remaining` is left. For 3000
        // of 3000 this is an update by 0.
        cd.update(c.total - c.remaining);
        button->updateCooldown(cd);
        EXPECT_EQ(button->getCDLabel()->getString(), c.text);
        EXPECT_TRUE(button->getCDLabel()->isVisible());
        EXPECT_TRUE(button->getShield()->isVisible());
        EXPECT_NEAR(button->getShield()->getPercentage(), 100.f * c.remaining / c.total, 0.01f);
    }
}

TEST_F(SkillButtonTest, TheEndOfACoolDownHidesItAndSlashesExactlyOnce) {
    SkillButton* button = make();
    ASSERT_NE(button, nullptr);
    zol::Cooldown cd;
    cd.start(1, 300);
    int finishedTicks = 0;
    // 300 ms in steps of 50 are over at the sixth tick. The other 14 ticks go on updating the
    // button with a finished cool-down and must not add a second slash.
    for (int tick = 0; tick < 20; ++tick) {
        cd.update(50);
        // The state is 1 in a single tick, the one in which the time runs out, and the button has
        // to be updated in that same tick to see it.
        if (cd.state == 1) ++finishedTicks;
        button->updateCooldown(cd);
    }
    EXPECT_EQ(finishedTicks, 1);
    EXPECT_EQ(slashSprites(button), 1u);
    EXPECT_FALSE(button->getCDLabel()->isVisible());
    EXPECT_FALSE(button->getShield()->isVisible());
    // The label is hidden but keeps the last text it was given.
    EXPECT_EQ(button->getCDLabel()->getString(), "0");
    advance(0.7f);  // 6 frames of 0.1 s, then the slash goes
    EXPECT_EQ(slashSprites(button), 0u);
}

TEST_F(SkillButtonTest, EnterCDSweepsFromFullToEmptyOverTheDuration) {
    SkillButton* button = make();
    ASSERT_NE(button, nullptr);
    // Takes seconds and runs on scene time, without a Cooldown or any updateCooldown call.
    button->enterCD(2.f);
    EXPECT_TRUE(button->getShield()->isVisible());
    EXPECT_TRUE(button->getCDLabel()->isVisible());
    advance(1.f);
    // One frame of 0.05 s is 2.5 % of the 2 s, so the tolerance of 3 allows for a single frame.
    EXPECT_NEAR(button->getShield()->getPercentage(), 50.f, 3.f);
    advance(1.1f);
    EXPECT_FLOAT_EQ(button->getShield()->getPercentage(), 0.f);
}

TEST_F(SkillButtonTest, ChangingTheIconKeepsTheHitRectangle) {
    SkillButton* button = make();
    ASSERT_NE(button, nullptr);
    const engine::Rect before = button->getTouchRect();
    button->changeIconRes("Input/btnAttack.png");  // a larger frame
    // The touch size stays that of the first icon although the new one is 104 x 104, so a change
    // of icon does not change how large an area reacts.
    EXPECT_EQ(button->getTouchRect().size, before.size);
    EXPECT_EQ(button->getNormalSprite()->getContentSize(), engine::Size(104, 104));
    // After the change the button shows its normal state, with the pressed picture hidden.
    EXPECT_TRUE(button->getNormalSprite()->isVisible());
    EXPECT_FALSE(button->getLightSprite()->isVisible());
    button->changeIconRes("Input/nothing.png");  // the old icon stays
    EXPECT_EQ(button->getNormalSprite()->getContentSize(), engine::Size(104, 104));
}

TEST_F(SkillButtonTest, TheSweepDarkensTheShareOfTheDiscThatIsLeft) {
    // On white, so the half-black disc shows wherever it covers: a cooling button at (200, 240)
    // against an idle one at (600, 240).
    scene->addChild(engine::LayerColor::create(engine::Color4B(255, 255, 255, 255)), -10);
    // Quadrants of the disc: top left, top right, bottom left, bottom right (x, y signs).
    constexpr int SIGNS[4][2] = {{-1, 1}, {1, 1}, {-1, -1}, {1, -1}};
    struct Case {
        const char* left;
        float elapsed;  // of a 4 s cool-down
        bool dark[4];
    };
    // The elapsed times give the shares: 0 s runs no frame and leaves all of it, 3 of 4 s leaves
    // 25 %, and 4.2 s is past the end.
    const Case cases[] = {
        {"100 %", 0.f, {true, true, true, true}},
        {"25 %: the last quarter turn up to twelve", 3.f, {true, false, false, false}},
        {"0 %", 4.2f, {false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        // The idle button has the same icon and ring, so a pixel at the same offset differs only
        // by the sweep.
        SkillButton* idle = make();
        SkillButton* cooling = make();
        ASSERT_TRUE(idle && cooling);
        idle->setPosition(Vec2(600, 240));
        cooling->setPosition(Vec2(200, 240));
        cooling->enterCD(4.f);
        advance(c.elapsed, 0.05f);
        // Holds for the 0 % case too: enterCD empties the sweep at the end but does not hide it.
        ASSERT_TRUE(cooling->getShield()->isVisible());
        // The digits lie over the disc and would otherwise count as changed pixels.
        cooling->getCDLabel()->setVisible(false);  // only the sweep is looked at
        const auto picture = renderScene();
        ASSERT_FALSE(picture.empty());
        for (int q = 0; q < 4; ++q) {
            int darker = 0, all = 0;
            // Off the axes and inside the disc.
            for (int a = 4; a <= 34; ++a) {
                for (int b = 4; b <= 34; ++b) {
                    if (a * a + b * b > 34 * 34) continue;
                    const int dx = SIGNS[q][0] * a, dy = SIGNS[q][1] * b;
                    const uint8_t* got = pixelAt(picture, 200 + dx, 240 + dy);
                    const uint8_t* plain = pixelAt(picture, 600 + dx, 240 + dy);
                    ++all;
                    // Darker means more than 30 lower over the three channels together. Where the
                    // idle button's channels add up to 30 or less a pixel can never count, so a
                    // covered quadrant is asked for nine tenths and not for all.
                    if (got[0] + got[1] + got[2] + 30 < plain[0] + plain[1] + plain[2]) ++darker;
                }
            }
            if (c.dark[q]) {
                EXPECT_GT(darker, all * 9 / 10) << "quadrant " << q;
            } else {
                // An uncovered quadrant may have about one pixel in twenty darker, which leaves
                // room for the edge of the sweep.
                EXPECT_LT(darker, all / 20 + 1) << "quadrant " << q;
            }
        }
        // The next case places its buttons at the same two points, so both have to go first.
        idle->removeFromParent();
        cooling->removeFromParent();
    }
}

}  // namespace
