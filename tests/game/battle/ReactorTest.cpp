// Props: the built barrel and a small skeleton of two states (no pictures) through their whole
// lives, the breaking hit and its loot, strikes of a unit in the game scene, and the props a real
// level places.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "BuiltSkeletons.h"
#include "LevelFixture.h"
#include "LogCapture.h"
#include "SpriteFixture.h"
#include "app/Audio.h"
#include "battle/CombatWorld.h"
#include "battle/GameScene.h"
#include "battle/LevelFactory.h"
#include "battle/Map.h"
#include "battle/PickupObj.h"
#include "battle/PropWorld.h"
#include "battle/Reactor.h"
#include "battle/ReactorFactory.h"
#include "battle/SceneObj.h"
#include "battle/Skill.h"
#include "data/Option.h"
#include "data/PackageLoader.h"
#include "data/Physics.h"
#include "data/ResourceManager.h"
#include "data/SkeletonAsset.h"
#include "engine/AutoreleasePool.h"
#include "engine/Image.h"
#include "engine/RenderTexture.h"
#include "progress/LottoManager.h"
#include "skel/SkeletonJson.h"

namespace zol {
namespace {

using test::PropWorld;

// States 0 and 1 with idle and action animations, except that state 1 has no action; no break.
constexpr const char* kTwoStates = R"({
  "skeleton": {"spine": "3.8.99"},
  "bones": [{"name": "root"}],
  "slots": [{"name": "bd", "bone": "root", "attachment": "bd"}],
  "skins": [{"name": "default", "attachments": {
    "bd": {"bd": {"type": "boundingbox", "vertexCount": 4, "vertices": [-20, 0, 20, 0, 20, 50, -20, 50]}}
  }}],
  "animations": {
    "0-idle": {"bones": {"root": {"rotate": [{"time": 0}, {"time": 1}]}}},
    "0-action": {"bones": {"root": {"rotate": [{"time": 0}, {"time": 0.2}]}}},
    "1-idle": {"bones": {"root": {"rotate": [{"time": 0}, {"time": 1}]}}}
  }
})";

// Records on the small skeleton: 10 breaks on its one hit, 11 has two states, 12 starts in its last
// state without breaking, 13 is plain and hittable, 14 plain and not, 15 of no known type, 16 names
// a skeleton that does not exist.
constexpr const char* kRecords = R"([
  {"id": 10, "type": 1, "flags": "0,3", "toughness": 0, "sprite": "twostate", "lottoId": 9,
   "stateNum": 1, "initState": 0},
  {"id": 11, "type": 1, "flags": "0,3", "toughness": 1, "sprite": "twostate", "lottoId": 9,
   "stateNum": 2, "initState": 0},
  {"id": 12, "type": 1, "flags": "0", "toughness": 1, "sprite": "twostate", "lottoId": 9,
   "stateNum": 2, "initState": 1},
  {"id": 13, "type": 0, "flags": "0", "sprite": "twostate", "stateNum": 1},
  {"id": 14, "type": 0, "sprite": "twostate", "stateNum": 1},
  {"id": 15, "type": 2, "flags": "0", "sprite": "twostate", "stateNum": 1},
  {"id": 16, "type": 1, "flags": "0", "sprite": "no_such_prop", "stateNum": 1}
])";

// Props made through make() live in a recording world, whose drops, removals, entries and exits
// are compared directly. Their records come either from this fixture's own tables or, for the
// barrel, from the shared ResourceManager. The scene tests below build a GameScene on the same
// stage layer instead.
class ReactorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A non-empty answer is the reason to skip. The skip leaves SetUp at once and the test
        // body does not run, but TearDown still does, so it has to cope with a stage and world
        // that were never made.
        const std::string skip = skeletons.open({"barrel"});
        if (!skip.empty()) GTEST_SKIP() << skip;
        option::disableSound = 1;
        physics::combat::setDefaults();
        stage = std::make_unique<test::SpriteStage>();
        // The world is built on the stage's layer, so the stage has to exist first.
        world = std::make_unique<PropWorld>(stage->layer.get());
        tables.loadConfigData("reactor.json", kRecords);
        tables.loadReactorData();
        // The pool holds a single item with chance 100, so a drop from it is known without
        // seeding: one of item 2200.
        tables.loadConfigData("lotto.json",
                              R"([{"id":9,"type":1,"itemId0":2200,"itemNum0":1,"itemChance0":100}])");
        tables.loadLottoData();
        auto asset = std::make_unique<SkeletonAsset>();
        asset->data = skel::SkeletonJson().readSkeletonData(kTwoStates);
        ASSERT_TRUE(asset->data);
        // The name has to match the "sprite" field of the records, which is how a prop finds its
        // skeleton.
        tables.loadSkelData("twostate", std::move(asset));
    }
    // The order matters: props hold on to the world they entered, and the world was built on the
    // stage's layer, so each goes before what it relies on. The pool is emptied after them, and
    // the options are put back because they are global and would leak into the next test.
    void TearDown() override {
        props.clear();
        world.reset();
        stage.reset();
        engine::AutoreleasePool::instance().clear();
        option::setDefaults();
    }

    // A prop in the recording world, owned by the test.
    Reactor* make(int id, ResourceManager& from, float x = 200.f, float y = 0.f, float z = 300.f) {
        // The factory hands over a bare pointer, or null when it can make no prop. Null is passed
        // on for the caller to assert, and a real prop is owned by the fixture before it enters
        // the world.
        Reactor* prop = ReactorFactory::make(id, x, y, z, from);
        if (!prop) return nullptr;
        props.emplace_back(prop);
        prop->enterScene(world.get(), nullptr);
        return prop;
    }
    Reactor* make(int id) { return make(id, tables); }
    // Steps until the running action has ended (at most two seconds).
    void untilIdle(Reactor* prop) {
        // Only the stage is stepped, which is enough to move the animation on. Reaching the limit
        // is not reported here, so callers check the state or animation themselves afterwards. A
        // prop that is already idle costs no step.
        for (int i = 0; i < 120 && prop->isInAction(); ++i) stage->step(1);
    }

    test::BuiltSkeletons skeletons;
    std::unique_ptr<test::SpriteStage> stage;
    std::unique_ptr<PropWorld> world;
    ResourceManager tables;
    // The world's lists hold plain pointers and a removed prop is not freed by that world, so
    // tests may go on using a prop after its removal until TearDown.
    std::vector<std::unique_ptr<Reactor>> props;
};

TEST_F(ReactorTest, TheBarrelTakesTwoHitsWithItsActionThenBreaksOnTheThirdAndDropsItsLoot) {
    ResourceManager& rm = ResourceManager::instance();
    const ReactorData* record = rm.getReactorData(1);
    ASSERT_NE(record, nullptr);
    // The hits below are counted out for this value: two that only play the action and a third
    // that breaks.
    ASSERT_EQ(record->toughness, 3);
    Reactor* barrel = make(1, rm);
    ASSERT_NE(barrel, nullptr);
    auto* breakable = dynamic_cast<SceneObj*>(barrel);
    ASSERT_NE(breakable, nullptr);
    EXPECT_EQ(barrel->getPlayingName(), "0-idle");
    EXPECT_EQ(breakable->getHitsLeft(), 3);
    EXPECT_EQ(barrel->getLottoId(), record->lottoId);

    // The hits left go from 3 to 2 to 1. While some remain, the prop returns to the idle of the
    // same state and drops nothing.
    for (int hit = 1; hit <= 2; ++hit) {
        ASSERT_TRUE(barrel->canBeAttacked()) << hit;
        barrel->beAttacked(nullptr);
        EXPECT_EQ(barrel->getPlayingName(), "0-action") << hit;
        EXPECT_TRUE(barrel->isInAction());
        untilIdle(barrel);
        EXPECT_EQ(barrel->getPlayingName(), "0-idle") << hit;
        EXPECT_EQ(barrel->getState(), 0);
        EXPECT_TRUE(world->drops.empty());
    }

    ASSERT_TRUE(barrel->canBeAttacked());
    // The breaking hit draws its loot from the global random sequence. Seeding right before it
    // lets the same draw be repeated below and compared.
    srand48(7);
    barrel->beAttacked(nullptr);
    EXPECT_EQ(barrel->getPlayingName(), "0-break");
    EXPECT_FALSE(barrel->canBeAttacked());
    // The loot is handed to the world by the hit itself, while the break animation has only just
    // begun.
    ASSERT_EQ(world->drops.size(), 1u);
    EXPECT_EQ(world->drops[0].from, barrel);
    EXPECT_FLOAT_EQ(world->drops[0].height, Reactor::LOOT_HEIGHT);
    std::vector<Reward> expected;
    // The same seed, pool and tables give the same rewards, provided the hit draws nothing else
    // before its loot.
    srand48(7);
    LottoManager::lotto(record->lottoId, expected, rm);
    EXPECT_EQ(world->drops[0].rewards, expected);

    // It goes only once the break has played (0.75 s), and only once.
    stage->seconds(0.5f);
    // After the first half second 0.25 s of the break is still to play; after the second, 1.0 s
    // has passed and the prop has reported its removal.
    EXPECT_TRUE(world->removedProps.empty());
    stage->seconds(0.5f);
    ASSERT_EQ(world->removedProps.size(), 1u);
    EXPECT_EQ(world->removedProps[0], barrel);
    EXPECT_TRUE(barrel->isRemoved());
    // Calling destroy on a prop that is already removed must not report it to the world a second
    // time.
    barrel->destroy();
    EXPECT_EQ(world->removedProps.size(), 1u);
}

// Records 10 and 11 share their flags and pool. The one hit takes 10 out of its only state, so it
// breaks, while 11 still has state 1 to go to. Record 12 starts in state 1 of 0 and 1, so its next
// state wraps round to 0.
TEST_F(ReactorTest, BreakableStatesFollowTheirHitsFlagsAndAnimations) {
    struct Case {
        int id;
        const char* firstAnim;  // what the hit plays
        int stateAfter;         // once that has ended
        const char* idleAfter;
        size_t drops;
        size_t removals;
    };
    const Case cases[] = {
        // toughness 0 counts as 1; without a break animation the breaking hit plays the action
        {10, "0-action", 1, "0-action", 1, 1},
        // the first hit moves it on to its second state
        {11, "0-action", 1, "1-idle", 0, 0},
        // out of its last state without breaking it starts over; state 1 has no action, so at once
        {12, "0-idle", 0, "0-idle", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // All rows share one world, so its lists are emptied to make the counts below belong to
        // this row alone. Props of earlier rows stay alive in the fixture.
        world->drops.clear();
        world->removedProps.clear();
        Reactor* prop = make(c.id);
        ASSERT_NE(prop, nullptr);
        EXPECT_TRUE(prop->canBeAttacked());
        prop->beAttacked(nullptr);
        EXPECT_FALSE(prop->canBeAttacked()) << "its only hit is used up";
        // Record 12 is hit in state 1, which has an idle but no action, so there is no first
        // animation to compare and the change of state is complete when beAttacked returns.
        if (c.id == 12) {
            EXPECT_FALSE(prop->isInAction()) << "the missing action is skipped";
        } else {
            EXPECT_EQ(prop->getPlayingName(), c.firstAnim);
        }
        untilIdle(prop);
        EXPECT_FALSE(prop->isInAction());
        // Only a prop that stays settles into an idle, so state and idle are compared just for the
        // rows without a removal.
        if (c.removals == 0) {
            EXPECT_EQ(prop->getState(), c.stateAfter);
            EXPECT_EQ(prop->getPlayingName(), c.idleAfter);
        }
        EXPECT_EQ(world->drops.size(), c.drops);
        if (c.drops) {
            EXPECT_EQ(world->drops[0].rewards, (std::vector<Reward>{{2200, 1}}));
        }
        EXPECT_EQ(world->removedProps.size(), c.removals);
        // Moving to another state does not refill the hits: 11 now shows state 1 and 12 is back in
        // state 0, yet both stay out of reach.
        EXPECT_FALSE(prop->canBeAttacked()) << "whatever state it shows";
    }
}

TEST_F(ReactorTest, PlainPropsShrugHitsOffAndAreHittableByTheirFirstFlag) {
    Reactor* hittable = make(13);
    Reactor* solid = make(14);
    ASSERT_NE(hittable, nullptr);
    ASSERT_NE(solid, nullptr);
    // Plain props are not SceneObj, the class that counts hits, so there is nothing for a strike
    // to use up.
    EXPECT_EQ(dynamic_cast<SceneObj*>(hittable), nullptr);
    EXPECT_TRUE(hittable->canBeAttacked());
    EXPECT_FALSE(solid->canBeAttacked());
    // Several hits in a row show that no hidden count runs out: the prop keeps its idle and can
    // still be hit.
    for (int i = 0; i < 5; ++i) hittable->beAttacked(nullptr);
    EXPECT_EQ(hittable->getPlayingName(), "0-idle");
    EXPECT_FALSE(hittable->isInAction());
    EXPECT_TRUE(hittable->canBeAttacked());
    EXPECT_TRUE(world->drops.empty());
}

TEST_F(ReactorTest, UnknownIdsOtherTypesAndMissingSkeletonsMakeNoProp) {
    EXPECT_EQ(ReactorFactory::make(99, 0.f, 0.f, 0.f, tables), nullptr);
    EXPECT_EQ(ReactorFactory::make(15, 0.f, 0.f, 0.f, tables), nullptr);
    // Capturing starts only here, so the single expected line belongs to the missing skeleton and
    // not to the two calls above.
    test_support::LogCapture logs;
    EXPECT_EQ(ReactorFactory::make(16, 0.f, 0.f, 0.f, tables), nullptr);
    ASSERT_EQ(logs.count(), 1u) << logs.text();
    EXPECT_NE(logs.lines()[0].message.find("no_such_prop"), std::string::npos) << logs.text();
}

TEST_F(ReactorTest, BodyBoxAndPictureStandAtThePropsPlaceByDepth) {
    // The depth has a fraction on purpose. It is cut to 301 before the subtraction, giving order
    // 699; rounding up, or cutting 698.5 afterwards, would give 698.
    Reactor* prop = make(13, tables, 200.f, 10.f, 301.5f);
    ASSERT_NE(prop, nullptr);
    // The skeleton's box runs from -20 to 20 across and 0 to 50 up, so at (200, 10) it becomes 180
    // to 220 and 10 to 60. Depth has no part in the body box, but half of it raises the picture:
    // 10 + 150.75 = 160.75.
    EXPECT_EQ(prop->getBodyBox(), (Rect2D{180.f, 10.f, 220.f, 60.f}));
    EXPECT_FLOAT_EQ(prop->getNode()->getPositionX(), 200.f);
    EXPECT_FLOAT_EQ(prop->getNode()->getPositionY(), 10.f + 301.5f * 0.5f);
    EXPECT_EQ(prop->getNode()->getLocalZOrder(), 1000 - 301);
    EXPECT_EQ(prop->getNode()->getParent(), stage->layer.get());
    EXPECT_EQ(world->enteredProps, (std::vector<Reactor*>{prop}));
    prop->exitScene();
    EXPECT_EQ(world->exitedProps, (std::vector<Reactor*>{prop}));
    EXPECT_EQ(prop->getNode()->getParent(), nullptr);
}

// --- in the game scene -----------------------------------------------------------------------------

struct LayerScreen : BattleScreen {
    explicit LayerScreen(engine::Node* l) : layer(l) {}
    // Handing the scene the stage's own layer lets the tests count and draw the nodes that the
    // scene adds.
    engine::Node* battleLayer() override { return layer; }
    engine::Node* layer;
};

// A hero that tests its strikes every frame, as the player's own update does.
class StrikingUnit : public test::CombatTestUnit {
public:
    StrikingUnit() : CombatTestUnit(OBJECT_PLAYER, 0, CAMP_HERO) {}
    // The strike is tested after the base update, in the same frame.
    void update(float dt) override {
        Unit::update(dt);
        updateAttack();
    }
};

std::unique_ptr<Map> mapOf(int mapId) {
    // The scene takes ownership of its map, so each scene needs a new one.
    return std::make_unique<Map>(mapId);
}

TEST_F(ReactorTest, EachStrikeHitsTheBarrelOnceAndTheBreakingOneDropsItsLootIntoTheScene) {
    ASSERT_GT(PackageLoader::instance().genUIPackage("uiIcon"), 0);
    ASSERT_GT(PackageLoader::instance().genUIPackage("uiBattle"), 0);
    test::LevelTables levels(R"([{"id":3,"mapID":1}])");
    std::unique_ptr<Level> level = levels.make(3);
    LayerScreen screen(stage->layer.get());
    // The scene gets plain pointers to the level and the screen. Both are declared before it and
    // therefore outlive it.
    GameScene scene(3, mapOf(1), level.get(), 0.f, &screen, 1);
    auto* hero = new StrikingUnit();
    hero->place(160.f, 0.f, 300.f);
    hero->localBody = {-5.f, 0.f, 5.f, 100.f};  // clear of the loot, which it would collect
    scene.enterHero(hero);
    Reactor* barrel = scene.addReactor(1, 200.f, 0.f, 300.f);
    ASSERT_NE(barrel, nullptr);
    // The camp decides who may strike the prop: the hero finds it as a target below, while a mob
    // does not.
    barrel->setCamp(GameScene::PROP_CAMP);
    EXPECT_EQ(barrel->getNode()->getParent(), stage->layer.get());
    EXPECT_TRUE(scene.getAttackableObjects(*hero).empty()) << "it is in the world from the next frame";
    scene.battleStart();
    // This first update brings the added barrel into the world, and only then is it offered as a
    // target.
    scene.update(1.f / 60.f);
    ASSERT_EQ(scene.getAttackableObjects(*hero), (std::vector<Object*>{barrel}));
    EXPECT_TRUE(scene.getAttackableObjects(test::CombatTestUnit(OBJECT_MOB, 5, CAMP_MOB)).empty())
        << "mobs stand in the props' camp";

    std::deque<SkillData> records;
    SkillData d;
    d.id = 10001;
    d.type = 0;
    d.actCount = 1;
    d.acts[0].act = "punch";
    d.acts[0].loop = 1;
    Skill* skill = Skill::makeSkill(&records.emplace_back(d));
    hero->addSkill(skill);
    skill->setOwner(hero);
    // One "punch" act is allowed three strikes, as many as the barrel has hits, so the whole test
    // fits into a single attack.
    hero->strikesPerAct = {{"punch", 3}};
    hero->startAttack(skill);
    auto* breakable = dynamic_cast<SceneObj*>(barrel);
    ASSERT_NE(breakable, nullptr);
    // A seed whose draw from the barrel's pool gives something, set before the breaking strike.
    std::vector<Reward> loot;
    long seed = 0;
    // Seeds are tried from 1 upwards until a draw is not empty. Afterwards seed and loot belong
    // together, so setting that seed again should produce exactly this loot.
    while (loot.empty()) {
        srand48(++seed);
        LottoManager::lotto(barrel->getLottoId(), loot);
    }
    // The box is relative to the hero: from his place at x 160 it reaches to 220, past the barrel
    // at 200.
    const Rect2D reach{0.f, 10.f, 60.f, 90.f};
    // Each strike stays open for 20 frames, in which the hero tests it again and again, yet it may
    // take only one hit: 2 are left after the first strike and 1 after the second.
    for (int strike = 1; strike <= 3; ++strike) {
        // Seeding has to wait until the last strike, so that nothing drawn during the earlier ones
        // shifts the sequence.
        if (strike == 3) srand48(seed);
        hero->send(SpriteEvent::TYPE_ATTACK_BEGIN, reach);
        for (int i = 0; i < 20; ++i) {
            // The scene's update runs the strikes and the world, and the stage's step runs the
            // animations, so both have to move on together.
            scene.update(1.f / 60.f);
            stage->step(1);
        }
        if (strike < 3) {
            EXPECT_EQ(breakable->getHitsLeft(), 3 - strike) << "strike " << strike;
        }
    }
    EXPECT_EQ(breakable->getHitsLeft(), 0);
    // The barrel stops being a target as soon as it breaks, before it has left the scene.
    EXPECT_TRUE(scene.getAttackableObjects(*hero).empty());
    ASSERT_EQ(scene.getPickups().size(), loot.size()) << "the barrel's loot";
    for (PickupObj* p : scene.getPickups()) {
        EXPECT_FLOAT_EQ(p->getX(), 200.f);
        EXPECT_FLOAT_EQ(p->getZ(), 300.f);
        EXPECT_LE(p->getY(), Reactor::LOOT_HEIGHT);
    }
    // Up to 1.5 s is allowed, which covers the 0.75 s break, and the loop ends early once the
    // scene has dropped the prop.
    for (int i = 0; i < 90 && !scene.getReactors().empty(); ++i) {
        scene.update(1.f / 60.f);
        stage->step(1);
    }
    EXPECT_TRUE(scene.getReactors().empty()) << "gone once its break has played";
    // Each pickup owns two nodes, so one pickup leaves two children on the layer. A barrel node
    // left behind would make the count too high.
    EXPECT_EQ(stage->layer->getChildrenCount(), scene.getPickups().size() * 2) << "icons and shadows remain";
}

TEST_F(ReactorTest, InitPlacesTheLevelsPropsAtItsItemPointsAndStartsItsMusic) {
    // SetUp turns sound off, but this test asks whether music plays. TearDown restores the option.
    option::disableSound = 0;
    ResourceManager& rm = ResourceManager::instance();
    for (int levelId : {1, 5}) {
        SCOPED_TRACE(levelId);
        const LevelData* record = rm.getLevelData(levelId);
        ASSERT_NE(record, nullptr);
        std::unique_ptr<Level> level = LevelFactory::make(record, rm);
        ASSERT_NE(level, nullptr);
        const LevelData& content = *level->getData();
        ASSERT_FALSE(content.reactors.empty());
        LayerScreen screen(stage->layer.get());
        GameScene scene(levelId, mapOf(content.mapID), level.get(), 0.f, &screen, 1);
        // Silence first, so that music found playing afterwards was started by init and is not
        // left over from the previous level in the loop.
        Audio::stopBackgroundMusic(true);
        scene.init();
        EXPECT_TRUE(Audio::isBackgroundMusicPlaying());
        // As with a prop added by hand, one update is run before the placed ones are looked at.
        scene.update(1.f / 60.f);
        const std::vector<Reactor*>& placed = scene.getReactors();
        ASSERT_EQ(placed.size(), content.reactors.size());
        for (size_t i = 0; i < placed.size(); ++i) {
            // Props are expected in the order of the level's entries, so the same index is used
            // for both lists.
            const SpawnReactor& entry = content.reactors[i];
            const engine::Vec2* point = scene.getMap().getItemSpawnPoint(entry.spawnPoint);
            ASSERT_NE(point, nullptr);
            const Reactor* prop = placed[i];
            EXPECT_EQ(prop->getData().id, entry.reactorId);
            EXPECT_EQ(prop->getPos(), WorldPos::onFloorOfMap(point->x, point->y));
            EXPECT_EQ(prop->getCamp(), GameScene::PROP_CAMP);
            // An entry's own pool wins when it is 0 or more, so 0 also counts as a choice; a
            // negative value such as -1 falls back to the pool of the prop's record.
            EXPECT_EQ(prop->getLottoId(), entry.lotto >= 0 ? entry.lotto : prop->getData().lottoId);
            EXPECT_EQ(prop->getNode()->getParent(), stage->layer.get());
            EXPECT_TRUE(prop->canBeAttacked());
        }
    }
    Audio::stopBackgroundMusic(true);
}

// The layer drawn into an 800 x 480 picture (rows top first), saved for a look.
std::vector<uint8_t> render(engine::Node* node, const std::string& path) {
    auto* target = engine::RenderTexture::create(800, 480);
    // An empty picture stands for failure, and callers assert against it before counting pixels.
    if (!target) return {};
    // Clearing to alpha 0 is what lets drawn() tell painted pixels from the background.
    target->beginWithClear(0.f, 0.f, 0.f, 0.f);
    target->renderNode(node);
    target->end();
    std::vector<uint8_t> picture = target->readPixels();
    // Four bytes per pixel make 1,536,000 bytes; only a picture of that size is saved.
    if (picture.size() == 800u * 480u * 4u) {
        EXPECT_TRUE(engine::Image::savePNG(path, 800, 480, picture.data()));
    }
    return picture;
}

// Drawn pixels (alpha above 0) in a rectangle given from the bottom left.
int drawn(const std::vector<uint8_t>& picture, int x0, int y0, int w, int h) {
    int n = 0;
    // The rectangle is clipped to the picture, so parts outside count as nothing. Rows are stored
    // top first, so y is flipped: the pixel at x 5, y 0 lies in row 479, and its alpha is byte
    // (479 * 800 + 5) * 4 + 3 = 1532823.
    for (int y = std::max(y0, 0); y < std::min(y0 + h, 480); ++y)
        for (int x = std::max(x0, 0); x < std::min(x0 + w, 800); ++x)
            n += picture[(static_cast<size_t>(479 - y) * 800 + static_cast<size_t>(x)) * 4 + 3] > 0 ? 1 : 0;
    return n;
}

TEST_F(ReactorTest, ThePictureShowsTheBarrelStandingThenOnlyItsLootOnTheFloor) {
    ASSERT_GT(PackageLoader::instance().genUIPackage("uiIcon"), 0);
    ASSERT_GT(PackageLoader::instance().genUIPackage("uiBattle"), 0);
    LayerScreen screen(stage->layer.get());
    GameScene scene(3, mapOf(1), nullptr, 0.f, &screen, 1);
    Reactor* barrel = scene.addReactor(1, 300.f, 0.f, 100.f);
    ASSERT_NE(barrel, nullptr);
    scene.update(1.f / 60.f);
    stage->step(1);
    // Positions in the scene are relative to the layer, so its own offset is added to get picture
    // coordinates. Depth 100 lifts the barrel's feet by half of that, the 50 used below.
    const engine::Vec2 layerAt = stage->layer->getPosition();
    const int x = static_cast<int>(layerAt.x + 300.f);
    const int feet = static_cast<int>(layerAt.y + 50.f);
    const std::vector<uint8_t> before = render(stage->layer.get(), "/tmp/zol_props_barrel.png");
    ASSERT_FALSE(before.empty());
    // The strip is 40 by 20, or 800 pixels, and more than half of them must be painted.
    EXPECT_GT(drawn(before, x - 20, feet + 40, 40, 20), 400) << "the barrel's upper half";
    EXPECT_EQ(drawn(before, x - 100, feet + 100, 200, 100), 0) << "nothing above it";

    std::vector<Reward> loot;
    long seed = 0;
    while (loot.empty()) {
        srand48(++seed);
        LottoManager::lotto(barrel->getLottoId(), loot);
    }
    // The hits follow each other without waiting for the action to end, and each still counts. The
    // seed is set after the first two, directly before the one that draws the loot.
    barrel->beAttacked(nullptr);
    barrel->beAttacked(nullptr);
    srand48(seed);
    barrel->beAttacked(nullptr);
    // Two seconds cover both the break animation and the loot's fall to the floor, where it must
    // be resting before the second picture.
    for (int i = 0; i < 120; ++i) {
        scene.update(1.f / 60.f);
        stage->step(1);
    }
    ASSERT_TRUE(scene.getReactors().empty());
    ASSERT_EQ(scene.getPickups().size(), loot.size());
    for (PickupObj* p : scene.getPickups()) EXPECT_EQ(p->getPickState(), PickupObj::PICK_RESTING);
    const std::vector<uint8_t> after = render(stage->layer.get(), "/tmp/zol_props_loot.png");
    ASSERT_FALSE(after.empty());
    // Above the tallest icon, where the barrel's top stood, nothing is left.
    float tallest = 0.f;
    for (PickupObj* p : scene.getPickups()) tallest = std::max(tallest, p->getBox().maxY);
    // Two pixels of margin keep the icons' edges out of the strip. With a tallest icon of 40, it
    // runs from feet + 42 to feet + 62, 20 rows high.
    const int above = feet + static_cast<int>(tallest) + 2;
    // This leaves a strip at least 5 rows high, or 200 pixels, so the counts below cannot pass or
    // fail on an empty area.
    ASSERT_LT(above, feet + 58);
    // The same strip must hold barrel pixels in the first picture, otherwise finding none in the
    // second would prove nothing.
    EXPECT_GT(drawn(before, x - 20, above, 40, feet + 62 - above), 50);
    EXPECT_EQ(drawn(after, x - 20, above, 40, feet + 62 - above), 0) << "the barrel is gone";
    EXPECT_GT(drawn(after, x - 20, feet, 40, 20), 100) << "its loot lies where it stood";
}

}  // namespace
}  // namespace zol
