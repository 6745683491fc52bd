// The battle tables: skills, combos, weapons, costumes, hero levels, physics, options, mobs,
// projectiles and props.
#include <array>
#include <type_traits>

#include "data/FieldTable.h"
#include "data/JsonRead.h"
#include "data/Option.h"
#include "data/Physics.h"
#include "data/RecordMap.h"
#include "data/ResourceManager.h"

namespace zol {

namespace {

using Act = SkillAnimationData::AnimationData;
using Effect = SkillAnimationData::EffectData;
// A record type that does not satisfy kDescribable stops the build here, before the field tables
// below are used on it.
static_assert(kDescribable<SkillData> && kDescribable<Act> && kDescribable<Effect> && kDescribable<MobData>);

// Each row ties a JSON column to a member and the way it is read. The loader binds these rows to
// key slots once and then fills every record through them, so a new plain column needs a member
// and a row here. The numbered animation columns are kept in the two tables below.
const std::array kSkillFields = {
    ZOL_FIELD(FIELD_INT, "id", SkillData, id),
    ZOL_FIELD(FIELD_STRING, "name", SkillData, name),
    ZOL_FIELD(FIELD_INT, "type", SkillData, type),
    ZOL_FIELD(FIELD_BITS, "flags", SkillData, flags),
    ZOL_FIELD(FIELD_FLOAT, "range", SkillData, range),
    ZOL_FIELD(FIELD_FLOAT, "zTolerance", SkillData, zTolerance),
    ZOL_FIELD(FIELD_INT, "attack", SkillData, attack),
    ZOL_FIELD(FIELD_FLOAT, "attackPct", SkillData, attackPct),
    ZOL_FIELD(FIELD_INT, "crtRate", SkillData, crtRate),
    ZOL_FIELD(FIELD_INT, "conSp", SkillData, conSp),
    ZOL_FIELD(FIELD_FLOAT, "cooldown", SkillData, cooldown),
    ZOL_FIELD(FIELD_INT, "reqMoney", SkillData, reqMoney),
    ZOL_FIELD(FIELD_INT, "reqSoul1", SkillData, reqSoul1),
    ZOL_FIELD(FIELD_INT, "reqSoul2", SkillData, reqSoul2),
};

// Columns that repeat for each of a skill's four animations. The placeholder takes the animation's
// index, 0 to 3, so for index 2 "act%d" stands for "act2" and "hit%ddir" for "hit2dir".
const std::array kActFields = {
    ZOL_GROUP_FIELD(FIELD_STRING, "act%d", Act, act),
    ZOL_GROUP_FIELD(FIELD_INT, "loop%d", Act, loop),
    ZOL_GROUP_FIELD(FIELD_INT, "xforce%d", Act, xforce),
    ZOL_GROUP_FIELD(FIELD_INT, "yforce%d", Act, yforce),
    ZOL_GROUP_FIELD(FIELD_INT, "moveType%d", Act, moveType),
    ZOL_GROUP_FIELD(FIELD_INT, "xmove%d", Act, xmove),
    ZOL_GROUP_FIELD(FIELD_INT, "ymove%d", Act, ymove),
    ZOL_GROUP_FIELD(FIELD_INT, "projectile%d", Act, projectile),
    ZOL_GROUP_FIELD(FIELD_INT, "projectilex%d", Act, projectilex),
    ZOL_GROUP_FIELD(FIELD_INT, "projectiley%d", Act, projectiley),
    ZOL_GROUP_FIELD(FIELD_STRING, "hit%d", Act, hit),
    ZOL_GROUP_FIELD(FIELD_INT, "hit%ddir", Act, hitdir),
    ZOL_GROUP_FIELD(FIELD_INT, "blood%d", Act, blood),
    ZOL_GROUP_FIELD(FIELD_INT, "camshake%d", Act, camshake),
};

// Here the first placeholder is the animation's index and the second the effect's, both 0 to 3:
// "act%deff%d" with 1 and 3 stands for "act1eff3".
const std::array kEffectFields = {
    ZOL_GROUP_FIELD(FIELD_STRING, "act%deff%d", Effect, eff),
    ZOL_GROUP_FIELD(FIELD_STRING, "act%dani%d", Effect, ani),
    ZOL_GROUP_FIELD(FIELD_INT, "act%dtype%d", Effect, type),
};

// The id row fills the record's own id; loadMobData also reads that column separately, because it
// needs the map key before there is a record to fill.
const std::array kMobFields = {
    ZOL_FIELD(FIELD_STRING, "name", MobData, name),
    ZOL_FIELD(FIELD_INT, "id", MobData, id),
    ZOL_FIELD(FIELD_BITS, "flags", MobData, flags),
    ZOL_FIELD(FIELD_INT, "templateID", MobData, templateID),
    ZOL_FIELD(FIELD_INT, "AILevel", MobData, AILevel),
    ZOL_FIELD(FIELD_INT, "walkSpeed", MobData, walkSpeed),
    ZOL_FIELD(FIELD_INT, "HP", MobData, HP),
    ZOL_FIELD(FIELD_INT, "ATK", MobData, ATK),
    ZOL_FIELD(FIELD_INT, "level", MobData, level),
    ZOL_FIELD(FIELD_STRING, "voice", MobData, voice),
    ZOL_FIELD(FIELD_STRING, "sound", MobData, sound),
    ZOL_FIELD(FIELD_STRING, "avatar", MobData, avatar),
    ZOL_FIELD(FIELD_FLOAT, "scale", MobData, scale),
    ZOL_FIELD(FIELD_FLOAT, "shadowScale", MobData, shadowScale),
    ZOL_FIELD(FIELD_STRING, "skin", MobData, skin),
    ZOL_FIELD(FIELD_STRING, "weapon", MobData, weapon),
    ZOL_FIELD(FIELD_STRING, "walk", MobData, walk),
    ZOL_FIELD(FIELD_STRING, "skillId", MobData, skillId),
    ZOL_FIELD(FIELD_INT, "exp", MobData, exp),
    ZOL_FIELD(FIELD_INT, "lottoId", MobData, lottoId),
};

// The level row is only stored in the record. Which level a row serves is decided by its position
// in the file, see loadPlayerProps.
const std::array kPlayerPropFields = {
    ZOL_FIELD(FIELD_INT, "level", PlayerPropData, level),
    ZOL_FIELD(FIELD_INT, "exp", PlayerPropData, exp),
    ZOL_FIELD(FIELD_INT, "maxHp", PlayerPropData, maxHp),
    ZOL_FIELD(FIELD_INT, "maxSp", PlayerPropData, maxSp),
    ZOL_FIELD(FIELD_INT, "attack", PlayerPropData, attack),
    ZOL_FIELD(FIELD_INT, "armor", PlayerPropData, armor),
    ZOL_FIELD(FIELD_INT, "crtRate", PlayerPropData, crtRate),
};

const std::array kProjectileFields = {
    ZOL_FIELD(FIELD_INT, "id", ProjectileData, id),
    ZOL_FIELD(FIELD_STRING, "sprite", ProjectileData, sprite),
    ZOL_FIELD(FIELD_BITS, "flags", ProjectileData, flags),
    ZOL_FIELD(FIELD_INT, "type", ProjectileData, type),
    ZOL_FIELD(FIELD_INT, "xoff", ProjectileData, xoff),
    ZOL_FIELD(FIELD_INT, "yoff", ProjectileData, yoff),
    ZOL_FIELD(FIELD_INT, "zoff", ProjectileData, zoff),
    ZOL_FIELD(FIELD_INT, "speed", ProjectileData, speed),
    ZOL_FIELD(FIELD_INT, "range", ProjectileData, range),
    ZOL_FIELD(FIELD_FLOAT, "zTolerance", ProjectileData, zTolerance),
    ZOL_FIELD(FIELD_INT, "xforce", ProjectileData, xforce),
    ZOL_FIELD(FIELD_INT, "yforce", ProjectileData, yforce),
    ZOL_FIELD(FIELD_STRING, "hit", ProjectileData, hit),
    ZOL_FIELD(FIELD_INT, "hitTimes", ProjectileData, hitTimes),
    ZOL_FIELD(FIELD_FLOAT, "interval", ProjectileData, interval),
    ZOL_FIELD(FIELD_FLOAT, "traceDur", ProjectileData, traceDur),
    ZOL_FIELD(FIELD_FLOAT, "fireDelay", ProjectileData, fireDelay),
    ZOL_FIELD(FIELD_STRING, "state0", ProjectileData, state0),
    ZOL_FIELD(FIELD_STRING, "state1", ProjectileData, state1),
    ZOL_FIELD(FIELD_FLOAT, "state0Scale", ProjectileData, state0Scale),
    ZOL_FIELD(FIELD_FLOAT, "state1Scale", ProjectileData, state1Scale),
    ZOL_FIELD(FIELD_INT, "state0Flip", ProjectileData, state0Flip),
    ZOL_FIELD(FIELD_INT, "state1Flip", ProjectileData, state1Flip),
};

const std::array kWeaponFields = {
    ZOL_FIELD(FIELD_INT, "id", WeaponData, id),
    ZOL_FIELD(FIELD_STRING, "name", WeaponData, name),
    ZOL_FIELD(FIELD_INT, "combo", WeaponData, combo),
    ZOL_FIELD(FIELD_INT, "attack", WeaponData, attack),
    ZOL_FIELD(FIELD_INT, "armor", WeaponData, armor),
    ZOL_FIELD(FIELD_INT, "crtRate", WeaponData, crtRate),
    ZOL_FIELD(FIELD_INT, "reqMoney", WeaponData, reqMoney),
    ZOL_FIELD(FIELD_INT, "reqIron1", WeaponData, reqIron1),
    ZOL_FIELD(FIELD_INT, "reqIron2", WeaponData, reqIron2),
};

const std::array kFashionFields = {
    ZOL_FIELD(FIELD_INT, "id", FashionData, id),
    ZOL_FIELD(FIELD_STRING, "name", FashionData, name),
    ZOL_FIELD(FIELD_INT, "maxHp", FashionData, maxHp),
    ZOL_FIELD(FIELD_INT, "maxSp", FashionData, maxSp),
    ZOL_FIELD(FIELD_INT, "attack", FashionData, attack),
    ZOL_FIELD(FIELD_INT, "armor", FashionData, armor),
    ZOL_FIELD(FIELD_INT, "crtRate", FashionData, crtRate),
    ZOL_FIELD(FIELD_STRING, "skin", FashionData, skin),
    ZOL_FIELD(FIELD_INT, "reqMoney", FashionData, reqMoney),
    ZOL_FIELD(FIELD_INT, "reqIron2", FashionData, reqIron2),
    ZOL_FIELD(FIELD_INT, "reqSoul2", FashionData, reqSoul2),
};

const std::array kReactorFields = {
    ZOL_FIELD(FIELD_INT, "id", ReactorData, id),
    ZOL_FIELD(FIELD_INT, "type", ReactorData, type),
    ZOL_FIELD(FIELD_BITS, "flags", ReactorData, flags),
    ZOL_FIELD(FIELD_INT, "toughness", ReactorData, toughness),
    ZOL_FIELD(FIELD_STRING, "sprite", ReactorData, sprite),
    ZOL_FIELD(FIELD_INT, "lottoId", ReactorData, lottoId),
    ZOL_FIELD(FIELD_INT, "stateNum", ReactorData, stateNum),
    ZOL_FIELD(FIELD_INT, "initState", ReactorData, initState),
};

static_assert(kDescribable<PlayerPropData> && kDescribable<ProjectileData> && kDescribable<WeaponData> &&
              kDescribable<FashionData> && kDescribable<ReactorData>);

}  // namespace

// Binds all column names to slots of one TableKeys before the walk, then reads each element into
// those slots and copies them into the record. With 14 skill columns, 4 times 14 animation columns
// and 16 times 3 effect columns, that is 118 names built once instead of once per skill.
void ResourceManager::loadHeroSkillData() {
    const rapidjson::Value& doc = parseConfig("skill.json");
    json::TableKeys keys;
    const auto fields = boundGroup(kSkillFields, keys);
    // The field tables are const, and so is the type decltype gives for them. The const is removed
    // because the loops below assign each bound copy into its place.
    std::array<std::remove_const_t<decltype(kActFields)>, 4> acts;
    std::array<std::array<std::remove_const_t<decltype(kEffectFields)>, 4>, 4> effects;
    for (int j = 0; j < 4; ++j) {
        acts[j] = boundGroup(formattedGroup(kActFields, j), keys);
        for (int k = 0; k < 4; ++k) effects[j][k] = boundGroup(formattedGroup(kEffectFields, j, k), keys);
    }
    // The id is needed on its own, since it decides whether a record is made at all before
    // fillData runs.
    const int idKey = keys.add("id");
    json::forEachObject(doc, json::kNoLimit, [&](const rapidjson::Value& element, size_t) {
        // This must come before any use of keys for the element: the slots hold the values of the
        // element read last.
        keys.read(element);
        const int id = json::getInt(keys[idKey]);
        // Entry 0 is never created in this table, so an element whose id reads as 0 is skipped
        // whole.
        if (id == 0) return;
        // Filled where it is kept: the first skill of an id stays, and a record this wide costs
        // as much to move as to fill.
        auto [slot, added] = _skills.try_emplace(id);
        // Leaving here also protects the counters below. They are raised, not set, so filling the
        // same record a second time would count its animations and effects twice.
        if (!added) return;
        SkillData& skill = slot->second;
        fillData(fields, &skill, keys);
        // A zero becomes 1, so the table cannot express a skill with an attackPct of 0.
        if (skill.attackPct == 0.f) skill.attackPct = 1.f;
        for (int j = 0; j < 4; ++j) {
            Act& act = skill.acts[j];
            fillData(acts[j], &act, keys);
            for (int k = 0; k < 4; ++k) {
                fillData(effects[j][k], &act.effects[k], keys);
                // Counts the filled slots and does not record their positions: names in slots 0
                // and 2 give 2. The count matches the range in use only when the table fills the
                // slots from 0 without gaps; the same holds for actCount below.
                if (!act.effects[k].eff.empty()) ++act.effCount;
            }
            if (!act.act.empty()) ++skill.actCount;
        }
    });
}

// The columns are few, so they are looked up by name in each element, without the bound field
// tables that the wide records use.
void ResourceManager::loadComboData() {
    const rapidjson::Value& doc = parseConfig("comboAction.json");
    json::forEachObject(doc, json::kNoLimit, [&](const rapidjson::Value& element, size_t) {
        ComboActionData combo;
        combo.id = json::getInt(element, "id");
        static const char* const keys[] = {"skill1", "skill2", "skill3", "skill4", "skill5"};
        for (const char* key : keys) {
            const rapidjson::Value* v = json::member(element, key);
            // The first column that is absent or not an integer ends the combo, which keeps
            // skills[0] to skills[count - 1] free of holes. An element with skill1, skill2 and
            // skill4 gives a count of 2, and skill4 is not looked at. Five names also bound the
            // index into skills at 4.
            if (!v || !json::readInt(*v, combo.skills[combo.count])) break;
            ++combo.count;
        }
        // A combo without a usable skill1 is not stored, so it cannot displace a record already
        // held under its id.
        if (combo.count > 0) replaceRecord(_combos, combo.id, combo);
    });
}

namespace {

// The first element of a tuning table, or null when it has none.
const rapidjson::Value* firstObject(const rapidjson::Value& doc) {
    // The order matters: Empty and the index operator may only be used on an array, and element 0
    // exists only when the array is not empty.
    if (!doc.IsArray() || doc.Empty() || !doc[0].IsObject()) return nullptr;
    // Points into the parsed document, so the pointer is good only until the next parseConfig
    // call.
    return &doc[0];
}

}  // namespace

// Fills the combat and the environment constants from two one-object tables. Each half falls back
// by itself, so one unusable file leaves the other's values in force.
void ResourceManager::loadPhysicsData() {
    namespace combat = physics::combat;
    namespace env = physics::env;
    const rapidjson::Value& doc = parseConfig("physicsCombat.json");
    // The fallback is all or nothing. Once there is a first object, every value is taken from it,
    // and a column it lacks does not bring back the value from setDefaults.
    if (const rapidjson::Value* e = firstObject(doc)) {
        combat::zTolerance = json::getFloat(*e, "zTolerance");
        combat::floatHitVx = json::getFloat(*e, "floatHitVx");
        combat::floatHitVy = json::getFloat(*e, "floatHitVy");
        combat::floatDieVx = json::getFloat(*e, "floatDieVx");
        combat::floatDieVy = json::getFloat(*e, "floatDieVy");
        combat::shiftDieVx = json::getFloat(*e, "shiftDieVx");
        combat::zTolerancePickup = json::getFloat(*e, "zTolerancePickup");
    } else {
        // Reached for a missing or invalid file too, since parseConfig gives an empty array for
        // those.
        combat::setDefaults();
    }
    // The combat table's values are gone with this parse; all of them are read by now.
    if (const rapidjson::Value* e = firstObject(parseConfig("physicsEnv.json"))) {
        env::walkSpeed = json::getFloat(*e, "walkSpeed");
        env::frictionGround = json::getFloat(*e, "frictionGround");
        env::frictionAir = json::getFloat(*e, "frictionAir");
        env::gravity = json::getFloat(*e, "gravity");
        env::maxYVelocity = json::getFloat(*e, "maxYVelocity");
    } else {
        env::setDefaults();
    }
}

void ResourceManager::loadOptionData() {
    const rapidjson::Value& doc = parseConfig("option.json");
    const rapidjson::Value* e = firstObject(doc);
    // As with the physics tables, the defaults apply only when there is no first object at all;
    // otherwise all seven options are overwritten from it.
    if (!e) {
        option::setDefaults();
        return;
    }
    option::visualbox = json::getInt(*e, "visualbox");
    option::disableSound = json::getInt(*e, "disableSound");
    option::disableLevel = json::getInt(*e, "disableLevel");
    option::disableCD = json::getInt(*e, "disableCD");
    option::disableSP = json::getInt(*e, "disableSP");
    option::spRefillRate = json::getInt(*e, "spRefillRate");
    option::dgnFree = json::getInt(*e, "dgnFree");
}

void ResourceManager::loadPlayerProps() {
    const rapidjson::Value& doc = parseConfig("playerProps.json");
    // These rows sit in a fixed array, not a map, so a reload with fewer elements would leave old
    // rows behind the new ones if they were not reset first.
    for (auto& entry : _playerProps) entry = PlayerPropData{};
    _playerPropCount = 0;
    // GetArray below may only be called on an array. Leaving here keeps the reset rows and a count
    // of 0.
    if (!doc.IsArray()) return;
    json::TableKeys keys;
    const auto fields = boundGroup(kPlayerPropFields, keys);
    // Every element takes a level's place, one that is not an object too (it reads as zeros).
    for (const auto& element : doc.GetArray()) {
        // _playerProps has 100 places; testing before the write keeps the index at 99 or below,
        // and further elements are ignored.
        if (_playerPropCount >= 100) break;
        keys.read(element);
        // The position chooses the row: the third element lands in index 2 and serves level 3,
        // whatever its level column says.
        fillData(fields, &_playerProps[_playerPropCount++], keys);
    }
}

void ResourceManager::loadProjctileData() {
    const rapidjson::Value& doc = parseConfig("projectile.json");
    json::TableKeys keys;
    const auto fields = boundGroup(kProjectileFields, keys);
    // This walk and the one over the weapons have a limit of 100, where the other record tables
    // use kNoLimit. A table that grows past it needs the number raised here.
    json::forEachObject(doc, 100, [&](const rapidjson::Value& element, size_t) {
        keys.read(element);
        // A fresh record for each element, so a column missing from one projectile cannot pick up
        // a value from the one before.
        ProjectileData p;
        fillData(fields, &p, keys);
        replaceRecord(_projectiles, p.id, std::move(p));
    });
}

void ResourceManager::loadWeaponData() {
    const rapidjson::Value& doc = parseConfig("weapon.json");
    json::TableKeys keys;
    const auto fields = boundGroup(kWeaponFields, keys);
    json::forEachObject(doc, 100, [&](const rapidjson::Value& element, size_t) {
        keys.read(element);
        WeaponData w;
        fillData(fields, &w, keys);
        // Weapons, projectiles and combos are stored through replaceRecord, whereas costumes and
        // props use emplace, which keeps the first record of an id. Keep that difference in mind
        // when copying one loader to make another.
        replaceRecord(_weapons, w.id, std::move(w));
    });
}

void ResourceManager::loadFashionData() {
    const rapidjson::Value& doc = parseConfig("fashion.json");
    json::TableKeys keys;
    const auto fields = boundGroup(kFashionFields, keys);
    json::forEachObject(doc, json::kNoLimit, [&](const rapidjson::Value& element, size_t) {
        keys.read(element);
        FashionData f;
        fillData(fields, &f, keys);
        // The first costume of an id stays. Passing f.id beside std::move(f) is sound, because
        // emplace takes references and moving the record leaves an int member as it was.
        _fashions.emplace(f.id, std::move(f));
    });
}

void ResourceManager::loadMobData() {
    const rapidjson::Value& doc = parseConfig("mob.json");
    json::TableKeys keys;
    const auto fields = boundGroup(kMobFields, keys);
    const int idKey = keys.add("id");
    json::forEachObject(doc, json::kNoLimit, [&](const rapidjson::Value& element, size_t) {
        keys.read(element);
        // The record is made from the id alone and filled in place only when it is new, so a
        // duplicate costs no fill and changes nothing. Unlike the skills, an id that reads as 0 is
        // kept as entry 0.
        auto [slot, added] = _mobs.try_emplace(json::getInt(keys[idKey]));  // the first mob of an id stays
        if (added) fillData(fields, &slot->second, keys);
    });
}

void ResourceManager::loadReactorData() {
    const rapidjson::Value& doc = parseConfig("reactor.json");
    json::TableKeys keys;
    const auto fields = boundGroup(kReactorFields, keys);
    json::forEachObject(doc, json::kNoLimit, [&](const rapidjson::Value& element, size_t) {
        keys.read(element);
        ReactorData r;
        fillData(fields, &r, keys);
        // The first prop of an id stays; a later duplicate is dropped.
        _reactors.emplace(r.id, std::move(r));
    });
}

// These lookups return a pointer into the map. A std::map does not move its elements when others
// are added, so loading more records leaves a pointer already handed out valid.
const SkillData* ResourceManager::getSkillData(int id) const { return findRecord(_skills, id); }
const ComboActionData* ResourceManager::getComboActionData(int id) const { return findRecord(_combos, id); }
const WeaponData* ResourceManager::getWeaponData(int id) const { return findRecord(_weapons, id); }
const FashionData* ResourceManager::getFashionData(int id) const { return findRecord(_fashions, id); }
const MobData* ResourceManager::getMobData(int id) const { return findRecord(_mobs, id); }
const ProjectileData* ResourceManager::getProjectileData(int id) const { return findRecord(_projectiles, id); }
const ReactorData* ResourceManager::getReactorData(int id) const { return findRecord(_reactors, id); }

const PlayerPropData* ResourceManager::getPlayerPropData(int level) const {
    // Out-of-range levels get the first row, so the result is never null. A level within 1 to 100
    // but beyond the rows loaded gets a reset row: with 60 rows, level 75 returns index 74 with
    // its default values. Compare with playerPropCount to tell the two apart.
    if (level < 1 || level > 100) return &_playerProps[0];
    return &_playerProps[level - 1];
}

}  // namespace zol
