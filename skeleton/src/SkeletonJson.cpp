/*
 * Parses a skeleton's JSON text into a SkeletonData, checking names, counts and ranges on the way.
 * Reader::read goes through the sections in dependency order, since later ones refer to earlier
 * ones by name and store the index found. A faulty bone, slot, constraint, attachment or timeline
 * is mostly logged and left out while the rest loads; only text that is no JSON object, or that
 * has no usable bone, gives null. Linked meshes are the one thing settled late: they are queued
 * while skins are read and joined to their parents afterwards.
 */
#include "skel/SkeletonJson.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <unordered_set>

#include "engine/Log.h"
#include "skel/Atlas.h"
#include "skel/PathConstraintTimeline.h"

namespace skel {

namespace {

using Json = rapidjson::Value;

// A number that fits a float, else def (a float cast of a larger double is undefined).
float toFloat(const Json& v, float def) {
    // Accepts a JSON value of any type, so callers can pass array elements unchecked.
    if (!v.IsNumber()) return def;
    double d = v.GetDouble();
    const bool fits = std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max();
    return fits ? static_cast<float>(d) : def;
}

// Like the other get functions, this needs o to be an object, which rapidjson's FindMember
// requires; callers check IsObject first. A missing key and a value of the wrong type both give
// the default.
float getFloat(const Json& o, const char* key, float def) {
    auto it = o.FindMember(key);
    return it == o.MemberEnd() ? def : toFloat(it->value, def);
}

// Whole numbers that fit an int are returned as they are. Others go through double and lose their
// fraction towards zero, so 3.7 gives 3; the bound keeps the cast inside the range of int, so
// 3000000000 gives the default.
int getInt(const Json& o, const char* key, int def) {
    auto it = o.FindMember(key);
    if (it == o.MemberEnd() || !it->value.IsNumber()) return def;
    if (it->value.IsInt()) return it->value.GetInt();
    double d = it->value.GetDouble();
    return std::isfinite(d) && std::fabs(d) < 2e9 ? static_cast<int>(d) : def;
}

bool getBool(const Json& o, const char* key, bool def) {
    auto it = o.FindMember(key);
    if (it == o.MemberEnd() || !it->value.IsBool()) return def;
    return it->value.GetBool();
}

std::string getString(const Json& o, const char* key, const std::string& def = {}) {
    auto it = o.FindMember(key);
    if (it == o.MemberEnd() || !it->value.IsString()) return def;
    // The length is passed along because a JSON string may contain a zero character, which would
    // otherwise cut it short.
    return std::string(it->value.GetString(), it->value.GetStringLength());
}

// Unlike the get functions it accepts a non-object, giving null. The pointer leads into the
// document and is valid only while that lives and is unchanged.
const Json* member(const Json& o, const char* key) {
    if (!o.IsObject()) return nullptr;
    auto it = o.FindMember(key);
    return it == o.MemberEnd() ? nullptr : &it->value;
}

// Reads the two hex digits at i in either case, so "7f" gives 7 * 16 + 15 = 127. A bad digit, or
// fewer than two characters left, gives -1.
int hexByte(const std::string& s, size_t i) {
    auto digit = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    if (i + 1 >= s.size()) return -1;
    int h = digit(s[i]), l = digit(s[i + 1]);
    return h < 0 || l < 0 ? -1 : h * 16 + l;
}

// "RRGGBBAA" (or "RRGGBB" for dark colours); the default when missing or malformed.
engine::Color4F parseColor(const std::string& s, engine::Color4F def) {
    if (s.size() != 6 && s.size() != 8) return def;
    // Alpha starts at 1, so six digits give an opaque colour whatever the default's alpha.
    // "ff800040" gives 255, 128, 0 and 64 over 255, about 1, 0.5, 0 and 0.25.
    float c[4] = {def.r, def.g, def.b, 1.f};
    for (size_t k = 0; k * 2 < s.size(); ++k) {
        int v = hexByte(s, k * 2);
        // One bad digit discards the components already read, so a colour is never half parsed.
        if (v < 0) return def;
        c[k] = static_cast<float>(v) / 255.f;
    }
    return {c[0], c[1], c[2], c[3]};
}

// v as an int in 0..max, or -1 when it is not a whole number in that range.
int wholeNumber(float v, int max) {
    // Written as a negated range test so that NaN, for which both comparisons are false, is
    // refused before the cast. 2.5 passes here but fails below, where 2 differs from 2.5.
    if (!(v >= 0.f && v <= static_cast<float>(max))) return -1;
    int i = static_cast<int>(v);
    return static_cast<float>(i) == v ? i : -1;
}

// False for a missing or non-array value and for an element that is not a usable number. In the
// last case out keeps the elements before it, so callers must not use it after a failure. An empty
// array succeeds.
bool floatArray(const Json* a, std::vector<float>& out, float scale = 1.f) {
    out.clear();
    if (!a || !a->IsArray()) return false;
    out.reserve(a->Size());
    for (const Json& v : a->GetArray()) {
        // NaN cannot come from a valid element, which makes it a clear mark for a bad one.
        float f = toFloat(v, NAN);
        if (std::isnan(f)) return false;
        out.push_back(f * scale);
    }
    return true;
}

// Keys ease to the next key: "stepped", a number with c2..c4 (3.8) or a four-number array (older).
Curve readCurve(const Json& key) {
    auto it = key.FindMember("curve");
    // A key without a curve, or with one in a form not handled here, gets a default-constructed
    // Curve.
    if (it == key.MemberEnd()) return {};
    const Json& c = it->value;
    if (c.IsString() && std::string(c.GetString()) == "stepped") {
        Curve s;
        s.kind = Curve::Kind::STEPPED;
        return s;
    }
    // The number is the first control value and the other three are separate keys on the same
    // object. "curve": 0.25 alone becomes bezier(0.25, 0, 1, 1).
    if (c.IsNumber())
        return Curve::bezier(toFloat(c, 0.f), getFloat(key, "c2", 0.f), getFloat(key, "c3", 1.f),
                             getFloat(key, "c4", 1.f));
    if (c.IsArray() && c.Size() == 4)
        return Curve::bezier(toFloat(c[0], 0.f), toFloat(c[1], 0.f), toFloat(c[2], 1.f), toFloat(c[3], 1.f));
    return {};
}

// An unknown or missing blend name falls back to NORMAL instead of failing the slot.
BlendMode parseBlend(const std::string& s) {
    if (s == "additive") return BlendMode::ADDITIVE;
    if (s == "multiply") return BlendMode::MULTIPLY;
    if (s == "screen") return BlendMode::SCREEN;
    return BlendMode::NORMAL;
}

// As with blend modes, an unrecognised name means NORMAL.
TransformMode parseTransform(const std::string& s) {
    if (s == "onlyTranslation") return TransformMode::ONLY_TRANSLATION;
    if (s == "noRotationOrReflection") return TransformMode::NO_ROTATION_OR_REFLECTION;
    if (s == "noScale") return TransformMode::NO_SCALE;
    if (s == "noScaleOrReflection") return TransformMode::NO_SCALE_OR_REFLECTION;
    return TransformMode::NORMAL;
}

// A mesh waiting for its parent's geometry. The pointers are borrowed: the mesh and skin are owned
// through unique_ptr, so they stay put when ownership moves into the skin and the data. The name
// is the key under which the skin holds the mesh, needed to remove it again.
struct LinkedMesh {
    MeshAttachment* mesh;
    Skin* skin;
    int slot;
    std::string name, parent, parentSkin;
    bool inheritDeform;
};

// Holds the state of one load. The bone map only grows and read() hands the finished data away, so
// an instance serves for a single file.
class Reader {
public:
    Reader(const Atlas* atlas, float scale) : _atlas(atlas), _scale(scale) {}

    std::unique_ptr<SkeletonData> read(std::string_view text);

private:
    bool readBones(const Json& bones);
    void readSlots(const Json& slots);
    void readIk(const Json& list);
    void readTransform(const Json& list);
    void readPath(const Json& list);
    bool readPathAttachment(const Json& map, PathAttachment& path);
    void readPathTimelines(const std::string& animation, const Json& map,
                           std::vector<std::unique_ptr<Timeline>>& timelines, float& duration);
    void readSkins(const Json& skins);
    void readSkin(const std::string& name, const Json& skin, const Json* attachments);
    std::unique_ptr<Attachment> readAttachment(const Json& map, Skin& skin, int slot, const std::string& name);
    bool readVertices(const Json& map, VertexAttachment& att, int vertexCount);
    void resolveLinkedMeshes();
    void readEvents(const Json& events);
    void readAnimation(const std::string& name, const Json& map);
    int bonesIndexed(const Json& names, std::vector<int>& out, const char* what);

    // May be null. Attachments are then read without a region, and no name is looked up.
    const Atlas* _atlas;
    float _scale;
    std::unique_ptr<SkeletonData> _data;
    // Weighted vertices name bones by their place in the file; a skipped bone shifts the rest.
    std::vector<int> _boneOfFileIndex;
    // Filled by readAttachment, thinned by readSkin when an attachment is replaced, and emptied by
    // resolveLinkedMeshes.
    std::vector<LinkedMesh> _linked;
};

// The text need not be zero-terminated, as its length goes to the parser. Missing optional
// sections are simply passed over, while bones are required.
std::unique_ptr<SkeletonData> Reader::read(std::string_view text) {
    rapidjson::Document doc;
    // Iterative: a hostile file nested a million levels deep must not exhaust the stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (doc.HasParseError() || !doc.IsObject()) {
        engine::log("skeleton json: not a JSON object (error at offset %zu)", doc.GetErrorOffset());
        return nullptr;
    }
    _data = std::make_unique<SkeletonData>();
    if (const Json* s = member(doc, "skeleton"); s && s->IsObject()) {
        _data->version = getString(*s, "spine");
        _data->hash = getString(*s, "hash");
        _data->x = getFloat(*s, "x", 0.f);
        _data->y = getFloat(*s, "y", 0.f);
        _data->width = getFloat(*s, "width", 0.f);
        _data->height = getFloat(*s, "height", 0.f);
        _data->fps = getFloat(*s, "fps", 30.f);
    }
    const Json* bones = member(doc, "bones");
    if (!bones || !bones->IsArray() || bones->Empty()) {
        engine::log("skeleton json: no bones");
        return nullptr;
    }
    // Bones come first because slots, constraints, skins and weighted vertices refer to them.
    // Without one there is nothing to attach the rest to, so loading stops.
    if (!readBones(*bones)) return nullptr;
    // This order matters: a path constraint targets a slot, and skins list constraints and key
    // their attachments by slot. Reading a section earlier would make its names look missing.
    if (const Json* v = member(doc, "slots"); v && v->IsArray()) readSlots(*v);
    if (const Json* v = member(doc, "ik"); v && v->IsArray()) readIk(*v);
    if (const Json* v = member(doc, "transform"); v && v->IsArray()) readTransform(*v);
    if (const Json* v = member(doc, "path"); v && v->IsArray()) readPath(*v);
    // No type check here, because skins come either as an array or as an object and readSkins
    // tells them apart.
    if (const Json* v = member(doc, "skins")) readSkins(*v);
    // Has to wait until the whole set of skins is read, as a parent may stand in a later skin. It
    // also has to precede the animations: deform timelines keep a pointer to their attachment and
    // size their frames by its vertices.
    resolveLinkedMeshes();
    if (!_data->defaultSkin) _data->defaultSkin = _data->findSkin("default");
    // Event definitions must exist before animations, whose event keys point at them.
    if (const Json* v = member(doc, "events"); v && v->IsObject()) readEvents(*v);
    if (const Json* v = member(doc, "animations"); v && v->IsObject())
        for (auto& a : v->GetObject())
            if (a.value.IsObject()) readAnimation(a.name.GetString(), a.value);
    // The explicit move is needed because _data is a member; returning it by name would try to
    // copy a unique_ptr.
    return std::move(_data);
}

bool Reader::readBones(const Json& bones) {
    for (const Json& b : bones.GetArray()) {
        // An entry is added before any check, so a skipped bone keeps its place in the map. With
        // the second of three bones skipped, the map reads 0, -1, 1.
        _boneOfFileIndex.push_back(-1);
        if (!b.IsObject()) continue;
        BoneData d;
        d.name = getString(b, "name");
        if (d.name.empty() || _data->findBone(d.name) >= 0) {
            engine::log("skeleton json: bone without a name or named twice skipped");
            continue;
        }
        std::string parent = getString(b, "parent");
        if (!parent.empty()) {
            // Only bones already accepted are searched, so a parent's index is lower than its
            // child's. Skeleton depends on that order when it builds and updates bones. Children
            // of a skipped bone are skipped in turn, having no parent to find.
            d.parent = _data->findBone(parent);
            if (d.parent < 0) {
                engine::log("skeleton json: bone %s names missing parent %s, skipped", d.name.c_str(),
                            parent.c_str());
                continue;
            }
        } else if (!_data->bones.empty()) {
            // A bone without a parent is accepted only while the list is empty, so there is a
            // single root and it has index 0.
            engine::log("skeleton json: second root bone %s skipped", d.name.c_str());
            continue;
        }
        // The index must equal the position in the list, since parents, slots and constraints
        // store it and use it to reach the bone.
        d.index = static_cast<int>(_data->bones.size());
        // Lengths and positions take the load scale; angles and scale factors have no unit of
        // length and stay as written.
        d.length = getFloat(b, "length", 0.f) * _scale;
        d.x = getFloat(b, "x", 0.f) * _scale;
        d.y = getFloat(b, "y", 0.f) * _scale;
        d.rotation = getFloat(b, "rotation", 0.f);
        d.scaleX = getFloat(b, "scaleX", 1.f);
        d.scaleY = getFloat(b, "scaleY", 1.f);
        d.shearX = getFloat(b, "shearX", 0.f);
        d.shearY = getFloat(b, "shearY", 0.f);
        d.transformMode = parseTransform(getString(b, "transform", "normal"));
        d.skinRequired = getBool(b, "skin", false);
        _boneOfFileIndex.back() = d.index;
        _data->bones.push_back(std::move(d));
    }
    if (_data->bones.empty()) {
        engine::log("skeleton json: no usable bone");
        return false;
    }
    return true;
}

// Slots keep their file order, which is also the setup draw order. A repeated name is refused,
// since lookups by name would reach only the first.
void Reader::readSlots(const Json& slots) {
    for (const Json& s : slots.GetArray()) {
        if (!s.IsObject()) continue;
        SlotData d;
        d.name = getString(s, "name");
        std::string bone = getString(s, "bone");
        d.bone = _data->findBone(bone);
        if (d.name.empty() || d.bone < 0 || _data->findSlot(d.name) >= 0) {
            engine::log("skeleton json: slot %s names missing bone %s or is repeated, skipped", d.name.c_str(),
                        bone.c_str());
            continue;
        }
        d.index = static_cast<int>(_data->slots.size());
        d.color = parseColor(getString(s, "color"), engine::Color4F::WHITE);
        std::string dark = getString(s, "dark");
        // Having a dark colour at all turns two-colour tinting on, even if the value is malformed,
        // in which case it is black. Alpha is forced to 1 because eight digits could have set
        // another.
        if (!dark.empty()) {
            d.hasDark = true;
            d.dark = parseColor(dark, engine::Color4F(0.f, 0.f, 0.f, 1.f));
            d.dark.a = 1.f;
        }
        // Kept as a name, not a pointer: skins are not read yet, and which attachment it means
        // depends on the skin in use.
        d.attachmentName = getString(s, "attachment");
        d.blendMode = parseBlend(getString(s, "blend", "normal"));
        _data->slots.push_back(std::move(d));
    }
}

// Turns a list of bone names into indices and returns how many, or -1 if it is no array or a name
// is unknown. One bad name fails the list, as a constraint with a bone missing would act on the
// wrong chain. On -1, out may hold the names found so far.
int Reader::bonesIndexed(const Json& names, std::vector<int>& out, const char* what) {
    out.clear();
    if (!names.IsArray()) return -1;
    for (const Json& n : names.GetArray()) {
        int i = n.IsString() ? _data->findBone(n.GetString()) : -1;
        if (i < 0) {
            engine::log("skeleton json: %s names a missing bone, skipped", what);
            return -1;
        }
        out.push_back(i);
    }
    return static_cast<int>(out.size());
}

void Reader::readIk(const Json& list) {
    for (const Json& c : list.GetArray()) {
        if (!c.IsObject()) continue;
        IkConstraintData d;
        d.name = getString(c, "name");
        const Json* bones = member(c, "bones");
        int n = bones ? bonesIndexed(*bones, d.bones, "ik constraint") : -1;
        d.target = _data->findBone(getString(c, "target"));
        // One or two bones are allowed, and the second must be the direct child of the first:
        // bones 3 and 5 pass only if bone 5 has parent 3. The count is tested first, so d.bones[1]
        // is read only when it exists.
        if (n < 1 || n > 2 || d.target < 0 ||
            (n == 2 && _data->bones[d.bones[1]].parent != d.bones[0])) {
            engine::log("skeleton json: ik constraint %s has a bad bone list or target, skipped", d.name.c_str());
            continue;
        }
        d.order = getInt(c, "order", 0);
        d.skinRequired = getBool(c, "skin", false);
        d.mix = getFloat(c, "mix", 1.f);
        // Softness is a distance, so it takes the load scale; the mix is a fraction and does not.
        d.softness = getFloat(c, "softness", 0.f) * _scale;
        // The flag becomes a sign, 1 or -1; bending is positive unless the file says otherwise.
        d.bendDirection = getBool(c, "bendPositive", true) ? 1 : -1;
        d.compress = getBool(c, "compress", false);
        d.stretch = getBool(c, "stretch", false);
        d.uniform = getBool(c, "uniform", false);
        _data->ikConstraints.push_back(std::move(d));
    }
}

void Reader::readTransform(const Json& list) {
    for (const Json& c : list.GetArray()) {
        if (!c.IsObject()) continue;
        TransformConstraintData d;
        d.name = getString(c, "name");
        const Json* bones = member(c, "bones");
        int n = bones ? bonesIndexed(*bones, d.bones, "transform constraint") : -1;
        d.target = _data->findBone(getString(c, "target"));
        // At least one bone is needed, but unlike IK there is no upper limit and the bones need
        // not be related.
        if (n < 1 || d.target < 0) {
            engine::log("skeleton json: transform constraint %s has a bad bone list or target, skipped",
                        d.name.c_str());
            continue;
        }
        d.order = getInt(c, "order", 0);
        d.skinRequired = getBool(c, "skin", false);
        d.local = getBool(c, "local", false);
        d.relative = getBool(c, "relative", false);
        // Offsets default to 0, the scale offsets included, because they are amounts added and not
        // factors. The mixes further down default to 1.
        d.offsetRotation = getFloat(c, "rotation", 0.f);
        d.offsetX = getFloat(c, "x", 0.f) * _scale;
        d.offsetY = getFloat(c, "y", 0.f) * _scale;
        d.offsetScaleX = getFloat(c, "scaleX", 0.f);
        d.offsetScaleY = getFloat(c, "scaleY", 0.f);
        d.offsetShearY = getFloat(c, "shearY", 0.f);
        d.rotateMix = getFloat(c, "rotateMix", 1.f);
        d.translateMix = getFloat(c, "translateMix", 1.f);
        d.scaleMix = getFloat(c, "scaleMix", 1.f);
        d.shearMix = getFloat(c, "shearMix", 1.f);
        _data->transformConstraints.push_back(std::move(d));
    }
}

// Anything but "fixed" counts as percent, which is also the default when the key is missing.
PositionMode parsePositionMode(const std::string& s) {
    return s == "fixed" ? PositionMode::FIXED : PositionMode::PERCENT;
}

// Unknown names fall back to LENGTH, the same mode the caller passes for a missing key.
SpacingMode parseSpacingMode(const std::string& s) {
    if (s == "fixed") return SpacingMode::FIXED;
    if (s == "percent") return SpacingMode::PERCENT;
    return SpacingMode::LENGTH;
}

// Unknown names fall back to TANGENT.
RotateMode parseRotateMode(const std::string& s) {
    if (s == "chain") return RotateMode::CHAIN;
    if (s == "chainScale") return RotateMode::CHAIN_SCALE;
    return RotateMode::TANGENT;
}

// Distances scale with the skeleton; fractions of the path do not.
bool positionIsDistance(const PathConstraintData& d) { return d.positionMode == PositionMode::FIXED; }
// Two of the three modes, LENGTH and FIXED, give spacing as a distance. readPathTimelines asks the
// same questions, so that keyed values get the same units as the setup ones.
bool spacingIsDistance(const PathConstraintData& d) { return d.spacingMode != SpacingMode::PERCENT; }

void Reader::readPath(const Json& list) {
    for (const Json& c : list.GetArray()) {
        if (!c.IsObject()) continue;
        PathConstraintData d;
        d.name = getString(c, "name");
        const Json* bones = member(c, "bones");
        int n = bones ? bonesIndexed(*bones, d.bones, "path constraint") : -1;
        // The target is a slot and not a bone, as the path is an attachment the slot shows.
        d.target = _data->findSlot(getString(c, "target"));
        if (n < 1 || d.target < 0) {
            engine::log("skeleton json: path constraint %s has a bad bone list or target slot, skipped",
                        d.name.c_str());
            continue;
        }
        d.order = getInt(c, "order", 0);
        d.skinRequired = getBool(c, "skin", false);
        d.positionMode = parsePositionMode(getString(c, "positionMode", "percent"));
        d.spacingMode = parseSpacingMode(getString(c, "spacingMode", "length"));
        d.rotateMode = parseRotateMode(getString(c, "rotateMode", "tangent"));
        d.offsetRotation = getFloat(c, "rotation", 0.f);
        // The modes have to be read before this line, since they decide the units. At scale 0.5 a
        // fixed position of 40 becomes 20, while a percent position of 0.4 stays 0.4.
        d.position = getFloat(c, "position", 0.f) * (positionIsDistance(d) ? _scale : 1.f);
        d.spacing = getFloat(c, "spacing", 0.f) * (spacingIsDistance(d) ? _scale : 1.f);
        d.rotateMix = getFloat(c, "rotateMix", 1.f);
        d.translateMix = getFloat(c, "translateMix", 1.f);
        _data->pathConstraints.push_back(std::move(d));
    }
}

// In the array form each skin is an object with its name and an "attachments" map. In the object
// form the key is the skin's name and the value is the attachment map itself, so the same object
// is passed for both arguments.
void Reader::readSkins(const Json& skins) {
    if (skins.IsArray()) {
        for (const Json& s : skins.GetArray()) {
            if (!s.IsObject()) continue;
            std::string name = getString(s, "name");
            if (name.empty()) continue;
            readSkin(name, s, member(s, "attachments"));
        }
    } else if (skins.IsObject()) {
        for (auto& s : skins.GetObject())
            if (s.value.IsObject()) readSkin(s.name.GetString(), s.value, &s.value);
    }
}

void Reader::readSkin(const std::string& name, const Json& skinMap, const Json* attachments) {
    auto skin = std::make_unique<Skin>(name);
    // Equal pointers mean the object form, whose keys are slot names. Looking for lists there
    // could take a slot called "bones" for a list of bones.
    if (skinMap.IsObject() && attachments != &skinMap) {
        auto indices = [&](const char* key, auto finder, std::vector<int>& out) {
            const Json* list = member(skinMap, key);
            if (!list || !list->IsArray()) return;
            for (const Json& n : list->GetArray()) {
                int i = n.IsString() ? finder(n.GetString()) : -1;
                // Unknown names are dropped from the skin's list without a log line; the rest of
                // the list still counts.
                if (i >= 0) out.push_back(i);
            }
        };
        indices("bones", [&](const char* n) { return _data->findBone(n); }, skin->bones);
        indices("ik", [&](const char* n) { return _data->findIkConstraint(n); }, skin->ikConstraints);
        indices("transform", [&](const char* n) { return _data->findTransformConstraint(n); },
                skin->transformConstraints);
        indices("path", [&](const char* n) { return _data->findPathConstraint(n); }, skin->pathConstraints);
    }
    if (attachments && attachments->IsObject()) {
        for (auto& slotEntry : attachments->GetObject()) {
            // Attachments are grouped by slot and then by the name the slot uses to ask for them.
            // An unknown slot loses its whole group.
            int slot = _data->findSlot(slotEntry.name.GetString());
            if (slot < 0) {
                engine::log("skeleton json: skin %s names missing slot %s, skipped", name.c_str(),
                            slotEntry.name.GetString());
                continue;
            }
            if (!slotEntry.value.IsObject()) continue;
            for (auto& attEntry : slotEntry.value.GetObject()) {
                if (!attEntry.value.IsObject()) continue;
                std::string attName = attEntry.name.GetString();
                if (auto att = readAttachment(attEntry.value, *skin, slot, attName)) {
                    // A name repeated in the object replaces the earlier attachment, and a link
                    // waiting on that one must not outlive it.
                    if (const Attachment* replaced = skin->getAttachment(slot, attName))
                        std::erase_if(_linked, [replaced](const LinkedMesh& l) { return l.mesh == replaced; });
                    skin->setAttachment(slot, attName, std::move(att));
                }
            }
        }
    }
    // A plain pointer to the skin. It stays valid after the move below, because only ownership
    // changes and not the object's address.
    if (name == "default") _data->defaultSkin = skin.get();
    _data->skins.push_back(std::move(skin));
}

// Reads plain or weighted vertices into att. False means the numbers do not fit the vertex count,
// and att may then be partly filled, so callers drop it.
bool Reader::readVertices(const Json& map, VertexAttachment& att, int vertexCount) {
    std::vector<float> raw;
    // Each vertex takes at least two numbers; indices into the drawn vertices are 16 bits.
    if (!floatArray(member(map, "vertices"), raw) || vertexCount <= 0 || vertexCount > 65536 ||
        static_cast<size_t>(vertexCount) * 2 > raw.size())
        return false;
    att.worldVerticesLength = vertexCount * 2;
    // The array's length tells the two layouts apart. Exactly two numbers per vertex is plain x
    // and y; a weighted vertex takes at least five, so the cases cannot be confused.
    if (raw.size() == static_cast<size_t>(vertexCount) * 2) {
        att.vertices = std::move(raw);
        for (float& v : att.vertices) v *= _scale;
        return true;
    }
    // Weighted: per vertex a bone count, then bone index, x, y, weight for each bone.
    const int boneCount = static_cast<int>(_boneOfFileIndex.size());
    size_t i = 0;
    for (int v = 0; v < vertexCount; ++v) {
        if (i >= raw.size()) return false;
        // One vertex with the numbers 2, 0, 10, 5, 0.75, 1, -4, 5, 0.25 hangs on bones 0 and 1.
        // With no bone skipped, att.bones gets 2, 0, 1 and att.vertices gets x, y and weight
        // twice, with x and y scaled.
        int count = wholeNumber(raw[i++], boneCount);
        // Checks that the vertex's complete run of four numbers per bone is present, which keeps
        // the reads in the loop below inside the array. A count of zero is refused as well as the
        // -1 for a bad number.
        if (count < 1 || i + static_cast<size_t>(count) * 4 > raw.size()) return false;
        att.bones.push_back(count);
        for (int k = 0; k < count; ++k) {
            int bone = wholeNumber(raw[i], boneCount - 1);
            if (bone < 0) return false;
            // Translates the place in the file to the index in the data. A vertex bound to a
            // skipped bone fails the attachment, as its remaining weights would put it in the
            // wrong place.
            bone = _boneOfFileIndex[static_cast<size_t>(bone)];
            if (bone < 0) return false;
            att.bones.push_back(bone);
            att.vertices.push_back(raw[i + 1] * _scale);
            att.vertices.push_back(raw[i + 2] * _scale);
            att.vertices.push_back(raw[i + 3]);
            i += 4;
        }
    }
    // Numbers left over mean that the count and the data disagree, even though each vertex read
    // well.
    return i == raw.size();
}

// Returns null for an attachment to be skipped, with the reason already logged. The linked mesh
// case also queues an entry that points at the result, so the caller must store what it gets.
std::unique_ptr<Attachment> Reader::readAttachment(const Json& map, Skin& skin, int slot, const std::string& name) {
    std::string attName = getString(map, "name", name);
    std::string type = getString(map, "type", "region");
    // The defaults chain: without a "name" the key in the skin serves, and without a "path" that
    // name is used to find the region.
    std::string path = getString(map, "path", attName);
    const char* slotName = _data->slots[slot].name.c_str();
    // Having no atlas counts as success with a null region, so a skeleton can be read without
    // images. With an atlas, a missing region fails the attachment.
    auto lookupRegion = [&](const std::string& p, const AtlasRegion*& region) {
        region = nullptr;
        if (!_atlas) return true;
        region = _atlas->findRegion(p);
        if (!region) engine::log("skeleton json: region %s of slot %s is not in the atlas, skipped", p.c_str(), slotName);
        return region != nullptr;
    };
    if (type == "region") {
        auto r = std::make_unique<RegionAttachment>(attName);
        r->path = path;
        r->x = getFloat(map, "x", 0.f) * _scale;
        r->y = getFloat(map, "y", 0.f) * _scale;
        r->rotation = getFloat(map, "rotation", 0.f);
        r->scaleX = getFloat(map, "scaleX", 1.f);
        r->scaleY = getFloat(map, "scaleY", 1.f);
        r->width = getFloat(map, "width", 32.f) * _scale;
        r->height = getFloat(map, "height", 32.f) * _scale;
        r->color = parseColor(getString(map, "color"), engine::Color4F::WHITE);
        const AtlasRegion* region;
        if (!lookupRegion(path, region)) return nullptr;
        // Must come after the size, scale, rotation and position are set, because setRegion also
        // computes the corners from them.
        r->setRegion(region);
        return r;
    }
    if (type == "mesh" || type == "linkedmesh") {
        auto m = std::make_unique<MeshAttachment>(attName);
        m->path = path;
        m->color = parseColor(getString(map, "color"), engine::Color4F::WHITE);
        m->width = getFloat(map, "width", 0.f) * _scale;
        m->height = getFloat(map, "height", 0.f) * _scale;
        const AtlasRegion* region;
        if (!lookupRegion(path, region)) return nullptr;
        m->region = region;
        if (type == "linkedmesh") {
            std::string parent = getString(map, "parent");
            if (parent.empty()) {
                engine::log("skeleton json: linked mesh %s without parent, skipped", attName.c_str());
                return nullptr;
            }
            // "deform" decides if present, then "ffd", and without either the link inherits
            // deformation.
            bool inherit = getBool(map, "deform", getBool(map, "ffd", true));
            // Queued with no geometry of its own yet. The raw pointer stays good as the unique_ptr
            // is returned and stored in the skin.
            _linked.push_back({m.get(), &skin, slot, name, parent, getString(map, "skin"), inherit});
            return m;
        }
        // Three vertices are the least that make a triangle, hence six numbers, and they must come
        // in pairs. The pairs give the vertex count for the checks that follow.
        if (!floatArray(member(map, "uvs"), m->regionUVs) || m->regionUVs.size() < 6 || m->regionUVs.size() % 2) {
            engine::log("skeleton json: mesh %s has bad uvs, skipped", attName.c_str());
            return nullptr;
        }
        int vertexCount = static_cast<int>(m->regionUVs.size() / 2);
        const Json* tris = member(map, "triangles");
        // Triangles come as index triples, and an index outside the vertices would read past them
        // when drawing, so one bad index rejects the mesh.
        bool ok = tris && tris->IsArray() && tris->Size() % 3 == 0 && !tris->Empty();
        if (ok) {
            for (const Json& t : tris->GetArray()) {
                if (!t.IsInt() || t.GetInt() < 0 || t.GetInt() >= vertexCount) {
                    ok = false;
                    break;
                }
                // The narrowing loses nothing in a mesh that is kept: indices lie below the vertex
                // count, and readVertices refuses more than 65536 vertices.
                m->triangles.push_back(static_cast<unsigned short>(t.GetInt()));
            }
        }
        if (!ok || !readVertices(map, *m, vertexCount)) {
            engine::log("skeleton json: mesh %s has inconsistent vertices or triangles, skipped", attName.c_str());
            return nullptr;
        }
        // The file counts hull vertices and the field counts floats, so a hull of 4 becomes 8.
        m->hullLength = getInt(map, "hull", 0) * 2;
        // Needs both the region and the region UVs, so it comes after they are set.
        m->updateUVs();
        return m;
    }
    if (type == "boundingbox" || type == "clipping") {
        std::unique_ptr<VertexAttachment> v;
        if (type == "boundingbox") {
            v = std::make_unique<BoundingBoxAttachment>(attName);
        } else {
            auto c = std::make_unique<ClippingAttachment>(attName);
            std::string end = getString(map, "end");
            // -1 stands both for no end slot given and for a name that is not found.
            c->endSlot = end.empty() ? -1 : _data->findSlot(end);
            v = std::move(c);
        }
        // These shapes have no UVs to count, so the vertex count is read from the file. If it is
        // missing, the 0 makes readVertices fail.
        if (!readVertices(map, *v, getInt(map, "vertexCount", 0))) {
            engine::log("skeleton json: %s %s has inconsistent vertices, skipped", type.c_str(), attName.c_str());
            return nullptr;
        }
        return v;
    }
    if (type == "path") {
        auto p = std::make_unique<PathAttachment>(attName);
        if (!readPathAttachment(map, *p)) {
            engine::log("skeleton json: path %s has inconsistent vertices or lengths, skipped", attName.c_str());
            return nullptr;
        }
        return p;
    }
    if (type == "point") {
        auto p = std::make_unique<PointAttachment>(attName);
        p->x = getFloat(map, "x", 0.f) * _scale;
        p->y = getFloat(map, "y", 0.f) * _scale;
        p->rotation = getFloat(map, "rotation", 0.f);
        return p;
    }
    engine::log("skeleton json: attachment %s of unsupported type %s skipped", attName.c_str(), type.c_str());
    return nullptr;
}

// Knots come with a handle on either side, so whole triples of vertices; an open path needs two
// knots for one curve. Each curve has its setup length.
bool Reader::readPathAttachment(const Json& map, PathAttachment& path) {
    path.closed = getBool(map, "closed", false);
    path.constantSpeed = getBool(map, "constantSpeed", true);
    path.color = parseColor(getString(map, "color"), engine::Color4F(1.f, 0.5f, 0.f, 1.f));
    int vertexCount = getInt(map, "vertexCount", 0);
    // The divisibility test alone would let 0 through; the minimum stops that. Six vertices make
    // an open path of one curve, and three are enough when it closes on itself.
    if (vertexCount % 3 != 0 || vertexCount < (path.closed ? 3 : 6) || !readVertices(map, path, vertexCount))
        return false;
    // The lengths are distances and take the same scale as the vertices. More entries than curves
    // are accepted, fewer are not.
    if (!floatArray(member(map, "lengths"), path.lengths, _scale)) return false;
    return path.lengths.size() >= static_cast<size_t>(path.curveCount());
}

void Reader::resolveLinkedMeshes() {
    // A parent must be a mesh of its own: a linked one has no vertices to share yet, and may itself
    // be dropped below, which would leave its children pointing at nothing.
    std::unordered_set<const Attachment*> linkedMeshes;
    for (const LinkedMesh& l : _linked) linkedMeshes.insert(l.mesh);
    for (const LinkedMesh& l : _linked) {
        // A link that names no skin looks in the default one. The parent is searched for in the
        // same slot as the link.
        Skin* skin = l.parentSkin.empty() ? _data->findSkin("default") : _data->findSkin(l.parentSkin);
        Attachment* parent = skin ? skin->getAttachment(l.slot, l.parent) : nullptr;
        if (!parent || parent->type() != AttachmentType::MESH || linkedMeshes.count(parent)) {
            engine::log("skeleton json: linked mesh %s names missing parent mesh %s, skipped", l.name.c_str(),
                        l.parent.c_str());
            // The mesh is already in its skin at this point, so it has to be taken out again, or
            // the skin would offer a mesh without vertices. Nothing reads l.mesh after this.
            l.skin->removeAttachment(l.slot, l.name);
            continue;
        }
        // The type test above is what makes this cast valid.
        l.mesh->linkTo(*static_cast<MeshAttachment*>(parent), l.inheritDeform);
    }
    _linked.clear();
}

// An event whose value is not an object is still registered under its name, so that keys can find
// it. The definitions sit behind unique_ptr, which keeps the pointers held by Event steady while
// the list grows.
void Reader::readEvents(const Json& events) {
    for (auto& e : events.GetObject()) {
        auto d = std::make_unique<EventData>();
        d->name = e.name.GetString();
        if (e.value.IsObject()) {
            d->intValue = getInt(e.value, "int", 0);
            d->floatValue = getFloat(e.value, "float", 0.f);
            d->stringValue = getString(e.value, "string");
            d->audioPath = getString(e.value, "audio");
            d->volume = getFloat(e.value, "volume", 1.f);
            d->balance = getFloat(e.value, "balance", 0.f);
        }
        _data->events.push_back(std::move(d));
    }
}

// Fills a curve timeline from a key list; read(key, values) gives each key's values. False, with
// a log line, for keys that are not a list of objects in time order.
template <typename T, typename Fn>
bool fillKeys(const Json& keys, T& timeline, Fn&& read, float& duration, const std::string& animation,
              const std::string& what) {
    bool ok = keys.IsArray() && !keys.Empty();
    // Room for the widest reader here, the two-colour one with seven values.
    float values[8];
    float last = -1.f;
    if (ok) {
        for (const Json& k : keys.GetArray()) {
            // A key without a time counts as time 0, and one that is no object gets -1 and so
            // fails the test below.
            float time = k.IsObject() ? getFloat(k, "time", 0.f) : -1.f;
            // Equal times are allowed and only a step back fails: 0, 0.5, 0.5 passes, and a
            // following 0.3 rejects the list. A key without a time is thus valid only while the
            // times so far are 0.
            if (time < 0.f || time < last) {
                ok = false;
                break;
            }
            last = time;
            read(k, values);
            // Frames go in as they are read, so after a failure the timeline is partly filled and
            // the caller must discard it.
            timeline.addFrame(time, values, readCurve(k));
        }
    }
    // Raised only on success, so a rejected timeline does not lengthen the animation. Times
    // ascend, which makes the last one the greatest.
    if (ok) duration = std::max(duration, last);
    if (!ok)
        engine::log("skeleton json: animation %s: keys of %s are malformed, skipped", animation.c_str(),
                    what.c_str());
    return ok;
}

// Collects the timelines of one animation, with duration following the latest key time. Sections
// name their targets, and an unknown target costs only its own entry, not the animation.
void Reader::readAnimation(const std::string& name, const Json& map) {
    std::vector<std::unique_ptr<Timeline>> timelines;
    float duration = 0.f;
    const float scale = _scale;

    if (const Json* bones = member(map, "bones"); bones && bones->IsObject()) {
        for (auto& b : bones->GetObject()) {
            int bone = _data->findBone(b.name.GetString());
            if (bone < 0 || !b.value.IsObject()) {
                engine::log("skeleton json: animation %s names missing bone %s, skipped", name.c_str(),
                            b.name.GetString());
                continue;
            }
            for (auto& t : b.value.GetObject()) {
                std::string kind = t.name.GetString();
                TimelineType type;
                // The default has to be neutral for the kind of timeline: 1 for scale, 0 for the
                // rest. Only translation is a distance, so only there does the load scale apply;
                // at scale 0.5 a keyed x of 10 becomes 5.
                float def, mul = 1.f;
                if (kind == "rotate") {
                    type = TimelineType::ROTATE;
                    def = 0.f;
                } else if (kind == "translate") {
                    type = TimelineType::TRANSLATE;
                    def = 0.f;
                    mul = scale;
                } else if (kind == "scale") {
                    type = TimelineType::SCALE;
                    def = 1.f;
                } else if (kind == "shear") {
                    type = TimelineType::SHEAR;
                    def = 0.f;
                } else {
                    engine::log("skeleton json: unknown bone timeline %s skipped", kind.c_str());
                    continue;
                }
                auto tl = std::make_unique<BoneTimeline>(type, bone);
                bool ok = fillKeys(t.value, *tl, [&](const Json& k, float* v) {
                    // A rotation has one value under its own key, while the other three kinds have
                    // an x and a y.
                    if (type == TimelineType::ROTATE) {
                        v[0] = getFloat(k, "angle", 0.f);
                    } else {
                        v[0] = getFloat(k, "x", def) * mul;
                        v[1] = getFloat(k, "y", def) * mul;
                    }
                }, duration, name, kind + " of bone " + b.name.GetString());
                if (ok) timelines.push_back(std::move(tl));
            }
        }
    }

    if (const Json* slots = member(map, "slots"); slots && slots->IsObject()) {
        for (auto& s : slots->GetObject()) {
            int slot = _data->findSlot(s.name.GetString());
            if (slot < 0 || !s.value.IsObject()) {
                engine::log("skeleton json: animation %s names missing slot %s, skipped", name.c_str(),
                            s.name.GetString());
                continue;
            }
            for (auto& t : s.value.GetObject()) {
                std::string kind = t.name.GetString();
                // Attachment keys hold names and have no easing, so they do not go through
                // fillKeys; entries that are not objects are passed over.
                if (kind == "attachment") {
                    if (!t.value.IsArray() || t.value.Empty()) continue;
                    auto tl = std::make_unique<AttachmentTimeline>(slot);
                    for (const Json& k : t.value.GetArray()) {
                        if (!k.IsObject()) continue;
                        float time = getFloat(k, "time", 0.f);
                        tl->addFrame(time, getString(k, "name"));
                        duration = std::max(duration, time);
                    }
                    timelines.push_back(std::move(tl));
                } else if (kind == "color" || kind == "twoColor") {
                    // Both kinds share a timeline class. The two-colour form reads its first
                    // colour from "light" and adds three values for the dark colour, whose alpha
                    // is not stored.
                    bool two = kind == "twoColor";
                    auto tl = std::make_unique<ColorTimeline>(two ? TimelineType::TWO_COLOR : TimelineType::COLOR, slot);
                    bool ok = fillKeys(t.value, *tl, [&](const Json& k, float* v) {
                        engine::Color4F c = parseColor(getString(k, two ? "light" : "color"), engine::Color4F::WHITE);
                        v[0] = c.r;
                        v[1] = c.g;
                        v[2] = c.b;
                        v[3] = c.a;
                        if (two) {
                            engine::Color4F d = parseColor(getString(k, "dark"), engine::Color4F(0.f, 0.f, 0.f, 1.f));
                            v[4] = d.r;
                            v[5] = d.g;
                            v[6] = d.b;
                        }
                    }, duration, name, kind + " of slot " + s.name.GetString());
                    if (ok) timelines.push_back(std::move(tl));
                } else {
                    engine::log("skeleton json: unknown slot timeline %s skipped", kind.c_str());
                }
            }
        }
    }

    if (const Json* ik = member(map, "ik"); ik && ik->IsObject()) {
        for (auto& c : ik->GetObject()) {
            int index = _data->findIkConstraint(c.name.GetString());
            if (index < 0 || !c.value.IsArray() || c.value.Empty()) {
                engine::log("skeleton json: animation %s names missing ik constraint %s", name.c_str(),
                            c.name.GetString());
                continue;
            }
            // These keys mix numbers with flags, which the float array of fillKeys does not carry,
            // so they are read here. Entries that are not objects are skipped, and a timeline left
            // without frames is dropped.
            auto tl = std::make_unique<IkTimeline>(index);
            for (const Json& k : c.value.GetArray()) {
                if (!k.IsObject()) continue;
                float time = getFloat(k, "time", 0.f);
                tl->addFrame(time, getFloat(k, "mix", 1.f), getFloat(k, "softness", 0.f) * scale,
                             getBool(k, "bendPositive", true) ? 1 : -1, getBool(k, "compress", false),
                             getBool(k, "stretch", false), readCurve(k));
                duration = std::max(duration, time);
            }
            if (tl->frameCount() > 0) timelines.push_back(std::move(tl));
        }
    }

    if (const Json* tc = member(map, "transform"); tc && tc->IsObject()) {
        for (auto& c : tc->GetObject()) {
            int index = _data->findTransformConstraint(c.name.GetString());
            if (index < 0) {
                engine::log("skeleton json: animation %s names missing transform constraint %s", name.c_str(),
                            c.name.GetString());
                continue;
            }
            auto tl = std::make_unique<TransformTimeline>(index);
            // No shape check is needed beforehand, as fillKeys refuses anything that is not a
            // filled array. Mixes left out of a key count as 1.
            bool ok = fillKeys(c.value, *tl, [&](const Json& k, float* v) {
                v[0] = getFloat(k, "rotateMix", 1.f);
                v[1] = getFloat(k, "translateMix", 1.f);
                v[2] = getFloat(k, "scaleMix", 1.f);
                v[3] = getFloat(k, "shearMix", 1.f);
            }, duration, name, std::string("transform constraint ") + c.name.GetString());
            if (ok) timelines.push_back(std::move(tl));
        }
    }

    // Handled in a method of its own because the units of the values depend on each constraint's
    // modes.
    if (const Json* path = member(map, "path"); path && path->IsObject())
        readPathTimelines(name, *path, timelines, duration);

    const Json* deform = member(map, "deform");
    // "ffd" is another key for the same data, looked at only when "deform" is absent.
    if (!deform) deform = member(map, "ffd");
    if (deform && deform->IsObject()) {
        for (auto& skinEntry : deform->GetObject()) {
            Skin* skin = _data->findSkin(skinEntry.name.GetString());
            if (!skin || !skinEntry.value.IsObject()) {
                engine::log("skeleton json: deform names missing skin %s", skinEntry.name.GetString());
                continue;
            }
            for (auto& slotEntry : skinEntry.value.GetObject()) {
                int slot = _data->findSlot(slotEntry.name.GetString());
                if (slot < 0 || !slotEntry.value.IsObject()) continue;
                for (auto& attEntry : slotEntry.value.GetObject()) {
                    Attachment* att = skin->getAttachment(slot, attEntry.name.GetString());
                    // These four types are the ones with vertices, and the cast to
                    // VertexAttachment below is valid only for them. A point or region cannot be
                    // deformed this way.
                    if (!att || (att->type() != AttachmentType::MESH && att->type() != AttachmentType::BOUNDING_BOX &&
                                 att->type() != AttachmentType::CLIPPING && att->type() != AttachmentType::PATH) ||
                        !attEntry.value.IsArray()) {
                        engine::log("skeleton json: deform names missing mesh %s", attEntry.name.GetString());
                        continue;
                    }
                    const auto* va = static_cast<const VertexAttachment*>(att);
                    // The number of floats in a frame. Weighted vertices are stored as x, y and
                    // weight but deform only in x and y, so 12 stored floats give 8; plain
                    // vertices are already pairs.
                    size_t length = va->weighted() ? va->vertices.size() / 3 * 2 : va->vertices.size();
                    auto tl = std::make_unique<DeformTimeline>(slot, va);
                    bool ok = true;
                    for (const Json& k : attEntry.value.GetArray()) {
                        if (!k.IsObject()) continue;
                        std::vector<float> offsets;
                        // Starts as zeros because a key may list just the stretch that changes. An
                        // offset of 4 with six numbers fills entries 4 to 9 and needs a length of
                        // at least 10. A key without vertices leaves zeros, which means the
                        // undeformed shape.
                        std::vector<float> frame(length, 0.f);
                        if (member(k, "vertices")) {
                            int start = getInt(k, "offset", 0);
                            // The sign is tested before the cast to size_t, where a negative start
                            // would turn into a huge number. A stretch that runs past the end
                            // rejects the timeline, since the copy below would write outside the
                            // frame.
                            if (!floatArray(member(k, "vertices"), offsets, scale) || start < 0 ||
                                static_cast<size_t>(start) + offsets.size() > length) {
                                ok = false;
                                break;
                            }
                            std::copy(offsets.begin(), offsets.end(), frame.begin() + start);
                        }
                        // For plain vertices the frame holds complete positions, while for
                        // weighted ones it stays a set of offsets. Both terms carry the load scale
                        // already, so they can be added.
                        if (!va->weighted())
                            for (size_t i = 0; i < length; ++i) frame[i] += va->vertices[i];
                        float time = getFloat(k, "time", 0.f);
                        tl->addFrame(time, std::move(frame), readCurve(k));
                        duration = std::max(duration, time);
                    }
                    if (!ok || tl->frameCount() == 0) {
                        engine::log("skeleton json: deform of %s does not fit its mesh, skipped",
                                    attEntry.name.GetString());
                        continue;
                    }
                    timelines.push_back(std::move(tl));
                }
            }
        }
    }

    const Json* drawOrder = member(map, "drawOrder");
    // The all-lowercase spelling is tried only when the first is missing.
    if (!drawOrder) drawOrder = member(map, "draworder");
    if (drawOrder && drawOrder->IsArray() && !drawOrder->Empty()) {
        auto tl = std::make_unique<DrawOrderTimeline>();
        const int slotCount = static_cast<int>(_data->slots.size());
        bool ok = true;
        for (const Json& k : drawOrder->GetArray()) {
            if (!k.IsObject()) continue;
            float time = getFloat(k, "time", 0.f);
            duration = std::max(duration, time);
            const Json* offsets = member(k, "offsets");
            if (!offsets || !offsets->IsArray()) {
                // A key that lists no offsets is still recorded, with an empty order, so that it
                // takes effect at its time.
                tl->addFrame(time, {});
                continue;
            }
            // Listed slots move by their offset; the rest keep their order in the gaps.
            std::vector<int> order(slotCount, -1), unchanged;
            int original = 0;
            for (const Json& o : offsets->GetArray()) {
                int slot = o.IsObject() ? _data->findSlot(getString(o, "slot")) : -1;
                // Slots must be listed in ascending order, as original only moves forward. The
                // test catches a slot out of order or listed twice, and also the -1 of a missing
                // one.
                if (slot < original) {
                    ok = false;
                    break;
                }
                while (original != slot) unchanged.push_back(original++);
                // At this point original equals slot, so the offset counts from the slot's setup
                // place. The result must lie in the list and not be taken by another moved slot.
                int to = original + getInt(o, "offset", 0);
                if (to < 0 || to >= slotCount || order[to] != -1) {
                    ok = false;
                    break;
                }
                order[to] = original++;
            }
            if (!ok) break;
            while (original < slotCount) unchanged.push_back(original++);
            // Going from the back matches taking from the end of unchanged, and so keeps those
            // slots in their relative order.
            for (int i = slotCount - 1; i >= 0; --i)
                if (order[i] == -1) {
                    if (unchanged.empty()) {
                        ok = false;
                        break;
                    }
                    order[i] = unchanged.back();
                    unchanged.pop_back();
                }
            if (!ok) break;
            tl->addFrame(time, std::move(order));
        }
        // One inconsistent key drops the whole timeline, since the keys around it would otherwise
        // hold an order past its time.
        if (ok)
            timelines.push_back(std::move(tl));
        else
            engine::log("skeleton json: draw order of animation %s is inconsistent, skipped", name.c_str());
    }

    // Kept apart from the other timelines, as Animation takes it as a separate argument. It stays
    // null if no usable key is found.
    std::unique_ptr<EventTimeline> events;
    if (const Json* ev = member(map, "events"); ev && ev->IsArray() && !ev->Empty()) {
        std::vector<Event> list;
        for (const Json& k : ev->GetArray()) {
            if (!k.IsObject()) continue;
            const EventData* d = _data->findEvent(getString(k, "name"));
            if (!d) {
                engine::log("skeleton json: animation %s keys missing event %s", name.c_str(),
                            getString(k, "name").c_str());
                continue;
            }
            // Values a key leaves out come from the event's definition, which the key also points
            // to.
            Event e;
            e.data = d;
            e.time = getFloat(k, "time", 0.f);
            e.intValue = getInt(k, "int", d->intValue);
            e.floatValue = getFloat(k, "float", d->floatValue);
            e.stringValue = getString(k, "string", d->stringValue);
            // A key plays its own volume and balance, full and centred unless it names them.
            e.volume = getFloat(k, "volume", 1.f);
            e.balance = getFloat(k, "balance", 0.f);
            duration = std::max(duration, e.time);
            list.push_back(std::move(e));
        }
        // Event keys may stand in any order in the file and are sorted here, where fillKeys would
        // refuse them. The sort is stable, so events at the same time fire in file order.
        std::stable_sort(list.begin(), list.end(), [](const Event& a, const Event& b) { return a.time < b.time; });
        if (!list.empty()) {
            events = std::make_unique<EventTimeline>();
            for (Event& e : list) events->addFrame(std::move(e));
        }
    }
    _data->animations.push_back(
        std::make_unique<Animation>(name, std::move(timelines), std::move(events), duration));
}

// Per constraint: "position", "spacing" and "mix" key lists.
void Reader::readPathTimelines(const std::string& animation, const Json& map,
                               std::vector<std::unique_ptr<Timeline>>& timelines, float& duration) {
    for (auto& c : map.GetObject()) {
        int index = _data->findPathConstraint(c.name.GetString());
        if (index < 0 || !c.value.IsObject()) {
            engine::log("skeleton json: animation %s names missing path constraint %s", animation.c_str(),
                        c.name.GetString());
            continue;
        }
        // The constraint's own modes say whether a keyed number is a distance or a fraction, which
        // is why its data is needed here.
        const PathConstraintData& d = _data->pathConstraints[static_cast<size_t>(index)];
        for (auto& t : c.value.GetObject()) {
            std::string kind = t.name.GetString();
            TimelineType type;
            if (kind == "position") {
                type = TimelineType::PATH_POSITION;
            } else if (kind == "spacing") {
                type = TimelineType::PATH_SPACING;
            } else if (kind == "mix") {
                type = TimelineType::PATH_MIX;
            } else {
                engine::log("skeleton json: unknown path constraint timeline %s skipped", kind.c_str());
                continue;
            }
            // Position and spacing are judged separately, as one may be a distance and the other a
            // fraction. The mix branch below does not use this factor.
            const float scale = type == TimelineType::PATH_POSITION ? (positionIsDistance(d) ? _scale : 1.f)
                                                                    : (spacingIsDistance(d) ? _scale : 1.f);
            auto tl = std::make_unique<PathConstraintTimeline>(type, index);
            bool ok = fillKeys(t.value, *tl, [&](const Json& k, float* v) {
                if (type == TimelineType::PATH_MIX) {
                    v[0] = getFloat(k, "rotateMix", 1.f);
                    v[1] = getFloat(k, "translateMix", 1.f);
                } else {
                    // The value's key has the same name as the timeline, "position" or "spacing",
                    // so kind serves for both.
                    v[0] = getFloat(k, kind.c_str(), 0.f) * scale;
                }
            }, duration, animation, kind + " of path constraint " + c.name.GetString());
            if (ok) timelines.push_back(std::move(tl));
        }
    }
}

}  // namespace

// A new Reader for each call keeps one load's bone map and pending links out of the next.
std::unique_ptr<SkeletonData> SkeletonJson::readSkeletonData(std::string_view json) const {
    return Reader(_atlas, _scale).read(json);
}

// Loads atlas and skeleton together; null if either fails. The atlas has to come first, because
// attachments look up their regions while they are read.
std::unique_ptr<SkeletonData> SkeletonJson::load(std::string_view json, std::string_view atlasText, float scale) {
    std::unique_ptr<Atlas> atlas = Atlas::create(atlasText);
    if (!atlas) return nullptr;
    SkeletonJson reader(atlas.get());
    reader.setScale(scale);
    std::unique_ptr<SkeletonData> data = reader.readSkeletonData(json);
    // Attachments keep plain pointers to atlas regions, so the data takes the atlas over and keeps
    // it alive with them. A caller of readSkeletonData has to see to that itself. Moving the
    // unique_ptr leaves the atlas at its address, so the pointers stay good.
    if (data) data->atlas = std::move(atlas);
    return data;
}

}  // namespace skel
