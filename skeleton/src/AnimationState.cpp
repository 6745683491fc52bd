#include "skel/AnimationState.h"

#include <algorithm>
#include <cmath>

#include "skel/Skeleton.h"
#include "skel/SkeletonData.h"

namespace skel {

namespace {

constexpr int MAX_PASSES = 1000;  // one frame never reports more loops than this

// Splits the track time from `last` to `now` into passes of the animation. fn(from, to, pass,
// completed): animation times with from < t <= to (from < 0 takes in t = 0). A pass that begins
// exactly at `now` is begun: its keys at 0 are shown and reported there.
template <typename Fn>
void forEachPass(const TrackEntry& e, double last, double now, Fn&& fn) {
    const double duration = e.animation->duration();
    if (duration <= 0.0) {
        if (last < 0.0) fn(-1.0, 0.0, 0, true);
        return;
    }
    if (!e.loop) {
        if (last >= duration) return;
        double from = last < 0.0 ? -1.0 : last;
        double to = std::min(now, duration);
        bool completed = now >= duration;
        if (to > from || completed) fn(from, to, 0, completed);
        return;
    }
    long first = last < 0.0 ? 0 : static_cast<long>(std::floor(last / duration));
    long lastPass = static_cast<long>(std::floor(now / duration));
    if (lastPass - first > MAX_PASSES) first = lastPass - MAX_PASSES;
    for (long p = first; p <= lastPass; ++p) {
        double start = static_cast<double>(p) * duration;
        double from = (p == first && last >= 0.0 && last >= start) ? last - start : -1.0;
        double to = std::min(now - start, duration);
        fn(from, to, static_cast<int>(p), p < lastPass);
    }
}

// The animated translation of a bone at an animation time (zero before its first key).
engine::Vec2 translationAt(const BoneTimeline* t, double time) {
    float v[2] = {0.f, 0.f};
    if (t && !t->sample(time, v)) {
        v[0] = 0.f;
        v[1] = 0.f;
    }
    return {v[0], v[1]};
}

// How far an entry has mixed in, 0 to 1.
float mixFraction(const TrackEntry& e) {
    return e.mixDuration > 0.0 ? static_cast<float>(std::min(1.0, e.mixTime / e.mixDuration)) : 1.f;
}

}  // namespace

double TrackEntry::animationTime() const {
    const double duration = animation->duration();
    if (loop) return duration > 0.0 ? std::fmod(trackTime, duration) : 0.0;
    return std::min(trackTime, duration);
}

AnimationState::~AnimationState() = default;

TrackEntry*& AnimationState::slot(int track) {
    if (static_cast<size_t>(track) >= _tracks.size()) _tracks.resize(static_cast<size_t>(track) + 1, nullptr);
    return _tracks[static_cast<size_t>(track)];
}

TrackEntry* AnimationState::getCurrent(int track) const {
    return track >= 0 && static_cast<size_t>(track) < _tracks.size() ? _tracks[static_cast<size_t>(track)] : nullptr;
}

TrackEntry* AnimationState::newEntry(int track, const Animation* animation, bool loop, const TrackEntry* last) {
    auto e = std::make_unique<TrackEntry>();
    e->animation = animation;
    e->trackIndex = track;
    e->loop = loop;
    e->mixDuration = last ? _data.getMix(last->animation, animation) : 0.f;
    _entries.push_back(std::move(e));
    return _entries.back().get();
}

void AnimationState::queue(Kind kind, TrackEntry& entry, int loopCount, const Event* event) {
    _queue.push_back({kind, &entry, loopCount, event, false});
}

void AnimationState::interrupt(TrackEntry& entry) {
    if (entry._interrupted) return;
    entry._interrupted = true;
    // A callback replaced this entry: what it had still to report is stale.
    if (_draining)
        for (size_t i = _drainPos + 1; i < _queue.size(); ++i)
            if (_queue[i].entry == &entry && (_queue[i].kind == Kind::EVENT || _queue[i].kind == Kind::COMPLETE))
                _queue[i].cancelled = true;
    queue(Kind::INTERRUPT, entry);
}

void AnimationState::finish(TrackEntry& entry) {
    interrupt(entry);
    queue(Kind::END, entry);
    disposeQueue(entry);
    if (entry.trackLast >= 0.0) _ended.push_back({entry.animation, entry.trackIndex});
    entry._disposed = true;
}

void AnimationState::disposeQueue(TrackEntry& entry) {
    for (TrackEntry* n = entry.next; n; n = n->next) n->_disposed = true;
    entry.next = nullptr;
}

void AnimationState::setCurrent(int track, TrackEntry* entry, bool interrupting) {
    TrackEntry*& current = slot(track);
    TrackEntry* from = current;
    current = entry;
    entry->_rotations.clear();
    if (from) {
        if (interrupting) interrupt(*from);
        if (entry->mixDuration > 0.0) {
            entry->mixingFrom = from;
            entry->mixTime = 0.0;
            from->_rotations.clear();  // its mix out picks its own way round
        } else {
            for (TrackEntry* f = from; f;) {
                TrackEntry* older = f->mixingFrom;
                f->mixingFrom = nullptr;
                finish(*f);
                f = older;
            }
        }
    }
    queue(Kind::START, *entry);
}

TrackEntry* AnimationState::setAnimation(int track, std::string_view name, bool loop) {
    return setAnimation(track, _data.skeletonData().findAnimation(name), loop);
}

TrackEntry* AnimationState::setAnimation(int track, const Animation* animation, bool loop) {
    if (!animation || track < 0) return nullptr;
    TrackEntry*& current = slot(track);
    bool interrupting = true;
    if (current) {
        disposeQueue(*current);
        if (current->trackLast < 0.0) {
            // Never shown: drop it and mix from what it was mixing from.
            TrackEntry* never = current;
            current = never->mixingFrom;
            never->mixingFrom = nullptr;
            finish(*never);
            interrupting = false;
        }
    }
    TrackEntry* entry = newEntry(track, animation, loop, current);
    setCurrent(track, entry, interrupting);
    drain();
    return entry;
}

TrackEntry* AnimationState::addAnimation(int track, std::string_view name, bool loop, double delay) {
    return addAnimation(track, _data.skeletonData().findAnimation(name), loop, delay);
}

TrackEntry* AnimationState::addAnimation(int track, const Animation* animation, bool loop, double delay) {
    if (!animation || track < 0) return nullptr;
    TrackEntry* last = slot(track);
    while (last && last->next) last = last->next;
    TrackEntry* entry = newEntry(track, animation, loop, last);
    if (!last) {
        setCurrent(track, entry, true);
        entry->delay = std::max(delay, 0.0);
        drain();
        return entry;
    }
    last->next = entry;
    if (delay <= 0.0) {
        const double duration = last->animation->duration();
        if (duration > 0.0) {
            if (last->loop)
                delay += duration * (1.0 + std::floor(last->trackTime / duration));
            else
                delay += std::max(duration, last->trackTime);
            delay -= entry->mixDuration;
        } else {
            delay = last->trackTime;
        }
    }
    entry->delay = std::max(delay, 0.0);
    return entry;
}

void AnimationState::clearTrack(int track) {
    TrackEntry* current = getCurrent(track);
    if (!current) return;
    _tracks[static_cast<size_t>(track)] = nullptr;
    for (TrackEntry* e = current; e;) {
        TrackEntry* older = e->mixingFrom;
        e->mixingFrom = nullptr;
        finish(*e);
        e = older;
    }
    drain();
}

void AnimationState::clearTracks() {
    bool wasDraining = _draining;
    _draining = true;  // one drain for all tracks
    for (size_t i = 0; i < _tracks.size(); ++i) clearTrack(static_cast<int>(i));
    _draining = wasDraining;
    drain();
}

void AnimationState::update(float delta) {
    // Entries that ended stay readable until here, so a pointer returned by setAnimation from
    // inside a callback never dangles before the caller's frame is over.
    std::erase_if(_entries, [](const std::unique_ptr<TrackEntry>& e) { return e->_disposed; });
    const double stateDelta = static_cast<double>(delta) * timeScale;
    for (size_t i = 0; i < _tracks.size(); ++i) {
        TrackEntry* current = _tracks[i];
        if (!current) continue;
        double currentDelta = stateDelta * current->timeScale;
        if (current->delay > 0.0) {
            current->delay -= currentDelta;
            if (current->delay > 0.0) continue;
            currentDelta = -current->delay;
            current->delay = 0.0;
        }
        TrackEntry* next = current->next;
        if (next && current->trackLast >= next->delay) {
            // The last pose reached the delay, so the old entry showed and reported its time up to
            // there. The next one starts with what the old one had passed beyond the delay, in real
            // seconds, plus this step.
            const double overshoot = current->trackLast - next->delay;
            current->next = nullptr;
            current->trackTime += currentDelta;
            next->trackTime = current->timeScale == 0.f
                                  ? 0.0
                                  : (overshoot / current->timeScale + stateDelta) * next->timeScale;
            next->delay = 0.0;
            setCurrent(static_cast<int>(i), next, true);
            for (TrackEntry* e = next; e->mixingFrom; e = e->mixingFrom) e->mixTime += stateDelta;
            continue;
        }
        current->trackTime += currentDelta;
        updateMixingFrom(*current, stateDelta);
    }
    drain();
}

void AnimationState::updateMixingFrom(TrackEntry& to, double delta) {
    TrackEntry* from = to.mixingFrom;
    if (!from) return;
    updateMixingFrom(*from, delta);
    from->trackTime += delta * from->timeScale;
    to.mixTime += delta;
    if (to.mixTime >= to.mixDuration) {
        to.mixingFrom = from->mixingFrom;
        from->mixingFrom = nullptr;
        finish(*from);
    }
}

void AnimationState::advance(TrackEntry& entry, double until) {
    const double last = entry.trackLast;
    entry.trackLast = until;
    if (entry._interrupted) return;
    const EventTimeline* events = entry.animation->eventTimeline();
    const BoneTimeline* motion = nullptr;
    if (_motionBone >= 0)
        motion = static_cast<const BoneTimeline*>(entry.animation->findTimeline(TimelineType::TRANSLATE, _motionBone));
    forEachPass(entry, last, until, [&](double from, double to, int pass, bool completed) {
        if (events) events->collect(from, to, [&](const Event& e) { queue(Kind::EVENT, entry, 0, &e); });
        if (completed) queue(Kind::COMPLETE, entry, pass + 1);
        if (motion)
            _motion += (translationAt(motion, to) - translationAt(motion, std::max(from, 0.0))) * entry.alpha;
    });
}

void AnimationState::resetDiscrete(Skeleton& skeleton) {
    // Attachments and draw order keyed by an animation that went away return to the setup pose
    // unless the animation now on that track keys them too.
    for (const Ended& ended : _ended) {
        const TrackEntry* current = getCurrent(ended.track);
        const Animation* now = current ? current->animation : nullptr;
        for (const auto& t : ended.animation->timelines()) {
            if (!t->isDiscrete() || (now && now->keys(t->propertyId()))) continue;
            if (t->type() == TimelineType::ATTACHMENT) {
                Slot& s = *skeleton.slots()[t->target()];
                const std::string& name = s.data().attachmentName;
                s.setAttachment(name.empty() ? nullptr : skeleton.getAttachment(t->target(), name));
            } else {
                auto& order = skeleton.drawOrder();
                for (size_t k = 0; k < order.size(); ++k) order[k] = skeleton.slots()[k].get();
            }
        }
    }
    _ended.clear();
}

bool AnimationState::keyedBefore(const TrackEntry& entry, long propertyId) const {
    for (const TrackEntry* e = entry.mixingFrom; e; e = e->mixingFrom)
        if (e->animation->keys(propertyId)) return true;
    for (int track = 0; track < entry.trackIndex; ++track)
        for (const TrackEntry* e = getCurrent(track); e; e = e->mixingFrom)
            if (e->animation->keys(propertyId)) return true;
    return false;
}

void AnimationState::applyMixingFrom(TrackEntry& to, Skeleton& skeleton, float mix) {
    TrackEntry& from = *to.mixingFrom;
    if (from.mixingFrom) {
        applyMixingFrom(from, skeleton, mixFraction(from));
    }
    const double time = from.animationTime();
    const auto& timelines = from.animation->timelines();
    from._rotations.resize(timelines.size());
    for (size_t k = 0; k < timelines.size(); ++k) {
        const Timeline& t = *timelines[k];
        const bool held = to.animation->keys(t.propertyId());
        if (t.isDiscrete()) {
            // What only the outgoing animation keys shows the setup pose from the start of the mix.
            if (!held && !keyedBefore(from, t.propertyId())) t.toSetup(skeleton, 1.f);
            continue;
        }
        // Where the incoming animation keys the same property the outgoing one holds at full weight,
        // so the crossfade runs between the two poses rather than dipping towards the setup pose.
        const float a = held ? from.alpha : from.alpha * (1.f - mix);
        if (a <= 0.f) continue;
        if (t.type() == TimelineType::ROTATE && a < 1.f)
            static_cast<const BoneTimeline&>(t).mixRotation(skeleton, time, a, false, from._rotations[k]);
        else
            t.apply(skeleton, time, a);
    }
    from.trackLast = from.trackTime;
}

void AnimationState::applyEntry(TrackEntry& entry, Skeleton& skeleton, float alpha) {
    const bool lowest = entry.trackIndex == 0;
    const double time = entry.animationTime();
    const auto& timelines = entry.animation->timelines();
    if (alpha < 1.f) entry._rotations.resize(timelines.size());
    for (size_t k = 0; k < timelines.size(); ++k) {
        const Timeline& t = *timelines[k];
        const bool keyed = time >= t.start();
        if (t.isDiscrete()) {
            // Before the first key (a loop starting again too) the setup attachment or order shows,
            // except where a lower track or the outgoing entry of a mix keys it.
            if (keyed)
                t.apply(skeleton, time, 1.f);
            else if (lowest || !keyedBefore(entry, t.propertyId()))
                t.toSetup(skeleton, 1.f);
            continue;
        }
        if (alpha <= 0.f) continue;
        // On the lowest track a property before its first key blends toward the setup pose: a
        // crossfade into a later key starts from there, not from the outgoing pose.
        if (t.type() == TimelineType::ROTATE && alpha < 1.f)
            static_cast<const BoneTimeline&>(t).mixRotation(skeleton, time, alpha, lowest,
                                                            entry._rotations[k]);
        else if (keyed)
            t.apply(skeleton, time, alpha);
        else if (lowest)
            t.toSetup(skeleton, alpha);
    }
}

void AnimationState::pose(Skeleton& skeleton) {
    resetDiscrete(skeleton);
    skeleton.setBonesToSetupPose();
    for (const auto& s : skeleton.slots()) {
        s->color = s->data().color;
        s->dark = s->data().dark;
        s->deform.clear();
    }
    for (TrackEntry* current : _tracks) {
        if (!current || current->delay > 0.0) continue;
        float mix = 1.f;
        if (current->mixingFrom) {
            mix = mixFraction(*current);
            applyMixingFrom(*current, skeleton, mix);
        }
        applyEntry(*current, skeleton, current->alpha * mix);
        advance(*current, current->trackTime);
    }
}

void AnimationState::drain() {
    if (_draining) return;
    _draining = true;
    for (size_t i = 0; i < _queue.size(); ++i) {
        _drainPos = i;
        Queued q = _queue[i];
        if (q.cancelled) continue;
        TrackEntry& e = *q.entry;
        // Copies: a callback may replace the very listener that is running.
        auto call = [&](const AnimationStateListener& l) {
            switch (q.kind) {
                case Kind::START:
                    if (auto f = l.start) f(e);
                    break;
                case Kind::INTERRUPT:
                    if (auto f = l.interrupt) f(e);
                    break;
                case Kind::END:
                    if (auto f = l.end) f(e);
                    break;
                case Kind::COMPLETE:
                    if (auto f = l.complete) f(e, q.loopCount);
                    break;
                case Kind::EVENT:
                    if (auto f = l.event) f(e, *q.event);
                    break;
            }
        };
        call(e.listener);
        call(listener);
    }
    _queue.clear();
    _draining = false;
}

}  // namespace skel
