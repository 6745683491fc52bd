#pragma once

// Mobs on the built skeletons in a real game scene, for the mob tests and the mob benchmark: a map
// whose act area spans three sections (x 0 to 2688, depth 100 to 600), a hero that is a plain unit
// of the hero's camp (standing, or moved along a path by the caller), mobs from the scene's own
// factory, and frames of 1/60 s: the sprites' animations first, then the scene's step. The screen
// stands the sprites in a layer of the running scene and records what reaches the HUD.
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/ActAreaMap.h"
#include "SpriteFixture.h"
#include "data/PackageLoader.h"
#include "battle/BattleScreen.h"
#include "battle/Camp.h"
#include "battle/CombatWorld.h"
#include "battle/GameScene.h"
#include "battle/Map.h"
#include "battle/Mob.h"
#include "battle/ObjectType.h"
#include "battle/UnitSprite.h"
#include "data/ResourceManager.h"
#include "engine/AutoreleasePool.h"
#include "engine/Node.h"
#include "skel/SkeletonNode.h"
#include "tmx/TMXMapParser.h"

namespace zol::test {

// Every skeleton the mob records of the arena tests and the benchmark stand on.
inline const std::vector<std::string>& mobArenaSkeletons() {
    static const std::vector<std::string> names = {"main",      "jiangshi", "bandit",   "wolf",
                                                   "imp",       "witch",    "cyanwolf", "chief",
                                                   "scarecrow", "paper",    "afi_smoke"};
    return names;
}

// A mob record as the game's mob table writes them, for cases the game's tables do not hold; fields
// holds raw JSON values that replace or add to the defaults. Flags list bit numbers: "0" roots.
inline std::string mobRecord(int id, const std::map<std::string, std::string>& fields = {}) {
    std::map<std::string, std::string> record = {
        {"templateID", "1"},   {"AILevel", "1"},           {"walkSpeed", "60"}, {"HP", "500"},
        {"ATK", "30"},         {"avatar", "\"jiangshi\""}, {"scale", "1.0"},    {"shadowScale", "1.0"},
        {"skin", "\"green\""}, {"skillId", "\"20001\""},   {"exp", "14"},       {"lottoId", "0"}};
    for (const auto& [key, value] : fields) record[key] = value;
    std::string text = "{\"id\":" + std::to_string(id);
    for (const auto& [key, value] : record) text += ",\"" + key + "\":" + value;
    return text + "}";
}

// Tables whose mob table is only these records (skills and skeletons load as usual). Made under a
// running arena: a director reset takes the textures of skeletons cached before it.
inline std::unique_ptr<ResourceManager> mobTables(const std::vector<std::string>& records) {
    std::string text = "[";
    for (const std::string& r : records) text += (text.size() > 1 ? "," : "") + r;
    auto tables = std::make_unique<ResourceManager>();
    tables->loadConfigData("mob.json", text + "]");
    tables->loadMobData();
    return tables;
}

class ArenaScreen : public BattleScreen {
public:
    explicit ArenaScreen(engine::Node* layer) : _layer(layer) {}

    engine::Node* battleLayer() override { return _layer; }
    void addUnitSprite(UnitSprite* sprite) override {
        if (sprite) _layer->addChild(sprite);
        ++spritesAdded;
    }
    void removeUnitSprite(UnitSprite* sprite) override {
        if (sprite) sprite->removeFromParent();
        ++spritesRemoved;
    }
    void playSkeletonAnim(skel::SkeletonNode* anim, const std::string& name, int z) override {
        oneShots.push_back({name, z, anim->getPosition().x, anim->getPosition().y});
    }
    void setMobHp(int fromPct, int toPct) override { mobHp.emplace_back(fromPct, toPct); }
    void setMobHpVisible(bool on) override { mobHpVisible.push_back(on); }

    struct OneShot {
        std::string name;
        int z;
        float x, y;
    };
    std::vector<OneShot> oneShots;
    std::vector<std::pair<int, int>> mobHp;
    std::vector<bool> mobHpVisible;
    int spritesAdded = 0;
    int spritesRemoved = 0;

private:
    engine::Node* _layer;
};

// The hero stand-in: it takes hits without reacting and keeps the experience it is given.
class ArenaHero : public CombatTestUnit {
public:
    ArenaHero() : CombatTestUnit(OBJECT_PLAYER, 0, CAMP_HERO) {
        hp = maxHp = 1 << 30;
        unitFlags = UNIT_FLAG_NO_REACTION;
    }
    void addExp(int e) override { expGained += e; }
    int expGained = 0;
};

inline std::unique_ptr<Map> mobArenaMap() {
    return actAreaMap(0.f, 100.f, 2688.f, 200.f, {{"mob0", 700.f, 150.f}});
}

class MobArena {
public:
    static constexpr float FRAME = SpriteStage::FRAME;

    // level (not owned) decides bosses and dungeons; null plays a plain level.
    explicit MobArena(Level* level = nullptr, long seed = 7) {
        srand48(seed);
        stage = std::make_unique<SpriteStage>();
        // Loot falls as pickups, which show their icons.
        PackageLoader::instance().genUIPackage("uiIcon");
        PackageLoader::instance().genUIPackage("uiBattle");
        restart(level);
    }
    // A new battle on the same stage (the stage outlives the textures of skeletons loaded under it).
    void restart(Level* level) {
        scene.reset();
        screen = std::make_unique<ArenaScreen>(stage->layer.get());
        scene = std::make_unique<GameScene>(1, mobArenaMap(), level, 0.f, screen.get());
        hero = new ArenaHero();
        hero->place(1000.f, 0.f, 300.f);
        scene->enterHero(hero);
        scene->battleStart();
        frame = 0;
    }
    ~MobArena() {
        scene.reset();
        screen.reset();
        stage.reset();
        engine::AutoreleasePool::instance().clear();
    }
    MobArena(const MobArena&) = delete;
    MobArena& operator=(const MobArena&) = delete;

    // A mob of the game's tables standing at (x, depth z).
    Mob* spawn(int dataId, float x, float z) { return scene->genMob(dataId, x, z / 2.f, 0.f, 0.f, 0); }
    // A mob of other tables; null when it does not build.
    Mob* spawn(ResourceManager& tables, int dataId, float x, float z) {
        auto* mob = new Mob(static_cast<uint32_t>(dataId), nextId++);
        if (!mob->init(tables)) {
            delete mob;
            return nullptr;
        }
        const WorldPos pos{x, 0.f, z / 2.f};
        mob->enterScene(scene.get(), &pos);
        return mob;
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            stage->step(1);
            scene->update(FRAME);
            ++frame;
        }
    }
    void moveHero(float x, float z) { hero->place(x, 0.f, z); }

    std::unique_ptr<SpriteStage> stage;
    std::unique_ptr<ArenaScreen> screen;
    std::unique_ptr<GameScene> scene;
    ArenaHero* hero = nullptr;  // owned by the scene
    int frame = 0;
    uint32_t nextId = 50000;
};

}  // namespace zol::test
