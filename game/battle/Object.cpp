/*
 * Keeps what battle objects share: their place in a world, measurements between them and the
 * memory of strikes taken. Entering and leaving run through enterScene and exitScene, which set
 * the world pointer around hooks that subclasses override. Strikes are told apart by the
 * attacker's sequence number, which each target compares with the last one it recorded for that
 * attacker.
 */
#include "battle/Object.h"

#include <cassert>
#include <cmath>

#include "battle/BattleCounters.h"
#include "battle/BattleWorld.h"
#include "battle/Camp.h"

namespace zol {
namespace {

// Every object of a battle starts its strikes at a number no other object started at.
uint32_t nextCreationSeqno() {
    return BattleCounters::next(BattleCounters::STRIKE);
}

}  // namespace

Object::Object(uint32_t type, uint32_t id)
    : _guid{type, id}, _id(id), _type(type), _attackSeqno(nextCreationSeqno()) {}

void Object::setFacing(Facing f) {
    _facing = f;
}
void Object::beAttacked(Object*) {}
void Object::update(float) {}
void Object::onEnterScene(const WorldPos*) {}
void Object::preExitScene() {}
void Object::postExitScene() {}

void Object::initPos(float a, float b) {
    // z stays as it was, also for the WorldPos form, which passes on only x and y.
    _pos.x = a;
    _pos.y = b;
}

Rect2D Object::getBodyBox() const {
    return {};
}
void Object::moveForward(float) {}
void Object::moveBackward(float) {}
void Object::moveX(float) {}
void Object::moveY(float) {}
void Object::moveZ(float) {}

void Object::addInRangeObject(Object* other) {
    if (other) _inRange.insert(other->getGuid());
}

void Object::removeInRangeObject(Object* o) {
    if (o) _inRange.erase(o->getGuid());
}

void Object::enterScene(BattleWorld* world, const WorldPos* pos) {
    // The world is set before the hook so that onEnterScene can already use getScene.
    _scene = world;
    onEnterScene(pos);
}

void Object::exitScene() {
    // preExitScene still sees the world, postExitScene no longer does. A hook that has to sign off
    // from the world belongs in the first.
    preExitScene();
    _scene = nullptr;
    postExitScene();
}

bool Object::isInDungeon() const {
    return _scene && _scene->isDungeon();
}

float Object::distance(const Object* o) const {
    assert(o);
    const float dx = o->_pos.x - _pos.x;
    const float dy = o->_pos.y - _pos.y;
    const float dz = o->_pos.z - _pos.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

float Object::distanceX(const Object* o) const {
    assert(o);
    return std::fabs(o->_pos.x - _pos.x);
}
float Object::distanceZ(const Object* o) const {
    assert(o);
    return std::fabs(o->_pos.z - _pos.z);
}

void Object::setFacingTo(Object* o) {
    if (!o) return;
    setFacing(o->_pos.x < _pos.x ? FACING_LEFT : FACING_RIGHT);
}

bool Object::isHostile(const Object* o) const {
    assert(o);
    return campsHostile(_camp, o->_camp);
}

bool Object::registerHit(const Object& attacker) {
    const uint32_t seqno = attacker.getAttackSeqno();
    // A strike numbered 7 registers once; its next contact compares 7 with 7 and is refused, until
    // nextAttackSeqno makes it 8. Number 0 never registers, as 0 also stands for no earlier hit.
    if (seqno <= lastHitSeqno(attacker)) return false;
    _hitRecords[attacker.getGuid().key()] = seqno;
    return true;
}

uint32_t Object::lastHitSeqno(const Object& attacker) const {
    auto it = _hitRecords.find(attacker.getGuid().key());
    return it == _hitRecords.end() ? 0u : it->second;
}

}  // namespace zol
