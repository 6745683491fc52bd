#include "Requirements.h"

#include <rapidjson/document.h>

#include <cstdio>
#include <cstdlib>

namespace skelcheck {

namespace {

using rapidjson::Value;

std::string text(const Value& row, const char* key) {
    auto it = row.FindMember(key);
    if (it == row.MemberEnd()) return {};
    if (it->value.IsString()) return it->value.GetString();
    if (it->value.IsInt64()) return std::to_string(it->value.GetInt64());
    return {};
}

long long integer(const Value& row, const char* key) {
    auto it = row.FindMember(key);
    if (it == row.MemberEnd()) return 0;
    if (it->value.IsInt64()) return it->value.GetInt64();
    if (it->value.IsNumber()) return static_cast<long long>(it->value.GetDouble());
    if (it->value.IsString()) return std::strtoll(it->value.GetString(), nullptr, 10);
    return 0;
}

// Bit sets are written as the bit numbers joined by commas ("0,3"), or as a plain number.
unsigned bitset(const Value& row, const char* key) {
    auto it = row.FindMember(key);
    if (it == row.MemberEnd()) return 0;
    if (it->value.IsUint()) return it->value.GetUint();
    if (!it->value.IsString()) return 0;
    unsigned bits = 0;
    std::string s = it->value.GetString();
    size_t start = 0;
    while (start <= s.size()) {
        size_t comma = s.find(',', start);
        std::string piece = s.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!piece.empty()) {
            long n = std::strtol(piece.c_str(), nullptr, 10);
            if (n >= 0 && n < 32) bits |= 1u << n;
        }
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return bits;
}

std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= s.size()) {
        size_t pos = s.find(sep, start);
        std::string piece = s.substr(start, pos == std::string::npos ? std::string::npos : pos - start);
        if (!piece.empty()) out.push_back(piece);
        if (pos == std::string::npos) break;
        start = pos + 1;
    }
    return out;
}

bool parseRows(const TableTexts& tables, const char* name, rapidjson::Document& doc,
               std::vector<std::string>& problems) {
    auto it = tables.find(name);
    if (it == tables.end()) {
        problems.push_back(std::string("table ") + name + " is missing");
        return false;
    }
    doc.Parse(it->second.c_str(), it->second.size());
    if (doc.HasParseError() || !doc.IsArray()) {
        problems.push_back(std::string("table ") + name + " is not a JSON array");
        return false;
    }
    return true;
}

const char* kSkillFlagProjectile = "projectile";

struct Tables {
    rapidjson::Document skill, mob, projectile, reactor, weapon, fashion;
    std::map<long long, const Value*> skills;
};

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
    n.slotAttachments["ba"];
}

// The acts of one skill: their animations on the caster, effect skeletons and hit sparks.
void skillNeeds(std::map<std::string, SkeletonNeeds>& out, SkeletonNeeds& caster, const Value& skill,
                const std::string& who) {
    long long id = integer(skill, "id");
    unsigned flags = bitset(skill, "flags");
    bool projectileSkill = (flags & 0x04u) != 0;
    bool normal = integer(skill, "type") == 0;
    char key[32];
    for (int j = 0; j < 4; ++j) {
        std::snprintf(key, sizeof key, "act%d", j);
        std::string act = text(skill, key);
        if (act.empty()) continue;
        std::string why = who + " skill " + std::to_string(id);
        AnimationNeeds a;
        a.strikeBoxes = true;
        std::snprintf(key, sizeof key, "projectile%d", j);
        a.projectile = projectileSkill || integer(skill, key) != 0;
        std::snprintf(key, sizeof key, "hit%d", j);
        std::string hit = text(skill, key);
        if (!hit.empty() && !a.projectile) a.minAttackBegins = 1;
        a.stunEnd = normal;
        caster.animation(act, a);
        if (!hit.empty()) need(out, hit, why).animation("a0", {});
        for (int k = 0; k < 4; ++k) {
            std::snprintf(key, sizeof key, "act%deff%d", j, k);
            std::string eff = text(skill, key);
            std::snprintf(key, sizeof key, "act%dani%d", j, k);
            std::string ani = text(skill, key);
            if (!eff.empty() && !ani.empty()) need(out, eff, why).animation(ani, {});
        }
        (void)kSkillFlagProjectile;
    }
}

}  // namespace

void SkeletonNeeds::animation(const std::string& anim, const AnimationNeeds& needs) {
    AnimationNeeds& a = animations[anim];
    a.strikeBoxes = a.strikeBoxes || needs.strikeBoxes;
    a.projectile = a.projectile || needs.projectile;
    a.stunEnd = a.stunEnd || needs.stunEnd;
    if (needs.minAttackBegins > a.minAttackBegins) a.minAttackBegins = needs.minAttackBegins;
}

std::vector<std::string> Requirements::stateAnimations(bool hero, bool rooted, bool jumps) {
    std::vector<std::string> out = {"idle", "die"};
    if (hero) {
        out.push_back("hit");
    } else {
        out.push_back("hit0");
        out.push_back("hit1");
    }
    if (!rooted) {
        for (const char* n : {"walk", "fell", "lie", "rise"}) out.emplace_back(n);
    }
    if (jumps) {
        for (const char* n : {"jump_pre", "jump_up", "jump_down", "land"}) out.emplace_back(n);
    }
    return out;
}

std::map<std::string, SkeletonNeeds> Requirements::fromTables(const TableTexts& tables,
                                                              std::string_view preloadJson,
                                                              std::vector<std::string>& problems) {
    std::map<std::string, SkeletonNeeds> out;
    Tables t;
    bool ok = parseRows(tables, "skill", t.skill, problems);
    ok = parseRows(tables, "mob", t.mob, problems) && ok;
    ok = parseRows(tables, "projectile", t.projectile, problems) && ok;
    ok = parseRows(tables, "reactor", t.reactor, problems) && ok;
    ok = parseRows(tables, "weapon", t.weapon, problems) && ok;
    ok = parseRows(tables, "fashion", t.fashion, problems) && ok;
    if (!ok) return out;
    for (const Value& s : t.skill.GetArray()) {
        if (s.IsObject()) t.skills[integer(s, "id")] = &s;
    }

    // The hero: state animations, every hero skill's acts, costumes and the weapon slots.
    SkeletonNeeds& hero = need(out, "main", "the hero");
    unitBasics(hero);
    for (const std::string& a : stateAnimations(true, false, false)) hero.animation(a, {});
    for (const auto& [id, s] : t.skills) {
        if (id < 20000) skillNeeds(out, hero, *s, "hero");
    }
    for (const Value& f : t.fashion.GetArray()) {
        std::string skin = text(f, "skin");
        if (!skin.empty()) hero.skins.insert(skin);
    }
    for (const Value& w : t.weapon.GetArray()) {
        std::string number = std::to_string(integer(w, "id") / 100);
        for (const char* slot : {"wsc", "wqd", "wqq"}) hero.slotAttachments[slot].insert(number);
    }

    // Every mob's avatar.
    for (const Value& m : t.mob.GetArray()) {
        std::string avatar = text(m, "avatar");
        if (avatar.empty()) continue;
        std::string who = "mob " + std::to_string(integer(m, "id"));
        SkeletonNeeds& n = need(out, avatar, who);
        unitBasics(n);
        bool rooted = (bitset(m, "flags") & 0x01u) != 0;
        bool jumps = integer(m, "templateID") == 3;
        for (const std::string& a : stateAnimations(avatar == "main", rooted, jumps)) n.animation(a, {});
        std::string walk = text(m, "walk");
        if (!walk.empty()) n.animation(walk, {});
        std::string skin = text(m, "skin");
        if (!skin.empty()) n.skins.insert(skin);
        std::string weapon = text(m, "weapon");
        if (avatar == "main" && !weapon.empty()) {
            for (const char* slot : {"wsc", "wqd", "wqq"}) n.slotAttachments[slot].insert(weapon);
        }
        for (const std::string& piece : split(text(m, "skillId"), ',')) {
            auto it = t.skills.find(std::strtoll(piece.c_str(), nullptr, 10));
            if (it == t.skills.end()) {
                problems.push_back(who + " names skill " + piece + ", which has no row");
                continue;
            }
            skillNeeds(out, n, *it->second, who);
        }
    }

    // Projectiles: animated ones fly and explode; sky strikes mark and fall.
    for (const Value& p : t.projectile.GetArray()) {
        std::string who = "projectile " + std::to_string(integer(p, "id"));
        long long type = integer(p, "type");
        std::string hit = text(p, "hit");
        if (!hit.empty()) need(out, hit, who).animation("a0", {});
        if (type == 2) {
            SkeletonNeeds& n = need(out, text(p, "sprite"), who);
            AnimationNeeds fly;
            fly.strikeBoxes = true;
            if ((bitset(p, "flags") & 0x04u) != 0) fly.minAttackBegins = 1;
            n.animation("fly", fly);
            n.animation("explode", {});
            n.boxes.insert({"bd", "bd"});
        } else if (type == 1) {
            for (const char* key : {"state0", "state1"}) {
                std::string v = text(p, key);
                size_t slash = v.find('/');
                if (v.empty() && key[5] == '0') continue;
                if (slash == std::string::npos) {
                    problems.push_back(who + ": " + key + " \"" + v + "\" is not skeleton/animation");
                    continue;
                }
                AnimationNeeds a;
                if (key[5] == '1') {
                    a.strikeBoxes = true;
                    a.minAttackBegins = 1;
                }
                need(out, v.substr(0, slash), who).animation(v.substr(slash + 1), a);
            }
        }
    }

    // Props: the idle and action animation of each state, and the body box.
    for (const Value& r : t.reactor.GetArray()) {
        std::string sprite = text(r, "sprite");
        if (sprite.empty()) continue;
        SkeletonNeeds& n = need(out, sprite, "reactor " + std::to_string(integer(r, "id")));
        n.boxes.insert({"bd", "bd"});
        long long states = integer(r, "stateNum");
        for (long long s = 0; s < states; ++s) {
            n.animation(std::to_string(s) + "-idle", {});
            n.animation(std::to_string(s) + "-action", {});
        }
    }

    // Effects the game code plays by name, and the titles.
    SkeletonNeeds& blood = need(out, "blood", "hits");
    for (const char* a : {"tiny0", "tiny1", "small0", "small1", "mid0", "mid1", "big0", "big1"}) {
        blood.animation(a, {});
    }
    SkeletonNeeds& heal = need(out, "heal", "potions");
    heal.animation("hp", {});
    heal.animation("sp", {});
    need(out, "upgrade", "level-ups").animation("animation", {});
    need(out, "afi_smoke", "delayed spawns").animation("normal", {});
    need(out, "welcome", "the welcome screen").animation("welcome", {});
    SkeletonNeeds& back = need(out, "Main/back", "the menu");
    back.animation("day", {});
    back.animation("night", {});

    // Packages the preload configuration names must exist.
    if (!preloadJson.empty()) {
        rapidjson::Document doc;
        doc.Parse(preloadJson.data(), preloadJson.size());
        if (doc.HasParseError() || !doc.IsArray()) {
            problems.push_back("preLoad.json is not a JSON array");
        } else {
            for (const Value& e : doc.GetArray()) {
                long long id = integer(e, "id");
                if (id != 1 && id != 2) continue;
                for (const std::string& name : split(text(e, "file"), '|')) {
                    need(out, name, "preload entry " + std::to_string(id));
                }
            }
        }
    }
    out.erase("");
    return out;
}

}  // namespace skelcheck
