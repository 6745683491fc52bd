/*
 * Calls per-frame updates and keyed timers on behalf of Ref targets and drives an ActionManager
 * beside them. The lists own the entries through shared pointers, while the map from target to
 * TargetEntry points into them for lookup by target. Removing marks an entry dead and drops it
 * from its TargetEntry at once; purge() takes it out of the lists later, never during a tick,
 * because the loops in update() walk those lists by index. One tick runs actions first, then
 * updates by rising priority, then timers in the order they were added.
 */
#include "engine/Scheduler.h"

#include <algorithm>

#include "engine/ActionManager.h"
#include "engine/Node.h"

namespace engine {

namespace {

// Slack for rounding: frame times that add up to a hair less than the period still count as due,
// so a timer does not slip to the next frame.
constexpr float kTimerEpsilon = 1e-5f;

// Shared by a target's TargetEntry, its update and its timers, so one write pauses them all.
// Entries hold it by shared_ptr because a dead entry can outlast the TargetEntry.
struct TargetState {
    bool paused = false;
};

uint64_t nextUpdateOrder() {
    static uint64_t counter = 0;
    return ++counter;
}

Node* asNode(Ref* target) { return dynamic_cast<Node*>(target); }

}  // namespace

struct Scheduler::UpdateEntry {
    Ref* target = nullptr;
    int priority = 0;
    uint64_t order = 0;
    Callback callback;
    std::shared_ptr<TargetState> state;
    bool dead = false;

    // Outside a tick the callback goes at once (with whatever it holds); the slot goes at the next
    // purge. During a tick the callback may be the one running, so it stays until the purge.
    void kill(bool ticking) {
        dead = true;
        if (!ticking) callback = nullptr;
    }
};

struct Scheduler::TimerEntry {
    Ref* target = nullptr;
    std::string key;
    Callback callback;
    float interval = 0.f;
    float delay = 0.f;
    unsigned repeat = 0;
    double elapsed = 0.0;  // double: a long interval still comes due on its frame
    bool inDelay = false;
    unsigned runs = 0;
    std::shared_ptr<TargetState> state;
    bool dead = false;

    // Restarts the timer from zero, also when it is already running. Negative times become 0:
    // interval 0 means a run on each tick, delay 0 means the first run waits one interval.
    void setTiming(float anInterval, unsigned aRepeat, float aDelay) {
        interval = std::max(anInterval, 0.f);
        repeat = aRepeat;
        delay = std::max(aDelay, 0.f);
        elapsed = 0.0;
        runs = 0;
        inDelay = delay > 0.f;
    }
    // runs counts the first call too, so repeat is the number of extra ones: 0 gives one run, 2
    // gives three.
    bool finished() const { return repeat != REPEAT_FOREVER && runs > repeat; }
    void kill(bool ticking) {
        dead = true;
        if (!ticking) callback = nullptr;
    }

    // Runs the callback for every period that has passed; returns false once the timer is done.
    // The callback may kill the timer (dead) at any run.
    bool tick(float dt) {
        elapsed += dt;
        // Every-tick mode: the callback gets all the time gathered, including what a delay left
        // over. With delay 0.5, interval 0 and ticks of 0.6, the first run gets 0.5 and the second
        // 0.1 + 0.6 = 0.7.
        if (interval <= 0.f && !inDelay) {
            float passed = static_cast<float>(elapsed);
            elapsed = 0.0;
            ++runs;
            Callback run = callback;  // the callback may replace itself
            run(passed);
            return !dead && !finished();
        }
        // Catches up on a long frame: with interval 0.1 and dt 0.35 the callback runs three times
        // with 0.1, and 0.05 stays for the next tick. If the callback pauses the target, the
        // unspent time is kept until it resumes.
        while (!dead && !state->paused) {  // the callback may pause its own target
            float period = inDelay ? delay : interval;
            if (elapsed < period - kTimerEpsilon) break;
            // The slack can let a period run slightly early, which would leave a negative rest; it
            // is cut to 0.
            elapsed = std::max(elapsed - period, 0.0);
            inDelay = false;
            ++runs;
            Callback run = callback;
            run(period);
            if (finished()) return false;
            if (interval <= 0.f) break;  // after a delay: every tick from the next one
        }
        return !dead;
    }
};

struct Scheduler::TargetEntry {
    RefId id;  // read while the target is known to be alive (it registers itself)
    std::shared_ptr<TargetState> state = std::make_shared<TargetState>();
    UpdateEntry* update = nullptr;
    std::vector<TimerEntry*> timers;
};

Scheduler* Scheduler::create() {
    auto* scheduler = new Scheduler();
    scheduler->autorelease();
    return scheduler;
}

Scheduler::Scheduler() : _actionManager(std::make_unique<ActionManager>()) {}

Scheduler::~Scheduler() = default;

void Scheduler::setTimeScale(float timeScale) { _timeScale = timeScale > 0.f ? timeScale : 0.f; }

Scheduler::TargetEntry& Scheduler::targetEntry(Ref* target) {
    auto& slot = _targets[target];
    if (!slot) {
        slot = std::make_unique<TargetEntry>();
        slot->id = target->getId();
    }
    return *slot;
}

Scheduler::TargetEntry* Scheduler::findTarget(const Ref* target) const {
    auto it = _targets.find(target);
    return it == _targets.end() ? nullptr : it->second.get();
}

// A paused entry stays even when nothing is scheduled, since it is where a later schedule finds
// the pause.
void Scheduler::dropTargetIfEmpty(Ref* target) {
    TargetEntry* entry = findTarget(target);
    if (entry && !entry->update && entry->timers.empty() && !entry->state->paused) _targets.erase(target);
}

// --- updates ---------------------------------------------------------------------------------------

void Scheduler::insertUpdate(std::shared_ptr<UpdateEntry> entry) {
    // upper_bound puts a newcomer behind entries of equal priority, so these run in the order they
    // were inserted: adding 0 to -1, 0, 5 gives -1, 0, 0, 5 with the new one third.
    auto it = std::upper_bound(_updates.begin(), _updates.end(), entry,
                               [](const std::shared_ptr<UpdateEntry>& a, const std::shared_ptr<UpdateEntry>& b) {
                                   return a->priority < b->priority;
                               });
    _updates.insert(it, std::move(entry));
}

// The paused argument counts only for a target without an entry; a known one keeps its present
// state. Asking again with the same priority leaves the existing callback in place, while another
// priority retires the old entry and makes a new one, as the list is sorted by it.
void Scheduler::scheduleUpdate(Ref* target, int priority, bool paused, Callback update) {
    if (!target || !update) return;
    bool known = findTarget(target) != nullptr;
    TargetEntry& entry = targetEntry(target);
    if (!known) entry.state->paused = paused;
    if (entry.update) {
        if (entry.update->priority == priority) return;
        entry.update->kill(_ticking > 0);
        _needsPurge = true;
    }
    auto u = std::make_shared<UpdateEntry>();
    u->target = target;
    u->priority = priority;
    u->order = nextUpdateOrder();
    u->callback = std::move(update);
    u->state = entry.state;
    entry.update = u.get();
    // Inserting now could shift the list under the loop in update() and run an entry twice, so a
    // new update waits and first runs in a later tick.
    if (_ticking > 0) {
        _pendingUpdates.push_back(std::move(u));
    } else {
        insertUpdate(std::move(u));
    }
}

void Scheduler::unscheduleUpdate(Ref* target) {
    TargetEntry* entry = findTarget(target);
    if (!entry || !entry->update) return;
    entry->update->kill(_ticking > 0);
    entry->update = nullptr;
    _needsPurge = true;
    dropTargetIfEmpty(target);
}

bool Scheduler::isUpdateScheduled(Ref* target) const {
    TargetEntry* entry = findTarget(target);
    return entry && entry->update;
}

// --- timers ----------------------------------------------------------------------------------------

void Scheduler::schedule(Callback callback, Ref* target, float interval, unsigned repeat, float delay, bool paused,
                         const std::string& key) {
    if (!target || !callback) return;
    bool known = findTarget(target) != nullptr;
    TargetEntry& entry = targetEntry(target);
    if (!known) entry.state->paused = paused;
    for (TimerEntry* timer : entry.timers) {
        if (timer->key == key) {
            timer->callback = std::move(callback);
            timer->setTiming(interval, repeat, delay);
            return;
        }
    }
    auto timer = std::make_shared<TimerEntry>();
    timer->target = target;
    timer->key = key;
    timer->callback = std::move(callback);
    timer->setTiming(interval, repeat, delay);
    timer->state = entry.state;
    entry.timers.push_back(timer.get());
    _timers.push_back(std::move(timer));
}

void Scheduler::schedule(Callback callback, Ref* target, float interval, bool paused, const std::string& key) {
    schedule(std::move(callback), target, interval, REPEAT_FOREVER, 0.f, paused, key);
}

void Scheduler::unschedule(const std::string& key, Ref* target) {
    TargetEntry* entry = findTarget(target);
    if (!entry) return;
    auto it = std::find_if(entry->timers.begin(), entry->timers.end(),
                           [&](const TimerEntry* t) { return t->key == key; });
    if (it == entry->timers.end()) return;
    (*it)->kill(_ticking > 0);
    entry->timers.erase(it);
    _needsPurge = true;
    dropTargetIfEmpty(target);
}

bool Scheduler::isScheduled(const std::string& key, const Ref* target) const {
    TargetEntry* entry = findTarget(target);
    if (!entry) return false;
    return std::any_of(entry->timers.begin(), entry->timers.end(),
                       [&](const TimerEntry* t) { return t->key == key; });
}

void Scheduler::unscheduleAllForTarget(Ref* target) {
    TargetEntry* entry = findTarget(target);
    if (!entry) return;
    if (entry->update) entry->update->kill(_ticking > 0);
    entry->update = nullptr;
    for (TimerEntry* timer : entry->timers) timer->kill(_ticking > 0);
    entry->timers.clear();
    _needsPurge = true;
    dropTargetIfEmpty(target);
}

// Forgets the target wholly, its pause included, which unscheduleAllForTarget() leaves standing.
// The target must still be alive for the Node check.
void Scheduler::removeTarget(Ref* target) {
    unscheduleAllForTarget(target);
    _targets.erase(target);
    if (Node* node = asNode(target)) _actionManager->removeAllActionsFromTarget(node);
}

// Spares updates at PRIORITY_SYSTEM, but not timers, and leaves actions alone. Targets are copied
// out first because dropTargetIfEmpty() erases from the map that would be walked.
void Scheduler::unscheduleAll() {
    std::vector<Ref*> targets;
    targets.reserve(_targets.size());
    for (auto& [target, entry] : _targets) targets.push_back(const_cast<Ref*>(target));
    for (Ref* target : targets) {
        TargetEntry* entry = findTarget(target);
        if (!entry) continue;
        if (entry->update && entry->update->priority != PRIORITY_SYSTEM) {
            entry->update->kill(_ticking > 0);
            entry->update = nullptr;
        }
        for (TimerEntry* timer : entry->timers) timer->kill(_ticking > 0);
        entry->timers.clear();
        dropTargetIfEmpty(target);
    }
    _needsPurge = true;
}

// --- pausing ---------------------------------------------------------------------------------------

void Scheduler::pauseTarget(Ref* target) {
    if (!target) return;
    // Makes an entry even when nothing is scheduled, so that a later schedule starts paused.
    targetEntry(target).state->paused = true;
    if (Node* node = asNode(target)) _actionManager->pauseTarget(node);
}

void Scheduler::resumeTarget(Ref* target) {
    if (!target) return;
    if (TargetEntry* entry = findTarget(target)) {
        entry->state->paused = false;
        dropTargetIfEmpty(target);
    }
    if (Node* node = asNode(target)) _actionManager->resumeTarget(node);
}

bool Scheduler::isTargetPaused(Ref* target) const {
    if (TargetEntry* entry = findTarget(target)) return entry->state->paused;
    if (Node* node = asNode(target)) return _actionManager->isTargetPaused(node);
    return false;
}

// Pauses what is running now and returns just those ids, so resumeTargets() does not wake targets
// that were paused before. The list is gathered first because pauseTarget() may add to the map.
Scheduler::TargetSet Scheduler::pauseAllTargets() {
    std::vector<Ref*> paused;
    for (auto& [target, entry] : _targets) {
        if (!entry->state->paused && (entry->update || !entry->timers.empty())) {
            paused.push_back(const_cast<Ref*>(target));
        }
    }
    for (Node* node : _actionManager->getTargets()) {
        if (!_actionManager->isTargetPaused(node) && !isTargetPaused(node)) paused.push_back(node);
    }
    TargetSet ids;
    for (Ref* target : paused) {
        pauseTarget(target);
        ids.insert(target->getId());
    }
    return ids;
}

void Scheduler::resumeTargets(const TargetSet& targets) {
    // Only targets this scheduler holds now are alive to be asked who they are; the set names the
    // ones to resume by identity, so a newcomer at a freed target's address is not among them.
    if (targets.empty()) return;
    std::vector<Ref*> resumed;
    for (auto& [target, entry] : _targets) {
        if (targets.count(entry->id)) resumed.push_back(const_cast<Ref*>(target));
    }
    for (Node* node : _actionManager->getTargets()) {
        if (!findTarget(node) && targets.count(node->getId())) resumed.push_back(node);
    }
    for (Ref* target : resumed) resumeTarget(target);
}

// --- moving ----------------------------------------------------------------------------------------

void Scheduler::moveTarget(Ref* target, Scheduler& other) {
    if (&other == this || !target) return;
    TargetEntry* entry = findTarget(target);
    if (entry) {
        bool paused = entry->state->paused;
        bool otherKnew = other.findTarget(target) != nullptr;
        TargetEntry& moved = other.targetEntry(target);
        // The pause goes along only when the other scheduler has no entry yet; otherwise its own
        // flag stays.
        if (!otherKnew) moved.state->paused = paused;
        if (entry->update) other.scheduleUpdate(target, entry->update->priority, paused, entry->update->callback);
        for (TimerEntry* timer : entry->timers) {
            other.schedule(timer->callback, target, timer->interval, timer->repeat, timer->delay, paused, timer->key);
            // schedule() starts a timer from zero, so the progress is copied over afterwards: a
            // timer 3 s into an interval of 5 s still has 2 s to go.
            TargetEntry* dest = other.findTarget(target);
            auto copy = std::find_if(dest->timers.begin(), dest->timers.end(),
                                     [&](const TimerEntry* t) { return t->key == timer->key; });
            if (copy == dest->timers.end()) continue;
            (*copy)->elapsed = timer->elapsed;
            (*copy)->runs = timer->runs;
            (*copy)->inDelay = timer->inDelay;
        }
        unscheduleAllForTarget(target);
        _targets.erase(target);
    }
    if (Node* node = asNode(target)) _actionManager->moveTarget(node, *other._actionManager);
}

// --- ticking ---------------------------------------------------------------------------------------

void Scheduler::update(float dt) {
    if (!(dt > 0.f)) dt = 0.f;
    dt *= _timeScale;
    // A callback may drop the last outside reference to this scheduler; self keeps it until the
    // tick ends.
    RefPtr<Scheduler> self(this);
    purge();  // what was unscheduled between ticks: dropped here, once, not on every removal
    ++_ticking;

    _actionManager->update(dt);

    for (size_t i = 0; i < _updates.size(); ++i) {
        UpdateEntry* entry = _updates[i].get();
        // Tested before the target is touched: the target of a dead entry may no longer exist.
        if (entry->dead || entry->state->paused) continue;
        RefPtr<Ref> hold(entry->target);
        // The callback may unschedule itself: keep the function alive while it runs.
        std::shared_ptr<UpdateEntry> keep = _updates[i];
        entry->callback(dt);
    }

    // Timers added by an action or update above are within this count and tick in this frame;
    // those added by a timer callback wait for the next.
    size_t timerCount = _timers.size();
    for (size_t i = 0; i < timerCount; ++i) {
        std::shared_ptr<TimerEntry> timer = _timers[i];
        if (timer->dead || timer->state->paused) continue;
        RefPtr<Ref> hold(timer->target);
        // A timer whose callback unscheduled it is dead already; looking it up by key here could
        // remove a new timer the callback made under that key.
        if (!timer->tick(dt) && !timer->dead) unschedule(timer->key, timer->target);
    }

    --_ticking;
    if (_ticking == 0) {
        for (auto& pending : _pendingUpdates) {
            if (!pending->dead) insertUpdate(std::move(pending));
        }
        _pendingUpdates.clear();
        purge();
    }
}

// Skipped during a tick, when erasing would shift indexes and could free the callback that is
// running.
void Scheduler::purge() {
    if (!_needsPurge || _ticking > 0) return;
    _updates.erase(std::remove_if(_updates.begin(), _updates.end(), [](const auto& u) { return u->dead; }),
                   _updates.end());
    _timers.erase(std::remove_if(_timers.begin(), _timers.end(), [](const auto& t) { return t->dead; }),
                  _timers.end());
    _needsPurge = false;
}

}  // namespace engine
