/*
 * Walks a story level through a fixed order of steps, offering those for which the level data has
 * a cut scene or a section. getNextStep only looks ahead from the current step and changes
 * nothing.
 */
#include "battle/NormalLevel.h"

#include <algorithm>
#include <array>

namespace zol {

namespace {

const std::array<const char*, 10> kStoryOrder = {
    LevelData::CUTSCENE1,   LevelData::SECTION_1_1, LevelData::SECTION_1_2, LevelData::CUTSCENE2,
    LevelData::SECTION_2_1, LevelData::SECTION_2_2, LevelData::CUTSCENE3,   LevelData::SECTION_3_1,
    LevelData::SECTION_3_2, LevelData::CUTSCENE4};

}  // namespace

NormalLevel::NormalLevel(const LevelData& record, const LevelData& content)
    : Level(record, content, TYPE_NORMAL) {}

std::string NormalLevel::getNextStep() const {
    const LevelData& data = *getData();
    auto current = std::find(kStoryOrder.begin(), kStoryOrder.end(), getCurrentStep());
    // A step outside the story order looks from the first step on.
    auto from = current == kStoryOrder.end() ? kStoryOrder.begin() : current + 1;
    // With CUTSCENE1 current and SECTION_1_1 absent from both maps, the search goes on to
    // SECTION_1_2. An empty string means no step is left.
    for (auto it = from; it != kStoryOrder.end(); ++it) {
        if (data.cutScenes.count(*it) || data.sections.count(*it)) return *it;
    }
    return {};
}

const std::vector<SpawnMob>* NormalLevel::getBattleInfo() const {
    auto it = getData()->sections.find(getCurrentStep());
    // Null during a cut scene or any other step without a section, so callers must check it.
    return it == getData()->sections.end() ? nullptr : &it->second;
}

}  // namespace zol
