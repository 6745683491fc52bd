// The touch controls of a battle on the real game: the stick's geometry and sectors, the buttons'
// keys (the attack repeating while held), skill buttons enabled by SP and the guided entrance of
// the controls in the first level.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "BattleStage.h"
#include "app/Cooldown.h"
#include "app/GameContext.h"
#include "app/VisibleRect.h"
#include "battle/GameScene.h"
#include "data/ResourceManager.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"
#include "progress/GuideManager.h"
#include "ui/battle/BattleScene.h"
#include "ui/battle/InputLayer.h"
#include "ui/battle/JoystickPad.h"
#include "ui/widgets/HorSwitcher.h"
#include "ui/widgets/SkillButton.h"

namespace zol::test {
namespace {

using Call = RecordingJoystick::Call;
// NONE stands for an axis on which the stick holds no key.
constexpr Joystick::Key UP = Joystick::KEY_UP, DOWN = Joystick::KEY_DOWN, LEFT = Joystick::KEY_LEFT,
                        RIGHT = Joystick::KEY_RIGHT, NONE = Joystick::KEY_NONE;

// Tests the controls in two ways. controls() adds a second layer to the battle, wired to the
// recording controller, so a test can compare the exact order of presses and releases. Tests that
// need the hero or the guide to respond enter the battle directly and use the scene's own layer
// instead.
class InputLayerTest : public BattleStageTest {
protected:
    // A battle of level 1 with a control layer of its own on the recording controller.
    InputLayer* controls(int levelProgress) {
        // Returns null when the battle or the layer did not come up, so callers assert the result
        // before using it. With progress 0 the layer starts without controls on it.
        scene = enterBattle(1, levelProgress);
        if (!scene) return nullptr;
        scene->getGameScene()->battleStart();
        scene->showBattleUI();
        InputLayer* layer = InputLayer::create(joystick);
        if (!layer) return nullptr;
        scene->addChild(layer, BattleScene::Z_INPUT + 1);
        frames(1);
        return layer;
    }
    static engine::Vec2 worldOf(engine::Node* node) {
        // A position is relative to the parent, so the parent does the conversion. The node must
        // already be attached; a control still waiting for its guide step has no parent.
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }
    // Begins and ends at the same point. With no hold the two events follow each other without a
    // frame between them, so anything driven by time does not run.
    void touch(int id, const engine::Vec2& at, float hold = 0.f) {
        events()->handleTouchBegan(id, at);
        if (hold > 0.f) advance(hold);
        events()->handleTouchEnded(id, at);
    }

    // The layer works on this object until the battle is replaced in TearDown, which runs before
    // the fixture's members are destroyed.
    RecordingJoystick joystick;
    BattleScene* scene = nullptr;
};

TEST_F(InputLayerTest, TheStickFollowsTheFingerWithinItsRadiusAndClaimsTouchesWithinFourRadii) {
    InputLayer* layer = controls(1);
    ASSERT_NE(layer, nullptr);
    JoystickPad* pad = layer->getPad();
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(pad->getBack()->getOpacity(), JoystickPad::IDLE_OPACITY);

    // The last argument tells a beginning touch (true) from a move (false). The stick's radius is
    // 52, so this point is the farthest one it reaches without being clamped.
    EXPECT_TRUE(pad->updateJoystick(engine::Vec2(52.f, 0.f), true));
    EXPECT_EQ(pad->getStick()->getPosition(), engine::Vec2(52.f, 0.f));
    EXPECT_EQ(pad->getBack()->getOpacity(), 255);
    EXPECT_TRUE(pad->updateJoystick(engine::Vec2(0.f, 53.f), false));
    EXPECT_NEAR(pad->getStick()->getPosition().y, 52.f, 1e-4f);
    // Far out, a move is clamped; a beginning is not the pad's.
    EXPECT_TRUE(pad->updateJoystick(engine::Vec2(0.f, -500.f), false));
    EXPECT_NEAR(pad->getStick()->getPosition().y, -52.f, 1e-4f);
    pad->releaseStick();
    // Four radii are 4 * 52 = 208: a touch beginning at 208 is taken and one at 209 is refused,
    // leaving stick and opacity as they were at rest.
    EXPECT_FALSE(pad->updateJoystick(engine::Vec2(209.f, 0.f), true));
    EXPECT_EQ(pad->getStick()->getPosition(), engine::Vec2(0.f, 0.f));
    EXPECT_EQ(pad->getBack()->getOpacity(), JoystickPad::IDLE_OPACITY);
    EXPECT_TRUE(pad->updateJoystick(engine::Vec2(208.f, 0.f), true));
    pad->releaseStick();

    // Inside the dead zone the stick moves but the keys stay.
    joystick.calls.clear();
    // This point is about 0.7 from the centre. The record was cleared just before, because the
    // drags above had pressed keys.
    EXPECT_TRUE(pad->updateJoystick(engine::Vec2(0.5f, 0.5f), true));
    EXPECT_EQ(pad->getStick()->getPosition(), engine::Vec2(0.5f, 0.5f));
    EXPECT_TRUE(joystick.calls.empty());
}

// The eight sectors are 45 degrees wide and meet at 22.5, 67.5, 112.5 and 157.5 on either side of
// zero. An angle exactly on a boundary belongs to the sector with a single key: 22.5 gives RIGHT
// alone, while 23 already gives UP and RIGHT.
TEST_F(InputLayerTest, EachSectorHoldsItsKeys) {
    InputLayer* layer = controls(1);
    ASSERT_NE(layer, nullptr);
    JoystickPad* pad = layer->getPad();
    const struct {
        float degrees;
        Joystick::Key vert, horz;
    } cases[] = {
        {0.f, NONE, RIGHT},    {22.5f, NONE, RIGHT}, {23.f, UP, RIGHT},     {45.f, UP, RIGHT},
        {67.5f, UP, NONE},     {90.f, UP, NONE},     {112.5f, UP, NONE},    {135.f, UP, LEFT},
        {157.5f, NONE, LEFT},  {180.f, NONE, LEFT},  {-157.5f, NONE, LEFT}, {-135.f, DOWN, LEFT},
        {-112.5f, DOWN, NONE}, {-90.f, DOWN, NONE},  {-67.f, DOWN, RIGHT},  {-22.5f, NONE, RIGHT},
    };
    for (const auto& c : cases) {
        // Just inside each boundary the float angle must fall on the closed side.
        const double r = c.degrees / 57.29578;
        // A length of 30 is beyond the dead zone and within the stick's radius of 52, so the angle
        // alone decides the keys. At 45 degrees the point is about (21.2, 21.2).
        const engine::Vec2 at(static_cast<float>(30.0 * std::cos(r)), static_cast<float>(30.0 * std::sin(r)));
        ASSERT_TRUE(pad->updateJoystick(at, true));
        EXPECT_EQ(pad->getVertKey(), c.vert) << c.degrees;
        EXPECT_EQ(pad->getHorzKey(), c.horz) << c.degrees;
        EXPECT_EQ(joystick.up, c.vert == UP) << c.degrees;
        EXPECT_EQ(joystick.down, c.vert == DOWN) << c.degrees;
        EXPECT_EQ(joystick.left, c.horz == LEFT) << c.degrees;
        EXPECT_EQ(joystick.right, c.horz == RIGHT) << c.degrees;
        pad->releaseStick();
        // Each case has to leave all four flags down, or the next one would start with keys
        // already held.
        EXPECT_FALSE(joystick.up || joystick.down || joystick.left || joystick.right);
    }
}

TEST_F(InputLayerTest, AFingerOnThePadPressesAndReleasesTheKeysInOrder) {
    InputLayer* layer = controls(1);
    ASSERT_NE(layer, nullptr);
    const engine::Vec2 centre = worldOf(layer->getPad());
    joystick.calls.clear();
    events()->handleTouchBegan(1, centre + engine::Vec2(30.f, 30.f));  // up-right
    events()->handleTouchMoved(1, centre + engine::Vec2(30.f, 31.f));  // the same sector: nothing
    events()->handleTouchMoved(1, centre + engine::Vec2(0.f, 300.f));  // up, far out: still the pad's
    events()->handleTouchEnded(1, centre + engine::Vec2(0.f, 300.f));
    // A change of sector releases the old keys before pressing the new ones, vertical before
    // horizontal. UP is therefore released and pressed again on the way from up-right to up,
    // although both sectors hold it.
    const std::vector<Call> expected = {{UP, true},     {RIGHT, true}, {UP, false},
                                        {RIGHT, false}, {UP, true},    {UP, false}};
    EXPECT_EQ(joystick.calls, expected);
    EXPECT_EQ(layer->getPad()->getStick()->getPosition(), engine::Vec2(0.f, 0.f));

    // A touch that begins far from the pad is left to others.
    joystick.calls.clear();
    // 220 is past the 208 within which a touch may begin, whereas the move to 300 above was
    // followed because the pad already had that finger.
    touch(2, centre + engine::Vec2(0.f, 220.f));
    EXPECT_TRUE(joystick.calls.empty());
}

TEST_F(InputLayerTest, HoldingAttackPressesButton1AtOnceAndEveryThirdOfASecond) {
    InputLayer* layer = controls(1);
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer->getAttackButton(), nullptr);
    joystick.calls.clear();
    // The hold lasts 39 frames. The first press comes with the touch, two repeats follow without a
    // release between them, and lifting the finger sends the one release.
    touch(1, worldOf(layer->getAttackButton()), 0.65f);
    const std::vector<Call> expected = {{Joystick::KEY_BUTTON1, true},
                                        {Joystick::KEY_BUTTON1, true},
                                        {Joystick::KEY_BUTTON1, true},
                                        {Joystick::KEY_BUTTON1, false}};
    EXPECT_EQ(joystick.calls, expected);
    // Released, the repeat stops.
    advance(1.f);
    // A second is long enough for further repeats, so an unchanged count shows that the timer
    // ended with the touch.
    EXPECT_EQ(joystick.calls.size(), expected.size());
}

TEST_F(InputLayerTest, TheSkillButtonsAndTheSwitcherPressTheirKeys) {
    InputLayer* layer = controls(1);
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer->getWeaponSwitcher(), nullptr);
    const struct {
        engine::Node* control;
        Joystick::Key key;
    } cases[] = {{layer->getSkillButton(0), Joystick::KEY_BUTTON2},
                 {layer->getSkillButton(1), Joystick::KEY_BUTTON3},
                 {layer->getSkillButton(2), Joystick::KEY_BUTTON4},
                 {layer->getWeaponSwitcher(), Joystick::KEY_BUTTON6}};
    for (const auto& c : cases) {
        ASSERT_NE(c.control, nullptr);
        joystick.calls.clear();
        touch(1, worldOf(c.control));
        // No frame runs during the tap, so both calls must come straight from the touch events.
        const std::vector<Call> expected = {{c.key, true}, {c.key, false}};
        EXPECT_EQ(joystick.calls, expected) << c.key;
    }
    // The pause button stands at the left edge.
    ASSERT_NE(layer->getPauseButton(), nullptr);
}

TEST_F(InputLayerTest, ASkillButtonIsEnabledExactlyWhenTheSpCoversItsCost) {
    InputLayer* layer = controls(1);
    ASSERT_NE(layer, nullptr);
    for (int i = 0; i < 3; ++i) {
        const int chain = InputLayer::SKILL_CHAINS[i];
        // The cost follows the skill the hero currently has in the chain, so it is looked up
        // through the hero and not written here as a number.
        const SkillData* skill =
            ResourceManager::instance().getSkillData(GameContext::heroInfo->getCurSkillIdInChain(chain));
        ASSERT_NE(skill, nullptr) << chain;
        EXPECT_EQ(layer->getSpCost(i), skill->conSp);
    }
    for (int i = 0; i < 3; ++i) {
        const int cost = layer->getSpCost(i);
        // Checks both sides of the limit: with a cost of 30, 30 SP would enable the button and 29
        // would not.
        layer->updateSpView(cost);
        EXPECT_TRUE(layer->getSkillButton(i)->isEnabled()) << i;
        layer->updateSpView(cost - 1);
        EXPECT_FALSE(layer->getSkillButton(i)->isEnabled()) << i;
    }
    // Through the screen, on the scene's own controls.
    InputLayer* own = scene->getInputLayer();
    ASSERT_NE(own, nullptr);
    scene->updateSpView(0);
    // Written as a comparison so that it also holds for a skill that costs nothing, which stays
    // enabled at 0 SP.
    EXPECT_EQ(own->getSkillButton(0)->isEnabled(), own->getSpCost(0) <= 0);
    scene->updateSpView(100000);
    EXPECT_TRUE(own->getSkillButton(0)->isEnabled());
}

TEST_F(InputLayerTest, TheSwitcherFollowsTheWeaponChains) {
    InputLayer* layer = controls(1);
    ASSERT_NE(layer, nullptr);
    HorSwitcher* switcher = layer->getWeaponSwitcher();
    // Chain ids rise in steps of 100 from 8000000, so 8000200 selects index 2. An id past the last
    // weapon (8000300) or between two steps (8000001) is refused with false and leaves the index
    // alone.
    EXPECT_TRUE(layer->updateWeaponButton(8000200));
    EXPECT_EQ(switcher->getIndex(), 2);
    EXPECT_TRUE(layer->updateWeaponButton(8000000));
    EXPECT_EQ(switcher->getIndex(), 0);
    EXPECT_FALSE(layer->updateWeaponButton(8000300));
    EXPECT_FALSE(layer->updateWeaponButton(8000001));
    EXPECT_EQ(switcher->getIndex(), 0);
}

TEST_F(InputLayerTest, InTheFirstLevelEachControlComesWithItsGuideStepOnce) {
    InputLayer* layer = controls(0);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getPauseButton(), nullptr);
    // The controls exist from the start, as the button fetched below shows, but they are not
    // children of the layer until their guide step adds them.
    EXPECT_EQ(layer->getChildrenCount(), 0u);
    // No control: a touch at the stick's place presses nothing.
    touch(1, VisibleRect::leftBottom() + engine::Vec2(105.f, 100.f));
    EXPECT_TRUE(joystick.calls.empty());

    layer->enterInputGuide(7);  // no such control
    EXPECT_EQ(layer->getChildrenCount(), 0u);
    SkillButton* skill = layer->getSkillButton(0);
    layer->enterInputGuide(2);
    ASSERT_EQ(skill->getParent(), layer);
    // The button enters at the screen centre at three times its size, then shrinks and moves to
    // its place within the second that follows.
    EXPECT_EQ(skill->getPosition(), VisibleRect::center());
    EXPECT_FLOAT_EQ(skill->getScale(), 3.f);
    advance(1.f);
    EXPECT_FLOAT_EQ(skill->getScale(), 1.f);
    EXPECT_EQ(skill->getPosition(), VisibleRect::rightBottom() + engine::Vec2(-178.f, 55.f));
    // A repeated step must not start the entrance again, which would throw the button back to the
    // centre; the unchanged position and the lack of running actions show that it did not.
    layer->enterInputGuide(2);  // already shown: nothing
    EXPECT_EQ(skill->getPosition(), VisibleRect::rightBottom() + engine::Vec2(-178.f, 55.f));
    EXPECT_EQ(skill->getNumberOfRunningActions(), 0u);

    layer->enterInputGuide(4);
    advance(1.f);
    EXPECT_EQ(layer->getWeaponSwitcher()->getPosition(),
              VisibleRect::rightBottom() + engine::Vec2(-280.f, 55.f));
    // Only steps 2 and 4 added something: the skill button and the weapon switcher.
    EXPECT_EQ(layer->getChildrenCount(), 2u);
}

TEST_F(InputLayerTest, ASkillButtonShowsItsChainsCooldownAndOnlyThat) {
    InputLayer* layer = controls(1);
    ASSERT_NE(layer, nullptr);
    Cooldown cooling;
    cooling.start(InputLayer::SKILL_CHAINS[1], 4000);
    cooling.update(1000);
    // The layer asks this function about its chains; a null answer means no cooldown and hides
    // that button's shield.
    layer->updateCooldown(
        [&cooling](int chain) { return chain == InputLayer::SKILL_CHAINS[1] ? &cooling : nullptr; });
    EXPECT_FALSE(layer->getSkillButton(0)->getShield()->isVisible());
    EXPECT_TRUE(layer->getSkillButton(1)->getShield()->isVisible());
    EXPECT_FALSE(layer->getSkillButton(2)->getShield()->isVisible());
    // The shield shows the share still to wait: 1000 of 4000 has passed, so 3000 / 4000 = 75
    // percent remains.
    EXPECT_NEAR(layer->getSkillButton(1)->getShield()->getPercentage(), 75.f, 0.5f);
}

// Uses the scene's own layer, because presses on the recording controller stay in the record and
// would not make the hero cast.
TEST_F(InputLayerTest, TheHerosSkillCoolsDownOnItsButton) {
    scene = enterBattle(1, 1);
    ASSERT_NE(scene, nullptr);
    scene->getGameScene()->battleStart();
    scene->showBattleUI();
    frames(2);
    SkillButton* skill = scene->getInputLayer()->getSkillButton(0);
    ASSERT_NE(skill, nullptr);
    EXPECT_FALSE(skill->getShield()->isVisible());
    // The finger on skill 1 reaches the hero through the controller; the world shows the cooldown.
    touch(1, worldOf(skill));
    frames(10);
    EXPECT_TRUE(skill->getShield()->isVisible());
    EXPECT_GT(skill->getShield()->getPercentage(), 0.f);
}

TEST_F(InputLayerTest, AFirstRunGuideStepBringsItsControlIntoTheBattle) {
    scene = enterBattle(1, 0);
    ASSERT_NE(scene, nullptr);
    // The guide reads the progress of the hero state it was given: the fresh one here.
    GuideManager::instance().init(*GameContext::heroInfo, ResourceManager::instance());
    scene->getGameScene()->battleStart();
    InputLayer* controls = scene->getInputLayer();
    ASSERT_NE(controls, nullptr);
    // The pad is already created but not attached, so its parent tells whether the guide step has
    // brought it in.
    ASSERT_EQ(controls->getPad()->getParent(), nullptr);
    GuideManager::instance().guideStart(1);
    EXPECT_EQ(controls->getPad()->getParent(), controls);
    // Step 1 brings the pad alone; the attack button stays off the layer.
    EXPECT_EQ(controls->getAttackButton()->getParent(), nullptr);
}

TEST_F(InputLayerTest, TheSwitcherFollowsAWeaponTheHeroStores) {
    scene = enterBattle(1, 1);
    ASSERT_NE(scene, nullptr);
    scene->battleStart();
    HorSwitcher* switcher = scene->getInputLayer()->getWeaponSwitcher();
    ASSERT_NE(switcher, nullptr);
    const int weapon = GameContext::heroInfo->getWeaponId();
    GameContext::heroInfo->setWeaponId(8000100);
    // No frame runs between the store and the check, so the switcher has to follow the hero's
    // change at once.
    EXPECT_EQ(switcher->getIndex(), 1);
    GameContext::heroInfo->setWeaponId(8000200);
    EXPECT_EQ(switcher->getIndex(), 2);
    // With progress above 0 this is the launched hero that later tests also use, so its weapon is
    // put back.
    GameContext::heroInfo->setWeaponId(weapon);
}

TEST_F(InputLayerTest, TheKeyboardPlaysThroughTheSameControllerAndPOpensThePause) {
    InputLayer* layer = controls(1);
    ASSERT_NE(layer, nullptr);
    joystick.calls.clear();
    events()->handleKey(engine::KeyCode::KEY_D, true);
    events()->handleKey(engine::KeyCode::KEY_J, true);
    // 0.35 s is 21 frames, enough for one repeat after the first press, hence two BUTTON1 entries
    // in the expected list.
    advance(0.35f);  // the held attack key repeats like the attack button
    events()->handleKey(engine::KeyCode::KEY_J, false);
    events()->handleKey(engine::KeyCode::KEY_K, true);
    const std::vector<Call> expected = {{RIGHT, true},
                                        {Joystick::KEY_BUTTON1, true},
                                        {Joystick::KEY_BUTTON1, true},
                                        {Joystick::KEY_BUTTON2, true}};
    EXPECT_EQ(joystick.calls, expected);
    EXPECT_TRUE(joystick.right);

    // Controls that go let go of what their keys held.
    layer->removeFromParent();
    // D was never let go, so without this release RIGHT would stay held on a controller that no
    // control serves any more.
    EXPECT_FALSE(joystick.right);

    ASSERT_TRUE(scene->isPauseViewClosed());
    // The added layer is gone by now, so the key has to be answered by the battle scene's own
    // side.
    events()->handleKey(engine::KeyCode::KEY_P, true);
    EXPECT_FALSE(scene->isPauseViewClosed());
    EXPECT_TRUE(scene->isPaused());
    frames(1);
    // Closed again, with frames for it to take effect, so that TearDown does not replace a battle
    // that is still paused.
    GameContext::closePauseView();
    frames(2);
}

}  // namespace
}  // namespace zol::test
