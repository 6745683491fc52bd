/*
 * Checks that the sounds the game plays by name are among the built assets as Ogg Vorbis files.
 * Names come from a fixed list and from the tables in the data package. Each name becomes a path
 * through the search paths that the fixture sets up, then the file's header is looked at, and
 * where audio is available the engine must load the file too. Missing sounds or a missing package
 * skip the tests that need them.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <set>

#include <rapidjson/document.h>

#include "ContentAssets.h"
#include "app/AssetSearchPaths.h"
#include "engine/AudioEngine.h"
#include "engine/FileUtils.h"
#include "engine/PackageArchive.h"

namespace {

// Effects the game plays by fixed name: the common battle set it preloads, then the menu and
// battle sounds its own code names.
const std::vector<std::string> FIXED_EFFECTS = {
    "slash", "spin", "stab", "swing1", "swing2", "swing3", "swing4", "swing5", "swing6", "swing7", "swing8",
    "swingVH5", "swingVH6", "swingVH7", "swingVL1", "swingVL2", "swingVL3", "swingVL4", "jiangshi_atk",
    "jiangshi_die", "jiangshi_hit", "hit1", "hit2", "hit3", "hit4", "fall", "role_levelup",
    "levelup", "switch", "scroll", "confirm", "pickup", "countDown"};

class GameSound : public testing::Test {
protected:
    void SetUp() override {
        _dir = content_test::builtAssetDir("sound");
        if (_dir.empty())
            GTEST_SKIP() << "sounds are not built (ZOL_ASSET_DIR/sound is missing)";
        _assets.emplace(_dir, zol::assetSearchPaths());
    }
    void TearDown() override {
        // Google Test calls TearDown after a skipped SetUp as well; an empty directory marks that
        // case, and the audio engine is left alone.
        if (_dir.empty())
            return;
        engine::AudioEngine::end();
    }

    // Rows of a table in the built data package (empty when the package is not built).
    static std::vector<rapidjson::Document> tableRows(const std::string& dir, const std::string& table) {
        std::vector<rapidjson::Document> rows;
        auto package = engine::PackageArchive::open(dir + "/data/data.zol");
        if (!package)
            return rows;
        auto bytes = package->readAll(table + ".json");
        if (!bytes)
            return rows;
        rapidjson::Document doc;
        // The length is passed because the bytes need not end in a zero. A failed parse leaves the
        // new document null, so the array check below catches it too.
        doc.Parse(reinterpret_cast<const char*>(bytes->data()), bytes->size());
        if (!doc.IsArray())
            return rows;
        for (auto& row : doc.GetArray()) {
            // Each row gets a document with its own allocator, since the values in doc die with it
            // on return.
            rapidjson::Document copy;
            copy.CopyFrom(row, copy.GetAllocator());
            rows.push_back(std::move(copy));
        }
        return rows;
    }

    // Every name the tables play: "music/<bgm>" of levels and dungeons, mob cries.
    std::set<std::string> tableSounds() const {
        // A set, so a track shared by several levels is checked once. A bgm of 12 gives
        // "music/12"; one that is 0, absent or not an integer gives nothing.
        std::set<std::string> names;
        for (const char* table : {"level", "dungeon"})
            for (const auto& row : tableRows(_dir, table))
                if (row.HasMember("bgm") && row["bgm"].IsInt() && row["bgm"].GetInt() != 0)
                    names.insert("music/" + std::to_string(row["bgm"].GetInt()));
        // Mob names go in as they stand, without the music prefix.
        for (const auto& row : tableRows(_dir, "mob"))
            for (const char* key : {"voice", "sound"})
                if (row.HasMember(key) && row[key].IsString() && row[key].GetStringLength() > 0)
                    names.insert(row[key].GetString());
        return names;
    }

    static bool isOggVorbis(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        char head[64] = {};
        file.read(head, sizeof head);
        // The first Ogg page has a 27-byte header and one segment length, then the packet's type
        // byte, so "vorbis" fills bytes 29 to 34 and at least 35 must have been read.
        return file.gcount() >= 35 && std::string(head, 4) == "OggS" && std::string(head + 29, 6) == "vorbis";
    }

    std::string _dir;
    std::optional<test_support::ScopedAssetRoot> _assets;
};

}  // namespace

TEST_F(GameSound, EveryFixedEffectResolvesThroughTheSearchPathsAndDecodes) {
    auto& audio = engine::AudioEngine::instance();
    for (const auto& name : FIXED_EFFECTS) {
        SCOPED_TRACE(name);
        const std::string path = engine::FileUtils::getInstance()->fullPathForFilename(name + ".ogg");
        ASSERT_FALSE(path.empty()) << "missing " << name << ".ogg";
        EXPECT_TRUE(isOggVorbis(path));
        // Without an audio device the file's presence and header are still checked.
        if (audio.isAvailable()) {
            EXPECT_TRUE(audio.preloadEffect(path));
        }
    }
}

TEST_F(GameSound, TitleMusicAndEveryTrackAndCryTheTablesNameExist) {
    // Without the package the tables would give no names, and the check below would fail instead
    // of skipping.
    if (!std::filesystem::exists(_dir + "/data/data.zol"))
        GTEST_SKIP() << "the data package is not built";
    std::set<std::string> names = tableSounds();
    ASSERT_FALSE(names.empty());
    EXPECT_TRUE(names.count("music/1")) << "the first chapter has a theme";
    // Added after the emptiness check, so that it cannot hide tables that gave no names.
    names.insert("music/title_loop");
    auto& audio = engine::AudioEngine::instance();
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        const std::string path = engine::FileUtils::getInstance()->fullPathForFilename(name + ".ogg");
        ASSERT_FALSE(path.empty()) << "missing " << name << ".ogg";
        EXPECT_TRUE(isOggVorbis(path));
        if (!audio.isAvailable())
            continue;
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the name begins with "music/".
        if (name.rfind("music/", 0) == 0) {
            EXPECT_TRUE(audio.preloadBackgroundMusic(path));
        } else {
            EXPECT_TRUE(audio.preloadEffect(path));
        }
    }
}
