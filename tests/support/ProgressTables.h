#pragma once

#include <string>

#include "data/ResourceManager.h"
#include "progress/AchievementManager.h"
#include "progress/GuideManager.h"
#include "progress/HeroInfo.h"
#include "progress/LeaderboardManager.h"

namespace test_support {

// Upgrade chains as the hero's starting possessions need them, every step of every chain known:
// weapons 8000000, 8000100, 8000200 and skills 10100, 10200, 10300 at steps 0..19, costumes 92001,
// 90001, 91001 at steps 1..20. Step s costs 100 s money and s of each of its two materials; a
// weapon of step s has attack 10 + s, armor 5 and crtRate 1. Also the language texts the
// progression shows.
inline void loadChainTables(zol::ResourceManager& tables) {
    auto chains = [](std::initializer_list<int> bases, int first, int last, const char* a, const char* b) {
        std::string text = "[";
        for (int base : bases) {
            for (int s = first; s <= last; ++s) {
                if (text.size() > 1) text += ",";
                text += "{\"id\":" + std::to_string(base + s) + ",\"reqMoney\":" + std::to_string(100 * s) +
                        ",\"" + a + "\":" + std::to_string(s) + ",\"" + b + "\":" + std::to_string(s) +
                        ",\"attack\":" + std::to_string(10 + s) + ",\"armor\":5,\"crtRate\":1}";
            }
        }
        return text + "]";
    };
    tables.loadConfigData("weapon.json", chains({8000000, 8000100, 8000200}, 0, 19, "reqIron1", "reqIron2"));
    tables.loadConfigData("skill.json", chains({10100, 10200, 10300}, 0, 19, "reqSoul1", "reqSoul2"));
    tables.loadConfigData("fashion.json", chains({92000, 90000, 91000}, 1, 20, "reqIron2", "reqSoul2"));
    tables.loadConfigData("lang.json", R"([{"id":11,"content":"Got "},{"id":18,"content":" money"},
        {"id":19,"content":" iron1"},{"id":20,"content":" iron2"},{"id":21,"content":" soul1"},
        {"id":22,"content":" soul2"},{"id":47,"content":"Not enough"},{"id":88,"content":"You"},
        {"id":90,"content":"Locked"}])");
    tables.loadWeaponData();
    tables.loadHeroSkillData();
    tables.loadFashionData();
    tables.loadLangData();
}

// Points the progression's singletons at empty tables, so none keeps records of a test's tables
// once they are gone.
inline void forgetProgressTables() {
    static zol::ResourceManager empty;
    static zol::HeroInfo nobody(empty);
    zol::AchievementManager::instance().init(empty);
    zol::LeaderboardManager::instance().init(empty);
    zol::GuideManager::instance().init(nobody, empty);
}

}  // namespace test_support
