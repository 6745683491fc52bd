/*
 * Runs a fighter from three states read together: the life state, the battle state and the stance
 * held by UnitPhysics. Jumps, blinks and hits settle the physics first and then play an animation,
 * whose events come back through handleAnimationEvent() to open strikes, start acts, fire
 * projectiles and finally release the state. A cast runs from startAttack() through attack_begin
 * events, which number the strikes that updateAttack() applies, to the completion that returns the
 * unit to BATTLE_NONE. Hits and new casts end a running one through finishAttack(), so the skill
 * hears of it.
 */
#include "battle/Unit.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/Audio.h"
#include "battle/BattleWorld.h"
#include "battle/Event.h"
#include "battle/ObjectType.h"
#include "battle/Projectile.h"
#include "battle/ProjectileFactory.h"
#include "battle/Skill.h"
#include "battle/UnitSprite.h"
#include "data/Physics.h"
#include "progress/AchievementManager.h"
#include "progress/HeroInfo.h"

namespace zol {
namespace {

// Blinking to the centre of the view belongs to these casts.
bool blinksToViewCentre(int skillId) {
    // Dropping the last two digits accepts 10300 to 10399 (10342 - 42 = 10300), while 10400
    // matches only by itself.
    return skillId - skillId % 100 == 10300 || skillId == 10400;
}

// These four names are requests for a random swing rather than files to play; handleSound() makes
// the choice.
bool isSwingSound(const std::string& name) {
    return name == "swing1" || name == "swing2" || name == "swing3" || name == "swing4";
}

// A maximum of zero or less yields 0 instead of a division by zero.
float percentOf(int value, int max) {
    return max > 0 ? static_cast<float>(static_cast<double>(value) / max * 100.0) : 0.f;
}

}  // namespace

Unit::Unit(uint32_t type, uint32_t id)
    : Object(type, id),
      walkSpeed(static_cast<int32_t>(physics::env::walkSpeed)),
      _physics(std::make_unique<UnitPhysics>(this)),
      _cooldowns(std::make_unique<CooldownManager>()) {}

Unit::~Unit() {
    // The sprite's link to its handler is non-owning, so it is cut before this unit goes away and
    // later callbacks cannot reach it.
    if (_sprite) _sprite->setHandler(nullptr);
}

void Unit::setSprite(UnitSprite* sprite) {
    // The old sprite is detached before the new one is attached, so only one sprite reports here;
    // passing the same sprite again simply reattaches it.
    if (_sprite) _sprite->setHandler(nullptr);
    _sprite = sprite;
    if (_sprite) {
        _sprite->setHandler(this);
        _sprite->setFacing(getFacing());
    }
}

// --- Object ---------------------------------------------------------------------------------------

void Unit::setFacing(Facing f) {
    // Facing is held by the object, the physics and the sprite, and changing it through here keeps
    // the three in step.
    Object::setFacing(f);
    _physics->setDirX(f);
    if (_sprite) _sprite->setFacing(f);
}

void Unit::update(float dt) {
    // Cooldowns are fed whole milliseconds, with the fraction cut off: a frame of 0.0167 s counts
    // as 16.
    _cooldowns->update(static_cast<int>(dt * 1000.f));
}

Rect2D Unit::toWorld(const Rect2D& local) const {
    Rect2D b = local;
    if (!facesRight()) {
        // Mirroring swaps the edges as well as their signs, so the minimum stays the smaller one.
        // Facing left at x 100 and scale 1, a local 10..30 becomes -30..-10 and then 70..90.
        b.minX = -std::max(local.minX, local.maxX);
        b.maxX = -std::min(local.minX, local.maxX);
    }
    return {getX() + scale * b.minX, getY() + scale * b.minY, getX() + scale * b.maxX, getY() + scale * b.maxY};
}

Rect2D Unit::getBodyBox() const {
    Rect2D local;
    if (_sprite) _sprite->getBodyBox(local);
    return toWorld(local);
}

Rect2D Unit::getAttackBox() const {
    return toWorld(attackBox);
}

float Unit::getCoverZOrder() const {
    return _physics->getZ() - physics::combat::zTolerance;
}

// --- abilities ------------------------------------------------------------------------------------

bool Unit::canWalk() const {
    // A battle state blocks walking until it is back to BATTLE_NONE, even after ACT_BUSY has been
    // cleared. Sliding, landing and blinking fall to the default and are not refused here.
    if (battleState != BATTLE_NONE) return false;
    switch (curStance()) {
        case STANCE_JUMP_PRE:
        case STANCE_JUMP:
        case STANCE_FALL:
        case STANCE_LIE:
        case STANCE_RISE: return false;
        default: return true;
    }
}

bool Unit::canAttack() const {
    // Only the busy flag is tested, not the battle state. A stun_end event clears that flag before
    // the animation completes, which lets the next attack cut into the tail of the current one.
    if (hasFlag(ACT_BUSY)) return false;
    const Stance s = curStance();
    return s == STANCE_STAND || s == STANCE_WALK;
}

bool Unit::canBeAttacked() const {
    if (!isAlive() || hasFlag(ACT_INVINCIBLE) || bouncing) return false;
    const Stance s = curStance();
    if (s == STANCE_LIE || s == STANCE_RISE) return false;
    // A launched unit can be hit again while it rises or is still high enough; once it is dropping
    // below MIN_JUGGLE_HEIGHT it is left to land.
    if (s == STANCE_FALL && _physics->getVY() < 0.f && _physics->getY() < MIN_JUGGLE_HEIGHT) return false;
    return true;
}

// Only mobs choose a target (among the world's hostile units); the base has no rule for it.
Unit* Unit::findNearestEnemy() {
    return nullptr;
}

engine::Vec2 Unit::getDeltaRootPos() {
    return _sprite ? _sprite->getDeltaRootPos() : engine::Vec2{};
}

// --- points ---------------------------------------------------------------------------------------

void Unit::addHp(int delta) {
    const int old = hp;
    // The sum is taken in 64 bits, so a huge delta cannot overflow before it is clamped. With
    // maxHp 100, 90 + 20 gives 100 and 30 - 50 gives 0.
    hp = std::max(0, static_cast<int>(std::min<int64_t>(maxHp, int64_t(hp) + delta)));
    const float oldPct = percentOf(old, maxHp);
    const float newPct = percentOf(hp, maxHp);
    // Death is handled before the bar update, and the isAlive() test keeps further damage to a
    // corpse from starting it again.
    if (hp == 0 && isAlive()) die();
    BattleWorld* world = getScene();
    if (!world) return;
    if (getType() == OBJECT_PLAYER) {
        if (oldPct > LOW_HEALTH_PCT && newPct < LOW_HEALTH_PCT) world->setLowHealthWarning(true);
        if (oldPct < LOW_HEALTH_PCT && newPct > LOW_HEALTH_PCT) world->setLowHealthWarning(false);
    }
    world->updateBloodBar(getType(), static_cast<int>(oldPct), static_cast<int>(newPct));
}

void Unit::addSp(int delta) {
    const int old = sp;
    sp = std::max(0, static_cast<int>(std::min<int64_t>(maxSp, int64_t(sp) + delta)));
    if (BattleWorld* world = getScene()) {
        world->updateSpBar(static_cast<int>(percentOf(old, maxSp)), static_cast<int>(percentOf(sp, maxSp)));
        world->updateSpBtn(sp);
    }
}

void Unit::takeDamage(Object*, int damage) {
    addHp(-damage);
}

// Death only makes a corpse here. The unit stays in the world until handleAnimationComplete()
// moves it on to LIVE_DEAD, which is what removes it.
void Unit::die() {
    setLiveState(LIVE_CORPSE);
}

void Unit::refreshCombatPower() {
    combatPower = HeroInfo::calcCombatPower(attack, armor, crtRate);
}

// --- states ---------------------------------------------------------------------------------------

void Unit::setLiveState(int32_t s) {
    // The world is told while liveState still holds the old value, so code it calls back into sees
    // the state being left.
    if (BattleWorld* world = getScene()) {
        if (s == LIVE_DEAD) world->removeUnit(this);
        if (s == LIVE_CORPSE) world->unitDie(this);
    }
    liveState = s;
}

void Unit::setBattleState(int32_t s) {
    // A running cast is closed before the new state is stored, whichever state that is, even
    // BATTLE_ATTACK itself.
    if (currentSkill) finishAttack();
    if (s == BATTLE_NONE) clearFlag(ACT_BUSY);
    if (s == BATTLE_ATTACK || s == BATTLE_HURT) setFlag(ACT_BUSY);
    battleState = s;
}

void Unit::stand() {
    _physics->stopForcedStance();
}

void Unit::rise() {
    // The animation started here also ends the stance: its completion finds STANCE_RISE and calls
    // stand().
    _physics->rise();
    playStateAnimation(UnitSprite::ANIM_NAME_RISE, 1, true);
}

// --- skills ---------------------------------------------------------------------------------------

void Unit::addSkill(Skill* skill) {
    if (!skill) return;
    auto& slot = skills[skill->getId()];
    // Resetting the slot drops the skill it held, so a current cast pointing at that skill is
    // forgotten first, without finishCast(). For a new id the slot starts out empty and there is
    // nothing to lose.
    if (slot.get() == currentSkill) currentSkill = nullptr;
    slot.reset(skill);
}

Skill* Unit::getSkill(int id) {
    auto it = skills.find(id);
    return it == skills.end() ? nullptr : it->second.get();
}

bool Unit::isSkillCooling(int id) const {
    const Cooldown* c = _cooldowns->getCooldown(id);
    // A skill with no cooldown entry counts as ready, and so does one whose entry is in state 2.
    return c && c->state != 2;
}

int Unit::countActStrikes(const std::string& act, bool projectileEvents) const {
    if (!_sprite) return 0;
    return _sprite->getEventNumber(act, projectileEvents ? UnitSprite::EVENT_NAME_PROJECTILE
                                                         : UnitSprite::EVENT_NAME_ATTACK_BEGIN);
}

// --- attacks --------------------------------------------------------------------------------------

void Unit::startAttack(Skill* s) {
    // A skill is cast only by the unit it was given to.
    if (!s || s->getOwner() != this) return;
    // The cooldown begins with the cast, not at its end, so an interrupted skill has still used it
    // up.
    _cooldowns->start(s->getId(), s->cooldown());
    if (currentSkill) finishAttack();
    setFlag(ACT_BUSY);
    battleState = BATTLE_ATTACK;
    // A held direction turns the unit before the cast begins; with both keys or neither held, the
    // facing stays.
    if (_physics->keys.left != _physics->keys.right) setFacing(_physics->keys.left ? FACING_LEFT : FACING_RIGHT);
    s->startCast();
    currentSkill = s;
    // This clears the root-motion flag, so it has to precede the skill animation, whose acts may
    // set that flag again.
    changeState(UnitSprite::ANIM_NAME_ATTACK);
    if (_sprite) _sprite->playSkillAnimation(s->getData());
    if (blinksToViewCentre(s->getId())) {
        setFacing(FACING_RIGHT);
        _physics->stopForcedStance();
        // The unit's own position is the fallback when there is no world to give the centre of the
        // view.
        float x = getX();
        float z = getZ();
        if (BattleWorld* world = getScene()) world->getViewportGroundCenter(&x, &z);
        _physics->blink(x, 0.f, z + BLINK_DEPTH);
    }
}

void Unit::finishAttack() {
    if (!currentSkill) return;
    Skill* s = currentSkill;
    // The pointer is cleared before the skill is told, so anything finishCast() leads back to
    // finds no cast left to finish. The battle state and busy flag are left to the caller.
    currentSkill = nullptr;
    s->finishCast();
}

void Unit::updateAttack() {
    if (!isAttacking()) return;
    Skill* skill = currentSkill;
    // Each attack_begin takes a new number, and a target is hit at most once per number although
    // this runs repeatedly while the strike is open. At 7, a target last hit at 6 qualifies and
    // one already at 7 is passed over.
    const uint32_t seq = getAttackSeqno();
    const Rect2D box = getAttackBox();
    BattleWorld* world = getScene();
    if (!world) return;
    const float tolerance = skill->zTolerance();
    for (Unit* target : world->getOppositeUnits(*this)) {
        if (!target || target->lastHitSeqno(*this) >= seq) continue;
        if (distanceZ(target) > tolerance) continue;
        if (!target->canBeAttacked()) continue;
        if (!target->getBodyBox().overlaps(box)) continue;
        // The hit is registered before its effects run, so this strike is already spent on the
        // target whatever the damage sets off.
        target->registerHit(*this);
        skill->attack(target);
        // A hit that kills or interrupts this unit's own cast ends the strike.
        if (currentSkill != skill) return;
    }
    // Only skills of type 0 go on to strike objects. These need the same depth and box overlap as
    // units, but no canBeAttacked() test.
    if (skill->type() != 0) return;
    for (Object* prop : world->getAttackableObjects(*this)) {
        if (!prop || prop->lastHitSeqno(*this) >= seq) continue;
        if (distanceZ(prop) > tolerance) continue;
        if (!prop->getBodyBox().overlaps(box)) continue;
        prop->registerHit(*this);
        prop->beAttacked(this);
    }
}

void Unit::castProjectile(int id, int x, int y, int z) {
    BattleWorld* world = getScene();
    // The current skill supplies the damage, so an event that arrives after the cast has ended
    // fires nothing. A world that takes no projectiles is ruled out before one is made.
    if (!currentSkill || !world || !world->takesProjectiles()) return;
    Projectile* p = ProjectileFactory::make(id, this, static_cast<float>(x), static_cast<float>(y),
                                            static_cast<float>(z));
    if (!p) return;
    const bool noDamage = (currentSkill->getFlags() & Skill::FLAG_PROJECTILE_NO_DAMAGE) != 0;
    // Damage is fixed at launch from the skill as it stands now, before the projectile enters the
    // world.
    p->startCast(noDamage ? 0 : static_cast<int32_t>(currentSkill->getTotalDamage()));
    p->enterScene(world, nullptr);
}

void Unit::beAttacked(Object* attacker, int damage, float vx, float vy) {
    if (!attacker) return;
    if (hasFlag(ACT_PROVOKE)) AchievementManager::instance().onMobHurt(getDataId(), damage, true);
    takeDamage(attacker, damage);
    // A fatal hit stops here: it brings no push, hurt state or hit sound, and the landing or the
    // animation's completion carries the corpse on.
    if (!isAlive()) {
        if (_sprite) _sprite->clearEffect(true);
        return;
    }
    BattleWorld* world = getScene();
    // With this flag a hit costs health but does not stagger: the cast, stance and facing go on,
    // and only a tint and a brief slow motion show it.
    if (hasFlag(ACT_IRON_BODY)) {
        if (_sprite) _sprite->startIronBodyTint(IRON_BODY_TINT);
        if (world) world->startSlowMotion(0, IRON_BODY_SLOW_MOTION);
        return;
    }
    if (_sprite) _sprite->clearEffect(true);
    // A mob turns against the attacker's facing, not towards its position, so a hit from one
    // facing right leaves the mob facing left.
    if (getType() == OBJECT_MOB) setFacing(attacker->facesRight() ? FACING_LEFT : FACING_RIGHT);
    // The stance is read only after this call, so the reaction below is chosen from what remains
    // once an interruptible stance has been dropped.
    _physics->stopInterruptableStance();
    const Stance st = curStance();
    // The strike number picks the animation, so successive strikes rotate through the list: with
    // three entries, strike 7 uses index 1 and strike 8 index 2.
    std::string anim = hitAnims.empty() ? std::string(UnitSprite::ANIM_NAME_HIT)
                                        : hitAnims[attacker->getAttackSeqno() % hitAnims.size()];
    // Units with this flag are not moved, yet they still play the hit animation and enter the hurt
    // state below.
    if (!(unitFlags & UNIT_FLAG_NO_REACTION)) {
        // The given vx runs along the attacker's facing, and this product turns it into a
        // direction in the world.
        const float push = static_cast<float>(attacker->getFacing()) * vx;
        if (st == STANCE_JUMP || st == STANCE_FALL) {
            anim = UnitSprite::ANIM_NAME_FELL;
            // In the air even a hit without lift must launch again, so floatHitVy stands in for a
            // vy of 0. On the ground the same hit only slides the unit.
            _physics->fall(push, vy != 0.f ? vy : physics::combat::floatHitVy);
            ++airHits;
        } else if (vy != 0.f) {
            anim = UnitSprite::ANIM_NAME_FELL;
            _physics->fall(push, vy);
        } else {
            _physics->shift(push);
            shake(0.f, HIT_SHAKE_AMP_Y, HIT_SHAKE_TIME);
        }
    }
    playStateAnimation(anim, 1, true);
    if (currentSkill) finishAttack();
    // Set after the cast is finished. A stun_end event or the animation's completion takes the
    // flag away again.
    setFlag(ACT_BUSY);
    battleState = BATTLE_HURT;
    Audio::playEffect(Audio::getHitSound());
}

// --- landing --------------------------------------------------------------------------------------

void Unit::land() {
    Audio::playEffect("fall");
    if (unitFlags & UNIT_FLAG_NO_REACTION) return;
    // A corpse lies down without bouncing. For a unit that died in the air, this animation is the
    // one whose completion lets it be removed.
    if (liveState == LIVE_CORPSE) {
        _physics->lie();
        playStateAnimation(UnitSprite::ANIM_NAME_LIE, 1, true);
        return;
    }
    if (curStance() == STANCE_FALL) {
        playStateAnimation(UnitSprite::ANIM_NAME_LIE, 1, true);
        // Each touch of the ground asks the physics for another bounce, and the unit cannot be
        // attacked while one is under way. When it is refused, the unit settles into lying and the
        // count of air hits starts over.
        if (_physics->bounce()) {
            bouncing = true;
        } else {
            bouncing = false;
            _physics->setVY(0.f);
            _physics->lie();
            airHits = 0;
        }
        return;
    }
    // The landing stance is held only if there is an animation to end it; otherwise the unit is
    // freed at once.
    if (spriteHas(UnitSprite::ANIM_NAME_LAND)) {
        _physics->land();
        playStateAnimation(UnitSprite::ANIM_NAME_LAND, 1, true);
    } else {
        _physics->stopForcedStance();
    }
}

// Goes straight to the sprite without changeState(), so the recorded state name is not touched by
// the downward half of a jump.
void Unit::playJumpDown() {
    if (_sprite) _sprite->playStateAnimation(UnitSprite::ANIM_NAME_JUMP_DOWN, 1);
}

// --- movement actions -----------------------------------------------------------------------------

bool Unit::provoke() {
    if (battleState != BATTLE_NONE || !isAlive() || getY() != 0.f) return false;
    // Without the animation the call still succeeds, but the flag is not set and no end event
    // follows.
    if (!spriteHas(UnitSprite::ANIM_NAME_PROVOKE)) return true;
    playStateAnimation(UnitSprite::ANIM_NAME_PROVOKE, 1, true);
    // The flag must come after playStateAnimation(), because changeState() inside it clears
    // ACT_PROVOKE.
    setFlag(ACT_PROVOKE);
    return true;
}

bool Unit::blink(float tx, float ty, float tz) {
    if (battleState != BATTLE_NONE || !isAlive()) return false;
    // The animation is checked before the physics is touched: its completion is what ends the
    // blink stance, so without it the unit would have no such release.
    if (!spriteHas(UnitSprite::ANIM_NAME_BLINK) || !_physics->blink(tx, ty, tz)) return false;
    playStateAnimation(UnitSprite::ANIM_NAME_BLINK, 1, true);
    return true;
}

bool Unit::jump(float vx, float vy, float vz) {
    if (battleState != BATTLE_NONE || !isAlive() || !spriteHas(UnitSprite::ANIM_NAME_JUMP_UP)) return false;
    // With a preparation animation the physics holds back the launch until that animation
    // completes and calls doJump(); otherwise the upward animation starts straight away.
    const bool prepare = spriteHas(UnitSprite::ANIM_NAME_JUMP_PRE);
    if (!_physics->jump(vx, vy, vz, prepare)) return false;
    playStateAnimation(prepare ? UnitSprite::ANIM_NAME_JUMP_PRE : UnitSprite::ANIM_NAME_JUMP_UP, 1, true);
    return true;
}

bool Unit::jumpTo(float tx, float tz, float height) {
    // Unlike jump(), this also requires the unit to be on the ground at height 0.
    if (battleState != BATTLE_NONE || !isAlive() || getY() != 0.f || !spriteHas(UnitSprite::ANIM_NAME_JUMP_UP))
        return false;
    const bool prepare = spriteHas(UnitSprite::ANIM_NAME_JUMP_PRE);
    if (!_physics->jumpTo(tx, tz, height, prepare)) return false;
    playStateAnimation(prepare ? UnitSprite::ANIM_NAME_JUMP_PRE : UnitSprite::ANIM_NAME_JUMP_UP, 1, true);
    return true;
}

// --- animation ------------------------------------------------------------------------------------

bool Unit::spriteHas(const char* animation) const {
    return _sprite && _sprite->hasAnimation(animation);
}

void Unit::freeRootBone() {
    if (_sprite) _sprite->freeRootBone();
}

void Unit::changeState(const std::string& name) {
    stateName = name;
    // Each new state starts without root motion or provoking, so whoever wants either must set it
    // after this call.
    clearFlag(ACT_ROOT_MOTION | ACT_PROVOKE);
    freeRootBone();
}

void Unit::playStateAnimation(const std::string& name, int loops, bool change) {
    if (change) changeState(name);
    if (_sprite) _sprite->playStateAnimation(name, loops);
}

const std::string& Unit::getStateName() const {
    // In battle or death the recorded name rules, since hits and casts choose their own animation;
    // otherwise the name is derived from the stance.
    if (!isAlive() || battleState != BATTLE_NONE) return stateName;
    switch (curStance()) {
        case STANCE_STAND: return hasFlag(ACT_PROVOKE) ? stateName : idleAnim;
        case STANCE_WALK: return walkAnim;
        case STANCE_JUMP: return jumpUpAnim;
        case STANCE_LAND: return landAnim;
        case STANCE_RISE: return riseAnim;
        default: return stateName;
    }
}

void Unit::updateStateAnimation() {
    // Provoking shows in no stance, so without this exit the idle animation could replace it
    // before it completes.
    if (hasFlag(ACT_PROVOKE)) return;
    if (_sprite) _sprite->setFacing(getFacing());
    // A dirty state is replayed even if its name is unchanged; otherwise an equal name means the
    // animation is left running rather than restarted.
    if (stateDirty) {
        stateDirty = false;
    } else {
        const std::string& name = getStateName();
        if (name == stateName) return;
        stateName = name;
    }
    playStateAnimation(stateName, 0, true);
}

const SkillAnimationData::AnimationData* Unit::currentAct() const {
    if (!currentSkill || !_sprite || !_sprite->isPlayingSkill()) return nullptr;
    // The sprite may still be on another skill than the one being cast, and then its act must not
    // be used for this cast.
    if (_sprite->getSkillId() != currentSkill->getId()) return nullptr;
    return _sprite->getCurrentAct();
}

void Unit::handleAnimationEvent(const SpriteEvent& e) {
    switch (e.type) {
        case SpriteEvent::TYPE_ANIM_COMPLETE: handleAnimationComplete(e); break;
        case SpriteEvent::TYPE_ATTACK_BEGIN: handleAnimationAttackBegin(e); break;
        case SpriteEvent::TYPE_ATTACK_END: handleAnimationAttackEnd(e); break;
        case SpriteEvent::TYPE_STUN_END: handleAnimationStunEnd(e); break;
        case SpriteEvent::TYPE_SOUND: handleSound(e); break;
        case SpriteEvent::TYPE_ACT_BEGIN: handleNextAttackAction(e); break;
        case SpriteEvent::TYPE_PROJECTILE: handleProjectile(e); break;
        case SpriteEvent::TYPE_RELOCATE: handleRelocate(e); break;
        default:
            if (SpriteEvent::isCameraShake(e.type)) handleCameraShake(e);
            break;
    }
}

void Unit::handleAnimationAttackBegin(const SpriteEvent& e) {
    setFlag(ACT_ATTACK_WINDOW);
    // The new number makes targets hit by the previous strike eligible again, which is how one
    // animation can strike several times.
    nextAttackSeqno();
    attackBox = e.box;
}

void Unit::handleAnimationAttackEnd(const SpriteEvent&) {
    clearFlag(ACT_ATTACK_WINDOW);
    attackBox = {};
}

void Unit::handleAnimationStunEnd(const SpriteEvent&) {
    // From here the unit can be staggered and may attack again, but walking still waits, because
    // the battle state is kept until the animation completes.
    clearFlag(ACT_IRON_BODY);
    if (battleState == BATTLE_ATTACK || battleState == BATTLE_HURT) clearFlag(ACT_BUSY);
}

void Unit::handleNextAttackAction(const SpriteEvent& e) {
    // Whatever the previous act left open, a strike, root motion or a blink, is closed before the
    // next act's movement is applied.
    clearFlag(ACT_ATTACK_WINDOW | ACT_ROOT_MOTION);
    freeRootBone();
    if (_physics->forcedStance() == STANCE_BLINK) _physics->stopForcedStance();
    if (!currentSkill) return;
    const SkillData* data = currentSkill->getData();
    // Indices outside the skill's own acts, or beyond the first four, cause no movement.
    if (e.intValue < 0 || e.intValue >= data->actCount || e.intValue >= 4) return;
    const auto& act = data->acts[e.intValue];
    if (act.moveType == 2) {
        if (act.xmove != 0) _physics->shift(static_cast<float>(act.xmove * getFacing()));
    } else if (act.moveType == 1) {
        // Movement of this type comes from the animation's root bone, while type 2 above is a
        // single push along the facing.
        setFlag(ACT_ROOT_MOTION);
        if (_sprite) _sprite->lockRootBone();
    }
}

void Unit::handleProjectile(const SpriteEvent& e) {
    const SkillAnimationData::AnimationData* act = currentAct();
    if (!act) return;
    // A projectile skill numbers its projectiles from the act's id; it places them itself.
    if (currentSkill->getFlags() & Skill::FLAG_PROJECTILE) {
        // Event value 2 on an act with projectile 500 fires 502, and the zeros are placeholders
        // for a position.
        castProjectile(e.intValue + act->projectile, 0, 0, 0);
    } else if (act->projectile != 0) {
        // The horizontal offset follows the facing and the vertical one does not, so the launch
        // point mirrors with the unit.
        const float x = getX() + static_cast<float>(act->projectilex * getFacing());
        const float y = getY() + static_cast<float>(act->projectiley);
        castProjectile(act->projectile, static_cast<int>(x), static_cast<int>(y), static_cast<int>(getZ()));
    }
}

void Unit::handleRelocate(const SpriteEvent&) {
    // The event has effect only during a blink; in other stances it is ignored.
    if (curStance() == STANCE_BLINK) _physics->relocate();
}

void Unit::handleSound(const SpriteEvent& e) {
    if (e.str.empty()) return;
    // A swing plays two sounds, a random swing and a random voice, while other names are played as
    // given.
    if (isSwingSound(e.str)) {
        Audio::playEffect(Audio::getRandomSwingSound());
        Audio::playEffect(Audio::getRandomHeroVoice());
    } else {
        Audio::playEffect(e.str);
    }
}

void Unit::handleCameraShake(const SpriteEvent& e) {
    if (BattleWorld* world = getScene())
        world->shakeCamera(e.type - SpriteEvent::TYPE_CAMERA_SHAKE_FIRST, std::max(e.floatValue, MIN_EVENT_SHAKE),
                           false);
}

void Unit::handleAnimationComplete(const SpriteEvent&) {
    if (liveState == LIVE_CORPSE) {
        // A unit killed in the air may finish other animations on the way down; only the lying
        // one, started by land(), completes its death.
        if (deathStance == DEATH_IN_AIR && stateName != UnitSprite::ANIM_NAME_LIE) return;
        setLiveState(LIVE_DEAD);
        return;
    }
    if (liveState != LIVE_ALIVE) return;
    if (hasFlag(ACT_PROVOKE)) {
        Event end{UNIT_EVENT_PROVOKE_END, {}};
        // Listeners are told while the flag is still set. The idle name and the dirty mark then
        // make updateStateAnimation() start a fresh animation.
        dispatchEvent(end);
        clearFlag(ACT_PROVOKE);
        stateName = UnitSprite::ANIM_NAME_IDLE;
        stateDirty = true;
    }
    if (battleState == BATTLE_ATTACK) {
        clearFlag(ACT_ATTACK_WINDOW | ACT_ROOT_MOTION);
        attackBox = {};
    }
    // This does not return, because a hit may also have left a stance, such as lying, that the
    // switch below must still move on.
    if (battleState == BATTLE_ATTACK || battleState == BATTLE_HURT) {
        if (currentSkill) finishAttack();
        clearFlag(ACT_BUSY);
        battleState = BATTLE_NONE;
    }
    Event ev{};
    switch (curStance()) {
        case STANCE_JUMP_PRE:
            stateName = UnitSprite::ANIM_NAME_JUMP_UP;
            // Repeats the clearing done by changeState(), since the upward animation is sent
            // directly to the sprite.
            clearFlag(ACT_ROOT_MOTION | ACT_PROVOKE);
            freeRootBone();
            if (_sprite) _sprite->playStateAnimation(UnitSprite::ANIM_NAME_JUMP_UP, 1);
            _physics->doJump();
            break;
        case STANCE_LAND:
            // The stance is released before the event goes out, so a listener that starts a new
            // move finds the unit free. Rising and blinking keep the same order.
            _physics->stopForcedStance();
            ev.type = UNIT_EVENT_LAND_END;
            dispatchEvent(ev);
            break;
        case STANCE_LIE: rise(); break;
        case STANCE_RISE:
            stand();
            ev.type = UNIT_EVENT_RISE_END;
            dispatchEvent(ev);
            break;
        case STANCE_BLINK:
            _physics->stopForcedStance();
            ev.type = UNIT_EVENT_BLINK_END;
            dispatchEvent(ev);
            break;
        default: break;
    }
}

// --- display --------------------------------------------------------------------------------------

void Unit::shake(float ampX, float ampY, float time) {
    // A new shake replaces the running one completely, including its elapsed time.
    shakeAmpX = ampX;
    shakeAmpY = ampY;
    shakeTime = time;
    shakeElapsed = 0.f;
    shaking = true;
}

void Unit::updateShake(float dt, float* vx, float* vy) {
    if (!shaking) return;
    shakeElapsed += dt;
    if (shakeElapsed > shakeTime) {
        shaking = false;
        shakeElapsed = shakeTime;
    }
    // A shake of no length counts as finished here, which avoids dividing by zero and gives it no
    // offset.
    const float a = shakeTime > 0.f ? shakeElapsed / shakeTime : 1.f;
    // One random factor from -1 up to just below 1 serves both axes, so each frame's offset lies
    // along the line of the two amplitudes.
    const float r = static_cast<float>(static_cast<double>(lrand48()) / 2147483648.0 * 2.0 - 1.0);
    // The cube keeps the shake strong until late: halfway through, the fade is 1 - 0.125 = 0.875,
    // and at the end it is 0.
    const float fade = 1.f - a * a * a;
    *vx += shakeAmpX * fade * r;
    *vy += shakeAmpY * fade * r;
}

void Unit::refreshDisplay(float dt) {
    float vx = getViewX();
    float vy = getViewY();
    // Only the drawn position is shaken, while the shadow below uses the true one. Running this
    // before the sprite test lets the shake time out even without a sprite.
    updateShake(dt, &vx, &vy);
    if (!_sprite) return;
    _sprite->setPos(vx, vy);
    _sprite->updateShadow(getX(), getY(), getZ());
    _sprite->setDepth(_physics->getZ());
}

}  // namespace zol
