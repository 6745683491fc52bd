/*
 * Builds small zip packages and preload lists in a scratch asset folder and checks what the
 * package loader hands to a ResourceManager. A preload row names the tables, loadDataPackage
 * stores the listed entries as text, and loadAllTables turns that text into records, so the calls
 * run in that order. Other tests read single entries, try skeleton and UI packages without a GL
 * context, and follow a skeleton from the cache into a node. The loader is one shared instance,
 * while the managers are made afresh inside the tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PackageFixture.h"
#include "data/PackageLoader.h"
#include "data/ResourceManager.h"
#include "data/SkeletonAsset.h"
#include "engine/PackageArchive.h"
#include "engine/RefPtr.h"
#include "skel/SkeletonJson.h"
#include "skel/SkeletonNode.h"

namespace zol {
namespace {

using test::AssetFolderTest;

// One 16 by 16 page with a single 8 by 8 region. The region is called body to match the attachment
// in kSkeleton, and the page name has to equal the PNG entry of the package.
const char* const kAtlas =
    "\nhero_page.png\nsize: 16,16\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
    "body\n  rotate: false\n  xy: 0, 0\n  size: 8, 8\n  orig: 8, 8\n  offset: 0, 0\n  index: -1\n";
// The idle animation turns hip from 0 to 30 degrees over one second. The node test below relies on
// these numbers, so changing them changes its expected angle.
const char* const kSkeleton = R"({"skeleton":{"spine":"3.8.99"},"bones":[{"name":"root"},{"name":"hip","parent":"root"}],
    "slots":[{"name":"body","bone":"hip","attachment":"body"}],
    "skins":[{"name":"default","attachments":{"body":{"body":{"width":8,"height":8}}}}],
    "animations":{"idle":{"bones":{"hip":{"rotate":[{"time":0,"angle":0},{"time":1,"angle":30}]}}}}})";

class PackageLoaderTest : public AssetFolderTest {
protected:
    void writePreload(const std::string& text) { writeAsset("preLoad.json", text); }

    PackageLoader& loader = PackageLoader::instance();
};

// Covers three rules of the preload list: the first element of an id stays, an unknown id gives an
// empty string, and only the first hundred elements are read.
TEST_F(PackageLoaderTest, PreloadFileIsFoundThroughTheSearchPaths) {
    std::string rows = "[";
    // The ids run from 10 to 129 and the names from n0 to n119, so the id is the name's number
    // plus 10.
    for (int i = 0; i < 120; ++i) rows += "{\"id\":" + std::to_string(i + 10) + ",\"file\":\"n" + std::to_string(i) + "\"},";
    rows += R"({"id":0,"file":"late"}])";
    // substr drops the opening bracket so that the rows continue this list. With three elements in
    // front, n96 sits at index 3 + 96 = 99 and is the hundredth element; n97, with id 107, is the
    // first one left out.
    writePreload(R"([{"id":0,"file":"skill|lang"},{"id":3,"file":"menu|shop"},{"id":0,"file":"second"},)" +
                 rows.substr(1));
    ResourceManager rm;
    rm.loadPreLoadConfig();
    EXPECT_EQ(rm.getPreLoadConfig(0), "skill|lang");  // a later element of an id does not replace
    EXPECT_EQ(rm.getPreLoadConfig(3), "menu|shop");
    EXPECT_EQ(rm.getPreLoadConfig(2), "");
    EXPECT_EQ(rm.getPreLoadConfig(10), "n0");
    EXPECT_EQ(rm.getPreLoadConfig(106), "n96");  // element 100 of the array
    EXPECT_EQ(rm.getPreLoadConfig(107), "");     // element 101: beyond the first hundred
}

TEST_F(PackageLoaderTest, MissingOrBrokenPreloadFileGivesNoEntries) {
    // The four cases are no file, an object where a list is expected, a file member that is a
    // number, and a text that breaks off.
    for (const char* text : {"", "{\"id\":0,\"file\":\"skill\"}", "[{\"id\":0,\"file\":7}]", "[{\"id\":0,"}) {
        // The empty text writes nothing and so stands for the missing file. It has to come first,
        // because the folder is not cleared between rounds and each later text overwrites the one
        // before.
        if (*text) writePreload(text);
        ResourceManager rm;
        rm.loadPreLoadConfig();
        EXPECT_EQ(rm.getPreLoadConfig(0), "") << text;
    }
}

TEST_F(PackageLoaderTest, DataPackageStoresEveryListedTableThatIsPresent) {
    const std::string skill = R"([{"id":10100,"name":"palm"}])";
    std::string lang = R"([{"id":49,"content":"locked"}])";
    // The zero byte is added by count, since a literal "\0" would end before it and add nothing.
    // The entry therefore really contains the zero and the text behind it.
    lang += std::string(1, '\0') + "junk after the terminator";
    // The false after weapon.json stores that entry uncompressed, so both kinds of entry are read
    // in one pass.
    ASSERT_TRUE(makeZip(assetPath("data.zol"), {{"skill.json", textBytes(skill)},
                                                {"lang.json", textBytes(lang)},
                                                {"mob.json", textBytes("[{\"id\":1}]")},
                                                {"weapon.json", textBytes("[{\"id\":8000000}]"), false}}));
    ResourceManager rm;
    // The list holds an empty name, a name with no entry and a repeated name. None of them may
    // stop the names that follow.
    rm.loadPreLoadConfig(R"([{"id":0,"file":"skill|lang||missing|weapon|lang"}])");
    EXPECT_EQ(loader.loadDataPackage(rm), 4);  // skill, lang, weapon, and lang again (first text stays)

    EXPECT_EQ(rm.getConfigData("skill.json"), skill);
    EXPECT_EQ(rm.getConfigData("lang.json"), R"([{"id":49,"content":"locked"}])");  // up to the zero byte
    EXPECT_EQ(rm.getConfigData("mob.json"), "");      // in the package but not listed
    EXPECT_EQ(rm.getConfigData("missing.json"), "");
    // Records exist only after this call; up to here the manager holds plain texts. Because
    // mob.json was never stored, its table stays without records.
    rm.loadAllTables();
    ASSERT_NE(rm.getSkillData(10100), nullptr);
    EXPECT_EQ(rm.getSkillData(10100)->name, "palm");
    EXPECT_EQ(rm.getLangData(49), "locked");
    EXPECT_NE(rm.getWeaponData(8000000), nullptr);
    EXPECT_EQ(rm.getMobData(1), nullptr);
}

TEST_F(PackageLoaderTest, DataPackageThatCannotBeOpenedStoresNothing) {
    // The same manager goes through all three bad packages, absent, not a zip and zero bytes long,
    // so anything stored by one of them would show in the skills at the end.
    ResourceManager rm;
    rm.loadPreLoadConfig(R"([{"id":0,"file":"skill"}])");
    EXPECT_EQ(loader.loadDataPackage(rm), 0);  // no package at all
    writeAsset("data.zol", "this is not a zip archive at all, just some text of some length");
    EXPECT_EQ(loader.loadDataPackage(rm), 0);
    writeAsset("data.zol", "");
    EXPECT_EQ(loader.loadDataPackage(rm), 0);
    rm.loadAllTables();
    EXPECT_TRUE(rm.skills().empty());
}

TEST_F(PackageLoaderTest, EntryThatDeliversFewerBytesThanItsSizeIsSkipped) {
    std::string big = "[";
    for (int i = 1; i <= 200; ++i) big += "{\"id\":" + std::to_string(i) + ",\"content\":\"text\"},";
    // Each row ends in a comma, so the last comma is turned into the closing bracket.
    big.back() = ']';
    // A stored entry and a deflated one are read in different ways, so the shortfall is tried with
    // both.
    for (bool deflate : {true, false}) {
        SCOPED_TRACE(deflate ? "deflated" : "stored");
        const std::string path = assetPath("data.zol");
        ASSERT_TRUE(makeZip(path, {{"lang.json", textBytes(big), deflate},
                                   {"skill.json", textBytes(R"([{"id":10100}])"), deflate}}));
        // The package now states more bytes for lang.json than its data delivers. The other entry
        // is left alone to show that the damage stays with one table.
        ASSERT_TRUE(test::inflateStatedSize(path, "lang.json", 100));
        auto package = engine::PackageArchive::open(path);
        ASSERT_TRUE(package);  // the directory is consistent; only the data falls short
        EXPECT_FALSE(PackageLoader::readText(*package, "lang.json").has_value());
        auto intact = PackageLoader::readText(*package, "skill.json");
        ASSERT_TRUE(intact.has_value());
        EXPECT_EQ(*intact, R"([{"id":10100}])");

        ResourceManager rm;
        rm.loadPreLoadConfig(R"([{"id":0,"file":"lang|skill"}])");
        // Only skill.json counts, although lang comes first in the list: a bad entry is skipped
        // and the loop goes on.
        EXPECT_EQ(loader.loadDataPackage(rm), 1);
        EXPECT_EQ(rm.getConfigData("lang.json"), "");
        EXPECT_FALSE(rm.getConfigData("skill.json").empty());
    }
}

TEST_F(PackageLoaderTest, ReadTextStopsAtTheFirstZeroAndHandlesEmptyEntries) {
    const std::string path = assetPath("p.zol");
    // The length 5 given for cut.txt is needed, because building the string from the literal alone
    // would stop at the zero and leave "ab" with nothing to cut.
    ASSERT_TRUE(makeZip(path, {{"empty.json", {}},
                               {"abc.txt", textBytes("abc")},
                               {"cut.txt", textBytes(std::string("ab\0cd", 5))}}));
    auto package = engine::PackageArchive::open(path);
    ASSERT_TRUE(package);
    auto empty = PackageLoader::readText(*package, "empty.json");
    // An entry that exists but is empty gives a value holding an empty string. Only an entry that
    // cannot be read gives no value, so callers can tell the two apart.
    ASSERT_TRUE(empty.has_value());
    EXPECT_EQ(*empty, "");
    auto abc = PackageLoader::readText(*package, "abc.txt");
    ASSERT_TRUE(abc.has_value());
    EXPECT_EQ(*abc, "abc");
    EXPECT_EQ(PackageLoader::readText(*package, "cut.txt"), std::optional<std::string>("ab"));
    EXPECT_FALSE(PackageLoader::readText(*package, "absent").has_value());
    // abc.txt is in the package, but the name must match an entry as written; the path is not
    // resolved to it.
    EXPECT_FALSE(PackageLoader::readText(*package, "../abc.txt").has_value());
}

TEST_F(PackageLoaderTest, SkeletonPackagesNeedTheirPageTextures) {
    // Without a GL context no page becomes a texture, and a skeleton with holes is not cached.
    ASSERT_TRUE(makeZip(assetPath("hero.zol"), {{"hero.atlas", textBytes(kAtlas)},
                                                {"hero_page.png", test::pngBytes(dir, 16, 16, 90)},
                                                {"hero.json", textBytes(kSkeleton)}}));
    ResourceManager rm;
    // The package itself is complete, with atlas, page and skeleton, so the refusal comes from the
    // page that could not become a texture.
    EXPECT_FALSE(loader.genSkelPackage("hero", rm));
    EXPECT_EQ(rm.getSkeletonData("hero"), nullptr);
    EXPECT_EQ(rm.getSkeletonData("ghost"), nullptr);  // no package at all
    EXPECT_FALSE(loader.genSkelPackage("", rm));
    EXPECT_FALSE(loader.genSkelPackage("../data/hero", rm));  // names never leave the asset folder
    EXPECT_FALSE(rm.isSkelDataLoaded("hero"));
}

TEST_F(PackageLoaderTest, LoadSkelDataKeepsTheFirstAndIgnoresNull) {
    ResourceManager rm;
    auto first = std::make_unique<SkeletonAsset>();
    // The address is taken before the move, which leaves first null. Comparing addresses shows
    // that the second asset did not replace the first.
    const SkeletonAsset* kept = first.get();
    rm.loadSkelData("x", std::move(first));
    rm.loadSkelData("x", std::make_unique<SkeletonAsset>());
    rm.loadSkelData("y", nullptr);
    EXPECT_EQ(rm.getSkeletonData("x"), kept);
    EXPECT_FALSE(rm.isSkelDataLoaded("y"));
}

TEST_F(PackageLoaderTest, ANodeKeepsItsSkeletonAfterTheCacheLetsGo) {
    // Nodes outlive cache purges (a level unloads while its last effects still play out): the
    // node shares the data, so releasing the entry leaves nothing dangling.
    ResourceManager rm;
    auto asset = std::make_unique<SkeletonAsset>();
    // Read without an atlas, so no texture is involved. The bones and the animation are all this
    // test looks at.
    asset->data = skel::SkeletonJson().readSkeletonData(kSkeleton);
    ASSERT_TRUE(asset->data);
    rm.loadSkelData("hero", std::move(asset));
    engine::RefPtr<skel::SkeletonNode> node(rm.makeSkeletonAnimation("hero"));
    ASSERT_TRUE(node);
    rm.releaseSkelData("hero");
    EXPECT_FALSE(rm.isSkelDataLoaded("hero"));
    // The cache entry is gone by now, so the animation name is looked up in the data the node
    // itself holds.
    ASSERT_TRUE(node->setAnimation(0, "idle", false));
    // Thirty steps of 1/60 second make half a second, half of the one second turn from 0 to 30
    // degrees, hence 15. The tolerance covers the rounding of the summed steps.
    for (int i = 0; i < 30; ++i) node->update(1.f / 60);
    const skel::Bone* hip = node->findBone("hip");
    ASSERT_TRUE(hip);
    EXPECT_NEAR(hip->rotation, 15.f, 1e-3f);
    EXPECT_EQ(node->data().animations.size(), 1u);
}

TEST_F(PackageLoaderTest, UIPackageWithoutGLAddsNoSheets) {
    // Sheets need textures, and textures need a GL context: without one nothing reaches the caches.
    ASSERT_TRUE(makeZip(assetPath("menu.zol"), {{"menu0.plist", textBytes(test::plistText({"a.png"}))},
                                                {"menu0.png", test::pngBytes(dir, 8, 8, 1)}}));
    // The package can be opened and its PNG is whole, yet the count is 0, the same as for a
    // package that does not exist. The return value alone does not tell the two apart.
    EXPECT_EQ(loader.genUIPackage("menu"), 0);
    EXPECT_EQ(loader.genUIPackage("nothing"), 0);
}

}  // namespace
}  // namespace zol
