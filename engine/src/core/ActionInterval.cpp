/*
 * Runs actions that last: single changes to a node such as moving, scaling, turning, fading,
 * tinting and blinking, and composites that run other actions in order, together or repeatedly.
 * step adds up time, turns it into progress from 0 to 1 and calls update; Sequence, Spawn and
 * Repeat turn that progress back into time and give each child its own share through update. The
 * order is startWithTarget, updates, then stop, and start values are read from the node at the
 * start. A child may stop its parent during update, which clears _target, so composites check it
 * before going on.
 */
#include "engine/ActionInterval.h"

#include <algorithm>
#include <cmath>

#include "engine/Factory.h"
#include "engine/Node.h"

namespace engine {

namespace {

// Slack for float rounding, so sums that fall just short of a duration still count as its end.
constexpr float kEps = ActionInterval::TIME_EPSILON;

uint8_t lerpByte(uint8_t from, uint8_t to, float t) {
    // Worked out in float since the difference can be negative, and clamped because eased progress
    // can pass 1: from 0 to 255 at 1.1 gives about 280, cut to 255.
    float v = static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * t;
    return static_cast<uint8_t>(std::clamp(std::lround(v), 0l, 255l));
}

std::vector<FiniteTimeAction*> withoutNulls(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<FiniteTimeAction*> out;
    for (FiniteTimeAction* a : actions) {
        if (a) out.push_back(a);
    }
    return out;
}

template <typename T>
std::vector<FiniteTimeAction*> rawList(const std::vector<RefPtr<T>>& list) {
    std::vector<FiniteTimeAction*> out;
    for (const auto& a : list) out.push_back(a.get());
    return out;
}

}  // namespace

// --- ActionInterval --------------------------------------------------------------------------------

bool ActionInterval::initWithDuration(float duration) {
    // Negative durations become 0, and so does NaN, as it fails the comparison.
    _duration = duration > 0.f ? duration : 0.f;
    _elapsed = 0.0;
    return true;
}

float ActionInterval::progressFor(double elapsed) const {
    // A zero duration is finished at once, which also keeps the division below from dividing by 0.
    // With duration 2, elapsed 0.5 gives 0.25.
    if (_duration <= 0.f || elapsed >= _duration - kEps) return 1.f;
    return static_cast<float>(std::max(elapsed / _duration, 0.0));
}

// _started makes sure an action of no duration gets one update before it counts as done.
bool ActionInterval::isDone() const { return _elapsed >= _duration - kEps && _started; }

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _elapsed = 0.0;
    _started = false;
}

void ActionInterval::step(float dt) {
    _started = true;
    // Time doesn't run backwards: a negative dt counts as 0.
    _elapsed += dt > 0.f ? dt : 0.f;
    update(progressFor(_elapsed));
}

// --- Sequence --------------------------------------------------------------------------------------

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* sequence = new Sequence();
    return finishCreate(sequence, sequence->initWithActions(actions));
}

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

bool Sequence::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<FiniteTimeAction*> list = withoutNulls(actions);
    // An empty list, or one of nulls only, fails the init.
    if (list.empty()) return false;
    float end = 0.f;
    for (FiniteTimeAction* action : list) {
        _actions.emplace_back(action);
        // _ends holds running totals, so durations 1, 0 and 2 give ends 1, 1 and 3.
        end += action->getDuration();
        _ends.push_back(end);
    }
    return ActionInterval::initWithDuration(end);
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    // Each child is cloned, since its progress and start values belong to one run at a time.
    for (const auto& a : _actions) copies.push_back(a->clone());
    return create(copies);
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (auto it = _actions.rbegin(); it != _actions.rend(); ++it) {
        FiniteTimeAction* r = (*it)->reverse();
        // One child without a reverse makes the whole sequence irreversible, rather than dropping
        // a part of it.
        if (!r) return nullptr;
        reversed.push_back(r);
    }
    return create(reversed);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Children aren't started here but when their turn comes, so each reads the node as the one
    // before it left it.
    _current = 0;
    _currentStarted = false;
}

void Sequence::stop() {
    // Earlier children were stopped as they finished and later ones haven't started, so only the
    // current one may need it.
    if (_current < _actions.size() && _currentStarted) _actions[_current]->stop();
    _currentStarted = false;
    ActionInterval::stop();
}

void Sequence::update(float t) {
    Node* target = _target;
    if (!target) return;
    float time = t >= 1.f ? _duration : t * _duration;
    // Loops so that one long step finishes every child it passes. With ends 1, 1 and 3, t = 0.5 is
    // time 1.5: the first two get update(1) and stop, the third gets (1.5 - 1) / 2 = 0.25.
    // _current only grows during a run, so progress that dips back doesn't replay finished
    // children.
    while (_current < _actions.size()) {
        FiniteTimeAction* action = _actions[_current].get();
        float start = _current == 0 ? 0.f : _ends[_current - 1];
        float end = _ends[_current];
        if (!_currentStarted) {
            action->startWithTarget(target);
            _currentStarted = true;
        }
        // t >= 1 ends every remaining child whatever rounding did to the totals.
        if (time >= end - kEps || t >= 1.f) {
            action->update(1.f);
            if (!_target) return;  // the action stopped this sequence (its node was cleaned up)
            action->stop();
            ++_current;
            _currentStarted = false;
            continue;
        }
        float length = end - start;
        action->update(length > 0.f ? (time - start) / length : 1.f);
        return;
    }
}

// --- Spawn -----------------------------------------------------------------------------------------

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* spawn = new Spawn();
    return finishCreate(spawn, spawn->initWithActions(actions));
}

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

bool Spawn::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<FiniteTimeAction*> list = withoutNulls(actions);
    if (list.empty()) return false;
    // All children start together, so the spawn lasts as long as its longest one.
    float longest = 0.f;
    for (FiniteTimeAction* action : list) {
        _actions.emplace_back(action);
        longest = std::max(longest, action->getDuration());
    }
    _finished.assign(_actions.size(), false);
    return ActionInterval::initWithDuration(longest);
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (const auto& a : _actions) copies.push_back(a->clone());
    return create(copies);
}

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (const auto& a : _actions) {
        FiniteTimeAction* r = a->reverse();
        if (!r) return nullptr;
        reversed.push_back(r);
    }
    return create(reversed);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _finished.assign(_actions.size(), false);
    // All start before the first update, so none reads its start values after a sibling's update.
    for (auto& action : _actions) action->startWithTarget(target);
}

void Spawn::stop() {
    for (size_t i = 0; i < _actions.size(); ++i) {
        // update has already stopped finished children; the flag keeps a child from being stopped
        // twice.
        if (!_finished[i]) _actions[i]->stop();
        _finished[i] = true;
    }
    ActionInterval::stop();
}

void Spawn::update(float t) {
    if (!_target) return;
    float time = t >= 1.f ? _duration : t * _duration;
    for (size_t i = 0; i < _actions.size(); ++i) {
        if (_finished[i]) continue;
        FiniteTimeAction* action = _actions[i].get();
        // Progress is scaled to each child: in a spawn of 2 seconds, a child of 1 second is at 0.5
        // when t is 0.25 and ends when t reaches 0.5.
        float length = action->getDuration();
        if (t >= 1.f || time >= length - kEps) {
            action->update(1.f);
            // The child's update may have stopped this spawn, and stop has then dealt with every
            // child already.
            if (!_target) return;
            _finished[i] = true;
            action->stop();
        } else {
            action->update(length > 0.f ? time / length : 1.f);
            if (!_target) return;
        }
    }
}

// --- Repeat ----------------------------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    auto* repeat = new Repeat();
    return finishCreate(repeat, repeat->initWithAction(action, times));
}

bool Repeat::initWithAction(FiniteTimeAction* action, unsigned times) {
    if (!action) return false;
    _inner = action;
    _times = times;
    // With times 0 the duration is 0 and update runs no pass.
    return ActionInterval::initWithDuration(action->getDuration() * static_cast<float>(times));
}

Repeat* Repeat::clone() const { return create(_inner->clone(), _times); }

Repeat* Repeat::reverse() const {
    FiniteTimeAction* r = _inner->reverse();
    return r ? create(r, _times) : nullptr;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _completed = 0;
    _innerStarted = false;
}

void Repeat::stop() {
    if (_innerStarted) _inner->stop();
    _innerStarted = false;
    ActionInterval::stop();
}

void Repeat::update(float t) {
    Node* target = _target;
    if (!target) return;
    float length = _inner->getDuration();
    float time = t >= 1.f ? _duration : t * _duration;
    // With a length of 2 and three passes, t = 0.5 is time 3: the first pass ends at 2 and the
    // second gets (3 - 2) / 2 = 0.5. Several passes can end in one step.
    while (_completed < _times) {
        if (!_innerStarted) {
            // Each pass starts the inner action afresh, so a relative move goes on from where the
            // last pass ended.
            _inner->startWithTarget(target);
            _innerStarted = true;
        }
        float passEnd = static_cast<float>(_completed + 1) * length;
        // An inner action of no length completes all its passes in one update; testing it first
        // also keeps the division below away from 0.
        bool passDone = length <= 0.f || t >= 1.f || time >= passEnd - kEps;
        if (!passDone) {
            _inner->update((time - static_cast<float>(_completed) * length) / length);
            return;
        }
        _inner->update(1.f);
        if (!_target) return;
        _inner->stop();
        _innerStarted = false;
        ++_completed;
    }
}

// --- RepeatForever ---------------------------------------------------------------------------------

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    auto* repeat = new RepeatForever();
    return finishCreate(repeat, repeat->initWithAction(action));
}

bool RepeatForever::initWithAction(FiniteTimeAction* action) {
    if (!action) return false;
    _inner = action;
    return ActionInterval::initWithDuration(action->getDuration());
}

RepeatForever* RepeatForever::clone() const { return create(_inner->clone()); }

RepeatForever* RepeatForever::reverse() const {
    FiniteTimeAction* r = _inner->reverse();
    return r ? create(r) : nullptr;
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void RepeatForever::stop() {
    _inner->stop();
    ActionInterval::stop();
}

void RepeatForever::step(float dt) {
    Node* target = _target;
    if (!target) return;
    // The inner action keeps its own time here; the base step isn't called, so _elapsed of this
    // object doesn't advance.
    _inner->step(dt);
    if (!_target || !_inner->isDone()) return;
    // Time past the end of a pass carries into the next; an inner action of no duration runs once
    // per step.
    float over = 0.f;
    auto* interval = dynamic_cast<ActionInterval*>(_inner.get());
    // Read before the restart, which sets the elapsed time back to 0. With duration 1 and elapsed
    // 1.25, the next pass begins at 0.25; a surplus of more than a pass is worked off over later
    // steps.
    if (interval && interval->getDuration() > 0.f) over = interval->getElapsed() - interval->getDuration();
    _inner->stop();
    _inner->startWithTarget(target);
    if (over > kEps) _inner->step(over);
}

// --- DelayTime -------------------------------------------------------------------------------------

DelayTime* DelayTime::create(float duration) {
    auto* delay = new DelayTime();
    return finishCreate(delay, delay->initWithDuration(duration));
}
DelayTime* DelayTime::clone() const { return create(_duration); }
// A wait is the same backwards, so the reverse is a plain copy.
DelayTime* DelayTime::reverse() const { return create(_duration); }

// --- MoveBy / MoveTo -------------------------------------------------------------------------------

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* move = new MoveBy();
    return finishCreate(move, move->initWithDuration(duration, delta));
}

bool MoveBy::initWithDuration(float duration, const Vec2& delta) {
    _delta = delta;
    return ActionInterval::initWithDuration(duration);
}

MoveBy* MoveBy::clone() const { return create(_duration, _delta); }
MoveBy* MoveBy::reverse() const { return create(_duration, -_delta); }

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startPosition = _previousPosition = target->getPosition();
}

void MoveBy::update(float t) {
    if (!_target) return;
    // Moves made by others since the last step shift the path, so simultaneous moves add up.
    Vec2 current = _target->getPosition();
    // With delta 10 the node stands at 5 at t = 0.5. If another action takes it to 8, the start
    // moves from 0 to 3 and the end from 10 to 13.
    _startPosition += current - _previousPosition;
    Vec2 next = _startPosition + _delta * t;
    _target->setPosition(next);
    _previousPosition = next;
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* move = new MoveTo();
    move->_endPosition = position;
    // The delta stays zero until the start, because it depends on where the node is then.
    return finishCreate(move, move->MoveBy::initWithDuration(duration, Vec2()));
}

MoveTo* MoveTo::clone() const { return create(_duration, _endPosition); }

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // From here MoveBy::update does the work, so moves by others shift this end point as well.
    _delta = _endPosition - target->getPosition();
}

// --- ScaleTo / ScaleBy -----------------------------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* scale = new ScaleTo();
    return finishCreate(scale, scale->initWithDuration(duration, scaleX, scaleY));
}

bool ScaleTo::initWithDuration(float duration, float scaleX, float scaleY) {
    _endScaleX = scaleX;
    _endScaleY = scaleY;
    return ActionInterval::initWithDuration(duration);
}

ScaleTo* ScaleTo::clone() const { return create(_duration, _endScaleX, _endScaleY); }

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startScaleX = target->getScaleX();
    _startScaleY = target->getScaleY();
    _deltaX = _endScaleX - _startScaleX;
    _deltaY = _endScaleY - _startScaleY;
}

void ScaleTo::update(float t) {
    if (_target) _target->setScale(_startScaleX + _deltaX * t, _startScaleY + _deltaY * t);
}

ScaleBy* ScaleBy::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    auto* scale = new ScaleBy();
    return finishCreate(scale, scale->initWithDuration(duration, scaleX, scaleY));
}

ScaleBy* ScaleBy::clone() const { return create(_duration, _endScaleX, _endScaleY); }

ScaleBy* ScaleBy::reverse() const {
    // A factor of 0 has no inverse. Otherwise 2 turns into 0.5, which undoes it.
    if (_endScaleX == 0.f || _endScaleY == 0.f) return nullptr;
    return create(_duration, 1.f / _endScaleX, 1.f / _endScaleY);
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // The end values are factors here, so the deltas set by ScaleTo are replaced: from scale 3
    // with factor 2 the delta is 3 and the scale ends at 6.
    _deltaX = _startScaleX * _endScaleX - _startScaleX;
    _deltaY = _startScaleY * _endScaleY - _startScaleY;
}

// --- RotateTo / RotateBy ---------------------------------------------------------------------------

RotateTo* RotateTo::create(float duration, float degrees) {
    auto* rotate = new RotateTo();
    rotate->_end = degrees;
    return finishCreate(rotate, rotate->initWithDuration(duration));
}

RotateTo* RotateTo::clone() const { return create(_duration, _end); }

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getRotation();
    // Turns the short way. From 350 to 10 the difference is -340, which becomes +20, so the node
    // heads for 370; update then sets 10 itself at the end.
    float delta = std::fmod(_end - _start, 360.f);
    if (delta > 180.f) delta -= 360.f;
    if (delta < -180.f) delta += 360.f;
    _delta = delta;
}

void RotateTo::update(float t) {
    if (!_target) return;
    // Land exactly on the requested angle at the end.
    _target->setRotation(t >= 1.f ? _end : _start + _delta * t);
}

RotateBy* RotateBy::create(float duration, float degrees) {
    auto* rotate = new RotateBy();
    // Kept as given, so 720 makes two full turns, unlike RotateTo.
    rotate->_delta = degrees;
    return finishCreate(rotate, rotate->initWithDuration(duration));
}

RotateBy* RotateBy::clone() const { return create(_duration, _delta); }
RotateBy* RotateBy::reverse() const { return create(_duration, -_delta); }

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getRotation();
}

void RotateBy::update(float t) {
    if (_target) _target->setRotation(_start + _delta * t);
}

// --- Fades -----------------------------------------------------------------------------------------

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* fade = new FadeTo();
    return finishCreate(fade, fade->initWithDuration(duration, opacity));
}

bool FadeTo::initWithDuration(float duration, uint8_t opacity) {
    _toOpacity = opacity;
    return ActionInterval::initWithDuration(duration);
}

FadeTo* FadeTo::clone() const { return create(_duration, _toOpacity); }

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The fade begins from the opacity the node has now, so FadeIn need not begin at 0.
    _fromOpacity = target->getOpacity();
}

void FadeTo::update(float t) {
    if (_target) _target->setOpacity(lerpByte(_fromOpacity, _toOpacity, t));
}

FadeIn* FadeIn::create(float duration) {
    auto* fade = new FadeIn();
    return finishCreate(fade, fade->initWithDuration(duration, 255));
}
FadeIn* FadeIn::clone() const { return create(_duration); }
// Fades to 0 and not to the opacity the fade in began with.
FadeTo* FadeIn::reverse() const { return FadeOut::create(_duration); }

FadeOut* FadeOut::create(float duration) {
    auto* fade = new FadeOut();
    return finishCreate(fade, fade->initWithDuration(duration, 0));
}
FadeOut* FadeOut::clone() const { return create(_duration); }
FadeTo* FadeOut::reverse() const { return FadeIn::create(_duration); }

// --- Tints -----------------------------------------------------------------------------------------

TintTo* TintTo::create(float duration, const Color3B& color) {
    auto* tint = new TintTo();
    tint->_to = color;
    return finishCreate(tint, tint->initWithDuration(duration));
}

TintTo* TintTo::create(float duration, uint8_t r, uint8_t g, uint8_t b) {
    return create(duration, Color3B(r, g, b));
}

TintTo* TintTo::clone() const { return create(_duration, _to); }

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _from = target->getColor();
}

void TintTo::update(float t) {
    if (!_target) return;
    _target->setColor(
        Color3B(lerpByte(_from.r, _to.r, t), lerpByte(_from.g, _to.g, t), lerpByte(_from.b, _to.b, t)));
}

TintBy* TintBy::create(float duration, int16_t deltaR, int16_t deltaG, int16_t deltaB) {
    auto* tint = new TintBy();
    tint->_dr = deltaR;
    tint->_dg = deltaG;
    tint->_db = deltaB;
    return finishCreate(tint, tint->initWithDuration(duration));
}

TintBy* TintBy::clone() const { return create(_duration, _dr, _dg, _db); }

TintBy* TintBy::reverse() const {
    return create(_duration, static_cast<int16_t>(-_dr), static_cast<int16_t>(-_dg), static_cast<int16_t>(-_db));
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _from = target->getColor();
}

void TintBy::update(float t) {
    if (!_target) return;
    auto channel = [t](uint8_t from, int16_t delta) {
        // Computed from the starting colour each time, so clipping doesn't build up: 200 with
        // delta 100 ends at 255 instead of 300. The reverse then starts at 255 and ends at 155,
        // not 200.
        long v = std::lround(static_cast<float>(from) + static_cast<float>(delta) * t);
        return static_cast<uint8_t>(std::clamp(v, 0l, 255l));
    };
    _target->setColor(Color3B(channel(_from.r, _dr), channel(_from.g, _dg), channel(_from.b, _db)));
}

// --- Blink -----------------------------------------------------------------------------------------

Blink* Blink::create(float duration, unsigned times) {
    auto* blink = new Blink();
    blink->_times = times;
    return finishCreate(blink, blink->initWithDuration(duration));
}

Blink* Blink::clone() const { return create(_duration, _times); }
Blink* Blink::reverse() const { return clone(); }

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _originalVisible = target->isVisible();
}

void Blink::stop() {
    // Restores visibility even when stopped halfway, and must come before the base stop, which
    // clears _target.
    if (_target) _target->setVisible(_originalVisible);
    ActionInterval::stop();
}

void Blink::update(float t) {
    if (!_target || _times == 0) return;
    if (t >= 1.f) {
        _target->setVisible(_originalVisible);
        return;
    }
    // A small bias puts a step that lands on a boundary on the later side of it.
    float position = t * static_cast<float>(_times) + 1e-4f;
    // Each blink is hidden for its first half and visible for its second. With two blinks, t = 0.3
    // gives position 0.6 and shows the node, and t = 0.6 gives 1.2 and hides it.
    float phase = position - std::floor(position);
    _target->setVisible(phase >= 0.5f);
}

// --- Speed -----------------------------------------------------------------------------------------

Speed* Speed::create(ActionInterval* action, float speed) {
    if (!action) return nullptr;
    auto* s = new Speed();
    s->_inner = action;
    s->setSpeed(speed);
    return finishCreate(s, true);
}

Speed* Speed::clone() const { return create(_inner->clone(), _speed); }

Speed* Speed::reverse() const {
    ActionInterval* r = _inner->reverse();
    return r ? create(r, _speed) : nullptr;
}

// There's no clock of its own, so the inner action decides when it ends.
bool Speed::isDone() const { return _inner->isDone(); }

void Speed::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _inner->startWithTarget(target);
}

void Speed::stop() {
    _inner->stop();
    Action::stop();
}

void Speed::step(float dt) {
    // At speed 2 a dt of 0.1 becomes 0.2. An inner action using ActionInterval::step treats a
    // negative product as 0 and stands still.
    if (_target) _inner->step(dt * _speed);
}

}  // namespace engine
