/*
 * Maps a slot index and name to an attachment the skin owns, and swaps one skin's attachments for
 * another's on a live skeleton.
 */
#include "skel/Skin.h"

#include "skel/Skeleton.h"

namespace skel {

void Skin::setAttachment(int slot, const std::string& name, std::unique_ptr<Attachment> attachment) {
    _attachments[{slot, name}] = std::move(attachment);
}

Attachment* Skin::getAttachment(int slot, const std::string& name) const {
    auto it = _attachments.find(std::pair<int, std::string>(slot, name));
    return it == _attachments.end() ? nullptr : it->second.get();
}

void Skin::removeAttachment(int slot, const std::string& name) { _attachments.erase({slot, name}); }

void Skin::attachAll(Skeleton& skeleton, const Skin& oldSkin) const {
    for (const auto& [key, att] : oldSkin._attachments) {
        Slot& slot = *skeleton.slots()[key.first];
        // Only slots still showing the old skin's own attachment change; without a counterpart
        // here they keep it.
        if (slot.attachment() != att.get()) continue;
        if (Attachment* replacement = getAttachment(key.first, key.second)) slot.setAttachment(replacement);
    }
}

}  // namespace skel
