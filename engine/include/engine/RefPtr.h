/*
 * Ties an object's reference count to the lifetime of its holders: taking a pointer or copying
 * retains, dropping one releases, and moves and swaps carry the reference along without touching
 * the count.
 */
#pragma once

#include <cstddef>
#include <utility>

#include "engine/Ref.h"

namespace engine {

// Holds one reference to a Ref-counted object.
template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* object) : _object(object) {
        if (_object) _object->retain();
    }
    RefPtr(const RefPtr& other) : RefPtr(other._object) {}
    RefPtr(RefPtr&& other) noexcept : _object(std::exchange(other._object, nullptr)) {}
    template <typename U>
    RefPtr(const RefPtr<U>& other) : RefPtr(other.get()) {}
    ~RefPtr() { reset(); }

    RefPtr& operator=(const RefPtr& other) {
        // The temporary retains the new object first and releases the old one as it dies, so
        // assigning the object already held cannot delete it.
        RefPtr(other).swap(*this);
        return *this;
    }
    RefPtr& operator=(RefPtr&& other) noexcept {
        RefPtr(std::move(other)).swap(*this);
        return *this;
    }
    RefPtr& operator=(T* object) {
        RefPtr(object).swap(*this);
        return *this;
    }

    void reset() {
        // The member is nulled before release(), so a destructor that reaches back into this
        // holder finds it empty.
        if (T* old = std::exchange(_object, nullptr)) old->release();
    }
    void swap(RefPtr& other) noexcept { std::swap(_object, other._object); }

    T* get() const { return _object; }
    T* operator->() const { return _object; }
    T& operator*() const { return *_object; }
    explicit operator bool() const { return _object != nullptr; }

    friend bool operator==(const RefPtr& a, const RefPtr& b) { return a._object == b._object; }
    friend bool operator==(const RefPtr& a, const T* b) { return a._object == b; }
    friend bool operator==(const RefPtr& a, std::nullptr_t) { return a._object == nullptr; }

private:
    T* _object = nullptr;
};

// Adopts the creator's reference of a freshly made object (no extra retain).
template <typename T>
RefPtr<T> adoptRef(T* object) {
    RefPtr<T> p(object);
    // A new object counts 1, p raises it to 2, and this returns it to 1, owned by p.
    if (object) object->release();
    return p;
}

}  // namespace engine
