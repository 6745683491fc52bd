/*
 * Switches what a slot shows and restores its setup colours and attachment.
 */
#include "skel/Slot.h"

#include "skel/Skeleton.h"

namespace skel {

void Slot::setAttachment(Attachment* attachment) {
    if (attachment == _attachment) return;
    _attachment = attachment;
    // The deform was made for the previous attachment's vertices, so it cannot carry over.
    deform.clear();
}

void Slot::setToSetupPose() {
    color = _data.color;
    dark = _data.dark;
    if (_data.attachmentName.empty())
        setAttachment(nullptr);
    else
        setAttachment(_skeleton.getAttachment(_data.index, _data.attachmentName));
}

}  // namespace skel
