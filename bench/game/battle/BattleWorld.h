#pragma once

// A battle world on the built content, headless, for the world-frame benchmarks: the real hero (a
// Player made by the scene from a hero state over a save store in a temporary folder), 30 mobs of
// varied records on their skeletons, 10 projectiles of ten records (every kind: straight,
// animated, sky strike, wave) made by their factory, and 5 barrels. One frame is the director's main loop (animations, visit,
// batch, the GL calls) and then the world's step, as the battle tests drive it. Mobs and the hero
// are given hit points enough to last; what breaks or flies out of range is put back between
// frames (refill), outside the timed part.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "battle/ActAreaMap.h"
#include "BuiltSkeletons.h"
#include "SpriteFixture.h"
#include "TempDir.h"
#include "app/GameContext.h"
#include "app/UIObserver.h"
#include "battle/BattleScreen.h"
#include "battle/GameScene.h"
#include "battle/Map.h"
#include "battle/Mob.h"
#include "battle/Player.h"
#include "battle/Projectile.h"
#include "battle/ProjectileFactory.h"
#include "battle/Reactor.h"
#include "battle/UnitSprite.h"
#include "data/Option.h"
#include "data/PackageLoader.h"
#include "data/Physics.h"
#include "data/ResourceManager.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/SceneRenderer.h"
#include "progress/DataCenter.h"
#include "progress/HeroInfo.h"
#include "tmx/TMXMapParser.h"
#include "ui/battle/BattleLayer.h"
#include "ui/battle/Joystick.h"

namespace zol::bench {

// The world stands in a battle layer on the stage, as the battle screen stands it: sprites by depth,
// their shadows on the floor under them.
class WorldScreen : public BattleScreen {
public:
    explicit WorldScreen(engine::Node* stage) : _layer(BattleLayer::create()) { stage->addChild(_layer.get()); }
    engine::Node* battleLayer() override { return _layer.get(); }
    BattleLayer* layer() const { return _layer.get(); }
    void addUnitSprite(UnitSprite* sprite) override { _layer->addUnitSprite(sprite); }
    void removeUnitSprite(UnitSprite* sprite) override { _layer->removeUnitSprite(sprite); }

private:
    engine::RefPtr<BattleLayer> _layer;
};

// A controller of the benchmark's own.
class WorldJoystick : public Joystick {};

class BattleWorld {
public:
    static constexpr float FRAME = test::SpriteStage::FRAME;
    static constexpr int MOBS = 30;
    static constexpr int PROJECTILES = 10;
    static constexpr int PROPS = 5;
    static constexpr float HERO_X = 1000.f;
    static constexpr float HERO_Z = 300.f;

    static const std::vector<std::string>& skeletons() {
        static const std::vector<std::string> names = {
            "main",      "jiangshi",  "bandit",    "wolf",      "imp",      "witch",    "cyanwolf",
            "chief",     "scarecrow", "paper",     "afi_smoke", "ghostfire", "cursebolt", "windblade",
            "shockwave", "skymark",   "thunder",   "firefall",  "qiwave",   "eff_qi",   "hit_slash",
            "hit_magic", "hit_heavy", "blood",     "upgrade",   "heal",     "eff_whirl", "eff_thunder",
            "eff_revive", "barrel"};
        return names;
    }

    // Empty when the world stands; otherwise why the benchmark skips.
    std::string open(long seed = 7) {
        std::string skip = _skeletons.open(skeletons());
        if (!skip.empty()) return skip;
        PackageLoader& packages = PackageLoader::instance();
        if (packages.genUIPackage("uiBattle") <= 0) return "no battle UI package";
        packages.genUIPackage("uiIcon");
        ResourceManager& rm = ResourceManager::instance();
        rm.loadPhysicsData();
        rm.loadOptionData();
        option::disableSound = 1;
        srand48(seed);
        stage = std::make_unique<test::SpriteStage>();
        UIObserver::instance().init();
        if (_saves.path().empty() || !DataCenter::instance().initDB(_saves.file(DataCenter::DB_NAME)))
            return "no save store";
        GameContext::heroInfo = std::make_unique<HeroInfo>(rm);
        GameContext::heroInfo->init();
        screen = std::make_unique<WorldScreen>(stage->layer.get());
        scene = std::make_unique<GameScene>(3, worldMap(), nullptr, 0.f, screen.get());
        scene->battleStart();
        hero = dynamic_cast<Player*>(scene->heroUnit());
        if (!hero) return "no hero";
        hero->setJoystick(&pad);
        hero->hp = hero->maxHp = 1 << 30;
        auto renderer = std::make_unique<engine::SceneRenderer>();
        sceneRenderer = renderer.get();
        engine::Director::getInstance()->setFrameRenderer(std::move(renderer));
        for (int i = 0; i < MOBS; ++i) {
            // Around the hero, within one screen, in front and behind in depth.
            const float x = 650.f + 24.f * static_cast<float>(i);
            const float z = 110.f + 19.f * static_cast<float>(i % 10);
            if (Mob* mob = scene->genMob(kMobs[static_cast<size_t>(i) % kMobs.size()], x, z / 2.f, 0.f, 0.f, 0)) {
                mob->hp = mob->maxHp = 1 << 30;
                mobs.push_back(mob);
            }
        }
        if (mobs.size() != MOBS) return "not every mob was made";
        frame();  // everyone into the live lists
        refill();
        return {};
    }

    ~BattleWorld() {
        engine::Director::getInstance()->setFrameRenderer(nullptr);
        scene.reset();
        GameContext::heroInfo.reset();
        screen.reset();
        stage.reset();
        DataCenter::instance().close();
        option::setDefaults();
        physics::env::setDefaults();
        physics::combat::setDefaults();
        engine::AutoreleasePool::instance().clear();
    }

    // The director's frame, then the world's.
    void frame() {
        stage->step(1);
        scene->update(FRAME);
    }

    // Projectiles and props back up to their counts: each projectile kind in turn, fired by the
    // hero towards the mobs; barrels where they stood.
    void refill() {
        size_t flying = scene->getProjectiles().size() + scene->getNewProjectiles().size();
        for (int tries = 0; flying < PROJECTILES && tries < 2 * PROJECTILES; ++tries) {
            const int id = kProjectiles[_nextProjectile++ % kProjectiles.size()];
            const float dir = (_nextProjectile % 2) ? 1.f : -1.f;
            Projectile* p = ProjectileFactory::make(id, hero, hero->getX() + dir * 40.f, 60.f, hero->getZ());
            if (!p) continue;
            p->startCast(1);
            p->enterScene(scene.get(), nullptr);
            ++flying;
        }
        for (size_t i = scene->getReactors().size(); i < PROPS; ++i) {
            const float x = 760.f + 130.f * static_cast<float>(_nextProp++ % PROPS);
            scene->addReactor(1 + static_cast<int>(i % 3), x, 0.f, 140.f + 30.f * static_cast<float>(i));
        }
    }

    size_t projectileCount() const { return scene->getProjectiles().size() + scene->getNewProjectiles().size(); }
    uint32_t drawCalls() const { return sceneRenderer->lastFrameStats().drawCalls; }

    std::unique_ptr<test::SpriteStage> stage;
    std::unique_ptr<WorldScreen> screen;
    std::unique_ptr<GameScene> scene;
    Player* hero = nullptr;  // owned by the scene
    std::vector<Mob*> mobs;  // owned by the scene
    WorldJoystick pad;
    engine::SceneRenderer* sceneRenderer = nullptr;  // owned by the director

private:
    // A mix of every behaviour the mob table uses.
    static inline const std::vector<int> kMobs = {10101, 10202, 10302, 10401, 10511, 10611, 10706, 10816,
                                                  10906, 11006, 11210, 11215, 11220, 11315, 11415};
    // Every kind: straight, animated straight, sky strike, wave.
    static inline const std::vector<int> kProjectiles = {30001, 30002, 30003, 30004, 30005,
                                                         30006, 30007, 30008, 30011, 31001};

    static std::unique_ptr<Map> worldMap() {
        return test::actAreaMap(0.f, 50.f, 2688.f, 250.f, {{"heroSpawn", 1000.f, 150.f}});
    }

    test::BuiltSkeletons _skeletons;  // its context goes after the destructor's body has cleared the world
    TempDir _saves;
    size_t _nextProjectile = 0;
    size_t _nextProp = 0;
};

}  // namespace zol::bench
