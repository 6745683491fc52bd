// The skill button's cool-down: sweep and counter while it runs, one slash when it ends.
#include "WidgetFixture.h"
#include "app/Cooldown.h"
#include "engine/LabelAtlas.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"
#include "ui/widgets/SkillButton.h"

namespace {

using zol::SkillButton;

// The slash frame animation adds a plain sprite child (the icon and ring are the other ones).
size_t slashSprites(SkillButton* button) {
    size_t count = 0;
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
    SkillButton* make() {
        auto* button = SkillButton::create("Input/btnSkill.png", "Battle/ring.png", 40.f);
        EXPECT_NE(button, nullptr);
        if (button) scene->addChild(button);
        return button;
    }
};

TEST_F(SkillButtonTest, IsBuiltHiddenWithAFullSweepAndAMissingFrameGivesNone) {
    EXPECT_EQ(SkillButton::create("Input/nothing.png", "Battle/ring.png", 40.f), nullptr);
    EXPECT_EQ(SkillButton::create("Input/btnSkill.png", "Battle/nothing.png", 40.f), nullptr);
    SkillButton* button = make();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getMode(), zol::Button::BM_PRESS);
    EXPECT_EQ(button->getFrameSprite()->getLocalZOrder(), -1);
    EXPECT_FALSE(button->getShield()->isVisible());
    EXPECT_FLOAT_EQ(button->getShield()->getPercentage(), 100.f);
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
    const Case cases[] = {{2999, 3000, "2"}, {3000, 3000, "3"}, {999, 3000, "0"}, {1000, 4000, "1"}};
    for (const Case& c : cases) {
        zol::Cooldown cd;
        cd.start(1, c.total);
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
    for (int tick = 0; tick < 20; ++tick) {
        cd.update(50);
        if (cd.state == 1) ++finishedTicks;
        button->updateCooldown(cd);
    }
    EXPECT_EQ(finishedTicks, 1);
    EXPECT_EQ(slashSprites(button), 1u);
    EXPECT_FALSE(button->getCDLabel()->isVisible());
    EXPECT_FALSE(button->getShield()->isVisible());
    EXPECT_EQ(button->getCDLabel()->getString(), "0");
    advance(0.7f);  // 6 frames of 0.1 s, then the slash goes
    EXPECT_EQ(slashSprites(button), 0u);
}

TEST_F(SkillButtonTest, EnterCDSweepsFromFullToEmptyOverTheDuration) {
    SkillButton* button = make();
    ASSERT_NE(button, nullptr);
    button->enterCD(2.f);
    EXPECT_TRUE(button->getShield()->isVisible());
    EXPECT_TRUE(button->getCDLabel()->isVisible());
    advance(1.f);
    EXPECT_NEAR(button->getShield()->getPercentage(), 50.f, 3.f);
    advance(1.1f);
    EXPECT_FLOAT_EQ(button->getShield()->getPercentage(), 0.f);
}

TEST_F(SkillButtonTest, ChangingTheIconKeepsTheHitRectangle) {
    SkillButton* button = make();
    ASSERT_NE(button, nullptr);
    const engine::Rect before = button->getTouchRect();
    button->changeIconRes("Input/btnAttack.png");  // a larger frame
    EXPECT_EQ(button->getTouchRect().size, before.size);
    EXPECT_EQ(button->getNormalSprite()->getContentSize(), engine::Size(104, 104));
    EXPECT_TRUE(button->getNormalSprite()->isVisible());
    EXPECT_FALSE(button->getLightSprite()->isVisible());
    button->changeIconRes("Input/nothing.png");  // the old icon stays
    EXPECT_EQ(button->getNormalSprite()->getContentSize(), engine::Size(104, 104));
}

}  // namespace
