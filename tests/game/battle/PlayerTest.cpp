// The hero in a game scene with its real sprite (skeleton "main") on a headless GL context, built
// from a hero state over a save store in a temporary folder and driven through a controller of its
// own: combo windows, skill costs and cooldowns, weapon swaps, experience, pickups, death and
// revive, and what the hero state's upgrades tell it. Skipped when no assets were built.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "battle/ActAreaMap.h"
#include "BuiltSkeletons.h"
#include "SpriteFixture.h"
#include "TempSaveStore.h"
#include "progress/DataCenter.h"
#include "app/ActionCaster.h"
#include "app/Cooldown.h"
#include "app/GameContext.h"
#include "app/UIObserver.h"
#include "battle/BattleScreen.h"
#include "battle/Camp.h"
#include "battle/GameScene.h"
#include "battle/Map.h"
#include "battle/ObjectType.h"
#include "battle/Player.h"
#include "battle/PlayerSprite.h"
#include "battle/Skill.h"
#include "data/Option.h"
#include "data/PackageLoader.h"
#include "data/Physics.h"
#include "data/ResourceManager.h"
#include "engine/Director.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/RenderTexture.h"
#include "engine/Scene.h"
#include "progress/HeroInfo.h"
#include "tmx/TMXMapParser.h"
#include "ui/battle/Joystick.h"

namespace zol {
namespace {

using test::BuiltSkeletons;
using test::SpriteStage;

const std::vector<std::string> kSkeletons = {"main",    "upgrade",  "heal",        "hit_slash", "hit_magic",
                                             "blood",   "eff_whirl", "eff_thunder", "eff_revive", "eff_qi"};

// Act area x 0 to 2688, y 100 to 300; the hero comes in at map point (400, 150).
std::unique_ptr<Map> heroMap() {
    // Map y is half the world's depth, so the entry point at y 150 becomes depth 300 in the world.
    return test::actAreaMap(0.f, 100.f, 2688.f, 200.f, {{"heroSpawn", 400.f, 150.f}});
}

// The screen's side of the battle, recorded; hero sprites stand in the stage's layer.
class RecordingScreen : public BattleScreen {
public:
    // The layer is borrowed from the stage, which has to outlive this screen.
    explicit RecordingScreen(engine::Node* layer) : _layer(layer) {}
    engine::Node* battleLayer() override { return _layer; }
    // The shadow is a node of its own beside the sprite, and a sprite may have none. The pair
    // counts as one sprite.
    void addUnitSprite(UnitSprite* sprite) override {
        _layer->addChild(sprite);
        if (engine::Node* shadow = sprite->getShadowNode()) _layer->addChild(shadow);
        ++spritesAdded;
    }
    // Undoes addUnitSprite in full. The layer outlives the scene, so a shadow left behind would
    // still be drawn in it.
    void removeUnitSprite(UnitSprite* sprite) override {
        sprite->removeFromParent();
        if (engine::Node* shadow = sprite->getShadowNode()) shadow->removeFromParent();
        ++spritesRemoved;
    }
    void battleStart() override { ++starts; }
    void battlePause(bool blur) override { pauses.push_back(blur); }
    void showReviveDialog() override { ++reviveDialogs; }
    void clearShadow() override { ++shadowsCleared; }
    void enableWarning(bool on) override { warnings.push_back(on); }
    void setTimeMeterVisible(bool on) override { timeMeter.push_back(on); }
    void setHeroHp(int fromPct, int toPct) override { heroHp.emplace_back(fromPct, toPct); }
    void setHeroSp(int fromPct, int toPct) override { heroSp.emplace_back(fromPct, toPct); }
    void updateSpView(int sp) override { spViews.push_back(sp); }
    void updateHeroLv() override { ++heroLvUpdates; }
    // Carries three of the five bonus kinds. The other iron and soul kinds can be read from the
    // scene only.
    void updateBonus(int money, int iron, int soul) override { bonuses.push_back({money, iron, soul}); }
    // The scene asks this before it sends cooldowns. It is false unless a test turns it on, so
    // cooldownStates stays empty in the other tests.
    bool hasInputLayer() const override { return inputLayer; }
    // Notes the first chain only. A skill that has not been cast has no cooldown record and is
    // noted as -1, to keep it apart from state 0, which means cooling.
    void updateCooldown(const Player& hero) override {
        const Cooldown* c = hero.getSkillCooldown(Player::CHAIN_SKILL_1);
        cooldownStates.push_back(c ? c->state : -1);
    }

    int spritesAdded = 0, spritesRemoved = 0, starts = 0, reviveDialogs = 0, shadowsCleared = 0,
        heroLvUpdates = 0;
    std::vector<bool> pauses, warnings, timeMeter;
    std::vector<std::pair<int, int>> heroHp, heroSp;
    std::vector<int> spViews;
    std::vector<std::vector<int>> bonuses;
    bool inputLayer = false;
    std::vector<int> cooldownStates;

private:
    engine::Node* _layer;
};

// A controller of the test's own, so no state crosses to other tests through the process's one.
class TestJoystick : public Joystick {};

// The order of use matters: a test first changes info() and the options, then calls start(), which
// builds the hero from them. hero(), frame() and the helpers built on them need the scene that
// start() makes.
class PlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string skip = skeletons.open(kSkeletons);
        if (!skip.empty()) GTEST_SKIP() << skip;
        // Opening the skeletons can record a failure without returning a reason to skip. This
        // stops the setup there.
        ASSERT_FALSE(HasFailure());
        ASSERT_GT(PackageLoader::instance().genUIPackage("uiBattle"), 0);  // the shadow's images
        // The game's own tuning, as the tables give it (other tests leave the built-ins behind).
        ResourceManager::instance().loadPhysicsData();
        ResourceManager::instance().loadOptionData();
        // Set after the option table is loaded, since loading could put the table's own value
        // back.
        option::disableSound = 1;
        stage = std::make_unique<SpriteStage>();
        UIObserver::instance().init();
        // The store has to be open before init() below reads the hero state from it.
        ASSERT_TRUE(save.open());
        GameContext::heroInfo = std::make_unique<HeroInfo>(ResourceManager::instance());
        info().init();
        screen = std::make_unique<RecordingScreen>(stage->layer.get());
    }
    void TearDown() override {
        // The scene goes first: on its way out it takes the hero's sprite off the screen and
        // clears the hero pointer in the hero state, so both must still exist. The stage follows
        // later, because the sprites stand in its layer.
        scene.reset();
        GameContext::heroInfo.reset();
        screen.reset();
        ActionCaster::instance().clearPrompt();
        stage.reset();
        option::setDefaults();
        physics::env::setDefaults();
        physics::combat::setDefaults();
    }

    HeroInfo& info() { return *GameContext::heroInfo; }

    // The battle starts with the hero of the hero state as it stands now.
    Player& start(float timeLimit = 0.f) {
        // Tests that start a second battle reset the scene before calling this. Otherwise the new
        // scene would be built while the old one still holds the same screen.
        scene = std::make_unique<GameScene>(3, heroMap(), nullptr, timeLimit, screen.get());
        scene->battleStart();
        auto* player = dynamic_cast<Player*>(scene->heroUnit());
        EXPECT_TRUE(player);
        // The hero only exists once the battle has started, so the controller is attached here,
        // before the first frame reads it. The returned reference is good until the scene is
        // reset.
        player->setJoystick(&pad);
        frame();  // into the live list
        return *player;
    }
    Player& hero() { return *dynamic_cast<Player*>(scene->heroUnit()); }

    // The stage goes first and the battle follows by the same length of time, so animation and
    // battle time stay in step. Tests that count frames rely on this.
    void frame() {
        stage->step(1);
        scene->update(SpriteStage::FRAME);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // Frames until the condition holds; false when it did not within maxFrames.
    template <typename F>
    bool frameUntil(F done, int maxFrames = 600) {
        // The condition is checked before each frame, so one that already holds costs no time. It
        // is called once more for the result and should therefore have no side effects.
        for (int i = 0; i < maxFrames && !done(); ++i) frame();
        return done();
    }
    // Includes the one frame in which the hero reads the key, so a test can look at the outcome
    // directly afterwards.
    void press(Joystick::Key key) {
        pad.pressButton(key);
        frame();
    }
    int battleMs() const { return static_cast<int>(scene->elapsedMs()); }
    // Frames until this many ms of battle time have passed since `since`.
    void waitMs(int since, int ms) {
        // A failed assertion here only leaves this helper; the test that called it goes on.
        ASSERT_TRUE(frameUntil([&] { return battleMs() >= since + ms; }));
    }
    int currentSkillId() {
        Skill* s = hero().getCurrentSkill();
        // Zero stands for no skill, so the result can be compared with an id without a null check.
        return s ? s->getId() : 0;
    }
    // Presses attack and waits for the strike's stun_end; the strike's combo step.
    int strikeToStunEnd() {
        // The combo time is stamped when the strike reaches stun_end, so a change from the value
        // before the press marks that moment. canAttack() must hold too, so that the caller's next
        // press is accepted. Fails when neither comes within the frame limit.
        const int before = hero().getComboTime();
        press(Joystick::KEY_BUTTON1);
        const int step = hero().getComboIndex();
        EXPECT_EQ(hero().getBattleState(), BATTLE_ATTACK);
        EXPECT_TRUE(frameUntil([&] { return hero().getComboTime() != before && hero().canAttack(); }))
            << "stance " << hero().curStance() << " flags " << hero().getActionFlags() << " battle "
            << hero().getBattleState() << " state " << hero().getCurrentStateName();
        return step;
    }
    // Prompts floating on the running scene, by text.
    std::vector<std::string> prompts() const {
        // Prompts hang on the running scene, not on the battle layer, and are told from its other
        // children by their z order and by being labels.
        std::vector<std::string> out;
        for (const auto& child : engine::Director::getInstance()->getRunningScene()->getChildren())
            if (child->getLocalZOrder() == ActionCaster::PROMPT_Z)
                if (auto* label = dynamic_cast<engine::Label*>(child.get()))
                    out.push_back(label->getString());
        return out;
    }
    static std::string lang(int id) { return ResourceManager::instance().getLangData(id); }
    // The battle layer as placed by the camera, in an 800 x 480 picture, rows top first.
    std::vector<uint8_t> render() {
        auto* target = engine::RenderTexture::create(800, 480);
        // An empty result means that no target could be made. The caller has to check, because the
        // pixel count below reads without bounds checks on the picture.
        if (!target) return {};
        // Cleared to full transparency, so an alpha above 0 later means that something was drawn
        // there.
        target->beginWithClear(0.f, 0.f, 0.f, 0.f);
        target->renderNode(stage->layer.get());
        target->end();
        std::vector<uint8_t> rgba = target->readPixels();
        // With the variable set to a folder, the pictures are also written there for a person to
        // look at. The number after the test's name keeps several pictures of one test apart; it
        // starts at 0 because the fixture is new for each test.
        if (const char* dir = std::getenv("ZOL_TEST_SHOTS")) {
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            engine::Image::savePNG(
                std::string(dir) + "/" + info->name() + "-" + std::to_string(shots++) + ".png", 800, 480,
                rgba.data());
        }
        return rgba;
    }
    // Drawn pixels (alpha above 0) in a column band of the picture.
    static int drawnInColumns(const std::vector<uint8_t>& picture, int x0, int x1) {
        // Counts from x0 up to but not including x1, and cuts the band at the picture's edges so a
        // hero near the border cannot index outside. There are four bytes to a pixel with alpha
        // last: column 10 of row 2 is read at (2 * 800 + 10) * 4 + 3, which is 6443.
        int n = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, 800); ++x)
                n += picture[(static_cast<size_t>(y) * 800 + static_cast<size_t>(x)) * 4 + 3] > 0 ? 1 : 0;
        return n;
    }
    // Where the hero's feet are drawn in the picture, along x.
    float heroScreenX() { return stage->layer->getPosition().x + hero().getViewX(); }
    int shots = 0;

    BuiltSkeletons skeletons;
    std::unique_ptr<SpriteStage> stage;
    test_support::TempSaveStore save;
    std::unique_ptr<RecordingScreen> screen;
    std::unique_ptr<GameScene> scene;
    // The hero keeps a pointer to this pad. As the last member it would be destroyed before the
    // scene, which is why TearDown resets the scene explicitly.
    TestJoystick pad;
};

// Checks the whole way from the stored state to the hero: where it enters, what the screen was
// told, and how its values are summed up from the level, the fashion and the weapon.
TEST_F(PlayerTest, BattleStartBringsTheHeroOfTheHeroStateIn) {
    info().setLevel(5);
    Player& p = start();
    const PlayerPropData* props = ResourceManager::instance().getPlayerPropData(5);
    const WeaponData* weapon = ResourceManager::instance().getWeaponData(8000000);
    const FashionData* fashion = ResourceManager::instance().getFashionData(92001);
    ASSERT_TRUE(props && weapon && fashion);

    EXPECT_EQ(p.getId(), 0u);
    EXPECT_EQ(p.getCamp(), CAMP_HERO);
    EXPECT_EQ(info().getPlayer(), &p);
    EXPECT_EQ(screen->starts, 1);
    // Without a time limit the meter is switched off, with a single call.
    EXPECT_EQ(screen->timeMeter, std::vector<bool>{false});
    EXPECT_EQ(scene->getState(), GameScene::SCENE_RUNNING);
    EXPECT_EQ(screen->spritesAdded, 1);
    ASSERT_TRUE(p.getPlayerSprite());
    EXPECT_EQ(p.getPlayerSprite()->getParent(), stage->layer.get());
    // The map's entry point (400, 150) with its y doubled into depth, and the hero on the floor.
    EXPECT_EQ(p.getPos(), (WorldPos{400.f, 0.f, 300.f}));

    EXPECT_EQ(p.level, 5);
    EXPECT_EQ(p.maxHp, props->maxHp + fashion->maxHp);
    // The level's attack counts twice, the equipment's once. With 10 from the level, 3 from the
    // fashion and 5 from the weapon the hero has 28. Health, above, takes nothing from the weapon.
    EXPECT_EQ(p.attack, 2 * props->attack + fashion->attack + weapon->attack);
    EXPECT_EQ(p.armor, props->armor + fashion->armor + weapon->armor);
    EXPECT_EQ(p.hp, p.maxHp);
    EXPECT_EQ(p.sp, p.maxSp);
    EXPECT_EQ(p.expNext, props->exp);
    EXPECT_EQ(p.getWeaponId(), 8000000);
    EXPECT_EQ(p.getCombo()->id, weapon->combo);
    // No strike yet. The first attack moves this to step 0.
    EXPECT_EQ(p.getComboIndex(), -1);
    for (int chain : {10100, 10200, 10300}) {
        // A chain is named by the id of its first skill, so before any upgrade the chain and its
        // current skill have the same number.
        EXPECT_EQ(p.getChainSkill(chain), chain);
        EXPECT_TRUE(p.getSkill(chain)) << chain;
    }
    EXPECT_TRUE(p.getSkill(Player::SKILL_REVIVE));
}

TEST_F(PlayerTest, AWeaponTheHeroDoesNotOwnIsReplacedByTheDefault) {
    info().setWeaponId(8000105);  // the chain is owned at step 0 only
    Player& p = start();
    EXPECT_EQ(p.getWeaponId(), 8000000);
    // The replacement is written back to the hero state, so the menus and the battle agree on the
    // weapon.
    EXPECT_EQ(info().getWeaponId(), 8000000);
    EXPECT_EQ(p.getWeaponIndex(), 0);
}

// The slot comes from the weapon's chain, not from a default. The previous slot starts out equal
// to it, so nothing looks like a swap at the start.
TEST_F(PlayerTest, AnOwnedWeaponOfTheSecondChainStartsInItsSlot) {
    info().setWeaponId(8000100);
    Player& p = start();
    EXPECT_EQ(p.getWeaponId(), 8000100);
    EXPECT_EQ(p.getWeaponIndex(), 1);
    EXPECT_EQ(p.getPrevWeaponIndex(), 1);
}

// The menus move a chain on without touching the stored equipment; the next battle must bring the
// steps bought, of the chain worn (not the default's).
TEST_F(PlayerTest, ChainsUpgradedInTheMenusBringTheirCurrentStepsIntoBattle) {
    // Enough of everything for the upgrades below, so that none is refused for its price.
    info().addMoney(100000);
    info().addIron1(100);
    info().addIron2(100);
    info().addSoul2(100);
    info().setWeaponId(8000200);
    ASSERT_TRUE(info().swapFashion(90001));
    // Each turn upgrades the step that the turn before reached: 8000200, 8000201 and 8000202 lead
    // to 8000203, and 90001 leads to 90004 in the same way.
    for (int step = 0; step < 3; ++step) {
        info().upgradeWeapon(8000200 + step);
        info().upgradeFashion(90001 + step);
    }
    // Confirms that the upgrades went through. If they had been refused, the checks after start()
    // would fail for the wrong reason.
    ASSERT_EQ(info().getCurWeaponIdInChain(8000200), 8000203);
    ASSERT_EQ(info().getCurFashionIdInChain(90001), 90004);

    Player& p = start();
    EXPECT_EQ(p.getWeaponId(), 8000203);
    EXPECT_EQ(p.getWeaponIndex(), 2);
    EXPECT_EQ(info().getWeaponId(), 8000203);
    ASSERT_TRUE(p.getFashionData());
    EXPECT_EQ(p.getFashionData()->id, 90004);
    EXPECT_EQ(info().getFashionId(), 90004);
    // The save agrees with the hero in play.
    const auto& stored = *DataCenter::instance().getCacheDoc(DataCenter::SECTION_HERO);
    EXPECT_EQ(stored["fashionId"].GetInt(), 90004);
    EXPECT_EQ(stored["weaponId"].GetInt(), 8000203);
    const PlayerPropData* props = ResourceManager::instance().getPlayerPropData(p.level);
    ASSERT_TRUE(props);
    EXPECT_EQ(p.attack, 2 * props->attack + ResourceManager::instance().getFashionData(90004)->attack +
                            ResourceManager::instance().getWeaponData(8000203)->attack);
}

// The attack key within 400 ms of battle time after a strike became cancellable goes on with the
// combo; later it starts over.
TEST_F(PlayerTest, ComboGoesOnWithin400MsOfStunEndAndRestartsAfter) {
    struct Case {
        int waitMs;
        int expectedStep;
    };
    // Both waits lie 100 ms away from the limit, so the frame or so by which a wait overshoots
    // cannot change the outcome.
    for (const Case c : {Case{300, 1}, Case{500, 0}}) {
        SCOPED_TRACE(c.waitMs);
        Player& p = start();
        EXPECT_EQ(strikeToStunEnd(), 0);
        const int stunEnd = p.getComboTime();
        // The stamp is in battle time, the same clock that waitMs reads. The tolerance allows for
        // the frame in which the strike ended.
        EXPECT_NEAR(stunEnd, battleMs(), 20);
        waitMs(stunEnd, c.waitMs);
        press(Joystick::KEY_BUTTON1);
        EXPECT_EQ(p.getComboIndex(), c.expectedStep);
        EXPECT_EQ(currentSkillId(), p.getCombo()->skills[c.expectedStep]);
        scene.reset();
    }
}

TEST_F(PlayerTest, TheLastComboStepWrapsToTheFirst) {
    Player& p = start();
    // Taken from the combo itself, so the test fits a chain of any length from two steps up. With
    // three steps the strikes go 0, 1, 2 and the press after them gives 0.
    const int count = p.getCombo()->count;
    ASSERT_GE(count, 2);
    for (int step = 0; step < count; ++step) {
        // The next press follows right after stun_end, so each strike is well inside the time
        // window and only the length of the chain can end it.
        EXPECT_EQ(strikeToStunEnd(), step);
        EXPECT_EQ(currentSkillId(), p.getCombo()->skills[step]);
    }
    press(Joystick::KEY_BUTTON1);
    EXPECT_EQ(p.getComboIndex(), 0);
    EXPECT_EQ(currentSkillId(), p.getCombo()->skills[0]);
}

TEST_F(PlayerTest, AttackDuringAStrikeBeforeStunEndIsIgnored) {
    Player& p = start();
    press(Joystick::KEY_BUTTON1);
    const int first = currentSkillId();
    // The precondition of the test: the strike has not become cancellable yet.
    ASSERT_FALSE(p.canAttack());
    press(Joystick::KEY_BUTTON1);
    EXPECT_EQ(p.getComboIndex(), 0);
    EXPECT_EQ(currentSkillId(), first);
    // The press was taken from the controller and dropped. If it had stayed queued, it would start
    // a strike by itself later on.
    EXPECT_TRUE(pad.getEvents().empty());
}

TEST_F(PlayerTest, AWeaponSwapResetsTheComboAndMovesToTheNextSlot) {
    Player& p = start();
    strikeToStunEnd();
    ASSERT_NE(p.getComboTime(), 0);
    // The strike has to run out first, so that the swap is tried with a free hero.
    ASSERT_TRUE(frameUntil([&] { return p.getBattleState() == BATTLE_NONE; }));
    press(Joystick::KEY_BUTTON6);
    EXPECT_EQ(p.getComboTime(), 0);
    EXPECT_EQ(p.getWeaponIndex(), 1);
    EXPECT_EQ(p.getWeaponId(), 8000100);
    EXPECT_EQ(p.getCombo()->id, ResourceManager::instance().getWeaponData(8000100)->combo);
    // Before the second level the choice lives in memory only.
    EXPECT_EQ(info().getWeaponId(), 8000100);
    // There are three slots, so two more presses go from slot 1 over slot 2 back to 0.
    press(Joystick::KEY_BUTTON6);
    press(Joystick::KEY_BUTTON6);
    EXPECT_EQ(p.getWeaponIndex(), 0);
    EXPECT_EQ(p.getWeaponId(), 8000000);
    // The next attack after the swap starts the new chain at its first step.
    press(Joystick::KEY_BUTTON1);
    EXPECT_EQ(p.getComboIndex(), 0);
}

TEST_F(PlayerTest, AWeaponSwapIsSavedFromTheSecondLevelOn) {
    // Set before the battle starts and just at the level from which swaps are saved.
    info().setLevelProgress(2);
    start();
    press(Joystick::KEY_BUTTON6);
    // The store is opened afresh and read by a second hero state, so the answer can only come from
    // what was written, not from the first one's memory.
    save.reopen();
    HeroInfo reread(ResourceManager::instance());
    reread.init();
    EXPECT_EQ(reread.getWeaponId(), 8000100);
}

TEST_F(PlayerTest, ASkillShortOfSpIsRefusedWithAPromptAndAShake) {
    // Past the first levels, where skills are free. Otherwise the missing SP would not matter.
    info().setLevelProgress(3);
    Player& p = start();
    const int cost = p.getSkill(10100)->getData()->conSp;
    ASSERT_EQ(cost, 30);
    // One below the price, the closest case that must still be refused. The SP has to stay
    // untouched as well.
    p.sp = cost - 1;
    press(Joystick::KEY_BUTTON2);
    EXPECT_EQ(p.getCurrentSkill(), nullptr);
    EXPECT_EQ(p.sp, cost - 1);
    EXPECT_TRUE(p.isShaking());
    EXPECT_EQ(prompts(), std::vector<std::string>{lang(Player::LANG_SP_SHORT)});
}

TEST_F(PlayerTest, WithDisableSpASkillStartsShortOfSpAndCostsNothing) {
    info().setLevelProgress(3);
    option::disableSP = 1;
    Player& p = start();
    // One short of the 30 the skill costs, so the same press would be refused with the option off.
    // TearDown puts the option back.
    p.sp = 29;
    press(Joystick::KEY_BUTTON2);
    EXPECT_EQ(currentSkillId(), 10100);
    EXPECT_EQ(p.sp, 29);
    EXPECT_TRUE(prompts().empty());
}

// SP is paid from the second level on; the first level teaches the skills for free.
TEST_F(PlayerTest, SkillsCostSpExceptInTheFirstLevel) {
    // The price is 30: after the first level 50 SP become 20, during it all 50 remain.
    for (const auto& [progress, spLeft] : {std::pair{0, 50}, std::pair{3, 20}}) {
        SCOPED_TRACE(progress);
        info().setLevelProgress(progress);
        Player& p = start();
        p.sp = 50;
        press(Joystick::KEY_BUTTON2);
        EXPECT_EQ(currentSkillId(), 10100);
        EXPECT_EQ(p.sp, spLeft);
        scene.reset();
    }
}

TEST_F(PlayerTest, ASkillStillCoolingIsRefusedUnlessCooldownsAreOff) {
    Player& p = start();
    press(Joystick::KEY_BUTTON2);
    ASSERT_EQ(currentSkillId(), 10100);
    // Waits for the cast itself to finish. What refuses the next press is then the cooldown and
    // not a busy hero.
    ASSERT_TRUE(frameUntil([&] { return p.getBattleState() == BATTLE_NONE; }));
    ASSERT_TRUE(p.isSkillCooling(10100));
    ASSERT_TRUE(p.getSkillCooldown(10100));
    EXPECT_EQ(p.getSkillCooldown(10100)->state, 0);
    press(Joystick::KEY_BUTTON2);
    EXPECT_EQ(p.getCurrentSkill(), nullptr);
    EXPECT_TRUE(p.isShaking());
    EXPECT_EQ(prompts(), std::vector<std::string>{lang(Player::LANG_COOLING)});

    // The option is changed in the middle of the battle and works on the next press, though the
    // cooldown is still running.
    option::disableCD = 1;
    press(Joystick::KEY_BUTTON2);
    EXPECT_EQ(currentSkillId(), 10100);
}

// A hit on the floor can be broken by the third chain, a launch or a fall to the ground cannot.
TEST_F(PlayerTest, TheThirdChainBreaksOutOfAHitOnTheFloorOnly) {
    // The attacker is not part of any scene. It is declared before both battles and is used for
    // the hits in both.
    Unit mob(OBJECT_MOB, 7);
    mob.setCamp(CAMP_MOB);
    mob.setFacing(Object::FACING_LEFT);

    Player& p = start();
    // The last argument is the upward push: 0 keeps the hero on the floor, while the 300 used
    // further down launches it.
    p.beAttacked(&mob, 1, 40.f, 0.f);
    ASSERT_EQ(p.getBattleState(), BATTLE_HURT);
    ASSERT_FALSE(p.canAttack());
    press(Joystick::KEY_BUTTON2);
    EXPECT_EQ(p.getCurrentSkill(), nullptr) << "the first chain needs the hero free";
    press(Joystick::KEY_BUTTON4);
    EXPECT_EQ(currentSkillId(), 10300);
    // The first hero dies with its scene, so p must not be used from here on. The second battle
    // starts with a fresh, unhurt hero.
    scene.reset();

    Player& flying = start();
    flying.beAttacked(&mob, 1, 40.f, 300.f);
    frame();
    ASSERT_EQ(flying.curStance(), STANCE_FALL);
    press(Joystick::KEY_BUTTON4);
    EXPECT_EQ(flying.getCurrentSkill(), nullptr);
    // Waits until the hero is on the ground, because lying is a case of its own beside falling,
    // and the chain must fail in both.
    ASSERT_TRUE(frameUntil([&] { return flying.curStance() == STANCE_LIE; }));
    press(Joystick::KEY_BUTTON4);
    EXPECT_EQ(flying.getCurrentSkill(), nullptr);
}

TEST_F(PlayerTest, SpRefillsInOneSecondTicks) {
    Player& p = start();
    p.sp = 0;
    const float timer = p.getSpRefillTimer();
    const int before = static_cast<int>(screen->spViews.size());
    // Short of the tick nothing comes; the tick gives twice the option's rate.
    frames(static_cast<int>(timer / SpriteStage::FRAME) - 2);
    EXPECT_EQ(p.sp, 0);
    ASSERT_TRUE(frameUntil([&] { return p.sp > 0; }, 5));
    EXPECT_EQ(p.sp, 2 * option::spRefillRate);
    EXPECT_GT(screen->spViews.size(), static_cast<size_t>(before));
    EXPECT_EQ(screen->spViews.back(), p.sp);
}

// A single call gives at most one level, even if the rest would pay for more. With thresholds of
// 100, 200 and 300 the amount is 605: level 2 is reached and 505 stay, although that is above the
// next threshold.
TEST_F(PlayerTest, ExperienceWorthThreeLevelsRaisesOneAndKeepsTheSurplus) {
    Player& p = start();
    ASSERT_EQ(p.level, 1);
    const ResourceManager& rm = ResourceManager::instance();
    const int next1 = rm.getPlayerPropData(1)->exp;
    const int amount = next1 + rm.getPlayerPropData(2)->exp + rm.getPlayerPropData(3)->exp + 5;
    // Almost no health left, so that the refill which comes with the level shows.
    p.hp = 1;
    p.addExp(amount);
    EXPECT_EQ(p.level, 2);
    EXPECT_EQ(p.exp, amount - next1);
    EXPECT_EQ(info().getLevel(), 2);
    EXPECT_EQ(info().getExp(), amount - next1);
    EXPECT_EQ(p.maxHp, rm.getPlayerPropData(2)->maxHp + p.getFashionData()->maxHp);
    EXPECT_EQ(p.hp, p.maxHp);
    // The level change reaches the HUD and plays the effect on the hero.
    EXPECT_EQ(screen->heroLvUpdates, 1);
    EXPECT_EQ(p.getPlayerSprite()->attachedEffectCount(), 1u);
}

// The threshold itself has to be passed, not just reached. With 100 needed, 100 keeps level 1, and
// one more point gives level 2 with 1 left over.
TEST_F(PlayerTest, ExperienceUpToTheThresholdKeepsTheLevel) {
    Player& p = start();
    p.addExp(p.expNext);
    EXPECT_EQ(p.level, 1);
    EXPECT_EQ(p.exp, p.expNext);
    p.addExp(1);
    EXPECT_EQ(p.level, 2);
    EXPECT_EQ(p.exp, 1);
}

TEST_F(PlayerTest, AtLevel99ALevelUpReaches100WithNoExperienceAndThenIgnoresMore) {
    info().setLevel(99);
    Player& p = start();
    ASSERT_EQ(p.level, 99);
    // The 500 left over would normally be kept, but they are dropped at level 100, the highest.
    // Further experience is ignored there, in the hero and in the hero state.
    p.addExp(p.expNext + 500);
    EXPECT_EQ(p.level, 100);
    EXPECT_EQ(p.exp, 0);
    EXPECT_EQ(info().getLevel(), 100);
    p.addExp(1000);
    EXPECT_EQ(p.level, 100);
    EXPECT_EQ(p.exp, 0);
    EXPECT_EQ(info().getExp(), 0);
}

TEST_F(PlayerTest, AnHpPotionAtFullHealthOnlyPlaysTheHealEffect) {
    Player& p = start();
    const int hp = p.hp, sp = p.sp;
    p.addItem(2200, 1);
    EXPECT_EQ(p.hp, hp);
    EXPECT_EQ(p.sp, sp);
    EXPECT_EQ(p.getPlayerSprite()->attachedEffectCount(), 1u);
    EXPECT_EQ(scene->getBonusMoney(), 0);
    // The HUD is told about the bonuses after any item, even one that adds nothing to them.
    EXPECT_EQ(screen->bonuses, (std::vector<std::vector<int>>{{0, 0, 0}}));
}

TEST_F(PlayerTest, PotionsRestoreThirtyPercentTruncated) {
    Player& p = start();
    p.hp = 1;
    p.sp = 0;
    p.addItem(2200, 1);
    p.addItem(2210, 1);
    // Whole-number arithmetic, multiplied before it is divided: a maximum of 155 gives 4650 / 100,
    // or 46, and the hero ends at 47. Dividing 30 by 100 first would give 0.
    EXPECT_EQ(p.hp, 1 + p.maxHp * 30 / 100);
    EXPECT_EQ(p.sp, p.maxSp * 30 / 100);
    EXPECT_EQ(p.getPlayerSprite()->attachedEffectCount(), 2u);
}

TEST_F(PlayerTest, RewardsPickedUpGoToTheSceneAndTheHud) {
    Player& p = start();
    p.addItem(2000, 50);
    p.addItem(2110, 2);
    p.addItem(2100, 3);
    p.addItem(2101, 4);
    p.addItem(2111, 5);
    // An unknown id adds nothing to the bonuses but still refreshes the HUD, which makes the sixth
    // entry below.
    p.addItem(9999, 1);
    EXPECT_EQ(scene->getBonusMoney(), 50);
    EXPECT_EQ(scene->getBonusIron1(), 2);
    EXPECT_EQ(scene->getBonusSoul1(), 3);
    EXPECT_EQ(scene->getBonusSoul2(), 4);
    EXPECT_EQ(scene->getBonusIron2(), 5);
    ASSERT_EQ(screen->bonuses.size(), 6u);
    // The second kinds of iron and soul are in the scene's totals above but do not reach the HUD's
    // three numbers.
    EXPECT_EQ(screen->bonuses.back(), (std::vector<int>{50, 2, 3}));
    // They reach the hero state only when the level is won.
    EXPECT_EQ(info().getMoney(), 0);
}

TEST_F(PlayerTest, TheHeroDiesIntoTheReviveDialogAndRevivesWithTheBurst) {
    Player& p = start();
    // Death comes in two steps: losing the last health makes a corpse at once and starts the die
    // animation, and the hero counts as dead only later. The dialog and the pause wait for that
    // second step.
    p.addHp(-p.hp);
    EXPECT_EQ(p.getLiveState(), LIVE_CORPSE);
    EXPECT_EQ(p.getCurrentStateName(), UnitSprite::ANIM_NAME_DIE);
    EXPECT_EQ(screen->heroHp.back(), (std::pair<int, int>{100, 0}));
    ASSERT_TRUE(frameUntil([&] { return p.getLiveState() == LIVE_DEAD; }));
    EXPECT_EQ(scene->getStatistics().dieNum, 1);
    EXPECT_EQ(screen->pauses, std::vector<bool>{true});
    EXPECT_EQ(screen->reviveDialogs, 1);
    // The dead hero stays in the world and reads no input.
    EXPECT_EQ(scene->heroUnit(), &p);
    press(Joystick::KEY_BUTTON1);
    EXPECT_EQ(p.getCurrentSkill(), nullptr);

    // Emptied on purpose, so the refill by the revive can be told from SP that was simply left
    // over.
    p.sp = 0;
    // The same hero object is brought back, so p remains valid. The burst is a skill of its own,
    // which the hero carries from the start.
    scene->heroRevive();
    EXPECT_TRUE(p.isAlive());
    EXPECT_EQ(p.hp, p.maxHp);
    EXPECT_EQ(p.sp, p.maxSp);
    EXPECT_EQ(currentSkillId(), Player::SKILL_REVIVE);
    EXPECT_EQ(screen->shadowsCleared, 1);
}

TEST_F(PlayerTest, KilledInTheAirTheHeroFallsAndDiesOnceItLies) {
    Unit mob(OBJECT_MOB, 7);
    mob.setCamp(CAMP_MOB);
    mob.setFacing(Object::FACING_LEFT);
    Player& p = start();
    p.beAttacked(&mob, 1, 40.f, 300.f);
    frame();
    ASSERT_EQ(p.curStance(), STANCE_FALL);
    // Killed during the fall, the hero becomes a corpse at once but keeps the falling animation.
    // It has to land before it can be dead, which the height of 0 below confirms.
    p.addHp(-p.hp);
    EXPECT_EQ(p.getLiveState(), LIVE_CORPSE);
    EXPECT_EQ(p.getDeathStance(), Unit::DEATH_IN_AIR);
    EXPECT_EQ(p.getCurrentStateName(), UnitSprite::ANIM_NAME_FELL);
    ASSERT_TRUE(frameUntil([&] { return p.getLiveState() == LIVE_DEAD; }));
    EXPECT_EQ(p.getY(), 0.f);
    EXPECT_EQ(screen->reviveDialogs, 1);
    // Never handed to the scene as a corpse or a removal: it waits for the revive decision.
    EXPECT_EQ(scene->getKillCount(), 0);
    frame();
    EXPECT_EQ(scene->heroUnit(), &p);
}

TEST_F(PlayerTest, HealthFallingBelowOneFifthRaisesTheWarning) {
    Player& p = start();
    // Takes nine tenths away: of 155 health 139 go and 16 remain, about a tenth and so below the
    // limit of a fifth.
    p.addHp(-(p.maxHp * 9 / 10));
    EXPECT_EQ(screen->warnings, std::vector<bool>{true});
    // Healing past the limit switches the warning off. The list has only these two entries, so the
    // change is reported and not the level after each frame.
    p.addHp(p.maxHp);
    EXPECT_EQ(screen->warnings, (std::vector<bool>{true, false}));
}

TEST_F(PlayerTest, DirectionsHeldOnBothSidesGiveRightAndDown) {
    Player& p = start();
    // Opposite directions at once must not cancel out or reach the physics together: one of each
    // pair wins.
    pad.left = pad.right = pad.up = pad.down = true;
    frame();
    EXPECT_TRUE(p.getPhysics().keys.right);
    EXPECT_FALSE(p.getPhysics().keys.left);
    EXPECT_TRUE(p.getPhysics().keys.down);
    EXPECT_FALSE(p.getPhysics().keys.up);
    // With no controller the keys are cleared in the next frame. Otherwise the hero would keep
    // walking in the last direction.
    p.setJoystick(nullptr);
    frame();
    EXPECT_FALSE(p.getPhysics().keys.right || p.getPhysics().keys.down);
}

TEST_F(PlayerTest, UpgradesOfTheHeroStateReachTheHeroInBattle) {
    info().addMoney(100000);
    info().addIron1(100);
    info().addIron2(100);
    info().addSoul1(100);
    info().addSoul2(100);
    Player& p = start();
    // Kept to check the exchange by its difference: the old weapon's attack must come off before
    // the new one's is added, or the two would pile up.
    const int attackBefore = p.attack;
    info().upgradeWeapon(8000000);
    EXPECT_EQ(p.getWeaponId(), 8000001);
    EXPECT_EQ(p.attack, attackBefore - ResourceManager::instance().getWeaponData(8000000)->attack +
                            ResourceManager::instance().getWeaponData(8000001)->attack);
    // A chain the hero does not hold leaves the weapon in hand alone.
    info().upgradeWeapon(8000100);
    EXPECT_EQ(p.getWeaponId(), 8000001);

    // The chain keeps its name 10100 while its current skill moves to 10101, and the hero can use
    // the new skill at once.
    info().upgradeSkill(10100);
    EXPECT_EQ(p.getChainSkill(10100), 10101);
    EXPECT_TRUE(p.getSkill(10101));
    info().upgradeFashion(92001);
    EXPECT_EQ(p.getFashionData()->id, 92002);
    // The hero wears another fashion, so upgrading this one must not change its clothes.
    info().upgradeFashion(90001);
    EXPECT_EQ(p.getFashionData()->id, 92002);

    EXPECT_TRUE(info().swapWeapon(8000200));
    EXPECT_EQ(p.getWeaponId(), 8000200);
    EXPECT_TRUE(info().swapFashion(90001));
    EXPECT_EQ(p.getFashionData()->id, 90001);
}

TEST_F(PlayerTest, TheWeaponKeyGoesOnFromAWeaponSwappedInTheMenus) {
    Player& p = start();
    // The swap goes through the hero state, not the weapon key, and has to move the hero's slot
    // too. From slot 2 the key then wraps to 0. A slot left at 0 would lead to 8000100 instead.
    ASSERT_TRUE(info().swapWeapon(8000200));
    EXPECT_EQ(p.getWeaponId(), 8000200);
    EXPECT_EQ(p.getWeaponIndex(), 2);
    press(Joystick::KEY_BUTTON6);
    EXPECT_EQ(p.getWeaponId(), 8000000);
    EXPECT_EQ(p.getWeaponIndex(), 0);
}

TEST_F(PlayerTest, TheHeroStateForgetsTheHeroWithTheScene) {
    start();
    // The hero state outlives the battle, so it must not keep a pointer to a hero that is gone.
    scene.reset();
    EXPECT_EQ(info().getPlayer(), nullptr);
    EXPECT_EQ(screen->spritesRemoved, 1);
}

TEST_F(PlayerTest, TheHeroIsDrawnWhereItStandsAndWalksRightWithTheController) {
    Player& p = start();
    frame();
    std::vector<uint8_t> picture = render();
    ASSERT_FALSE(picture.empty());
    float x = heroScreenX();
    // A band of 80 columns around the feet must hold a good part of the hero. The band to the
    // right, 150 to 300 columns away, must be empty, which shows that the pixels belong to the
    // hero and not to something drawn across the picture.
    EXPECT_GT(drawnInColumns(picture, static_cast<int>(x) - 40, static_cast<int>(x) + 40), 500);
    EXPECT_EQ(drawnInColumns(picture, static_cast<int>(x) + 150, static_cast<int>(x) + 300), 0);

    const float startX = p.getX();
    pad.right = true;
    // Sixty frames make one second, so the distance walked is the walk speed itself. The tolerance
    // allows for getting started.
    frames(60);
    pad.right = false;
    EXPECT_NEAR(p.getX() - startX, physics::env::walkSpeed, 10.f);
    EXPECT_EQ(p.getFacing(), Object::FACING_RIGHT);
    picture = render();
    // Taken again after the walk: the hero has moved and the camera may have followed, so the old
    // value no longer points at the feet.
    x = heroScreenX();
    EXPECT_GT(drawnInColumns(picture, static_cast<int>(x) - 40, static_cast<int>(x) + 40), 500);
}

TEST_F(PlayerTest, TheControlsFollowTheSkillCooldownsOnlyWhileTheyExist) {
    start();
    frame();
    EXPECT_TRUE(screen->cooldownStates.empty());
    // Switched on in the middle of the battle, after frames that sent nothing. From here on one
    // entry comes with each frame: one from the plain frame and one from the press.
    screen->inputLayer = true;
    frame();
    press(Joystick::KEY_BUTTON2);
    // Never cast yet, then cooling from the frame of the cast.
    ASSERT_EQ(screen->cooldownStates.size(), 2u);
    EXPECT_EQ(screen->cooldownStates[0], -1);
    EXPECT_EQ(screen->cooldownStates[1], 0);
}

TEST_F(PlayerTest, ATimeLimitKeepsTheTimeMeter) {
    // With a limit of 60 seconds the call that hides the meter is left out, so nothing at all is
    // recorded.
    start(60.f);
    EXPECT_TRUE(screen->timeMeter.empty());
}

}  // namespace
}  // namespace zol
