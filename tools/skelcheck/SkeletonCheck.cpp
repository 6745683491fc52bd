/*
 * Compares the needs gathered for one skeleton with its loaded data and appends a message for each
 * mismatch, without stopping at the first. A checker is built for a single call and goes from the
 * static parts, such as bones, skins and boxes, to the animations and finally to the skills'
 * strike groups. Attachment lookups go through one helper that follows the skin fallback. Events
 * are read in separate passes: one tests forms that must hold in any animation, another tests what
 * the asked animations must carry, and the last looks for a strike across a skill's acts.
 */
#include "SkeletonCheck.h"

#include <algorithm>
#include <cstdio>

#include "skel/Attachment.h"
#include "skel/SkeletonData.h"

namespace skelcheck {

namespace {

bool startsWith(std::string_view s, std::string_view prefix) {
    // substr shortens the length to what is there, so a text shorter than the prefix compares
    // unequal instead of failing.
    return s.substr(0, prefix.size()) == prefix;
}

std::string seconds(float t) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", static_cast<double>(t));
    return text;
}

std::string quoted(const std::string& s) {
    return "\"" + s + "\"";
}

// Attachment lookups as a sprite with one of `skins` set sees them: that skin first, then the
// default skin. The attachment must be found whichever of the skins is set.
class Lookup {
public:
    Lookup(const SkeletonNeeds& needs, const skel::SkeletonData& data) : _data(data) {
        // A skin the skeleton lacks is left out here and reported by Checker::run, so it does not
        // also make every attachment lookup fail.
        for (const std::string& name : needs.skins)
            if (const skel::Skin* skin = data.findSkin(name)) _skins.push_back(skin);
        // One null entry stands for a sprite with no skin set. It makes the loop in find run once
        // and look in the default skin alone; with an empty list every lookup would come back
        // null.
        if (_skins.empty()) _skins.push_back(nullptr);
    }

    // Null when some skin sees no attachment of that name in the slot.
    const skel::Attachment* find(int slot, const std::string& name) const {
        const skel::Attachment* seen = nullptr;
        for (const skel::Skin* skin : _skins) {
            const skel::Attachment* a = skin ? skin->getAttachment(slot, name) : nullptr;
            if (!a && _data.defaultSkin) a = _data.defaultSkin->getAttachment(slot, name);
            // One skin without the attachment is enough to fail. If skins "a" and "b" are asked
            // for and only "a" holds it, the result is null unless the default skin holds it as
            // well.
            if (!a) return nullptr;
            seen = a;
        }
        return seen;
    }

private:
    const skel::SkeletonData& _data;
    std::vector<const skel::Skin*> _skins;
};

// Area of a bounding box's vertex extent; -1 for weighted boxes, which have no fixed extent.
float boxArea(const skel::Attachment& a) {
    // The cast holds only for attachments with vertices, so the caller must have tested the type
    // first, as Checker::box does.
    const auto& box = static_cast<const skel::VertexAttachment&>(a);
    if (box.weighted()) return -1.f;
    if (box.vertices.size() < 2) return 0.f;
    float minX = box.vertices[0], maxX = minX, minY = box.vertices[1], maxY = minY;
    // Vertices are stored as x, y pairs, and the bound leaves out an unpaired last number.
    for (size_t i = 0; i + 1 < box.vertices.size(); i += 2) {
        minX = std::min(minX, box.vertices[i]);
        maxX = std::max(maxX, box.vertices[i]);
        minY = std::min(minY, box.vertices[i + 1]);
        maxY = std::max(maxY, box.vertices[i + 1]);
    }
    // This is the area of the enclosing rectangle, not of the polygon: the triangle (0,0), (10,0),
    // (10,4) gives 40. Points that all share one x or one y give 0.
    return (maxX - minX) * (maxY - minY);
}

// The first few of a set of askers.
std::string summary(const std::set<std::string>& askers) {
    std::string out;
    size_t shown = 0;
    for (const std::string& w : askers) {
        // Three askers are listed in full; a fourth turns the end into ", ...". The set is sorted
        // as text, so "mob 10" comes before "mob 9".
        if (shown == 3) {
            out += ", ...";
            break;
        }
        out += (shown++ ? ", " : "") + w;
    }
    return out;
}

class Checker {
public:
    Checker(const SkeletonNeeds& needs, const skel::SkeletonData& data, const EventTargets& targets,
            std::vector<std::string>& problems)
        : _needs(needs), _data(data), _targets(targets), _lookup(needs, data), _problems(problems) {}

    void run() {
        for (const std::string& bone : _needs.bones)
            if (_data.findBone(bone) < 0) problem("no bone " + quoted(bone));
        for (const std::string& skin : _needs.skins)
            if (!_data.findSkin(skin)) problem("no skin " + quoted(skin));
        for (const auto& [slot, names] : _needs.slotAttachments) {
            const int index = _data.findSlot(slot);
            if (index < 0) {
                problem("no slot " + quoted(slot));
                // An absent slot is reported once, not again for every attachment it should hold.
                continue;
            }
            for (const std::string& name : names)
                if (!_lookup.find(index, name))
                    problem("slot " + quoted(slot) + " holds no attachment " + quoted(name));
        }
        for (const auto& [slot, name] : _needs.boxes) box(slot, name, "");
        setupAttachments();
        for (const auto& a : _data.animations) events(*a);
        for (const auto& [name, anim] : _needs.animations) animation(name, anim);
        for (const auto& [id, g] : _needs.strikeGroups) strikeGroup(id, g);
    }

private:
    void problem(const std::string& what) {
        _problems.push_back(what + " (asked by " + summary(_needs.askedBy) + ")");
    }

    // True when slot holds a bounding box of that name with an area; `where` prefixes the message.
    bool box(const std::string& slot, const std::string& name, const std::string& where) {
        const int index = _data.findSlot(slot);
        if (index < 0) {
            problem(where + "no slot " + quoted(slot) + " for bounding box " + quoted(name));
            return false;
        }
        // The slot must exist before this lookup, which takes its index and not its name.
        const skel::Attachment* a = _lookup.find(index, name);
        if (!a || a->type() != skel::AttachmentType::BOUNDING_BOX) {
            problem(where + "slot " + quoted(slot) + " holds no bounding box " + quoted(name));
            return false;
        }
        // Only an exact zero counts as empty, so the -1 that boxArea gives for weighted boxes
        // passes.
        if (boxArea(*a) == 0.f) {
            problem(where + "bounding box " + quoted(name) + " in slot " + quoted(slot) + " is empty");
            return false;
        }
        return true;
    }

    // A setup attachment the skins do not hold was dropped while reading (its image is missing).
    void setupAttachments() {
        for (const skel::SlotData& slot : _data.slots) {
            // A slot may start out showing nothing, and then there is no name to find.
            if (slot.attachmentName.empty()) continue;
            if (!_lookup.find(slot.index, slot.attachmentName))
                problem("slot " + quoted(slot.name) + " shows " + quoted(slot.attachmentName) +
                        ", which no skin holds");
        }
    }

    // Event forms the game reads, in any animation.
    void events(const skel::Animation& a) {
        // The timeline pointer is null for an animation without one, and such an animation has
        // nothing to test here.
        if (!a.eventTimeline()) return;
        const std::string where = "animation " + quoted(a.name()) + ": ";
        for (const skel::Event& e : a.eventTimeline()->events()) {
            const std::string& name = e.name();
            const std::string at = " at " + seconds(e.time);
            // Any event that begins with the prefix is held to the full pattern, so a misspelt
            // ending such as "camera_shake_lite" is reported.
            if (startsWith(name, "camera_shake") && !SkeletonCheck::isKnownCameraShake(name))
                problem(where + "unknown camera shake " + quoted(name) + at);
            if (name == "sound") {
                if (e.stringValue.empty())
                    problem(where + "sound event" + at + " names no sound");
                else if (_targets.soundExists && !_targets.soundExists(e.stringValue))
                    problem(where + "sound " + quoted(e.stringValue) + at + " does not exist");
            }
        }
    }

    void animation(const std::string& name, const AnimationNeeds& needs) {
        const skel::Animation* a = _data.findAnimation(name);
        if (!a) {
            problem("no animation " + quoted(name));
            // Returning here keeps an absent animation to one message instead of adding one for
            // each event it should have had.
            return;
        }
        const std::string where = "animation " + quoted(name) + ": ";
        int begins = 0, projectiles = 0;
        bool stunEnd = false, relocate = false;
        if (const skel::EventTimeline* events = a->eventTimeline()) {
            for (const skel::Event& e : events->events()) {
                const std::string& ev = e.name();
                const std::string at = " at " + seconds(e.time);
                if (ev == "attack_begin") {
                    // Counted before the box test can skip the rest, so the minimum number of
                    // strikes is judged even when boxes are not asked for.
                    ++begins;
                    if (!needs.strikeBoxes) continue;
                    if (e.stringValue.empty())
                        problem(where + "attack_begin" + at + " names no box");
                    else
                        box("ba", e.stringValue, where + "attack_begin" + at + ": ");
                } else if (startsWith(ev, "projectile")) {
                    ++projectiles;
                    // Each base is tried with each event: bases 500 and 700 with an event integer
                    // of 2 need both 502 and 702 in the table.
                    for (int base : needs.projectileBases)
                        if (!_targets.projectileIds.count(base + e.intValue))
                            problem(where + "projectile event" + at + " fires " +
                                    std::to_string(base + e.intValue) + ", which the projectile table lacks");
                } else if (ev == "stun_end") {
                    stunEnd = true;
                } else if (ev == "relocate") {
                    relocate = true;
                }
            }
        }
        // These tests wait until all events have been read, since the keys may come in any order.
        // An animation without an event timeline arrives with zero counts and fails whichever of
        // them apply.
        if (begins < needs.minAttackBegins) problem(where + "no attack_begin");
        if (needs.projectile && projectiles == 0) problem(where + "no projectile event");
        if (needs.stunEnd && !stunEnd) problem(where + "no stun_end");
        if (needs.relocate && !relocate) problem(where + "no relocate");
    }

    void strikeGroup(int skillId, const StrikeGroup& g) {
        for (const std::string& act : g.acts) {
            const skel::Animation* a = _data.findAnimation(act);
            // An act whose animation is absent is passed over, because the needs recorded along
            // with it already have that reported. The other acts can still provide the strike.
            if (!a || !a->eventTimeline()) continue;
            // The first strike found in any act settles the whole group.
            for (const skel::Event& e : a->eventTimeline()->events())
                if (e.name() == "attack_begin" || startsWith(e.name(), "projectile")) return;
        }
        std::string acts;
        for (const std::string& act : g.acts) acts += (acts.empty() ? "" : ", ") + quoted(act);
        // Added directly and not through problem, so that the message names those who use this
        // skill and not everyone who asks for the skeleton.
        _problems.push_back("skill " + std::to_string(skillId) + ": its acts " + acts +
                            " send neither attack_begin nor projectile, so it never strikes (used by " +
                            summary(g.askedBy) + ")");
    }

    // The needs, data, targets and message list are borrowed, and the lookup keeps pointers to
    // skins inside the data, so all of them must outlive the checker.
    const SkeletonNeeds& _needs;
    const skel::SkeletonData& _data;
    const EventTargets& _targets;
    Lookup _lookup;
    std::vector<std::string>& _problems;
};

}  // namespace

void SkeletonCheck::check(const SkeletonNeeds& needs, const skel::SkeletonData& data,
                          const EventTargets& targets, std::vector<std::string>& problems) {
    Checker(needs, data, targets, problems).run();
}

bool SkeletonCheck::isKnownCameraShake(std::string_view name) {
    constexpr std::string_view base = "camera_shake";
    if (!startsWith(name, base)) return false;
    std::string_view rest = name.substr(base.size());
    // At most one strength is removed, and it has to come before the axis. "camera_shake_light_x"
    // leaves "_x" and passes; "camera_shake_x_light" loses nothing, leaves "_x_light" and fails.
    // The bare name leaves nothing and passes.
    for (std::string_view strength : {"_light", "_medium", "_heavy"}) {
        if (startsWith(rest, strength)) {
            rest.remove_prefix(strength.size());
            break;
        }
    }
    return rest.empty() || rest == "_x" || rest == "_y";
}

}  // namespace skelcheck
