// What the tables ask of the skeletons, derived from small tables loaded by the game's loaders.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "Requirements.h"
#include "SkeletonCheck.h"
#include "data/ResourceManager.h"

namespace skelcheck {
namespace {

using Tables = std::map<std::string, std::string>;

// Holds one test's loaded tables together with what was derived from them, so that the needs and
// problems can be checked after load() returns.
struct Loaded {
    zol::ResourceManager tables;
    std::vector<std::string> problems;
    std::map<std::string, SkeletonNeeds> needs;
};

// Each map key becomes a file name, "mob" turning into "mob.json". All the texts, the preload list
// included, are handed over before loadAllTables, which takes no text itself.
// Requirements::fromTables comes last because it reads the loaded tables. Rows it can't follow end
// up in out.problems, so a test of good tables should first check that this list is empty.
void load(Loaded& out, const Tables& t, const std::string& preload = "[]") {
    for (const auto& [name, text] : t) out.tables.loadConfigData(name + ".json", text);
    out.tables.loadPreLoadConfig(preload);
    out.tables.loadAllTables();
    out.needs = Requirements::fromTables(out.tables, out.problems);
}

// Looks the name up with count, so an absent animation gives false instead of the exception that
// at() would throw.
bool has(const std::map<std::string, AnimationNeeds>& anims, const std::string& name) {
    return anims.count(name) != 0;
}

// Three mobs with different templateIDs show how the kind decides which animations are asked for.
// The needs are keyed by avatar, so rows sharing an avatar add to one entry.
TEST(RequirementsTest, MobKindsAskForTheirStateAnimations) {
    Loaded l;
    load(l, {{"mob", R"([{"id":1,"templateID":11,"flags":"0","avatar":"scarecrow","skin":"straw"},
                         {"id":2,"templateID":3,"avatar":"wolf","walk":"trot"},
                         {"id":3,"templateID":10,"avatar":"main","skin":"shadow","weapon":"80002"}])"}});
    ASSERT_TRUE(l.problems.empty());
    // at() throws when the skeleton is not in the needs, which fails the test here instead of
    // comparing against an empty entry.
    const SkeletonNeeds& rooted = l.needs.at("scarecrow");
    EXPECT_TRUE(has(rooted.animations, "idle") && has(rooted.animations, "hit0") &&
                has(rooted.animations, "hit1"));
    EXPECT_FALSE(has(rooted.animations, "walk")) << "a rooted mob never walks";
    EXPECT_FALSE(has(rooted.animations, "fell"));
    // The sets are compared whole, so a skin added beyond the row's own "straw" would fail too.
    EXPECT_EQ(rooted.skins, std::set<std::string>{"straw"});
    EXPECT_TRUE(rooted.boxes.count({"bd", "bd"}) && rooted.bones.count("htgr") && rooted.bones.count("root"));

    const SkeletonNeeds& wolf = l.needs.at("wolf");
    // The wolf's row sets walk to "trot", and both names are expected: the row's own gait is asked
    // for in addition to "walk", not in its place.
    for (const char* a : {"walk", "trot", "jump_pre", "jump_up", "jump_down", "land", "provoke"})
        EXPECT_TRUE(has(wolf.animations, a)) << a;

    const SkeletonNeeds& hero = l.needs.at("main");
    EXPECT_TRUE(has(hero.animations, "hit"));
    EXPECT_FALSE(has(hero.animations, "hit0")) << "mobs on the hero's skeleton react with \"hit\" only";
    // The row's weapon "80002" must be an attachment in three slots, since one weapon is drawn in
    // several parts.
    for (const char* slot : {"wsc", "wqd", "wqq"})
        EXPECT_TRUE(hero.slotAttachments.at(slot).count("80002")) << slot;
}

TEST(RequirementsTest, HeroAsksForCombosSkillsCostumesAndWeapons) {
    Loaded l;
    // The tables form a chain: the weapons name combo 101, its comboAction row names skill 10001,
    // and that skill's act0 is "sword1". Skills 10300 and 10200 are in no combo here, yet their
    // acts are asked for as well.
    load(l,
         {{"skill", R"([{"id":10001,"type":0,"act0":"sword1","hit0":"hit_slash"},
                           {"id":10300,"type":1,"act0":"skill3","act1":"skill3_2","act0eff0":"eff_thunder",
                            "act0ani0":"strike"},
                           {"id":10200,"type":1,"flags":"2","act0":"skill2","projectile0":30005}])"},
          {"comboAction", R"([{"id":101,"skill1":10001}])"},
          {"weapon", R"([{"id":8000000,"combo":101},{"id":8000101,"combo":101},{"id":8000219,"combo":101}])"},
          {"fashion", R"([{"id":92001,"skin":"cloth1"},{"id":92002,"skin":"cloth2"}])"}});
    ASSERT_TRUE(l.problems.empty()) << l.problems.front();
    const SkeletonNeeds& hero = l.needs.at("main");
    const AnimationNeeds& cut = hero.animations.at("sword1");
    EXPECT_TRUE(cut.stunEnd) << "combo strikes chain on stun_end";
    EXPECT_EQ(cut.minAttackBegins, 1);
    // Both acts belong to skill 10300, but just act0 has an effect beside it. The need is
    // therefore kept for each animation and not for the whole skill.
    EXPECT_TRUE(hero.animations.at("skill3").relocate) << "the screen-centre art moves on relocate";
    EXPECT_FALSE(hero.animations.at("skill3_2").relocate);
    // The id comes straight from projectile0 of skill 10200, whose act0 is "skill2".
    EXPECT_EQ(hero.animations.at("skill2").projectileBases, std::set<int>{30005});
    EXPECT_TRUE(hero.animations.at("skill2").projectile);
    EXPECT_EQ(hero.skins, (std::set<std::string>{"cloth1", "cloth2"}));
    // Attachment names are the weapon ids without their last two digits: 8000000 gives 80000,
    // 8000101 gives 80001 and 8000219 gives 80002.
    EXPECT_EQ(hero.slotAttachments.at("wqq"), (std::set<std::string>{"80000", "80001", "80002"}));
    // hit0 names a skeleton and no animation, so "a0" is expected of it. The effect below has its
    // animation named by act0ani0.
    EXPECT_TRUE(has(l.needs.at("hit_slash").animations, "a0"));
    EXPECT_TRUE(has(l.needs.at("eff_thunder").animations, "strike"));
    EXPECT_EQ(hero.strikeGroups.count(10300), 1u);
}

// Good and broken rows are mixed on purpose: a bad row must be reported without stopping the needs
// of the others from being gathered.
TEST(RequirementsTest, ProjectilesPropsAndBrokenRows) {
    Loaded l;
    load(l, {{"projectile", R"([{"id":1,"type":2,"sprite":"ghostfire","flags":"2","hit":"hit_magic"},
                                {"id":2,"type":1,"state0":"skymark/mark","state1":"thunder/fall"},
                                {"id":3,"type":1,"state1":"thunder"}])"},
             {"reactor", R"([{"id":1,"type":1,"sprite":"barrel","stateNum":2}])"},
             {"mob", R"([{"id":9,"templateID":1,"avatar":"imp","skillId":"20040,,77"}])"}});
    const SkeletonNeeds& fire = l.needs.at("ghostfire");
    EXPECT_EQ(fire.animations.at("fly").minAttackBegins, 1);
    EXPECT_TRUE(has(fire.animations, "explode"));
    // A state is written as skeleton/animation, so "thunder/fall" asks the skeleton "thunder" for
    // "fall". Projectile 3 has no slash in its state1 and is reported below instead.
    EXPECT_EQ(l.needs.at("thunder").animations.at("fall").minAttackBegins, 1);
    EXPECT_TRUE(has(l.needs.at("skymark").animations, "mark"));
    // stateNum 2 means states 0 and 1, each with its own idle and action.
    for (const char* a : {"0-idle", "0-action", "1-idle", "1-action"})
        EXPECT_TRUE(has(l.needs.at("barrel").animations, a)) << a;
    // Each line is searched for among the problems, so their order doesn't matter and further
    // problems would not fail the test.
    for (const char* expected :
         {"projectile 3: state1 \"thunder\" is not skeleton/animation",
          "mob 9 names skill 20040, which has no row", "mob 9 names skill 77, which has no row"})
        EXPECT_NE(std::find(l.problems.begin(), l.problems.end(), expected), l.problems.end()) << expected;
    // No row above names these skeletons; they are asked for whatever the tables hold.
    for (const char* fixed : {"blood", "heal", "upgrade", "afi_smoke", "welcome", "Main/back"})
        EXPECT_TRUE(l.needs.count(fixed)) << fixed;
}

// Entry 1 is checked for effects and entry 2 for mob avatars. Listed names such as hit_heavy and
// wolf bring no complaint, and neither does the avatar "main", although entry 2 leaves it out.
TEST(RequirementsTest, PreloadEntriesMustListEffectsAndMobs) {
    Loaded l;
    load(l,
         {{"skill", R"([{"id":20047,"type":1,"act0":"summon","act0eff0":"eff_summon","act0ani0":"play"},
                        {"id":20001,"type":1,"act0":"attack1","hit0":"hit_heavy"}])"},
          {"projectile",
           R"([{"id":2,"type":1,"state0":"skymark/mark","state1":"thunder/fall","hit":"hit_magic"}])"},
          {"mob", R"([{"id":1,"avatar":"witch"},{"id":2,"avatar":"main"},{"id":3,"avatar":"wolf"}])"}},
         R"([{"id":1,"file":"blood|heal|upgrade|afi_smoke|hit_heavy"},{"id":2,"file":"wolf"}])");
    // A separate list keeps the problems found while loading out of the exact comparison below.
    std::vector<std::string> problems;
    Requirements::checkPreload(l.tables, problems);
    // Sorting makes the comparison independent of the order in which the tables are walked. The
    // whole list is compared, so one complaint too many fails as well.
    std::sort(problems.begin(), problems.end());
    EXPECT_EQ(problems, (std::vector<std::string>{
                            "preload entry 1 lacks eff_summon (used by skill 20047)",
                            "preload entry 1 lacks hit_magic (used by projectile 2)",
                            "preload entry 1 lacks skymark (used by projectile 2)",
                            "preload entry 1 lacks thunder (used by projectile 2)",
                            "preload entry 2 lacks witch (avatar of mob 1)",
                        }));
}

// After "camera_shake" may come a strength (light, medium, heavy) and then an axis (x, y), in that
// order. Either may be left out, but "camera_shake_y_light" has them swapped and is refused.
TEST(RequirementsTest, CameraShakeNames) {
    const std::vector<std::pair<const char*, bool>> cases = {
        {"camera_shake", true},          {"camera_shake_light", true},    {"camera_shake_medium_y", true},
        {"camera_shake_heavy_x", true},  {"camera_shake_x", true},        {"camera_shake_hard", false},
        {"camera_shake_light_z", false}, {"camera_shake_y_light", false}, {"camera_shak", false},
    };
    for (const auto& [name, known] : cases) EXPECT_EQ(SkeletonCheck::isKnownCameraShake(name), known) << name;
}

}  // namespace
}  // namespace skelcheck
