/*
 * Looks up the parts of a loaded skeleton by name with plain linear searches, comparing names
 * exactly and returning the first match. Bones, slots and constraints are given as an index, which
 * other data uses to refer to them, or -1; skins, events and animations as a pointer, or null.
 */
#include "skel/SkeletonData.h"

namespace skel {

namespace {

// Works for any list whose elements have a name field; the index returned is the element's
// position.
template <typename List>
int indexByName(const List& list, std::string_view name) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace

int SkeletonData::findBone(std::string_view name) const { return indexByName(bones, name); }
int SkeletonData::findSlot(std::string_view name) const { return indexByName(slots, name); }
int SkeletonData::findIkConstraint(std::string_view name) const { return indexByName(ikConstraints, name); }
int SkeletonData::findTransformConstraint(std::string_view name) const {
    return indexByName(transformConstraints, name);
}

int SkeletonData::findPathConstraint(std::string_view name) const { return indexByName(pathConstraints, name); }

// The pointer is borrowed: the data keeps ownership, so it must outlive the use.
Skin* SkeletonData::findSkin(std::string_view name) const {
    for (const auto& s : skins)
        if (s->name() == name) return s.get();
    return nullptr;
}

const EventData* SkeletonData::findEvent(std::string_view name) const {
    for (const auto& e : events)
        if (e->name == name) return e.get();
    return nullptr;
}

const Animation* SkeletonData::findAnimation(std::string_view name) const {
    for (const auto& a : animations)
        if (a->name() == name) return a.get();
    return nullptr;
}

}  // namespace skel
