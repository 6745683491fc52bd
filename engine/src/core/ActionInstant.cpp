/*
 * Actions that do their whole work in a single update: they change visibility or position, run a
 * callback or remove the node. Stepped directly, an action marks itself done and calls update(1).
 * A composite such as Sequence calls update without step, so the work has to sit in update, and
 * update must run just once per start for the toggling and callback types.
 */
#include "engine/ActionInstant.h"

#include "engine/Factory.h"
#include "engine/Node.h"

namespace engine {

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _done = false;
}

void ActionInstant::step(float) {
    // Set before update, which may run a callback or remove the node, so step touches nothing of
    // this object afterwards.
    _done = true;
    update(1.f);
}

Show* Show::create() { return finishCreate(new Show(), true); }
Show* Show::clone() const { return create(); }
// The reverse hides the node whatever its visibility was before; it isn't a restore.
ActionInstant* Show::reverse() const { return Hide::create(); }
void Show::update(float) {
    if (_target) _target->setVisible(true);
}

Hide* Hide::create() { return finishCreate(new Hide(), true); }
Hide* Hide::clone() const { return create(); }
ActionInstant* Hide::reverse() const { return Show::create(); }
void Hide::update(float) {
    if (_target) _target->setVisible(false);
}

ToggleVisibility* ToggleVisibility::create() { return finishCreate(new ToggleVisibility(), true); }
ToggleVisibility* ToggleVisibility::clone() const { return create(); }
// Toggling twice restores the state, so the action is its own reverse.
ToggleVisibility* ToggleVisibility::reverse() const { return create(); }
void ToggleVisibility::update(float) {
    if (_target) _target->setVisible(!_target->isVisible());
}

Place* Place::create(const Vec2& position) {
    auto* action = new Place();
    action->_position = position;
    return finishCreate(action, true);
}
Place* Place::clone() const { return create(_position); }
void Place::update(float) {
    if (_target) _target->setPosition(_position);
}

CallFunc* CallFunc::create(std::function<void()> function) {
    auto* action = new CallFunc();
    action->_function = std::move(function);
    return finishCreate(action, true);
}
CallFunc* CallFunc::clone() const { return create(_function); }
// A callback can't be undone, so reversing runs the same one again.
CallFunc* CallFunc::reverse() const { return clone(); }
void CallFunc::update(float) {
    if (_function) _function();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> function) {
    auto* action = new CallFuncN();
    action->_function = std::move(function);
    return finishCreate(action, true);
}
CallFuncN* CallFuncN::clone() const { return create(_function); }
CallFuncN* CallFuncN::reverse() const { return clone(); }
void CallFuncN::update(float) {
    if (_function) _function(_target);
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* action = new RemoveSelf();
    action->_cleanup = cleanup;
    return finishCreate(action, true);
}
RemoveSelf* RemoveSelf::clone() const { return create(_cleanup); }
RemoveSelf* RemoveSelf::reverse() const { return clone(); }
void RemoveSelf::update(float) {
    if (_target) _target->removeFromParentAndCleanup(_cleanup);
}

}  // namespace engine
