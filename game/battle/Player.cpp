/*
 * Runs the hero: loads the saved state, turns equipment and level into combat stats, and turns
 * controller input into walking, attacks and skills. init must come first, as it supplies the hero
 * state, the sprite, the weapon's combo and the skills that the input handlers look up. In each
 * frame update moves the physics, reads the input and then refreshes attack and animation. Changes
 * to level and equipment go through refreshProps, which derives the stats anew from the tables.
 */
#include "battle/Player.h"

#include <algorithm>

#include "app/Cooldown.h"
#include "battle/Camp.h"
#include "battle/GameScene.h"
#include "battle/ObjectType.h"
#include "battle/PlayerSprite.h"
#include "battle/Skill.h"
#include "data/Option.h"
#include "data/Physics.h"
#include "data/ResourceManager.h"
#include "progress/AchievementManager.h"
#include "progress/HeroInfo.h"
#include "progress/ProgressPrompt.h"
#include "ui/battle/Joystick.h"

namespace zol {

namespace {

constexpr int ITEM_HP_POTION = 2200;
constexpr int ITEM_SP_POTION = 2210;
constexpr const char* HERO_SKELETON = "main";
constexpr const char* HEAL_SKELETON = "heal";
constexpr const char* UPGRADE_SKELETON = "upgrade";

// Ids come in chains of a hundred: 1203 belongs to chain 1200, and what is left over is the step
// within it.
int chainOf(int id) {
    return id - id % 100;
}

bool isSkillChain(int chain) {
    return chain == Player::CHAIN_SKILL_1 || chain == Player::CHAIN_SKILL_2 || chain == Player::CHAIN_SKILL_3;
}

// Slot 0, 1 or 2 of a weapon id's chain; -1 for none of the three.
int weaponSlotOf(int id) {
    const int slot = (chainOf(id) - Player::WEAPON_CHAIN_0) / 100;
    // The lower bound is needed because an id below the first chain gives a negative slot, which
    // the upper bound alone would accept.
    const bool inRange = chainOf(id) >= Player::WEAPON_CHAIN_0 && slot < Player::WEAPON_SLOTS;
    return inRange ? slot : -1;
}

ResourceManager& tables() {
    return ResourceManager::instance();
}

}  // namespace

Player::Player(uint32_t id) : Unit(OBJECT_PLAYER, id), _joystick(&Joystick::instance()) {
    setCamp(CAMP_HERO);
}

Player::~Player() = default;

GameScene* Player::gameScene() const {
    // Null both outside a world and in a world that is not a GameScene, so callers check the
    // result.
    return dynamic_cast<GameScene*>(getScene());
}

int Player::battleMs() const {
    const BattleWorld* world = getScene();
    return world ? static_cast<int>(world->elapsedMs()) : 0;
}

int Player::getChainSkill(int chain) const {
    switch (chain) {
        case CHAIN_SKILL_1: return _chainSkill1;
        case CHAIN_SKILL_2: return _chainSkill2;
        case CHAIN_SKILL_3: return _chainSkill3;
        default: return 0;
    }
}

// --- set-up -----------------------------------------------------------------------------------------

bool Player::init(HeroInfo* heroInfo) {
    if (!heroInfo) return false;
    _heroInfo = heroInfo;
    hitAnims = {UnitSprite::ANIM_NAME_HIT};
    // A hero whose sprite cannot be made is still playable, which is why later uses of
    // _playerSprite test it first.
    if (PlayerSprite* sprite =
            PlayerSprite::createWithData(tables().shareSkeletonData(HERO_SKELETON), 1.f, this)) {
        setSprite(sprite);
        _playerSprite = sprite;
        sprite->initShadow(UnitSprite::SHADOW_HERO, scale * shadowScale);
    }
    // Level comes before the equipment because each swap below ends in refreshProps, which looks
    // the stats up by level.
    level = std::min(heroInfo->getLevel(), MAX_LEVEL);
    exp = heroInfo->getExp();

    // Upgrading in the menus moves the chain on but leaves the stored equipment at the step it was
    // chosen at, so an owned chain brings its current step; a step above it was never owned.
    const int storedWeapon = heroInfo->getWeaponId();
    // A weapon not owned gives 0, which is below any positive stored id and so leads to
    // DEFAULT_WEAPON.
    int weaponId = heroInfo->hasWeapon(storedWeapon) ? heroInfo->getCurWeaponIdInChain(storedWeapon) : 0;
    if (weaponId < storedWeapon || !tables().getWeaponData(weaponId)) weaponId = DEFAULT_WEAPON;
    if (weaponId != storedWeapon) heroInfo->setWeaponId(weaponId);
    // A weapon outside the three chains has slot -1; it is raised to 0 to keep the index usable.
    _weaponIndex = _prevWeaponIndex = std::max(weaponSlotOf(weaponId), 0);
    swapWeaponById(weaponId);

    const int storedFashion = heroInfo->getFashionId();
    int fashionId = heroInfo->hasFashion(storedFashion) ? heroInfo->getCurFashionIdInChain(storedFashion) : 0;
    if (fashionId < storedFashion || !tables().getFashionData(fashionId)) fashionId = DEFAULT_FASHION;
    // Stored as well, so that the save agrees with the hero in play.
    if (fashionId != storedFashion && heroInfo->swapFashion(fashionId)) heroInfo->setFashionId(fashionId);
    swapFashionById(fashionId);

    // The hero state keeps one entry per chain, so the highest entry of a chain is the one it holds.
    for (int slot = 0; slot < HeroInfo::SLOT_COUNT; ++slot) {
        const int id = heroInfo->getSlot(HeroInfo::KIND_SKILL, slot);
        // Ids outside the three skill chains are skipped here.
        if (isSkillChain(chainOf(id))) activitySkill(id);
    }
    // Added directly, since it is not read from the slots and skillStart does nothing for a skill
    // the hero lacks.
    addSkill(SKILL_REVIVE);
    refreshProps();
    // Filled last: only now do the maxima include level, weapon and costume.
    hp = maxHp;
    sp = maxSp;
    return true;
}

// Starts again from the table row instead of adding to the old stats, so repeated calls do not
// pile up bonuses. A level without a row counts as zero.
void Player::refreshProps() {
    const PlayerPropData* props = tables().getPlayerPropData(level);
    const int attackFactor = _heroInfo && _heroInfo->hasDoubleAttack() ? 2 : 1;
    maxHp = props ? props->maxHp : 0;
    maxSp = props ? props->maxSp : 0;
    expNext = props ? props->exp : 0;
    // Doubling covers the level's own attack only: base 100 with a weapon of 30 and a costume of
    // 10 gives 240, not 280.
    attack = (props ? props->attack : 0) * attackFactor;
    armor = props ? props->armor : 0;
    crtRate = props ? props->crtRate : 0;
    if (_fashionData) {
        maxHp += _fashionData->maxHp;
        maxSp += _fashionData->maxSp;
        attack += _fashionData->attack;
        armor += _fashionData->armor;
        crtRate += _fashionData->crtRate;
    }
    if (_weaponData) {
        attack += _weaponData->attack;
        armor += _weaponData->armor;
        crtRate += _weaponData->crtRate;
    }
    // A smaller maximum (a costume of less hp) must not leave the bars above full.
    hp = std::min(hp, maxHp);
    sp = std::min(sp, maxSp);
    refreshCombatPower();
}

// --- equipment --------------------------------------------------------------------------------------

bool Player::swapWeaponById(int id) {
    const WeaponData* data = tables().getWeaponData(id);
    if (!data) return false;
    _prevWeaponIndex = _weaponIndex;
    // The sprite gets the chain number without the step, so 1203 asks for 12. This comes before
    // the new data is stored, so a refusal leaves weapon, combo and stats as they were.
    if (_playerSprite && !_playerSprite->swapWeaponById(id / 100)) return false;
    // A swap from the menus picks a slot of its own; the weapon key goes on from there.
    if (const int slot = weaponSlotOf(id); slot >= 0) _weaponIndex = _prevWeaponIndex = slot;
    // With the time at 0, the next attack starts the new weapon's combo at its first step once the
    // battle clock is past COMBO_WINDOW_MS.
    _comboTime = 0;
    _weaponData = data;
    // May be null for a weapon without a combo; onAttackKeyDown then ignores the key.
    _combo = tables().getComboActionData(data->combo);
    refreshProps();
    return true;
}

bool Player::swapFashionById(int id) {
    const FashionData* data = tables().getFashionData(id);
    if (!data) return false;
    // A costume without a skin of its own keeps the look the hero has and still changes the stats.
    if (!data->skin.empty() && _playerSprite) _playerSprite->setSkin(data->skin);
    _fashionData = data;
    refreshProps();
    return true;
}

void Player::upgradeWeapon(int id) {
    const WeaponData* data = tables().getWeaponData(id);
    // Only the weapon in hand is affected: an upgrade in another chain is ignored here. The
    // sprite, the slot and the running combo stay untouched.
    if (!data || !_weaponData || chainOf(id) != chainOf(_weaponData->id)) return;
    _weaponData = data;
    _combo = tables().getComboActionData(data->combo);
    refreshProps();
}

void Player::upgradeFashion(int id) {
    const FashionData* data = tables().getFashionData(id);
    if (!data || !_fashionData || chainOf(id) != chainOf(_fashionData->id)) return;
    _fashionData = data;
    refreshProps();
}

void Player::swapWeapon() {
    if (!_heroInfo) return;
    const int progress = _heroInfo->getLevelProgress();
    // A swap the table or the sprite refused left the index ahead of the weapon held.
    _weaponIndex = _prevWeaponIndex;
    // The remainder leads from the last slot back to slot 0.
    _weaponIndex = (_weaponIndex + 1) % WEAPON_SLOTS;
    const int id = _heroInfo->getCurWeaponIdInChain(WEAPON_CHAIN_0 + 100 * _weaponIndex);
    // Nothing is stored for a refused swap, so the saved weapon stays the one in hand.
    if (!swapWeaponById(id)) return;
    if (progress >= SAVED_SWAP_PROGRESS) {
        _heroInfo->setWeaponId(id);
    } else {
        _heroInfo->swapWeapon(id);
    }
}

// --- skills -----------------------------------------------------------------------------------------

void Player::addSkill(int id) {
    // One skill object per id; adding an id again keeps the existing one.
    if (getSkill(id)) return;
    Skill* skill = Skill::makeSkill(id);
    if (!skill) return;
    // The owner is set before the skill joins the unit's list, so no skill in it is without one.
    skill->setOwner(this);
    Unit::addSkill(skill);
}

void Player::activitySkill(int id) {
    switch (chainOf(id)) {
        // The chain keeps its highest id, so activating 1 after 3 within a chain still casts 3.
        // Both are added as skills.
        case CHAIN_SKILL_1: _chainSkill1 = std::max(_chainSkill1, id); break;
        case CHAIN_SKILL_2: _chainSkill2 = std::max(_chainSkill2, id); break;
        case CHAIN_SKILL_3: _chainSkill3 = std::max(_chainSkill3, id); break;
        default: break;
    }
    addSkill(id);
}

bool Player::checkHasSkill(int chain) const {
    return _heroInfo && _heroInfo->hasSkill(chain);
}

const Cooldown* Player::getSkillCooldown(int chain) const {
    if (!_heroInfo) return nullptr;
    // Looked up by the chain's current step, since the cooldown belongs to a skill id and not to
    // the chain.
    return _cooldowns->getCooldown(_heroInfo->getCurSkillIdInChain(chain));
}

void Player::onSkillKeyDown(int skillId, int chain) {
    const Stance s = curStance();
    // Being hurt in the air or while lying does not count, so there the third chain needs
    // canAttack like the others.
    const bool hurtOnFloor =
        battleState == BATTLE_HURT && (s == STANCE_STAND || s == STANCE_WALK || s == STANCE_SHIFT);
    // The third chain breaks out of a hit taken on the floor.
    if (!(chain == CHAIN_SKILL_3 && hurtOnFloor) && !canAttack()) return;
    skillStart(skillId, chain);
}

void Player::refuseSkill(int langId) {
    promptRefusal(tables(), langId);
    shake(REFUSAL_SHAKE_AMP_X, 0.f, REFUSAL_SHAKE_TIME);
}

void Player::skillStart(int skillId, int) {
    // An id the hero has not been given is ignored without a prompt.
    Skill* skill = getSkill(skillId);
    if (!skill) return;
    const int cost = skill->getData()->conSp;
    // Both refusals come before the payment, so a refused cast costs nothing. The SP test also
    // applies at level progress 0, where nothing is deducted.
    if (!option::disableSP && sp < cost) {
        refuseSkill(LANG_SP_SHORT);
        return;
    }
    if (!option::disableCD && isSkillCooling(skillId)) {
        refuseSkill(LANG_COOLING);
        return;
    }
    // The first level teaches the skills free of SP.
    if (!option::disableSP && _heroInfo && _heroInfo->getLevelProgress() > 0) addSp(-cost);
    startAttack(skill);
}

// Unlike skillStart this checks neither SP nor cooldown, and it makes a missing combo skill on
// first use, then keeps it for later strikes.
void Player::normalAttack(int skillId) {
    Skill* skill = getSkill(skillId);
    if (!skill) {
        skill = Skill::makeSkill(skillId);
        if (!skill) return;
        skill->setOwner(this);
        Unit::addSkill(skill);
    }
    startAttack(skill);
}

void Player::startAttack(Skill* s) {
    // Only the three skill chains count towards the achievement, so every other strike passes
    // through uncounted.
    if (s && isSkillChain(chainOf(s->getId()))) AchievementManager::instance().onCastSkill();
    Unit::startAttack(s);
}

void Player::handleAnimationStunEnd(const SpriteEvent& e) {
    // The combo window is measured anew from the end of the stun, not from the key press, so a
    // slow strike does not use it up. Done before the base handler, which may change the state
    // tested here.
    if (battleState == BATTLE_ATTACK && currentSkill && currentSkill->type() == 0) _comboTime = battleMs();
    Unit::handleAnimationStunEnd(e);
}

// --- frame ------------------------------------------------------------------------------------------

void Player::update(float dt) {
    Unit::update(dt);
    _spRefillTimer -= dt;
    if (_spRefillTimer < 0.f) {
        // Adding the interval keeps the overshoot: at -0.02 the next refill comes 0.02 sooner, so
        // the average rate holds. A long frame still gives one refill.
        _spRefillTimer += SP_REFILL_INTERVAL;
        const int factor = _heroInfo && _heroInfo->hasFastSpRefill() ? 2 : 1;
        addSp(factor * option::spRefillRate);
    }
    // The physics runs before the input is read, so keys set in this frame first reach refresh in
    // the next one.
    _physics->refresh(dt);
    handleInput();
    updateAttack();
    updateStateAnimation();
    refreshDisplay(dt);
}

void Player::handleInput() {
    UnitPhysics::Keys& keys = _physics->keys;
    // Cleared before any return, so a dead hero or one without a controller does not keep walking
    // on old keys.
    keys = {};
    if (!_joystick) return;
    if (isAlive()) {
        // Right wins over left and down over up when both are held.
        keys.right = _joystick->right;
        keys.left = _joystick->left && !keys.right;
        keys.down = _joystick->down;
        keys.up = _joystick->up && !keys.down;
        // A key handler may cast, which never touches the controller; still walk a copy.
        const std::vector<Joystick::Event> events = _joystick->getEvents();
        for (const Joystick::Event& e : events) {
            switch (e.key) {
                case Joystick::KEY_BUTTON1: onAttackKeyDown(); break;
                case Joystick::KEY_BUTTON2:
                    if (checkHasSkill(CHAIN_SKILL_1) && canAttack()) skillStart(_chainSkill1, CHAIN_SKILL_1);
                    break;
                case Joystick::KEY_BUTTON3:
                    if (checkHasSkill(CHAIN_SKILL_2) && canAttack()) skillStart(_chainSkill2, CHAIN_SKILL_2);
                    break;
                case Joystick::KEY_BUTTON4:
                    // No canAttack here, unlike the two above: onSkillKeyDown decides, because
                    // this chain may also be cast while hurt.
                    if (checkHasSkill(CHAIN_SKILL_3)) onSkillKeyDown(_chainSkill3, CHAIN_SKILL_3);
                    break;
                case Joystick::KEY_BUTTON6: swapWeapon(); break;
                default: break;
            }
        }
    }
    // Also done for a dead hero; otherwise presses made while dead would all act at once after the
    // revival.
    _joystick->getEvents().clear();
}

void Player::onAttackKeyDown() {
    if (!_combo || !canAttack()) return;
    const int now = battleMs();
    // Pressing within the window moves one step on, later presses start over. With a last time of
    // 5000 and a window of 800, a press at 5800 still continues and one at 5801 does not.
    int step = _comboTime + COMBO_WINDOW_MS < now ? 0 : _comboIndex + 1;
    _comboTime = now;
    // A combo of three runs 0, 1, 2 and then 0 again. This also keeps the index valid when the new
    // weapon's combo is shorter.
    if (step >= _combo->count || step < 0) step = 0;
    _comboIndex = step;
    normalAttack(_combo->skills[step]);
}

// --- progress ---------------------------------------------------------------------------------------

void Player::setLevel(int newLevel) {
    // Capped before it is stored, so the save does not receive a level above the maximum.
    level = std::min(newLevel, MAX_LEVEL);
    if (_heroInfo) _heroInfo->setLevel(level);
    refreshProps();
}

void Player::addExp(int amount) {
    if (level >= MAX_LEVEL) return;
    exp += amount;
    // Reaching the threshold exactly is not enough. With 90 of 100, gaining 30 gives the next
    // level with 20 left over; one call raises at most one level.
    if (exp > expNext) {
        // The last level has no threshold to carry a surplus towards.
        exp = level == MAX_LEVEL - 1 ? 0 : exp - expNext;
        // Follows the subtraction above, because refreshProps replaces expNext with the new
        // level's threshold. The refills come after it to use the new maxima.
        setLevel(level + 1);
        addHp(maxHp);
        addSp(maxSp);
    }
    if (_heroInfo) _heroInfo->setExp(exp);
}

void Player::levelUpEffect() {
    if (_playerSprite) _playerSprite->playEffect(UPGRADE_SKELETON, "animation", false);
}

void Player::addItem(int itemId, int count) {
    GameScene* scene = gameScene();
    switch (itemId) {
        case ITEM_HP_POTION:
            // Multiplying first keeps the integer division from losing the share: 250 at 30
            // percent gives 75, while 30 / 100 alone would be 0.
            addHp(maxHp * POTION_PCT / 100);
            if (_playerSprite) _playerSprite->playEffect(HEAL_SKELETON, "hp", false);
            break;
        case ITEM_SP_POTION:
            addSp(maxSp * POTION_PCT / 100);
            if (_playerSprite) _playerSprite->playEffect(HEAL_SKELETON, "sp", false);
            break;
        default:
            // Outside a game scene there is nowhere to book a reward, so the item has no effect;
            // potions still work.
            if (scene) scene->addReward(itemId, count);
            break;
    }
    if (scene) scene->updateBonus();
}

// --- life -------------------------------------------------------------------------------------------

void Player::setLiveState(int32_t s) {
    switch (s) {
        case LIVE_DEAD:
            // Only the scene's own hero reports the death. liveState still has its old value while
            // heroDie runs.
            if (GameScene* scene = gameScene(); scene && scene->heroUnit() == this) scene->heroDie();
            break;
        case LIVE_CORPSE: {
            // A hero already down is not felled again: neither animation nor push repeats, and the
            // state stays.
            if (!isAlive()) return;
            // A strike that was open when the hero fell must not go on hitting.
            finishAttack();
            clearFlag(ACT_ATTACK_WINDOW);
            const Stance st = curStance();
            if (st == STANCE_JUMP || st == STANCE_FALL) {
                playStateAnimation(UnitSprite::ANIM_NAME_FELL, 1, true);
                deathStance = DEATH_IN_AIR;
                _physics->fall(physics::combat::floatDieVx, physics::combat::floatDieVy);
            } else {
                playStateAnimation(UnitSprite::ANIM_NAME_DIE, 1, true);
                deathStance = DEATH_ON_FLOOR;
                // Pushed against the facing: a hero facing right, 1, slides with a negated speed.
                _physics->shift(physics::combat::shiftDieVx * static_cast<float>(-getFacing()));
            }
            break;
        }
        case LIVE_ALIVE:
            // Leaves the hurt or attack state and the forced stance behind, so that the hero can
            // act again.
            setBattleState(BATTLE_NONE);
            _physics->stopForcedStance();
            break;
        default: break;
    }
    liveState = s;
}

void Player::revive() {
    addHp(maxHp);
    addSp(maxSp);
    // Comes before the cast so that the skill starts from a cleared battle state. SP is filled
    // earlier because skillStart checks the cost of this skill too.
    setLiveState(LIVE_ALIVE);
    skillStart(SKILL_REVIVE, -1);
}

// --- the world --------------------------------------------------------------------------------------

void Player::onEnterScene(const WorldPos*) {
    // The position passed in is ignored: the hero starts at the scene's spawn point. In a world
    // that is not a GameScene nothing is placed or registered.
    GameScene* scene = gameScene();
    if (!scene) return;
    const engine::Vec2 point = scene->getHeroSpawnPoint();
    const WorldPos pos = WorldPos::onFloorOfMap(point.x, point.y);
    // Physics and object get the same place before the scene learns of the hero, so it is not
    // registered at an old position.
    _physics->reset(pos.x, pos.y, pos.z);
    setPos(pos);
    refreshDisplay(0.f);
    scene->enter(this);
}

void Player::preExitScene() {
    // Works because exitScene calls this hook before it clears the world pointer.
    if (GameScene* scene = gameScene()) scene->exit(this);
}

}  // namespace zol
