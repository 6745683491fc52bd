/*
 * Checks when counted objects die under manual references, smart pointers and the autorelease
 * pool. A test object adds to an outside counter as it is destroyed, so deaths can be seen once
 * the object is gone. The pool is shared, so the tests that use it drain it themselves.
 */
#include <gtest/gtest.h>

#include "engine/AutoreleasePool.h"
#include "engine/Ref.h"
#include "engine/RefPtr.h"

using namespace engine;

namespace {

// The counter is held by plain pointer and must outlive the object.
struct Counted : Ref {
    explicit Counted(int* deaths) : _deaths(deaths) {}
    ~Counted() override { ++*_deaths; }
    int* _deaths;
};

// Autoreleases another object from its destructor, as a node holding an autoreleased child might.
struct Chained : Ref {
    explicit Chained(Ref* other) : _other(other) {}
    ~Chained() override { _other->autorelease(); }
    Ref* _other;
};

}  // namespace

TEST(Ref, AutoreleasedObjectDiesAtDrainUnlessRetained) {
    int deaths = 0;
    auto* kept = new Counted(&deaths);
    auto* dropped = new Counted(&deaths);
    kept->autorelease();
    dropped->autorelease();
    // Autoreleasing adds no reference, it only puts off a release: the one from creation plus this
    // holder make 2.
    RefPtr<Counted> holder(kept);
    EXPECT_EQ(kept->getReferenceCount(), 2u);

    AutoreleasePool::instance().clear();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    holder.reset();
    EXPECT_EQ(deaths, 2);
}

TEST(Ref, DrainReleasesObjectsAutoreleasedDuringDrain) {
    int deaths = 0;
    auto* inner = new Counted(&deaths);
    (new Chained(inner))->autorelease();
    // The outer object dies during this drain and puts inner into the pool, so the drain must go
    // on until the pool is empty; otherwise inner would still be alive here.
    AutoreleasePool::instance().clear();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(AutoreleasePool::instance().size(), 0u);
}

TEST(RefPtr, CopyMoveAssignKeepCountsRight) {
    int deaths = 0;
    // Adopting takes over the reference from creation, so the count is 1; building from a raw
    // pointer would add another.
    RefPtr<Counted> a = adoptRef(new Counted(&deaths));
    EXPECT_EQ(a->getReferenceCount(), 1u);
    RefPtr<Counted> b = a;
    EXPECT_EQ(a->getReferenceCount(), 2u);
    RefPtr<Counted> c = std::move(b);
    EXPECT_FALSE(b);
    EXPECT_EQ(a->getReferenceCount(), 2u);
    RefPtr<Counted>& self = c;
    c = self;  // self-assignment keeps the object
    EXPECT_EQ(a->getReferenceCount(), 2u);
    RefPtr<Ref> base = c;
    EXPECT_EQ(a->getReferenceCount(), 3u);
    // Dropping a and c takes the count from 3 to 1, and the base-class pointer alone keeps the
    // object alive.
    a = nullptr;
    c = nullptr;
    EXPECT_EQ(deaths, 0);
    base.reset();
    EXPECT_EQ(deaths, 1);
}
