/*
 * Moves a projectile, tests its box against opposing units and deals its damage in numbered
 * strikes. init takes side and launch point from the caster, then startCast splits the damage;
 * before that, calcDamage gives 0. The attack sequence number ties the parts together: its
 * distance from firstSeqno picks the share, and units already hit at that number are skipped.
 * Hits, the interval timer or animation events advance it through incHitTimes, depending on the
 * flags.
 */
#include "battle/Projectile.h"

#include <algorithm>
#include <cmath>

#include "battle/BattleCounters.h"
#include "battle/BattleWorld.h"
#include "battle/BoundingBox.h"
#include "battle/ObjectType.h"
#include "battle/Skill.h"
#include "battle/Unit.h"
#include "battle/UnitSprite.h"
#include "data/BattleRecords.h"
#include "data/Physics.h"
#include "engine/Node.h"
#include "skel/EventData.h"

namespace zol {
namespace {

// Projectiles count apart from the other kinds, so each one has its own identity in hit records.
uint32_t nextProjectileId() {
    return BattleCounters::next(BattleCounters::PROJECTILE);
}

// The hit spark's turn uses this first (ignored) argument for projectiles.
constexpr int SPARK_ROTATE_ARG = 6;
constexpr float HIT_SCALE = 1.f;
constexpr float MIN_BOX_AREA = 0.1f;

}  // namespace

// firstSeqno keeps the number at creation, so strikes count from 0. A hitTimes of 0 or less
// becomes 0, which leaves no shares to deal.
Projectile::Projectile(const ProjectileData* record)
    : Object(OBJECT_PROJECTILE, nextProjectileId()),
      flags(record->flags),
      type(record->type),
      speed(record->speed),
      range(record->range),
      zTolerance(record->zTolerance > 0.f ? record->zTolerance : physics::combat::zTolerance),
      data(record),
      firstSeqno(getAttackSeqno()),
      hitTimes(record->hitTimes > 0 ? static_cast<uint32_t>(record->hitTimes) : 0u) {}

Projectile::~Projectile() {
    if (node) node->removeFromParent();
}

bool Projectile::init(Unit* caster, float x, float y, float z) {
    if (!caster) return false;
    ownerGuid = caster->getGuid();
    setCamp(caster->getCamp());
    setFacing(caster->getFacing());
    if (flags & FLAG_LAUNCH_AT_CASTER) {
        setPos({caster->getX() + static_cast<float>(data->xoff * caster->getFacing()),
                caster->getY() + static_cast<float>(data->yoff),
                caster->getZ() + static_cast<float>(data->zoff)});
    } else {
        setPos({x, y, z});
    }
    return true;
}

void Projectile::startCast(int32_t damage) {
    // init sets the facing before a subclass builds its picture, so it is applied again here to
    // reach the node's scale.
    setFacing(getFacing());
    if (flags & FLAG_HARMLESS) return;
    totalDamage = damage;
    shares.clear();
    if (hitTimes < 1) return;
    const auto n = static_cast<int32_t>(hitTimes);
    // Integer division leaves a remainder, which the last strike takes: 10 over 3 strikes gives 3,
    // 3 and 4.
    shares.assign(hitTimes, damage / n);
    shares.back() += damage % n;
}

// With 3 strikes and armour 6, a share of 4 becomes 4 - 2 = 2, while a share of 2 would fall to 0
// and is raised to 1.
int32_t Projectile::calcDamage(const Unit* target) const {
    const uint32_t i = getAttackSeqno() - firstSeqno;
    if (i >= hitTimes || i >= shares.size()) return 0;
    const int32_t armor = target ? target->armor : 0;
    // The armour is spread over the strikes like the damage, as a skill's is.
    return std::max(1, shares[i] - armor / static_cast<int32_t>(hitTimes));
}

void Projectile::destroy() {
    requestRemoval();
}

bool Projectile::requestRemoval() {
    if (removed) return false;
    removed = true;
    if (BattleWorld* world = getScene()) world->removeProjectile(this);
    return true;
}

void Projectile::updatePhysics(float) {}

void Projectile::setFacing(Facing f) {
    Object::setFacing(f);
    if (node) node->setScaleX(f == FACING_LEFT ? -1.f : 1.f);
}

void Projectile::update(float dt) {
    if ((flags & FLAG_INTERVAL) && intervalRunning) {
        if (intervalLeft > dt) {
            intervalLeft -= dt;
        } else {
            incHitTimes();
            // Restarts at the full interval without carrying the overshoot, so one update starts
            // at most one timed strike, however long dt is.
            intervalLeft = data->interval;
        }
    }
    // Movement comes before the hit test and the redraw, so both use this frame's position.
    updatePhysics(dt);
    updateAttack();
    refreshDisplay();
}

void Projectile::onEnterScene(const WorldPos* pos) {
    if (pos) setPos(*pos);
    if (BattleWorld* world = getScene()) world->enter(this);
}

void Projectile::preExitScene() {
    if (BattleWorld* world = getScene()) world->exit(this);
}

void Projectile::incHitTimes() {
    nextAttackSeqno();
    if ((flags & FLAG_SPENT_DESTROYS) && getAttackSeqno() - firstSeqno >= hitTimes) destroy();
}

Rect2D Projectile::getWorldBox() const {
    Rect2D b = bodyBox;
    // Facing left, the edges trade places as they change sign: 10 to 30 becomes -30 to -10, which
    // keeps minX below maxX.
    if (!facesRight()) {
        b.minX = -bodyBox.maxX;
        b.maxX = -bodyBox.minX;
    }
    return {b.minX + getX(), b.minY + getY(), b.maxX + getX(), b.maxY + getY()};
}

void Projectile::updateAttack() {
    BattleWorld* world = getScene();
    if (!world || world->isBattleOver() || (flags & FLAG_HARMLESS)) return;
    const uint32_t seq = getAttackSeqno();
    if (seq < firstSeqno || seq - firstSeqno > hitTimes) return;
    const Rect2D box = getWorldBox();
    if ((box.maxX - box.minX) * (box.maxY - box.minY) < MIN_BOX_AREA) return;
    bool hit = false;
    for (Unit* target : world->getOppositeUnitsOf(*this)) {
        // A projectile destroyed by a hit strikes nobody else with it.
        if (!canStrike()) break;
        // The number is read anew for each target because a hit may have advanced it: with
        // FLAG_HIT_ADVANCES the next unit in this pass takes the next share.
        if (!target || target->lastHitSeqno(*this) >= getAttackSeqno()) continue;
        if (distanceZ(target) > zTolerance) continue;
        if (!target->canBeAttacked()) continue;
        if (!target->getBodyBox().overlaps(box)) continue;
        // Recorded before attack, which may already move on to the next strike number.
        target->registerHit(*this);
        attack(target);
        hit = true;
    }
    if (hit && (flags & FLAG_INTERVAL) && !intervalRunning) {
        intervalRunning = true;
        intervalLeft = data->interval;
    }
}

void Projectile::attack(Unit* target) {
    const int32_t damage = calcDamage(target);
    BattleWorld* world = getScene();
    UnitSprite* sprite = target->getSprite();
    if (sprite && !data->hit.empty())
        sprite->playHit(data->hit, HIT_SCALE,
                        Hit::calcRotate(SPARK_ROTATE_ARG, static_cast<int>(getAttackSeqno())));
    world->incComboNumber(getCamp());
    if (sprite) sprite->playDamageNumber(damage, false, world->damageNumberParent());
    target->beAttacked(this, damage, static_cast<float>(data->xforce), static_cast<float>(data->yforce));
    if (flags & FLAG_HIT_ADVANCES) incHitTimes();
}

void Projectile::handleStrikeEvent(const skel::SkeletonNode& skeleton, const skel::Event& event, float scale,
                                   bool mirrored) {
    if (!event.data || event.name() != EVENT_ATTACK_BEGIN) return;
    Rect2D box;
    // When the lookup fails, the previous bodyBox stays in use.
    if (getBoundingBox(box, skeleton, SLOT_ATTACK, event.stringValue)) {
        const float x0 = (mirrored ? -box.maxX : box.minX) * scale;
        const float x1 = (mirrored ? -box.minX : box.maxX) * scale;
        const float y0 = box.minY * scale, y1 = box.maxY * scale;
        bodyBox = {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
    }
    if (flags & FLAG_EVENT_STRIKES) incHitTimes();
}

void Projectile::refreshDisplay() {
    if (!node) return;
    node->setPosition(getViewX(), getViewY());
    // A z of 12.5 is floored to 12 and gives 988, below the 995 of z 5, so the nearer one covers
    // it.
    node->setLocalZOrder(DRAW_ORDER_BASE - static_cast<int>(std::floor(getZ())));
}

void Projectile::flyStraight(float dt, float& travelled) {
    const float step = flightSpeed * dt;
    // The caller owns travelled and must keep it between frames, since the range is checked
    // against the sum.
    travelled += step;
    if (travelled >= static_cast<float>(range)) destroy();
    setX(getX() + (facesRight() ? step : -step));
}

}  // namespace zol
