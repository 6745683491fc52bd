#pragma once

namespace engine {

// The second phase of two-phase construction, for the `create` factories of Ref types: autoreleases
// the object when its init succeeded, deletes it and gives null otherwise:
//   auto* layer = new MyLayer();
//   return finishCreate(layer, layer->init(level));
template <typename T>
T* finishCreate(T* object, bool initialised) {
    if (object && initialised) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

}  // namespace engine
