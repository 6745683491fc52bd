/*
 * Turns table rows into a map from skeleton name to everything asked of that skeleton. Each pass
 * over a table looks up or creates the entry by name and adds to it, so rows that share a skeleton
 * pile their needs onto one entry. Skills are expanded by one shared helper, which writes both to
 * the caster's entry and to those of the effects it shows. Rows that cannot be followed add a
 * message and the walk goes on. The preload check is a separate walk over the same tables and does
 * not use the map.
 */
#include "Requirements.h"

#include <algorithm>

#include "app/Utils.h"
#include "data/ResourceManager.h"

namespace skelcheck {

namespace {

// Skill flags and ids the unit code acts on.
constexpr uint32_t kSkillProjectile = 0x04;
constexpr int kSummonSkill = 20047;  // summons instead of striking
constexpr int kBlinkChain = 10300;   // the hero's screen-centre art blinks first
constexpr int kReviveSkill = 10400;  // so does the revival burst
constexpr uint32_t kMobRooted = 0x01;
constexpr int kWolfTemplate = 3;  // the only behaviour that jumps
constexpr uint32_t kProjectileStrikeEvents = 0x04;
constexpr int kProjectileAnimated = 2;
constexpr int kProjectileSkyfall = 1;
const char* const kHeroSkeleton = "main";

const char* const kWeaponSlots[] = {"wsc", "wqd", "wqq"};

// Creates the entry on first use. The reference stays valid while further names are added, because
// std::map does not move its nodes; callers depend on this when they hold a caster's entry while
// skillNeeds adds effect skeletons.
SkeletonNeeds& need(std::map<std::string, SkeletonNeeds>& out, const std::string& name,
                    const std::string& who) {
    SkeletonNeeds& n = out[name];
    n.name = name;
    n.askedBy.insert(who);
    return n;
}

void unitBasics(SkeletonNeeds& n) {
    n.bones.insert("root");
    n.bones.insert("htgr");
    n.boxes.insert({"bd", "bd"});
}

// The blink chain covers a whole block of a hundred ids, the revival burst a single one: 10312 -
// 12 gives 10300 and passes, while 10401 gives 10400, which equals neither the chain nor its own
// id, and fails.
bool blinksFirst(int skillId) {
    return skillId - skillId % 100 == kBlinkChain || skillId == kReviveSkill;
}

// The acts of one skill: their animations on the caster, the effect skeletons and hit sparks.
void skillNeeds(std::map<std::string, SkeletonNeeds>& out, SkeletonNeeds& caster, const zol::SkillData& skill,
                const std::string& who, std::vector<std::string>& problems) {
    const std::string why = who + " skill " + std::to_string(skill.id);
    const bool projectileSkill = (skill.flags & kSkillProjectile) != 0;
    std::vector<std::string> acts;
    // At most four acts are read, whatever actCount says; the effects of an act are capped the
    // same way below.
    for (int j = 0; j < skill.actCount && j < 4; ++j) {
        const auto& act = skill.acts[j];
        if (act.act.empty()) {
            // An unnamed act is reported and skipped whole, so its hit spark and effects are not
            // asked for either.
            problems.push_back(why + ": act " + std::to_string(j) + " names no animation");
            continue;
        }
        AnimationNeeds a;
        a.strikeBoxes = true;
        a.projectile = act.projectile != 0;
        // The checker adds each event's integer to this base: with base 500, an event carrying 2
        // needs projectile 502 in the table. For a flagged skill a base of 0 is recorded too, and
        // then the event's integer must itself be a known id. Without the flag no ids are tested.
        if (projectileSkill) a.projectileBases.insert(act.projectile);
        a.stunEnd = skill.type == 0;
        // Only the first act has to carry the relocate key, since the blink comes before the rest
        // of the skill.
        a.relocate = j == 0 && blinksFirst(skill.id);
        // Damage is split over the strikes; a melee act with a spark must have one.
        if (!act.hit.empty() && !a.projectile) a.minAttackBegins = 1;
        // Merged rather than assigned: an animation used by several acts or skills must satisfy
        // all of them.
        caster.animation(act.act, a);
        acts.push_back(act.act);
        if (!act.hit.empty()) need(out, act.hit, why).animation("a0");
        for (int k = 0; k < act.effCount && k < 4; ++k) {
            // An effect asks for something only when both its skeleton and its animation are
            // named.
            const auto& e = act.effects[k];
            if (!e.eff.empty() && !e.ani.empty()) need(out, e.eff, why).animation(e.ani);
        }
    }
    // The strike may come from any act, so the acts are kept together instead of demanding one
    // from each. Summoning is exempt, and a skill whose acts are all unnamed has nothing to
    // search.
    if (skill.id != kSummonSkill && !acts.empty()) {
        // The same skill can arrive here more than once, for example through a combo and through
        // its id. The asker is then added to the set and the act list is simply written again from
        // the same row.
        StrikeGroup& group = caster.strikeGroups[skill.id];
        group.askedBy.insert(who);
        group.acts = std::move(acts);
    }
}

void heroNeeds(std::map<std::string, SkeletonNeeds>& out, const zol::ResourceManager& t,
               std::vector<std::string>& problems) {
    SkeletonNeeds& hero = need(out, kHeroSkeleton, "the hero");
    unitBasics(hero);
    // The hero's skeleton counts as able to walk and to jump, so it is asked for every state
    // animation of its kind, with the single "hit" in place of "hit0" and "hit1".
    for (const std::string& a : Requirements::stateAnimations(true, false, true)) hero.animation(a);
    // Hero-like mobs provoke and blink with this skeleton too.
    hero.animation("provoke");
    AnimationNeeds blink;
    blink.relocate = true;
    hero.animation("blink", blink);
    for (const auto& [id, combo] : t.combos()) {
        // No more than five skills of a combo are followed, even when count is larger.
        for (int i = 0; i < combo.count && i < 5; ++i) {
            const zol::SkillData* s = t.getSkillData(combo.skills[i]);
            if (!s) {
                problems.push_back("combo " + std::to_string(id) + " names skill " +
                                   std::to_string(combo.skills[i]) + ", which has no row");
                continue;
            }
            skillNeeds(out, hero, *s, "hero combo " + std::to_string(id), problems);
        }
    }
    for (const auto& [id, s] : t.skills()) {
        // Rounds down to the block of a hundred, so 10215 belongs to chain 10200. Of the block at
        // 10400 only the revival skill itself is taken.
        const int chain = id - id % 100;
        if (chain == 10100 || chain == 10200 || chain == 10300 || id == kReviveSkill)
            skillNeeds(out, hero, s, "hero", problems);
    }
    for (const auto& [id, f] : t.fashions())
        if (!f.skin.empty()) hero.skins.insert(f.skin);
    for (const auto& [id, w] : t.weapons()) {
        // Weapons whose ids differ only in the last two digits share one attachment name: 1203 and
        // 1207 both give "12". Each of the three slots must hold that name.
        const std::string number = std::to_string(id / 100);
        for (const char* slot : kWeaponSlots) hero.slotAttachments[slot].insert(number);
    }
}

void mobNeeds(std::map<std::string, SkeletonNeeds>& out, const zol::ResourceManager& t,
              std::vector<std::string>& problems) {
    for (const auto& [id, m] : t.mobs()) {
        // A mob without an avatar has no skeleton to hold its needs, so its skills are passed over
        // as well.
        if (m.avatar.empty()) continue;
        const std::string who = "mob " + std::to_string(id);
        SkeletonNeeds& n = need(out, m.avatar, who);
        unitBasics(n);
        const bool rooted = (m.flags & kMobRooted) != 0;
        // A mob that wears the hero's skeleton adds to the entry heroNeeds has filled. It takes
        // the hero's set of state animations, and only such a mob is asked for weapon attachments.
        const bool hero = m.avatar == kHeroSkeleton;
        for (const std::string& a :
             Requirements::stateAnimations(hero, rooted, m.templateID == kWolfTemplate))
            n.animation(a);
        // Give-up rolls and cut scenes make any mob provoke.
        n.animation("provoke");
        if (!m.walk.empty()) n.animation(m.walk);
        if (!m.skin.empty()) n.skins.insert(m.skin);
        // A mob row gives the attachment name directly, unlike the weapon table, where it is
        // worked out from the id.
        if (hero && !m.weapon.empty())
            for (const char* slot : kWeaponSlots) n.slotAttachments[slot].insert(m.weapon);
        std::vector<std::string> pieces;
        zol::strsplit(m.skillId, ',', pieces);
        for (const std::string& piece : pieces) {
            // An empty piece names no skill, so it must not be converted to a number and reported
            // as an absent row.
            if (piece.empty()) continue;
            const zol::SkillData* s = t.getSkillData(zol::to_int(piece));
            if (!s) {
                problems.push_back(who + " names skill " + piece + ", which has no row");
                continue;
            }
            skillNeeds(out, n, *s, who, problems);
        }
    }
}

// Splits "skeleton/animation"; false when there is no "/".
bool splitState(const std::string& v, std::string& skeleton, std::string& animation) {
    // The first slash divides the text, so "sky/fall" gives "sky" and "fall", and the skeleton
    // part never contains a slash. Without one, both outputs keep their former values, so callers
    // must test the result before they use them.
    const size_t slash = v.find('/');
    if (slash == std::string::npos) return false;
    skeleton = v.substr(0, slash);
    animation = v.substr(slash + 1);
    return true;
}

void projectileNeeds(std::map<std::string, SkeletonNeeds>& out, const zol::ResourceManager& t,
                     std::vector<std::string>& problems) {
    for (const auto& [id, p] : t.projectiles()) {
        const std::string who = "projectile " + std::to_string(id);
        // The hit spark is asked for whatever the projectile's type.
        if (!p.hit.empty()) need(out, p.hit, who).animation("a0");
        if (p.type == kProjectileAnimated) {
            // An empty sprite name still makes an entry here; fromTables removes it and reports it
            // at the end.
            SkeletonNeeds& n = need(out, p.sprite, who);
            AnimationNeeds fly;
            fly.strikeBoxes = true;
            // Strike boxes are tested on any attack_begin the flight has, but at least one such
            // key is demanded only when the flag is set.
            if (p.flags & kProjectileStrikeEvents) fly.minAttackBegins = 1;
            n.animation("fly", fly);
            n.animation("explode");
            n.boxes.insert({"bd", "bd"});
        } else if (p.type == kProjectileSkyfall) {
            std::string skeleton, animation;
            // An empty state0 is allowed and asks for nothing. state1 is required: when empty it
            // has no slash and is reported below.
            if (!p.state0.empty()) {
                if (splitState(p.state0, skeleton, animation))
                    need(out, skeleton, who).animation(animation);
                else
                    problems.push_back(who + ": state0 \"" + p.state0 + "\" is not skeleton/animation");
            }
            if (splitState(p.state1, skeleton, animation)) {
                AnimationNeeds fall;
                fall.strikeBoxes = true;
                fall.minAttackBegins = 1;
                need(out, skeleton, who).animation(animation, fall);
            } else {
                problems.push_back(who + ": state1 \"" + p.state1 + "\" is not skeleton/animation");
            }
        }
    }
}

void reactorNeeds(std::map<std::string, SkeletonNeeds>& out, const zol::ResourceManager& t) {
    for (const auto& [id, r] : t.reactors()) {
        if (r.sprite.empty()) continue;
        SkeletonNeeds& n = need(out, r.sprite, "reactor " + std::to_string(id));
        n.boxes.insert({"bd", "bd"});
        // A state count of zero or less is treated as one, so "0-idle" and "0-action" are asked
        // for in any case. With a count of 3 the names run from "0-idle" to "2-action".
        for (int s = 0; s < std::max(1, r.stateNum); ++s) {
            n.animation(std::to_string(s) + "-idle");
            n.animation(std::to_string(s) + "-action");
        }
    }
}

// Effects and titles the game code plays by name.
void fixedNeeds(std::map<std::string, SkeletonNeeds>& out) {
    SkeletonNeeds& blood = need(out, "blood", "hits");
    for (const char* a : {"tiny0", "tiny1", "small0", "small1", "mid0", "mid1", "big0", "big1"})
        blood.animation(a);
    SkeletonNeeds& heal = need(out, "heal", "potions");
    heal.animation("hp");
    heal.animation("sp");
    need(out, "upgrade", "level-ups").animation("animation");
    need(out, "afi_smoke", "delayed spawns").animation("normal");
    need(out, "welcome", "the welcome screen").animation("welcome");
    SkeletonNeeds& back = need(out, "Main/back", "the menu");
    back.animation("day");
    back.animation("night");
}

std::set<std::string> preloadNames(const zol::ResourceManager& t, int id) {
    std::vector<std::string> pieces;
    zol::strsplit(t.getPreLoadConfig(id), '|', pieces);
    // The set drops repeated names and gives checkPreload quick lookups.
    return {pieces.begin(), pieces.end()};
}

}  // namespace

// Merging can only tighten a demand, never relax one, so the order of the askers does not matter.
// The minimum is the larger of the two, not their sum: two askers that each want one strike are
// both served by the same key.
void AnimationNeeds::merge(const AnimationNeeds& other) {
    strikeBoxes = strikeBoxes || other.strikeBoxes;
    projectile = projectile || other.projectile;
    stunEnd = stunEnd || other.stunEnd;
    relocate = relocate || other.relocate;
    minAttackBegins = std::max(minAttackBegins, other.minAttackBegins);
    projectileBases.insert(other.projectileBases.begin(), other.projectileBases.end());
}

void SkeletonNeeds::animation(const std::string& anim, const AnimationNeeds& needs) {
    // The index operator creates the entry when it is new, so a call with default needs asks just
    // that the animation exists.
    animations[anim].merge(needs);
}

// For a rooted unit that neither jumps nor uses the hero's skeleton the list is "idle", "die",
// "hit0" and "hit1".
std::vector<std::string> Requirements::stateAnimations(bool heroSkeleton, bool rooted, bool jumps) {
    std::vector<std::string> out = {"idle", "die"};
    if (heroSkeleton) {
        out.emplace_back("hit");
    } else {
        out.emplace_back("hit0");
        out.emplace_back("hit1");
    }
    // Rooted units stand through everything and die standing.
    if (!rooted)
        for (const char* n : {"walk", "fell", "lie", "rise"}) out.emplace_back(n);
    if (jumps)
        for (const char* n : {"jump_pre", "jump_up", "jump_down", "land"}) out.emplace_back(n);
    return out;
}

std::map<std::string, SkeletonNeeds> Requirements::fromTables(const zol::ResourceManager& tables,
                                                              std::vector<std::string>& problems) {
    std::map<std::string, SkeletonNeeds> out;
    heroNeeds(out, tables, problems);
    mobNeeds(out, tables, problems);
    projectileNeeds(out, tables, problems);
    reactorNeeds(out, tables);
    fixedNeeds(out);
    // A projectile with no sprite, or a state such as "/fly", ends up under the empty name. It is
    // taken out here so that nobody tries to load it, and one message covers all the rows that did
    // so.
    if (out.erase("")) problems.push_back("a table row names a skeleton with an empty name");
    return out;
}

void Requirements::checkPreload(const zol::ResourceManager& t, std::vector<std::string>& problems) {
    // Maps each effect skeleton to one user for the message. emplace keeps the user already there,
    // so "blood" stays with "hits" even if a skill names it, and a missing name is reported once
    // however many rows use it.
    std::map<std::string, std::string> effects = {
        {"blood", "hits"}, {"heal", "potions"}, {"upgrade", "level-ups"}, {"afi_smoke", "delayed spawns"}};
    // Every skill row counts here, whether or not a hero or a mob is found to use it.
    for (const auto& [id, s] : t.skills()) {
        for (int j = 0; j < s.actCount && j < 4; ++j) {
            const auto& act = s.acts[j];
            if (!act.hit.empty()) effects.emplace(act.hit, "skill " + std::to_string(id));
            for (int k = 0; k < act.effCount && k < 4; ++k)
                if (!act.effects[k].eff.empty())
                    effects.emplace(act.effects[k].eff, "skill " + std::to_string(id));
        }
    }
    for (const auto& [id, p] : t.projectiles()) {
        const std::string who = "projectile " + std::to_string(id);
        if (!p.hit.empty()) effects.emplace(p.hit, who);
        std::string skeleton, animation;
        if (p.type == kProjectileSkyfall) {
            // A state that does not split adds no name; fromTables reports the malformed ones.
            if (splitState(p.state0, skeleton, animation)) effects.emplace(skeleton, who);
            if (splitState(p.state1, skeleton, animation)) effects.emplace(skeleton, who);
        }
    }
    const std::set<std::string> entry1 = preloadNames(t, 1);
    for (const auto& [name, who] : effects)
        if (!entry1.count(name))
            problems.push_back("preload entry 1 lacks " + name + " (used by " + who + ")");

    const std::set<std::string> entry2 = preloadNames(t, 2);
    std::map<std::string, int> avatars;
    // Keeps the first mob met for each avatar, so mobs that share one yield a single message.
    for (const auto& [id, m] : t.mobs())
        if (!m.avatar.empty() && m.avatar != kHeroSkeleton) avatars.emplace(m.avatar, id);
    for (const auto& [name, id] : avatars)
        if (!entry2.count(name))
            problems.push_back("preload entry 2 lacks " + name + " (avatar of mob " + std::to_string(id) +
                               ")");
}

}  // namespace skelcheck
