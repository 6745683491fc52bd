#pragma once

#include <map>
#include <string>
#include <vector>

namespace zol {

// Records of the level, dungeon and cut-scene tables.

// One mob to spawn.
struct SpawnMob {
    int mobId = 0;
    int mode = 0;
    int spawnPoint = 0;
    float time = 0.f;
    int facing = 0;
    int fireTime = 0;
};

// One prop placed at the start of a level; a negative lotto keeps the prop's own.
struct SpawnReactor {
    int reactorId = 0;
    int spawnPoint = 0;
    int lotto = 0;
};

// The fields of a level read from its table keys (filled through descriptors).
struct LevelFields {
    int id = 0;
    std::string name;
    int link = 0;
    int mapID = 0;
    int bgm = 0;
    int cutScene1 = 0;
    std::string s1_1;
    std::string s1_2;
    int cutScene2 = 0;
    std::string s2_1;
    std::string s2_2;
    int cutScene3 = 0;
    std::string s3_1;
    std::string s3_2;
    int cutScene4 = 0;
    float timeLimit = 0.f;
    int gradeDieNum = 0;
    int gradePassTime = 0;
    int gradeComboNum = 0;
    int gradeHpPct = 0;
    int condType = 0;
    int arg1 = 0;
    int arg2 = 0;
    int lotto = 0;
    int lottoS = 0;
    int maxMobNum = 0;
};

struct LevelData : LevelFields {
    // Step names: the cut-scene slots and the spawn sections.
    static constexpr const char* CUTSCENE1 = "cutScene1";
    static constexpr const char* CUTSCENE2 = "cutScene2";
    static constexpr const char* CUTSCENE3 = "cutScene3";
    static constexpr const char* CUTSCENE4 = "cutScene4";
    static constexpr const char* SECTION_1_1 = "s1-1";
    static constexpr const char* SECTION_1_2 = "s1-2";
    static constexpr const char* SECTION_2_1 = "s2-1";
    static constexpr const char* SECTION_2_2 = "s2-2";
    static constexpr const char* SECTION_3_1 = "s3-1";
    static constexpr const char* SECTION_3_2 = "s3-2";

    std::map<std::string, int> cutScenes;                     // "cutScene1".."cutScene4", non-zero only
    std::map<std::string, std::vector<SpawnMob>> sections;    // "s1-1".."s3-2", present ones only
    std::vector<SpawnReactor> reactors;
    std::vector<std::vector<SpawnMob>> mobGroups;             // dungeons only
};

// One line of cut-scene dialogue.
struct CutSceneData {
    int sceneId = 0;
    int linesId = 0;
    std::string charName;
    int position = 0;
    std::string emotion;
    std::string lines;
    std::string bgm;
};

// The shared label font; users copy it and change the size.
struct FontConfig {
    std::string fontFilePath = "HKHLJ.ttf";
    float fontSize = 28.f;
    bool dynamicGlyphs = true;
    bool distanceFieldEnabled = true;
    int outlineSize = 0;
};

}  // namespace zol
