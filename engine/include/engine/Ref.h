#pragma once

#include <compare>
#include <cstdint>

namespace engine {

// Who an object is, as opposed to where it lives: every Ref gets a new one at construction, never
// reused, so an object freed and a new one made at its address are told apart.
struct RefId {
    uint64_t value = 0;
    auto operator<=>(const RefId&) const = default;
};

// Intrusive reference count. A new object starts with one reference owned by its creator;
// factories hand objects out autoreleased, so an object nobody retains dies at the end of the frame.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    // Deletes the object when the last reference goes.
    void release();
    // Hands one reference to the autorelease pool, which releases it when drained.
    Ref* autorelease();

    uint32_t getReferenceCount() const { return _referenceCount; }
    RefId getId() const { return _id; }

protected:
    Ref();

private:
    uint32_t _referenceCount = 1;
    RefId _id;
};

}  // namespace engine
