#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "skel/Attachment.h"

namespace skel {

class Skeleton;

class Skin {
public:
    explicit Skin(std::string name) : _name(std::move(name)) {}

    const std::string& name() const { return _name; }
    void setAttachment(int slot, const std::string& name, std::unique_ptr<Attachment> attachment);
    Attachment* getAttachment(int slot, const std::string& name) const;
    void removeAttachment(int slot, const std::string& name);
    // Every (slot, name, attachment) in slot order.
    template <typename Fn>
    void forEach(Fn&& fn) const {
        for (const auto& [key, att] : _attachments) fn(key.first, key.second, *att);
    }
    // For each slot showing an attachment of oldSkin, shows this skin's attachment of the same name.
    void attachAll(Skeleton& skeleton, const Skin& oldSkin) const;

    std::vector<int> bones;                 // skin-required bones it activates
    std::vector<int> ikConstraints;         // and constraints
    std::vector<int> transformConstraints;
    std::vector<int> pathConstraints;

private:
    std::string _name;
    std::map<std::pair<int, std::string>, std::unique_ptr<Attachment>, std::less<>> _attachments;
};

}  // namespace skel
