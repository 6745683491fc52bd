// The whole check on a small asset folder: one mob package written with libzip, a sound, and
// tables loaded by the game's loaders. The good fixture passes; each broken copy of it must be
// listed with the fault it has.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "AssetCheck.h"
#include "ScopedAssetRoot.h"
#include "TempDir.h"
#include "ZipWriter.h"
#include "app/AssetSearchPaths.h"
#include "data/ResourceManager.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"

namespace skelcheck {
namespace {

// One page of 16 by 16 with a single 8 by 8 region at its corner. The broken cases edit this text
// by exact match, so changing a line here can mean changing the cases too.
const char* const kAtlas = R"(
wolf.png
size: 16,16
format: RGBA8888
filter: Linear,Linear
repeat: none
body
  rotate: false
  xy: 0, 0
  size: 8, 8
  orig: 8, 8
  offset: 0, 0
  index: -1
)";

// The smallest skeleton that meets what the fixture's tables ask of a wolf. "bite" strikes through
// attack_begin and must end in stun_end, while "spit" strikes through its projectile event. The
// skin "grey" holds nothing itself, so the body and the boxes are found in the default skin. As
// with the atlas, the cases look for pieces of this text character by character.
const char* const kSkeleton = R"({
"skeleton":{"spine":"3.8.99"},
"bones":[{"name":"root"},{"name":"htgr","parent":"root","y":40}],
"slots":[{"name":"body","bone":"root","attachment":"body"},{"name":"bd","bone":"root","attachment":"bd"},
         {"name":"ba","bone":"root"}],
"skins":[{"name":"default","attachments":{
  "body":{"body":{"width":8,"height":8}},
  "bd":{"bd":{"type":"boundingbox","vertexCount":4,"vertices":[-10,0,10,0,10,40,-10,40]}},
  "ba":{"bite":{"type":"boundingbox","vertexCount":4,"vertices":[0,10,30,10,30,30,0,30]}}}},
  {"name":"grey","attachments":{}}],
"events":{"attack_begin":{},"attack_end":{},"stun_end":{},"sound":{},"camera_shake_light":{},"projectile":{}},
"animations":{"idle":{},"walk":{},"hit0":{},"hit1":{},"fell":{},"lie":{},"rise":{},"die":{},"provoke":{},
  "bite":{"events":[{"time":0.1,"name":"sound","string":"swing1"},{"time":0.2,"name":"attack_begin","string":"bite"},
    {"time":0.3,"name":"attack_end","string":"bite"},{"time":0.35,"name":"camera_shake_light","float":0.2},
    {"time":0.4,"name":"stun_end"}]},
  "spit":{"events":[{"time":0.2,"name":"projectile","int":0}]}}
})";

// One replacement in the good fixture's text. from must occur in the chosen text, and its first
// occurrence is the one replaced.
struct Edit {
    bool atlas;  // else the skeleton JSON
    std::string from, to;
};

// SetUp makes the folder, the sound and the tables but no wolf package. Each test writes the
// package it needs, so a test that writes none sees it as missing.
class SkeletonCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir.path() / "mob");
        std::filesystem::create_directories(dir.path() / "sound" / "common");
        // Four bytes are enough, because the good fixture passes with them: the check wants the
        // sound to exist and doesn't need it to play.
        writeBytes(dir.file("sound/common/swing1.ogg"), textBytes("OggS"));
        assets.emplace(dir.path().string(), zol::assetSearchPaths());

        // One skill for each way of striking: 20030 through the attack box in "bite", 20031
        // through projectile 30001 sent by "spit". The mob below names both, which is what makes
        // the wolf need these animations.
        tables.loadConfigData("skill.json", R"([{"id":20030,"type":0,"act0":"bite"},
            {"id":20031,"type":1,"act0":"spit","projectile0":30001}])");
        tables.loadConfigData(
            "mob.json",
            R"([{"id":1,"templateID":1,"AILevel":1,"avatar":"wolf","skin":"grey","skillId":"20030,20031"}])");
        tables.loadConfigData("projectile.json", R"([{"id":30001,"type":0,"sprite":"knife"}])");
        tables.loadPreLoadConfig(
            R"([{"id":1,"file":"blood|heal|upgrade|afi_smoke"},{"id":2,"file":"wolf"}])");
        tables.loadAllTables();
    }

    // A piece of text that isn't found fails the test, since otherwise the case would run on an
    // unbroken package. The function returns void because ASSERT_NE needs that.
    static void replace(std::string& text, const std::string& from, const std::string& to) {
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    }

    // Starts from fresh copies of the good texts, so edits don't pile up from one case to the
    // next, and writes to the same path as before. Several edits are applied in order, each seeing
    // the result of the one before.
    void writePackage(const std::vector<Edit>& edits) {
        std::string atlas = kAtlas, json = kSkeleton;
        for (const Edit& e : edits) replace(e.atlas ? atlas : json, e.from, e.to);
        // 16 x 16 pixels of four bytes, 1024 in all, to match the page size the atlas states.
        std::vector<uint8_t> rgba(16 * 16 * 4, 200);
        engine::Image::savePNG(dir.file("page.png"), 16, 16, rgba.data());
        ASSERT_TRUE(makeZip(dir.file("mob/wolf.zol"), {{"wolf.atlas", textBytes(atlas)},
                                                       {"wolf.png", readBytes(dir.file("page.png")), false},
                                                       {"wolf.json", textBytes(json)}}));
    }

    // The findings about the mob's skeleton (the fixture has no effect packages at all).
    std::vector<std::string> wolfFindings() const {
        // Runs the whole check again on each call, so the result reflects the package on disk at
        // that moment.
        std::vector<std::string> out;
        for (const Finding& f : checkAssets(tables).findings)
            if (f.skeleton == "wolf") out.push_back(f.what);
        return out;
    }

    // Members are destroyed in reverse order, so the asset root is given up before the folder it
    // points to. It is optional because the root is set in SetUp, once the folder has been filled.
    TempDir dir;
    zol::ResourceManager tables;
    std::optional<test_support::ScopedAssetRoot> assets;
};

TEST_F(SkeletonCheckTest, GoodFixturePasses) {
    writePackage({});
    const std::vector<std::string> findings = wolfFindings();
    // The message is built only when the expectation fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(findings.empty()) << findings.front();
    const AssetReport report = checkAssets(tables);
    // Without this, a check that loaded nothing could pass as having nothing to report.
    EXPECT_GT(report.loaded, 0);
    // The fixed effects the game plays are asked for, and missing here.
    bool bloodMissing = false;
    for (const Finding& f : report.findings) bloodMissing |= f.skeleton == "blood";
    EXPECT_TRUE(bloodMissing);
}

TEST_F(SkeletonCheckTest, EachBrokenCaseIsListed) {
    // Each case pairs its edits with a part of the finding they must cause. The camera shake needs
    // two edits, as the event's definition and its use must carry the same name. The empty box has
    // all its x values at 0 and so no width. Moving the region to x 12 makes it end at 12 + 8 =
    // 20, past the page's 16.
    const std::vector<std::pair<std::vector<Edit>, std::string>> cases = {
        {{{false, R"({"name":"htgr","parent":"root","y":40})", R"({"name":"hit","parent":"root","y":40})"}},
         "no bone \"htgr\""},
        {{{false, R"({"name":"grey","attachments":{}})", R"({"name":"gray","attachments":{}})"}},
         "no skin \"grey\""},
        {{{false, R"("provoke":{},)", ""}}, "no animation \"provoke\""},
        {{{false, R"("name":"attack_begin","string":"bite")", R"("name":"attack_begin","string":"bit")"}},
         "animation \"bite\": attack_begin at 0.20 s: slot \"ba\" holds no bounding box \"bit\""},
        {{{false, R"("name":"attack_begin","string":"bite")", R"("name":"attack_begin")"}},
         "animation \"bite\": attack_begin at 0.20 s names no box"},
        {{{false, "[0,10,30,10,30,30,0,30]", "[0,10,0,10,0,30,0,30]"}},
         "animation \"bite\": attack_begin at 0.20 s: bounding box \"bite\" in slot \"ba\" is empty"},
        {{{false, R"({"time":0.4,"name":"stun_end"})", R"({"time":0.4,"name":"attack_end"})"}},
         "animation \"bite\": no stun_end"},
        {{{false, R"("bd":{"bd":{)", R"("bd":{"body":{)"}}, "slot \"bd\" holds no bounding box \"bd\""},
        {{{false, R"("camera_shake_light":{})", R"("camera_shake_lite":{})"},
          {false, R"("name":"camera_shake_light")", R"("name":"camera_shake_lite")"}},
         "animation \"bite\": unknown camera shake \"camera_shake_lite\" at 0.35 s"},
        {{{false, R"("string":"swing1")", R"("string":"swing9")"}},
         "animation \"bite\": sound \"swing9\" at 0.10 s does not exist"},
        {{{false, R"({"time":0.2,"name":"projectile","int":0})", R"({"time":0.2,"name":"stun_end"})"}},
         "animation \"spit\": no projectile event"},
        {{{false, R"({"time":0.2,"name":"attack_begin","string":"bite"},)", ""}},
         "skill 20030: its acts \"bite\" send neither attack_begin nor projectile, so it never strikes"},
        {{{true, "\nbody\n", "\nbodx\n"}}, "slot \"body\" shows \"body\", which no skin holds"},
        {{{true, "size: 16,16", "size: 32,32"}}, "page wolf.png is 16 x 16, the atlas says 32 x 32"},
        {{{true, "xy: 0, 0", "xy: 12, 0"}}, "region body reaches outside its page"},
    };
    for (const auto& [edits, expected] : cases) {
        writePackage(edits);
        const std::vector<std::string> findings = wolfFindings();
        bool found = false;
        // One fault may cause several findings, so it is enough that one of them contains the
        // expected text.
        for (const std::string& f : findings) found |= f.find(expected) != std::string::npos;
        EXPECT_TRUE(found) << "expected: " << expected << "\nfound " << findings.size() << " findings"
                           << (findings.empty() ? "" : ", the first: " + findings.front());
    }
}

// Four stages on one path, from no package at all to one whose page image can't be decoded. Each
// stage overwrites the package of the one before.
TEST_F(SkeletonCheckTest, MissingOrDamagedPackages) {
    std::vector<std::string> findings = wolfFindings();
    // A fatal check, because the next line reads the first element.
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0], "no package wolf.zol in the assets");

    writePackage({});
    const std::vector<uint8_t> whole = readBytes(dir.file("mob/wolf.zol"));
    // A zip keeps its directory at the end, so the first half of the file has entries but no list
    // of them.
    writeBytes(dir.file("mob/wolf.zol"),
               std::vector<uint8_t>(whole.begin(), whole.begin() + long(whole.size() / 2)));
    findings = wolfFindings();
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_NE(findings[0].find("wolf.zol: not a readable package"), std::string::npos) << findings[0];

    ASSERT_TRUE(makeZip(dir.file("mob/wolf.zol"), {{"wolf.atlas", textBytes(kAtlas)}}));
    findings = wolfFindings();
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_NE(findings[0].find("lacks wolf.atlas or wolf.json"), std::string::npos) << findings[0];

    ASSERT_TRUE(makeZip(dir.file("mob/wolf.zol"), {{"wolf.atlas", textBytes(kAtlas)},
                                                   {"wolf.png", textBytes("not a png")},
                                                   {"wolf.json", textBytes(kSkeleton)}}));
    findings = wolfFindings();
    // Unlike the stages above, this one allows further findings after the first, since atlas and
    // skeleton are intact and can still be examined.
    ASSERT_FALSE(findings.empty());
    EXPECT_NE(findings[0].find("page image wolf.png is missing or not a PNG"), std::string::npos)
        << findings[0];
}

}  // namespace
}  // namespace skelcheck
