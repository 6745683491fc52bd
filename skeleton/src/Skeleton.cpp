/*
 * Builds a posable skeleton from shared setup data and keeps its bones, slots and constraints in
 * step. The constructor creates bones, then slots, then constraints, each group pointing into the
 * ones before. A skin change goes through updateActive, which decides what takes part, and
 * updateWorldTransform then poses the active bones and runs the active constraints in one sorted
 * sequence. The lists run parallel to those in the data, so an index found by name there is valid
 * here too.
 */
#include "skel/Skeleton.h"

#include <algorithm>

#include "skel/SkeletonData.h"

namespace skel {

Skeleton::Skeleton(const SkeletonData& data) : _data(data) {
    _bones.reserve(data.bones.size());
    for (const BoneData& bd : data.bones) {
        // A parent has to stand before its children in the data, because its Bone is fetched from
        // the list being filled. The objects live behind unique_ptr, so these raw pointers survive
        // later growth of the list.
        Bone* parent = bd.parent >= 0 ? _bones[bd.parent].get() : nullptr;
        _bones.push_back(std::make_unique<Bone>(bd, *this, parent));
    }
    _slots.reserve(data.slots.size());
    for (const SlotData& sd : data.slots) {
        _slots.push_back(std::make_unique<Slot>(sd, *_bones[sd.bone], *this));
        _drawOrder.push_back(_slots.back().get());
    }
    for (const IkConstraintData& d : data.ikConstraints) _ik.push_back(std::make_unique<IkConstraint>(d, *this));
    for (const TransformConstraintData& d : data.transformConstraints)
        _transform.push_back(std::make_unique<TransformConstraint>(d, *this));
    for (const PathConstraintData& d : data.pathConstraints)
        _path.push_back(std::make_unique<PathConstraint>(d, *this));
    // Steps are gathered as IK, then transform, then path. The sort is stable, so constraints with
    // equal order values run in that sequence, and within a kind in data order.
    for (size_t i = 0; i < _ik.size(); ++i) _constraintOrder.push_back({Step::Kind::IK, static_cast<int>(i)});
    for (size_t i = 0; i < _transform.size(); ++i)
        _constraintOrder.push_back({Step::Kind::TRANSFORM, static_cast<int>(i)});
    for (size_t i = 0; i < _path.size(); ++i) _constraintOrder.push_back({Step::Kind::PATH, static_cast<int>(i)});
    std::stable_sort(_constraintOrder.begin(), _constraintOrder.end(),
                     [&](const Step& l, const Step& r) { return order(l) < order(r); });
    updateActive();
    setToSetupPose();
}

int Skeleton::order(const Step& step) const {
    switch (step.kind) {
        case Step::Kind::IK: return _ik[static_cast<size_t>(step.index)]->data().order;
        case Step::Kind::TRANSFORM: return _transform[static_cast<size_t>(step.index)]->data().order;
        case Step::Kind::PATH: return _path[static_cast<size_t>(step.index)]->data().order;
    }
    return 0;
}

// Goes parent first, since a child's world transform builds on its parent's. An inactive child
// ends its branch: updateActive leaves nothing active below an inactive bone.
void Skeleton::updateDescendants(const Bone& bone) {
    for (Bone* child : bone.children()) {
        if (!child->active) continue;
        child->updateWorldTransform();
        updateDescendants(*child);
    }
}

// The first pass relies on parents standing before children in _bones. Constraints come after it
// because they work on world transforms, and each one sees the results of those ordered before it.
void Skeleton::updateWorldTransform() {
    for (auto& bone : _bones)
        if (bone->active) bone->updateWorldTransform();
    for (const Step& step : _constraintOrder) {
        // Stays null when the constraint is inactive, so that its bones' children are not
        // recomputed for nothing.
        const std::vector<Bone*>* moved = nullptr;
        auto run = [&moved](auto& c) {
            if (!c.active) return;
            c.update();
            moved = &c.bones;
        };
        switch (step.kind) {
            case Step::Kind::IK: run(*_ik[static_cast<size_t>(step.index)]); break;
            case Step::Kind::TRANSFORM: run(*_transform[static_cast<size_t>(step.index)]); break;
            case Step::Kind::PATH: run(*_path[static_cast<size_t>(step.index)]); break;
        }
        if (!moved) continue;
        // Bones below the moved ones follow, except those the constraint placed itself.
        for (Bone* bone : *moved) {
            for (Bone* child : bone->children()) {
                if (!child->active || std::find(moved->begin(), moved->end(), child) != moved->end()) continue;
                child->updateWorldTransform();
                updateDescendants(*child);
            }
        }
    }
}

void Skeleton::setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

// Resets the constraints as well as the bones, so animated mixes and the like do not linger after
// the pose is reset.
void Skeleton::setBonesToSetupPose() {
    for (auto& bone : _bones) bone->setToSetupPose();
    for (auto& c : _ik) c->setToSetupPose();
    for (auto& c : _transform) c->setToSetupPose();
    for (auto& c : _path) c->setToSetupPose();
}

// The draw order goes back to slot order here too, undoing a draw order animation.
void Skeleton::setSlotsToSetupPose() {
    for (size_t i = 0; i < _slots.size(); ++i) {
        _drawOrder[i] = _slots[i].get();
        _slots[i]->setToSetupPose();
    }
}

Bone* Skeleton::findBone(std::string_view name) const {
    int i = _data.findBone(name);
    return i < 0 ? nullptr : _bones[i].get();
}

Slot* Skeleton::findSlot(std::string_view name) const {
    int i = _data.findSlot(name);
    return i < 0 ? nullptr : _slots[i].get();
}

int Skeleton::findSlotIndex(std::string_view name) const { return _data.findSlot(name); }

// Takes null to remove the skin: slots then keep their present attachments and only the active
// flags change. Setting the current skin again does nothing at all.
void Skeleton::setSkin(const Skin* skin) {
    if (skin == _skin) return;
    if (skin) {
        if (_skin) {
            // Needs the outgoing skin for comparison, so it must run before _skin is overwritten
            // below.
            skin->attachAll(*this, *_skin);
        } else {
            // With no skin before, a slot takes the new skin's attachment for its setup name.
            // Slots without such a name, or whose name the skin lacks, are left as they are.
            for (auto& slot : _slots) {
                const std::string& name = slot->data().attachmentName;
                if (name.empty()) continue;
                if (Attachment* a = skin->getAttachment(slot->data().index, name)) slot->setAttachment(a);
            }
        }
    }
    _skin = skin;
    updateActive();
}

// An unknown name returns false and leaves the current skin on.
bool Skeleton::setSkin(std::string_view name) {
    const Skin* skin = _data.findSkin(name);
    if (!skin) return false;
    setSkin(skin);
    return true;
}

// The current skin wins over the default one, which is not searched a second time when it is the
// current skin itself. Null means neither has the name.
Attachment* Skeleton::getAttachment(int slotIndex, const std::string& name) const {
    if (_skin)
        if (Attachment* a = _skin->getAttachment(slotIndex, name)) return a;
    if (_data.defaultSkin && _data.defaultSkin != _skin) return _data.defaultSkin->getAttachment(slotIndex, name);
    return nullptr;
}

// An empty attachment name clears the slot. False means the slot or the attachment was not found,
// and the slot is then unchanged.
bool Skeleton::setAttachment(std::string_view slotName, std::string_view attachmentName) {
    int index = _data.findSlot(slotName);
    if (index < 0) return false;
    if (attachmentName.empty()) {
        _slots[index]->setAttachment(nullptr);
        return true;
    }
    Attachment* a = getAttachment(index, std::string(attachmentName));
    if (!a) return false;
    _slots[index]->setAttachment(a);
    return true;
}

// Has to run whenever the skin changes. Bones are settled before constraints, whose flags are
// derived from those of their bones and target.
void Skeleton::updateActive() {
    auto listed = [](const std::vector<int>& list, int i) {
        return std::find(list.begin(), list.end(), i) != list.end();
    };
    for (auto& bone : _bones) {
        const BoneData& d = bone->data();
        bool own = !d.skinRequired || (_skin && listed(_skin->bones, d.index));
        // Reads the parent's fresh flag, which works because parents come first in the list. A
        // bone whose parent is off is therefore off, whatever its own skin says.
        bone->active = own && (!bone->parent() || bone->parent()->active);
    }
    // A constraint runs while its skin (if it needs one) is on and every bone it reads or moves is active.
    auto activate = [&](auto& constraints, std::vector<int> Skin::*skinList, auto targetActive) {
        for (size_t i = 0; i < constraints.size(); ++i) {
            auto& c = *constraints[i];
            // The skin lists constraints by index within their own kind, which is why each call
            // passes the matching list.
            bool own = !c.data().skinRequired || (_skin && listed(_skin->*skinList, static_cast<int>(i)));
            c.active = own && targetActive(c) &&
                       std::all_of(c.bones.begin(), c.bones.end(), [](const Bone* b) { return b->active; });
        }
    };
    activate(_ik, &Skin::ikConstraints, [](const IkConstraint& c) { return c.target->active; });
    activate(_transform, &Skin::transformConstraints, [](const TransformConstraint& c) { return c.target->active; });
    activate(_path, &Skin::pathConstraints, [](const PathConstraint& c) { return c.target->bone().active; });
}

}  // namespace skel
