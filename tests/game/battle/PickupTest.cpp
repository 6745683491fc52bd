// Dropped items with the built icons: their fall, bounce and rest, which boxes and depths collect
// them in the game scene, their rise and fade, and their removal.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "BuiltSkeletons.h"
#include "SpriteFixture.h"
#include "battle/CombatWorld.h"
#include "battle/GameScene.h"
#include "battle/Map.h"
#include "battle/PickupObj.h"
#include "battle/PickupObjFactory.h"
#include "battle/PropWorld.h"
#include "data/Option.h"
#include "data/PackageLoader.h"
#include "data/Physics.h"
#include "data/ResourceManager.h"
#include "LevelFixture.h"
#include "TempSaveStore.h"
#include "app/GameContext.h"
#include "progress/HeroInfo.h"
#include "battle/LevelFactory.h"
#include "progress/LottoManager.h"
#include "engine/AutoreleasePool.h"
#include "progress/Reward.h"

namespace zol {
namespace {

constexpr float DT = 1.f / 60.f;

// A hero that keeps what it is given.
class CollectingUnit : public test::CombatTestUnit {
public:
    // Object id 0 in the hero camp, so the scene takes this unit as a hero without needing the
    // sprite and hero state of a real one.
    CollectingUnit() : CombatTestUnit(OBJECT_PLAYER, 0, CAMP_HERO) {}
    // Records the call instead of applying it, so a test can compare both the order of the items
    // and how often the scene handed them over.
    void addItem(int itemId, int count) override { items.push_back({itemId, count}); }
    std::vector<Reward> items;
};

// Gives the scene a layer to hang icons and shadows on. The pointer is borrowed. A test that
// counts children sets it to the stage's layer before it drops anything.
struct LayerScreen : BattleScreen {
    explicit LayerScreen(engine::Node* l) : layer(l) {}
    engine::Node* battleLayer() override { return layer; }
    engine::Node* layer;
};

class PickupTest : public ::testing::Test {
protected:
    // The skip and the assertions return early, possibly before the stage exists. TearDown still
    // runs after that, so it may only use members that are fine to clear while empty.
    void SetUp() override {
        const std::string skip = skeletons.open({});
        if (!skip.empty()) GTEST_SKIP() << skip;
        // Both packages are needed: one for the item icons, the other for the battle images such
        // as the shadow.
        ASSERT_GT(PackageLoader::instance().genUIPackage("uiIcon"), 0);
        ASSERT_GT(PackageLoader::instance().genUIPackage("uiBattle"), 0);
        option::disableSound = 1;
        // The physics values are globals that other tests change, so they are reset here as well
        // as in TearDown. One test below raises the gravity.
        physics::env::setDefaults();
        physics::combat::setDefaults();
        stage = std::make_unique<test::SpriteStage>();
    }
    void TearDown() override {
        // The pickups go first, while the stage that their icons and shadows were made under still
        // exists. The pool is emptied last, to let go of nodes still waiting there.
        owned.clear();
        stage.reset();
        engine::AutoreleasePool::instance().clear();
        option::setDefaults();
        physics::env::setDefaults();
    }
    // Drops one item at x 100 into the bare prop world, with no scene around it, so a test steps
    // it by hand. The fixture keeps ownership and the returned pointer is good until TearDown. An
    // id the factory does not know gives null and stores nothing.
    PickupObj* make(int itemId, float y, float z = 300.f) {
        PickupObj* p = PickupObjFactory::make(itemId, 1, 100.f, y, z);
        if (p) {
            owned.emplace_back(p);
            p->enterScene(&world, nullptr);
        }
        return p;
    }
    // A running scene with no level record and no time limit, and the hero at x 300, depth 300.
    // The hero is handed to the scene as a raw pointer and the fixture does not delete it, so
    // *hero is to be used only while the scene lives.
    std::unique_ptr<GameScene> scene(CollectingUnit** hero) {
        auto s = std::make_unique<GameScene>(3, std::make_unique<Map>(1), nullptr, 0.f, &screen, 1);
        *hero = new CollectingUnit();
        (*hero)->place(300.f, 0.f, 300.f);
        s->enterHero(*hero);
        s->battleStart();
        return s;
    }

    test::BuiltSkeletons skeletons;
    std::unique_ptr<test::SpriteStage> stage;
    test::PropWorld world;
    LayerScreen screen{nullptr};
    std::vector<std::unique_ptr<PickupObj>> owned;
};

// Covers any icon anywhere near the drop.
constexpr Rect2D kEverywhere{-1000.f, -1000.f, 1000.f, 1000.f};

// Predicts every step from the state before it and compares the item with the prediction, so the
// test holds for whatever number of bounces the gravity gives. A drop from rest at 100 reaches the
// floor at about sqrt(2 * 3000 * 100), or 775 units per second.
TEST_F(PickupTest, AHardLandingBouncesAtHalfItsSpeedAndOnlyARestingItemCanBeCollected) {
    physics::env::gravity = 3000.f;  // well past 200 units per second at the floor from 100
    PickupObj* p = make(2000, 100.f);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getPickState(), PickupObj::PICK_FALLING);
    int bounces = 0;
    int frames = 0;
    float lastBounceSpeed = 0.f;
    // At most 600 steps, ten seconds. An item that never settles then fails the assertion for
    // PICK_RESTING below instead of hanging the run.
    while (p->getPickState() == PickupObj::PICK_FALLING && frames++ < 600) {
        EXPECT_FALSE(p->canPickup(kEverywhere)) << "frame " << frames;
        // Must be read before update(), which changes both values. The speed changes first and the
        // new speed moves the item: at this gravity a step takes 50 units per second off.
        const float v = p->getVy() - physics::env::gravity * DT;
        const bool lands = p->getY() + v * DT < 0.f;
        p->update(DT);
        EXPECT_GE(p->getY(), 0.f);
        // The speed loses its fraction before it is halved: landing at -430.6 gives 430 and leaves
        // upward at 215. A landing at BOUNCE_SPEED or slower takes the other branch and stops
        // dead.
        if (lands && v < -PickupObj::BOUNCE_SPEED) {
            ++bounces;
            lastBounceSpeed = p->getVy();
            EXPECT_FLOAT_EQ(p->getVy(), std::fabs(std::trunc(v)) * 0.5f);
            EXPECT_EQ(p->getPickState(), PickupObj::PICK_FALLING);
        } else if (lands) {
            EXPECT_EQ(p->getVy(), 0.f);
        }
    }
    EXPECT_GE(bounces, 1);
    EXPECT_GT(lastBounceSpeed, 0.f);
    ASSERT_EQ(p->getPickState(), PickupObj::PICK_RESTING);
    EXPECT_EQ(p->getY(), 0.f);
    EXPECT_TRUE(p->canPickup(kEverywhere));
    // A resting item does not change, not even its picture.
    const engine::Vec2 at = p->getIcon()->getPosition();
    p->update(DT);
    EXPECT_EQ(p->getIcon()->getPosition(), at);
    EXPECT_EQ(p->getPickState(), PickupObj::PICK_RESTING);
    // The box is relative to the item, which stands at x 100, while canPickup takes world
    // coordinates. The item's right edge is therefore at 100 + box.maxX, and the next three boxes
    // start exactly there.
    const Rect2D box = p->getBox();
    EXPECT_FALSE(p->canPickup(Rect2D{box.maxX + 100.f, 0.f, box.maxX + 200.f, 50.f}));
    EXPECT_FALSE(p->canPickup(Rect2D{box.maxX + 100.f, 0.f, box.maxX + 100.f + 1.f, 50.f}));
    EXPECT_FALSE(p->canPickup(Rect2D{100.f + box.maxX, 0.f, 200.f + box.maxX, 50.f})) << "edges only touch";
    // Starts one unit further left. With a box.maxX of 16 the item ends at 116 and this box begins
    // at 115, so the two overlap and the item is taken.
    EXPECT_TRUE(p->canPickup(Rect2D{100.f + box.maxX - 1.f, 0.f, 200.f + box.maxX, 50.f}));
}

// From a height of 5 the default gravity cannot bring the item past BOUNCE_SPEED, so the first
// touch of the floor ends the fall. The loop gives it one second at most.
TEST_F(PickupTest, ASoftLandingRestsAtOnce) {
    PickupObj* p = make(2110, 5.f);
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 60 && p->getPickState() == PickupObj::PICK_FALLING; ++i) {
        EXPECT_GE(p->getVy(), -PickupObj::BOUNCE_SPEED);
        p->update(DT);
    }
    EXPECT_EQ(p->getPickState(), PickupObj::PICK_RESTING);
    EXPECT_EQ(p->getY(), 0.f);
    EXPECT_EQ(p->getVy(), 0.f);
}

// The start values are picked to show the rounding: 20.7 has a fraction to lose, and the odd depth
// 301 has a half that must survive in the picture's position.
TEST_F(PickupTest, EachItemHasItsIconAndScaleAndOtherIdsMakeNone) {
    struct Case {
        int itemId;
        float scale;
    };
    for (const Case c : {Case{2000, 0.8f}, Case{2100, 0.8f}, Case{2101, 0.8f}, Case{2110, 0.8f},
                         Case{2111, 0.8f}, Case{2200, 1.f}, Case{2210, 1.f}}) {
        SCOPED_TRACE(c.itemId);
        PickupObj* p = make(c.itemId, 20.7f, 301.f);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->getType(), static_cast<uint32_t>(OBJECT_PICKUP));
        EXPECT_FLOAT_EQ(p->getIcon()->getScaleX(), c.scale);
        EXPECT_FLOAT_EQ(p->getY(), 20.f) << "whole units";
        const Rect2D& box = p->getBox();
        EXPECT_LT(box.minX, box.maxX);
        EXPECT_FLOAT_EQ(box.minY, 0.f) << "the icon stands on its bottom edge";
        EXPECT_FLOAT_EQ(box.minX, -box.maxX);
        EXPECT_FLOAT_EQ(box.maxY, p->getIcon()->getContentSize().height * c.scale);
        // 1000 - 301 is 699. A greater depth gives a lower order, so items further back are drawn
        // behind nearer ones.
        EXPECT_EQ(p->getIcon()->getLocalZOrder(), 1000 - 301);
        // Half the depth is added to the height: 20 + 150.5 puts the icon at 170.5. The shadow
        // below leaves the height out and stays on the floor at 150.5.
        EXPECT_FLOAT_EQ(p->getIcon()->getPositionY(), 20.f + 301.f * 0.5f);
        ASSERT_NE(p->getShadow(), nullptr);
        EXPECT_FLOAT_EQ(p->getShadow()->getPositionY(), 301.f * 0.5f);
        // The shadow shrinks with height: 380 / 400 * 0.5 is 0.475 here.
        EXPECT_FLOAT_EQ(p->getShadow()->getScaleX(), (400.f - 20.f) / 400.f * 0.5f);
    }
    // A negative height loses its sign as well as its fraction, so the item starts above the
    // floor.
    EXPECT_FLOAT_EQ(make(2000, -12.7f)->getY(), 12.f);
    // Above 400 the same formula would turn negative, (400 - 450) / 400 * 0.5 being -0.0625. The
    // scale stops at a lower bound of 0.125 instead, so a high item keeps a small shadow.
    PickupObj* high = make(2000, 450.f);
    EXPECT_FLOAT_EQ(high->getShadow()->getScaleX(), 0.125f);
    // Mostly direct neighbours of ids that exist, so a factory that matched ranges in place of
    // single ids would be caught.
    for (int id : {0, 1999, 2001, 2102, 2201, 2300})
        EXPECT_EQ(PickupObjFactory::make(id, 1, 0.f, 0.f, 0.f), nullptr) << id;
}

// The items share the hero's x and lie on the floor, which leaves depth to decide. With the hero
// at 300, depth 350 is exactly 50 away and still counts, while 350.1 and 249.9 are 50.1 away on
// either side.
TEST_F(PickupTest, TheHeroCollectsAtDepthDistanceFiftyButNotBeyond) {
    CollectingUnit* hero = nullptr;
    auto s = scene(&hero);
    PickupObj* near = s->genPickupObjs(2000, 7, 300.f, 0.f, 350.f);
    PickupObj* far = s->genPickupObjs(2110, 2, 300.f, 0.f, 350.1f);
    PickupObj* behind = s->genPickupObjs(2100, 1, 300.f, 0.f, 249.9f);
    ASSERT_NE(near, nullptr);
    ASSERT_NE(far, nullptr);
    ASSERT_NE(behind, nullptr);
    // Ten steps are enough to land and be collected, but well short of the half second a rise
    // takes, so the collected item can still be seen rising.
    for (int i = 0; i < 10; ++i) s->update(DT);
    EXPECT_EQ(hero->items, (std::vector<Reward>{{2000, 7}}));
    EXPECT_EQ(near->getPickState(), PickupObj::PICK_RISING);
    EXPECT_EQ(far->getPickState(), PickupObj::PICK_RESTING);
    EXPECT_EQ(behind->getPickState(), PickupObj::PICK_RESTING);
}

// The layer must be set before the drop, or there would be no children to count. Follows one item
// from the drop to its removal a step at a time, since each change of state shows in a particular
// frame.
TEST_F(PickupTest, ACollectedItemRisesFadingAndIsRemovedAboveFifty) {
    screen.layer = stage->layer.get();
    CollectingUnit* hero = nullptr;
    auto s = scene(&hero);
    PickupObj* p = s->genPickupObjs(2200, 1, 300.f, 0.f, 300.f);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(stage->layer->getChildrenCount(), 2u) << "icon and shadow";
    s->update(DT);  // into the live list
    s->update(DT);  // lands, rests and is collected in the same step
    s->update(DT);  // rises
    ASSERT_EQ(p->getPickState(), PickupObj::PICK_RISING);
    EXPECT_EQ(p->getVy(), PickupObj::RISE_SPEED);
    // One above the highest opacity, so the first comparison holds even if the icon is still fully
    // opaque.
    int lastOpacity = 256;
    int frames = 0;
    while (p->getPickState() == PickupObj::PICK_RISING && frames++ < 120) {
        s->update(DT);
        const int opacity = p->getIcon()->getOpacity();
        EXPECT_LT(opacity, lastOpacity);
        // Opacity follows height, not time: at height 25 it is half of 255, about 127. The
        // tolerance of 1 covers the rounding to a whole number.
        EXPECT_NEAR(opacity, std::clamp((1.f - p->getY() / 50.f) * 255.f, 0.f, 255.f), 1.f);
        lastOpacity = opacity;
    }
    EXPECT_EQ(p->getPickState(), PickupObj::PICK_REMOVED);
    EXPECT_GT(p->getY(), 50.f);
    // Fifty units in about half a second. Two frames of slack cover the rising step taken before
    // the loop and the step that passes the limit.
    EXPECT_NEAR(frames * DT, 0.5f, 2 * DT);
    EXPECT_EQ(s->getPickups().size(), 1u) << "still there until the next frame";
    // This step takes the item off the live list, so p must not be read after it.
    s->update(DT);
    EXPECT_TRUE(s->getPickups().empty());
    EXPECT_EQ(stage->layer->getChildrenCount(), 0u);
    EXPECT_EQ(hero->items, (std::vector<Reward>{{2200, 1}})) << "collected once";
}

TEST_F(PickupTest, RewardsDropFromAnObjectAndAreRemovedByItemOrWithTheScene) {
    screen.layer = stage->layer.get();
    CollectingUnit* hero = nullptr;
    auto s = scene(&hero);
    hero->place(1000.f, 0.f, 300.f);  // out of reach
    test::CombatTestUnit from(OBJECT_MOB, 9, CAMP_MOB);
    from.place(400.f, 10.f, 200.f);
    // The third argument is added to the height of the unit that drops them: 10 + 100 starts the
    // items at 110. The unit itself is only a source of position and stays with the test.
    s->genPickupObjs({{2000, 3}, {2200, 1}, {2300, 1}, {2000, 4}}, from, 100.f);
    s->update(DT);
    // A copy, because the live list is read again after the removals below and will have changed
    // by then.
    const std::vector<PickupObj*> live = s->getPickups();
    ASSERT_EQ(live.size(), 3u) << "2300 has no pickup";
    for (PickupObj* p : live) {
        EXPECT_FLOAT_EQ(p->getX(), 400.f);
        EXPECT_FLOAT_EQ(p->getZ(), 200.f);
        EXPECT_FLOAT_EQ(p->getY(), 110.f) << "stepped from the next frame";
    }
    // The list keeps the order of the rewards, so the second entry is the single 2200 between the
    // two stacks of 2000.
    EXPECT_EQ(live[1]->getCount(), 1);
    // Three items with an icon and a shadow each.
    EXPECT_EQ(stage->layer->getChildrenCount(), 6u);
    s->removePickupObjsByItemId(2000);
    s->removePickupObjsByItemId(2000);  // asked twice in a frame, each goes once
    // Removal only marks the items. They leave the list in the next step, and the second request
    // must not disturb those already marked.
    EXPECT_EQ(s->getPickups().size(), 3u);
    s->update(DT);
    ASSERT_EQ(s->getPickups().size(), 1u);
    EXPECT_EQ(s->getPickups()[0]->getItemId(), 2200);
    EXPECT_EQ(stage->layer->getChildrenCount(), 2u);
    // The scene goes while an item is still lying there. The layer outlives it, so the item's icon
    // and shadow have to be taken off by the scene's end.
    s.reset();
    EXPECT_EQ(stage->layer->getChildrenCount(), 0u);
}

// Compares the scene's draw with a direct draw from the same pool. Both start from the same seed,
// so they read the same random sequence and have to agree. The expected reward needs no fixed
// numbers and survives a change of the tables.
TEST_F(PickupTest, TheLevelsDrawGivesItsFirstRewardOrAHundredMoney) {
    ResourceManager& rm = ResourceManager::instance();
    const LevelData* record = rm.getLevelData(1);
    ASSERT_NE(record, nullptr);
    std::unique_ptr<Level> level = LevelFactory::make(record, rm);
    // The scene borrows the level, so the level is declared first and destroyed after it.
    GameScene withPools(1, std::make_unique<Map>(1), level.get(), 0.f, nullptr, 1);
    for (bool special : {false, true}) {
        SCOPED_TRACE(special);
        const int pool = special ? level->getData()->lottoS : level->getData()->lotto;
        ASSERT_NE(rm.getLottoData(pool), nullptr);
        for (long seed = 1; seed <= 20; ++seed) {
            std::vector<Reward> drawn;
            srand48(seed);
            LottoManager::lotto(pool, drawn, rm);
            Reward out;
            // Seeded again because the direct draw has already used up part of the sequence.
            srand48(seed);
            withPools.lotto(out, special);
            EXPECT_EQ(out, drawn.empty() ? (Reward{2000, 100}) : drawn.front()) << seed;
        }
    }
    // A level without pools draws nothing and gives the money, to the hero state too.
    test_support::TempSaveStore save;
    // Opened before the hero state is made, so that what the hero state stores goes to the
    // temporary folder.
    ASSERT_TRUE(save.open());
    GameContext::heroInfo = std::make_unique<HeroInfo>(rm);
    const int money = GameContext::heroInfo->getMoney();
    // The record has an id and a map but no pools, which forces the fallback of 100 money.
    test::LevelTables tables(R"([{"id":3,"mapID":1}])");
    std::unique_ptr<Level> bare = tables.make(3);
    GameScene without(3, std::make_unique<Map>(1), bare.get(), 0.f, nullptr, 1);
    Reward out;
    without.lotto(out, false);
    EXPECT_EQ(out, (Reward{2000, 100}));
    EXPECT_EQ(GameContext::heroInfo->getMoney(), money + 100);
    // The hero state is a global, so it is dropped here, while the temporary store is still open,
    // and does not leak into the next test.
    GameContext::heroInfo.reset();
}

}  // namespace
}  // namespace zol
