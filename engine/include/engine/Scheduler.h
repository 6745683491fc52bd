#pragma once

#include <climits>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Ref.h"
#include "engine/RefPtr.h"

namespace engine {

class ActionManager;

// Drives per-frame updates (by priority, lower first) and keyed timers of targets, and ticks its own
// action manager first. A scheduler is ticked by calling update(dt), which the director does for the
// root one; another scheduler can be ticked by the root through
// `root->scheduleUpdate(other, priority, false)`, so the root's time scale slows it too.
//
// A target is any Ref (nodes, schedulers); it is not retained while scheduled, so a target must
// unschedule itself before it dies (Node does). During its callback a target is retained, so it may
// remove or release itself there.
//
// Bad input, and what happens:
// - Pausing a paused target, resuming a running one, unscheduling what is not scheduled: nothing.
// - Scheduling the same update target twice: the second call only changes the priority and pause
//   state. Scheduling the same timer key for a target again: the timer's timing is replaced.
// - A negative time scale or dt counts as 0. A null target or callback is ignored.
// - Changes made during a tick (scheduling, unscheduling, pausing) are safe; a newly scheduled
//   update or timer first runs in the next tick. An unscheduled callback (and what it captured)
//   goes at once between ticks, and at the end of the tick when unscheduled during one.
class Scheduler : public Ref {
public:
    static constexpr int PRIORITY_SYSTEM = INT_MIN;
    static constexpr unsigned REPEAT_FOREVER = UINT_MAX - 1;

    using Callback = std::function<void(float)>;
    // Targets by identity, not by address: a target freed while a set is held, and a new object
    // made at its address, are different members.
    using TargetSet = std::set<RefId>;

    // Autoreleased, like every factory's product; hold it in a RefPtr.
    static Scheduler* create();
    ~Scheduler() override;

    // One tick: scales dt, ticks the action manager, the updates by priority, then the timers.
    void update(float dt);

    void setTimeScale(float timeScale);
    float getTimeScale() const { return _timeScale; }
    ActionManager* getActionManager() const { return _actionManager.get(); }

    // --- per-frame updates -------------------------------------------------------------------------
    // Calls target->update(dt) every tick.
    template <typename T>
    void scheduleUpdate(T* target, int priority, bool paused) {
        scheduleUpdate(target, priority, paused, [target](float dt) { target->update(dt); });
    }
    void scheduleUpdate(Ref* target, int priority, bool paused, Callback update);
    void unscheduleUpdate(Ref* target);
    bool isUpdateScheduled(Ref* target) const;

    // --- timers ------------------------------------------------------------------------------------
    // Runs the callback every `interval` seconds (every tick when 0), first after `delay` when it is
    // above 0, else after one interval; repeat counts the runs after the first (REPEAT_FOREVER: no
    // end). The callback gets the time since its previous run: the interval (or the delay, for the
    // first run after one), or the tick's dt when the interval is 0.
    void schedule(Callback callback, Ref* target, float interval, unsigned repeat, float delay, bool paused,
                  const std::string& key);
    void schedule(Callback callback, Ref* target, float interval, bool paused, const std::string& key);
    void unschedule(const std::string& key, Ref* target);
    bool isScheduled(const std::string& key, const Ref* target) const;
    // Updates and timers of the target (not its actions); its pause state stays.
    void unscheduleAllForTarget(Ref* target);
    // Forgets the target entirely (updates, timers, actions, pause state): for targets that die.
    void removeTarget(Ref* target);
    // Every update and timer of every target, except ones at PRIORITY_SYSTEM.
    void unscheduleAll();

    // --- pausing -----------------------------------------------------------------------------------
    // Pausing a target pauses its updates, timers and actions together.
    void pauseTarget(Ref* target);
    void resumeTarget(Ref* target);
    bool isTargetPaused(Ref* target) const;
    // Pauses every target that is running now (updates, timers or actions) and returns exactly the
    // set of targets it paused: targets already paused are not in it, so a second call before the
    // resume returns nothing new (a caller that may pause twice keeps the union of the sets).
    TargetSet pauseAllTargets();
    // Resumes the given targets that this scheduler still holds; the others (moved away, or dead
    // since they were paused, even if a new target now lives at the same address) are skipped.
    void resumeTargets(const TargetSet& targets);

    // Moves every update, timer and action of the target to another scheduler, keeping their state.
    void moveTarget(Ref* target, Scheduler& other);

private:
    Scheduler();

    struct UpdateEntry;
    struct TimerEntry;
    struct TargetEntry;

    TargetEntry& targetEntry(Ref* target);
    TargetEntry* findTarget(const Ref* target) const;
    void insertUpdate(std::shared_ptr<UpdateEntry> entry);
    void purge();
    void dropTargetIfEmpty(Ref* target);

    float _timeScale = 1.f;
    std::unique_ptr<ActionManager> _actionManager;
    std::vector<std::shared_ptr<UpdateEntry>> _updates;  // sorted by priority, then arrival
    std::vector<std::shared_ptr<UpdateEntry>> _pendingUpdates;
    std::unordered_map<const Ref*, std::unique_ptr<TargetEntry>> _targets;
    std::vector<std::shared_ptr<TimerEntry>> _timers;  // in scheduling order
    int _ticking = 0;
    bool _needsPurge = false;
};

}  // namespace engine
