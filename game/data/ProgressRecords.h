#pragma once

#include <string>

namespace zol {

// Records of the progress tables.

struct Achievement {
    int id = 0;
    int type = 0;
    std::string name;
    std::string desc;
    int level1 = 0;
    int level2 = 0;
    int level3 = 0;
    // Run-time state kept by the achievement manager.
    int stage = 0;
    int stageCount = 3;
    int value = 0;
    int nextTarget = 0;
};

struct LottoItem {
    int itemId = 0;
    int itemNum = 0;
    int itemChance = 0;
    int percent = 0;  // cumulative chance in percent, set by LottoData::init
};

struct LottoData {
    int id = 0;
    int type = 0;
    int itemCount = 0;
    LottoItem items[4];

    // Cumulative percentages: item i gets (chance 0 + ... + chance i) * 100 / sum.
    void init();
};

struct DailyData {
    int id = 0;
    int itemId = 0;
    int num = 0;
};

struct GuideData {
    int id = 0;
    int type = 0;
    int handType = 0;
    float posX = 0.f;
    float posY = 0.f;
    float width = 0.f;
    float height = 0.f;
    int nextId = 0;
    int introPos = 0;
    std::string content;
};

struct RankData {
    int id = 0;
    int rankId = 0;
    int maxValue = 0;
    int minValue = 0;
    int base = 0;
    int baseParam = 0;
    int bloodParam = 0;
    int timeParam = 0;
    int comboParam = 0;
    int tuner = 0;
};

struct FakeRankData {
    int id = 0;
    int rankId = 0;
    int rank = 0;
    int maxValue = 0;
    int minValue = 0;
    int baseValue = 0;
    std::string charName;
};

}  // namespace zol
