/*
 * Counts references to objects and defers releases through a shared pool. An object deletes itself
 * when its count reaches zero; autorelease queues one release, which clear carries out later.
 */
#include "engine/Ref.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <utility>

#include "engine/AutoreleasePool.h"

namespace engine {

namespace {

// Ids start at 1. Relaxed order is enough because only uniqueness matters, not ordering against
// other memory.
RefId nextId() {
    static std::atomic<uint64_t> counter{0};
    return RefId{counter.fetch_add(1, std::memory_order_relaxed) + 1};
}

}  // namespace

Ref::Ref() : _id(nextId()) {}

Ref::~Ref() = default;

void Ref::retain() {
    assert(_referenceCount > 0);
    ++_referenceCount;
}

void Ref::release() {
    assert(_referenceCount > 0);
    if (--_referenceCount == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::instance().add(this);
    return this;
}

AutoreleasePool& AutoreleasePool::instance() {
    static AutoreleasePool pool;
    return pool;
}

// Takes no reference of its own: each entry stands for one release, so an object added twice is
// released twice.
void AutoreleasePool::add(Ref* object) { _objects.push_back(object); }

void AutoreleasePool::clear() {
    // Releasing may destroy objects whose destructors autorelease others: loop until empty.
    while (!_objects.empty()) {
        std::vector<Ref*> batch;
        // Swapped out first, because an add during the loop could reallocate the vector being
        // walked.
        batch.swap(_objects);
        for (Ref* object : batch) object->release();
    }
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(_objects.begin(), _objects.end(), object) != _objects.end();
}

}  // namespace engine
