/*
 * Builds an enemy from its record and carries it through its life in the scene. The tables give
 * init the record, from which come the sprite, the behaviour, the figures and the skill ids;
 * entering a scene then places the mob and registers it there. Each frame runs base unit, physics,
 * behaviour, attack, animation and display in that order. Death plays a pose, then pays loot and
 * experience through the game scene, so a mob outside one pays neither.
 */
#include "battle/Mob.h"

#include <vector>

#include "app/GameContext.h"
#include "app/Utils.h"
#include "battle/GameScene.h"
#include "battle/MobAI.h"
#include "battle/MobSprite.h"
#include "battle/ObjectType.h"
#include "battle/Skill.h"
#include "data/Physics.h"
#include "data/ResourceManager.h"
#include "engine/ActionInterval.h"
#include "engine/Log.h"
#include "progress/AchievementManager.h"
#include "progress/LottoManager.h"

namespace zol {

Mob::Mob(uint32_t mobId, uint32_t instanceId) : Unit(OBJECT_MOB, instanceId), _mobId(mobId) {
    hp = maxHp = DEFAULT_HP;
    setCamp(CAMP);
}

// The behaviour listens to this unit's events; it goes before the unit does.
Mob::~Mob() {
    _ai.reset();
}

MobSprite* Mob::getMobSprite() const {
    return static_cast<MobSprite*>(getSprite());
}

bool Mob::init() {
    return init(ResourceManager::instance());
}

bool Mob::init(ResourceManager& tables) {
    _data = tables.getMobData(static_cast<int>(_mobId));
    if (!_data) {
        engine::log("mob: mob.json has no mob %u", _mobId);
        return false;
    }
    // From here to setSprite each failure returns early, so a mob whose init failed has neither
    // sprite nor behaviour attached.
    const MobData& d = *_data;
    scale = d.scale;
    shadowScale = d.shadowScale;
    unitFlags = static_cast<uint8_t>(d.flags);

    // A skeleton that does not load is named by its loader.
    auto skeleton = tables.shareSkeletonData(d.avatar);
    if (!skeleton) return false;
    MobSprite* sprite = MobSprite::createWithData(std::move(skeleton), d.scale, this, d.skin);
    if (!sprite) {
        engine::log("mob: mob.json mob %u names skeleton '%s', which gives no sprite", _mobId,
                    d.avatar.c_str());
        return false;
    }
    if (!d.walk.empty() && !sprite->hasAnimation(d.walk)) {
        engine::log("mob: mob.json mob %u names walk '%s', which skeleton '%s' lacks", _mobId, d.walk.c_str(),
                    d.avatar.c_str());
        return false;
    }
    const bool heroSkeleton = d.avatar == HERO_AVATAR;
    if (heroSkeleton) sprite->swapWeaponById(to_int(d.weapon));
    // The scene comes from the game context because _gameScene stays null until the mob enters a
    // world, which is after init.
    const GameScene* scene = GameContext::gameScene;
    const bool boss = scene && scene->isBossMob(static_cast<int>(_mobId));
    sprite->initShadow(boss ? UnitSprite::SHADOW_BOSS : UnitSprite::SHADOW_SIMPLE, scale * shadowScale);
    setSprite(sprite);

    _ai = MobAI::createAI(d.templateID, this);

    hp = maxHp = d.HP;
    attack = d.ATK;
    walkSpeed = d.walkSpeed;
    refreshCombatPower();
    loadSkillIds(d);

    if (heroSkeleton)
        hitAnims = {UnitSprite::ANIM_NAME_HIT};
    else
        hitAnims = {UnitSprite::ANIM_NAME_HIT_0, UnitSprite::ANIM_NAME_HIT_1};
    // The order of these overrides matters: a rooted mob first gets idle for every movement, then
    // a missing jump falls back to idle, and a walk named by the record wins last, even for a
    // rooted mob.
    if (isRooted()) walkAnim = idleAnim = riseAnim = jumpUpAnim = landAnim = UnitSprite::ANIM_NAME_IDLE;
    // Mobs dropping in from above without a jump of their own fall in their idle pose, not the setup pose.
    if (!spriteHas(UnitSprite::ANIM_NAME_JUMP_UP)) jumpUpAnim = UnitSprite::ANIM_NAME_IDLE;
    if (!d.walk.empty()) walkAnim = d.walk;
    return true;
}

void Mob::loadSkillIds(const MobData& data) {
    std::vector<std::string_view> pieces;
    strsplit(data.skillId, ',', pieces);
    // Empty pieces are skipped, so "101,,205" gives the two ids 101 and 205. Ids are appended to
    // the list, not replaced.
    for (std::string_view piece : pieces)
        if (!piece.empty()) _skillIds.push_back(to_int(piece));
}

int Mob::getAILevel() const {
    return _data ? _data->AILevel : 0;
}

void Mob::setAIFireTime(int second) {
    if (_ai) _ai->fireSecond = second;
}

void Mob::update(float dt) {
    Unit::update(dt);
    // Physics is refreshed before the behaviour runs, so walking keys the behaviour sets in this
    // frame come too late for this refresh and are there for the next one.
    _physics->refresh(dt);
    if (_ai) _ai->update(dt);
    updateAttack();
    updateStateAnimation();
    refreshDisplay(dt);
}

void Mob::onEnterScene(const WorldPos* pos) {
    // The cast gives null in a world that is not a game scene; the mob then finds no enemy and its
    // behaviour stays shut.
    _gameScene = dynamic_cast<GameScene*>(getScene());
    if (pos) {
        // For example, a position of (300, 500, 120) resets physics to x 300, height 500 and depth
        // 240. The unit's position is then copied back from physics so that both agree.
        _physics->reset(pos->x, pos->y, 2.f * pos->z);
        setPos(_physics->getPos());
    }
    if (UnitSprite* sprite = getSprite()) sprite->setPos(getViewX(), getViewY());
    if (_gameScene) _gameScene->enter(this);
}

void Mob::preExitScene() {
    // The scene is told before the pointer is cleared; enter and exit calls pair up through this
    // pointer.
    if (_gameScene) _gameScene->exit(this);
    _gameScene = nullptr;
}

void Mob::postExitScene() {}

Unit* Mob::findNearestEnemy() {
    Unit* hero = _gameScene ? _gameScene->heroUnit() : nullptr;
    return hero && hero->isAlive() ? hero : nullptr;
}

Skill* Mob::getSkill(int id) {
    if (Skill* s = Unit::getSkill(id)) return s;
    Skill* s = Skill::makeSkill(id);
    if (!s) return nullptr;
    s->setOwner(this);
    addSkill(s);
    return s;
}

void Mob::startAttack(Skill* s) {
    Unit::startAttack(s);
}

void Mob::setLiveState(int32_t s) {
    // The pose must come before the base call, while liveState still holds the old value. Setting
    // a corpse to corpse again does not restart the pose.
    if (s == LIVE_CORPSE && liveState == LIVE_ALIVE) playDeathPose();
    Unit::setLiveState(s);
}

void Mob::playDeathPose() {
    const Stance st = curStance();
    // The facing is negated once here, so the slide on the ground and the fall in the air push the
    // same way.
    const float back = -static_cast<float>(getFacing());
    // A rooted mob takes the standing branch even while its stance is a jump or a fall.
    if (isRooted() || (st != STANCE_JUMP && st != STANCE_FALL)) {
        deathStance = STANCE_STAND;
        playStateAnimation(UnitSprite::ANIM_NAME_DIE, 1, true);
        _physics->shift(physics::combat::shiftDieVx * back);
    } else {
        deathStance = STANCE_FALL;
        playStateAnimation(UnitSprite::ANIM_NAME_FELL, 1, true);
        _physics->fall(physics::combat::floatDieVx * back, physics::combat::floatDieVy);
    }
    if (UnitSprite* sprite = getSprite())
        sprite->runAction(engine::Blink::create(DEATH_BLINK_TIME, DEATH_BLINKS));
}

void Mob::die() {
    // A corpse has had its death: no second share of loot or experience.
    if (!isAlive()) return;
    // Stopped first: stopping after the death pose would cancel its slide or fall.
    _physics->stop();
    Unit::die();
    AchievementManager::instance().onMobDie(static_cast<int>(_mobId));
    dropLoot();
    if (_data && _gameScene)
        if (Unit* hero = _gameScene->heroUnit()) hero->addExp(_data->exp);
}

void Mob::dropLoot() {
    if (!_data || _data->lottoId == 0 || !_gameScene) return;
    if (_gameScene->getState() == GameScene::SCENE_COMPLETE) return;
    const int lotto = _data->lottoId;
    const bool dungeonTable = lotto >= DUNGEON_LOTTO_FIRST && lotto <= DUNGEON_LOTTO_LAST;
    // In a dungeon, table 7050 lies within 7010 to 7100 and drops regardless, while table 6000
    // drops only if the mob has UNIT_FLAG_DROPS. Outside dungeons both drop.
    if (isInDungeon() && !dungeonTable && !(unitFlags & UNIT_FLAG_DROPS)) return;
    std::vector<Reward> rewards;
    LottoManager::lotto(lotto, rewards);
    _gameScene->genPickupObjs(rewards, *this, LOOT_HEIGHT);
}

}  // namespace zol
