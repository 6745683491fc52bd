/*
 * Loads skeletons from JSON text and checks the data built from it: bones, slots, skins,
 * attachments, events, constraints and animations. One test reads a fixture through SkeletonJson
 * with an atlas; the others hand text held in the test to skeltest::load, two of them with a scale
 * of 2. Names in the JSON become indices into the loaded lists, so many expected numbers depend on
 * the order of entries in the text, and adding a bone or slot in the middle changes them. Broken
 * input is judged by what survives and, in two tests, by how many log lines the load writes.
 */
#include <gtest/gtest.h>

#include <string>

#include "SkeletonTestUtil.h"
#include "skel/Atlas.h"
#include "skel/Attachment.h"
#include "skel/Skeleton.h"

using namespace skel;

namespace {

// Resolves the skin and slot names first and gives null when either is unknown, so a negative
// index never reaches getAttachment. The dynamic_cast also turns an attachment of another kind
// into null, which means an ASSERT_TRUE on the result checks both that the attachment exists and
// that it was read as the right type.
template <typename T>
const T* attachmentAs(const SkeletonData& d, const char* skin, const char* slot, const char* name) {
    const Skin* s = d.findSkin(skin);
    int index = d.findSlot(slot);
    if (!s || index < 0) return nullptr;
    return dynamic_cast<const T*>(s->getAttachment(index, name));
}

// One slot per attachment kind, skins in the 3.8 array form.
constexpr const char* KINDS = R"({
"skeleton": { "spine": "3.8.99" },
"bones": [ { "name": "root" }, { "name": "a", "parent": "root", "x": 10 }, { "name": "b", "parent": "a", "x": 10 } ],
"slots": [
  { "name": "mesh", "bone": "root", "attachment": "weighted", "color": "ff000080", "dark": "00ff00", "blend": "screen" },
  { "name": "point", "bone": "b", "attachment": "tip" },
  { "name": "clip", "bone": "root", "attachment": "clipper" },
  { "name": "box", "bone": "a", "attachment": "box" }
],
"skins": [
  { "name": "default", "attachments": {
      "mesh": {
        "weighted": { "type": "mesh", "uvs": [ 0, 1, 1, 1, 0.5, 0 ], "triangles": [ 0, 1, 2 ], "hull": 3,
                      "vertices": [ 1, 1, 0, 0, 1,  2, 1, 1, 0, 0.5, 2, 0, 0, 0.5,  1, 2, 0, 5, 1 ] },
        "plain": { "type": "mesh", "uvs": [ 0, 1, 1, 1, 0.5, 0 ], "triangles": [ 0, 1, 2 ], "hull": 3,
                   "vertices": [ -5, 0, 5, 0, 0, 10 ] }
      },
      "point": { "tip": { "type": "point", "x": 3, "y": 4, "rotation": 45 } },
      "clip": { "clipper": { "type": "clipping", "end": "box", "vertexCount": 3, "vertices": [ 0, 0, 10, 0, 0, 10 ] } },
      "box": { "box": { "type": "boundingbox", "vertexCount": 3, "vertices": [ 0, 0, 4, 0, 0, 4 ] } }
  } },
  { "name": "alt", "bones": [ "b" ], "attachments": {
      "mesh": { "weighted": { "type": "linkedmesh", "parent": "plain", "skin": "default", "deform": false },
                "shared": { "type": "linkedmesh", "parent": "plain", "skin": "default" } }
  } }
],
"animations": {}
})";

}  // namespace

TEST(SkeletonJson, ReadsTheFixture) {
    // The reader gets only a raw pointer to the atlas, while this variable keeps ownership. It has
    // to stay alive through the test, because the region check below compares the body's region
    // with the atlas's own.
    auto atlas = Atlas::parse(skeltest::fixture("fighter.atlas"));
    ASSERT_TRUE(atlas);
    SkeletonJson reader(atlas.get());
    auto data = reader.readSkeletonData(skeltest::fixture("fighter.json"));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->version, "3.8.99");
    EXPECT_FLOAT_EQ(data->width, 60.f);
    // The size is asserted before the list is indexed, as the lines after it would otherwise read
    // past the end of a shorter list. The same pattern guards the other lists here.
    ASSERT_EQ(data->bones.size(), 7u);
    EXPECT_EQ(data->bones[2].name, "torso");
    EXPECT_EQ(data->bones[2].parent, 1);
    EXPECT_FLOAT_EQ(data->bones[2].rotation, 90.f);
    EXPECT_FLOAT_EQ(data->bones[2].length, 32.f);
    ASSERT_EQ(data->slots.size(), 7u);
    // The slot is looked up by name and the result used directly as an index, so the fixture has
    // to keep a slot called "glow".
    const SlotData& glow = data->slots[static_cast<size_t>(data->findSlot("glow"))];
    EXPECT_EQ(glow.blendMode, BlendMode::ADDITIVE);
    // Colour channels are bytes divided by 255, so an alpha of 128 gives about 0.502 and not
    // exactly a half.
    EXPECT_NEAR(glow.color.a, 128.f / 255.f, 1e-6f);
    EXPECT_EQ(glow.attachmentName, "glow");
    // A slot with no setup attachment keeps an empty name.
    EXPECT_TRUE(data->slots[1].attachmentName.empty());

    ASSERT_EQ(data->skins.size(), 2u);
    ASSERT_TRUE(data->defaultSkin);
    EXPECT_EQ(data->defaultSkin->name(), "default");
    const auto* body = attachmentAs<RegionAttachment>(*data, "red", "body", "body");
    ASSERT_TRUE(body);
    // In the "red" skin the attachment name and the image path differ: the entry is found as
    // "body", but its region is the one the atlas lists under "body_red".
    EXPECT_EQ(body->path, "body_red");
    EXPECT_EQ(body->region, atlas->findRegion("body_red"));
    const auto* sword = attachmentAs<RegionAttachment>(*data, "default", "wsc", "2");
    ASSERT_TRUE(sword);
    EXPECT_NEAR(sword->color.g, 0x60 / 255.f, 1e-6f);

    ASSERT_EQ(data->events.size(), 3u);
    // These are the event's setup values, which a key of this event falls back on when it gives
    // none of its own.
    const EventData* sound = data->findEvent("sound");
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->intValue, 2);
    EXPECT_FLOAT_EQ(sound->floatValue, 0.5f);
    EXPECT_EQ(sound->stringValue, "swing");

    ASSERT_EQ(data->animations.size(), 3u);
    const Animation* attack = data->findAnimation("attack");
    ASSERT_TRUE(attack);
    EXPECT_FLOAT_EQ(attack->duration(), 0.6f);
    ASSERT_TRUE(attack->eventTimeline());
    const auto& keys = attack->eventTimeline()->events();
    ASSERT_EQ(keys.size(), 4u);
    // Keys take the event's setup values unless they give their own.
    EXPECT_EQ(keys[0].stringValue, "attack1");
    EXPECT_EQ(keys[1].intValue, 2);
    EXPECT_EQ(keys[3].intValue, 1);
    // Counts the keys that carry this event name within the animation; a name with no keys counts
    // as 0 rather than failing.
    EXPECT_EQ(attack->countEvents("attack_begin"), 2);
    EXPECT_EQ(attack->countEvents("nothing"), 0);
    EXPECT_FLOAT_EQ(data->findAnimation("walk")->duration(), 1.f);
}

// Uses KINDS to read weighted and plain meshes, linked meshes, points, clipping polygons and
// bounding boxes, along with the slot colours and blend mode and the bones a skin lists.
TEST(SkeletonJson, ReadsEveryAttachmentKind) {
    auto data = skeltest::load(KINDS);
    ASSERT_TRUE(data);
    const SlotData& mesh = data->slots[0];
    EXPECT_EQ(mesh.blendMode, BlendMode::SCREEN);
    EXPECT_TRUE(mesh.hasDark);
    // The dark colour "00ff00" has six digits and no alpha: red 00 gives 0 and green ff gives 1.
    EXPECT_FLOAT_EQ(mesh.dark.g, 1.f);
    EXPECT_FLOAT_EQ(mesh.dark.r, 0.f);

    const auto* weighted = attachmentAs<MeshAttachment>(*data, "default", "mesh", "weighted");
    ASSERT_TRUE(weighted);
    EXPECT_TRUE(weighted->weighted());
    // Counts the numbers of the computed outline, x and y for each of the 3 vertices, whatever the
    // number of bone weights behind them.
    EXPECT_EQ(weighted->worldVerticesLength, 6);
    // Each vertex contributes its bone count and then that many bone indices, while x, y and
    // weight go to the other list. The three vertices give 1,1 then 2,1,2 then 1,2. With 1 + 2 + 1
    // = 4 bone entries of three numbers each, the other list holds 12.
    EXPECT_EQ(weighted->bones, (std::vector<int>{1, 1, 2, 1, 2, 1, 2}));
    EXPECT_EQ(weighted->vertices.size(), 12u);  // four bone entries of x, y, weight
    // The hull is given as 3 vertices in the JSON but kept as a count of coordinates, 3 * 2 = 6.
    EXPECT_EQ(weighted->hullLength, 6);

    const auto* plain = attachmentAs<MeshAttachment>(*data, "default", "mesh", "plain");
    ASSERT_TRUE(plain);
    // This mesh has 6 vertex numbers for 6 uv numbers, one x, y pair for each uv pair, so it is
    // read as unweighted and its numbers are kept as they stand.
    EXPECT_FALSE(plain->weighted());
    EXPECT_EQ(plain->vertices, (std::vector<float>{-5, 0, 5, 0, 0, 10}));

    // Linked meshes share the parent's geometry; they take its deform keys unless told not to.
    const auto* linked = attachmentAs<MeshAttachment>(*data, "alt", "mesh", "weighted");
    // Both linked meshes sit in "alt" and name a parent in "default", so the link has to be
    // resolved across skins. "weighted" also exists in both skins, with a different kind of
    // geometry in each; the vertex comparison below shows that the link follows the parent's name,
    // not its own.
    const auto* shared = attachmentAs<MeshAttachment>(*data, "alt", "mesh", "shared");
    ASSERT_TRUE(linked);
    ASSERT_TRUE(shared);
    EXPECT_EQ(linked->parentMesh, plain);
    EXPECT_EQ(linked->vertices, plain->vertices);
    EXPECT_EQ(linked->triangles, plain->triangles);
    // With "deform" false the linked mesh is its own deform target, so keys made for the parent
    // don't reach it. Without that entry the target is the parent, as for "shared".
    EXPECT_EQ(linked->deformAttachment, linked);
    EXPECT_EQ(shared->deformAttachment, plain);

    const auto* tip = attachmentAs<PointAttachment>(*data, "default", "point", "tip");
    ASSERT_TRUE(tip);
    EXPECT_FLOAT_EQ(tip->x, 3.f);
    EXPECT_FLOAT_EQ(tip->rotation, 45.f);
    const auto* clip = attachmentAs<ClippingAttachment>(*data, "default", "clip", "clipper");
    ASSERT_TRUE(clip);
    // The name in "end" is turned into a slot index, here 3, the fourth slot in the list.
    EXPECT_EQ(clip->endSlot, data->findSlot("box"));
    EXPECT_EQ(clip->worldVerticesLength, 6);
    const auto* box = attachmentAs<BoundingBoxAttachment>(*data, "default", "box", "box");
    ASSERT_TRUE(box);
    EXPECT_EQ(box->vertices.size(), 6u);

    const Skin* alt = data->findSkin("alt");
    // Bones listed by a skin are stored as indices too: "b" is the third bone, hence 2.
    EXPECT_EQ(alt->bones, (std::vector<int>{2}));
}

// Here "skins" is an object keyed by skin name, with the slots directly under each skin and no
// "attachments" level between. The entries give no "type" either, and have to come out as region
// attachments for the casts below to succeed.
TEST(SkeletonJson, ReadsTheOlderObjectFormOfSkins) {
    constexpr const char* OLD = R"({
    "bones": [ { "name": "root" } ],
    "slots": [ { "name": "s", "bone": "root", "attachment": "a" } ],
    "skins": {
      "default": { "s": { "a": { "width": 10, "height": 20 } } },
      "blue": { "s": { "a": { "width": 30, "height": 40, "color": "0000ffff" } } }
    }})";
    auto data = skeltest::load(OLD);
    ASSERT_TRUE(data);
    ASSERT_EQ(data->skins.size(), 2u);
    ASSERT_TRUE(data->defaultSkin);
    const auto* a = attachmentAs<RegionAttachment>(*data, "default", "s", "a");
    const auto* b = attachmentAs<RegionAttachment>(*data, "blue", "s", "a");
    ASSERT_TRUE(a);
    ASSERT_TRUE(b);
    EXPECT_FLOAT_EQ(a->height, 20.f);
    EXPECT_FLOAT_EQ(b->width, 30.f);
    // The colour "0000ffff" has red 00. A reader that ignored the entry's colour and left it white
    // would fail here.
    EXPECT_FLOAT_EQ(b->color.r, 0.f);
}

TEST(SkeletonJson, ReadsConstraintsAndScalesLengths) {
    constexpr const char* RIG = R"({
    "bones": [ { "name": "root" }, { "name": "upper", "parent": "root", "length": 10, "x": 2 },
               { "name": "lower", "parent": "upper", "length": 10, "x": 10 },
               { "name": "target", "parent": "root", "x": 15, "y": 5 } ],
    "ik": [ { "name": "leg", "order": 1, "bones": [ "upper", "lower" ], "target": "target", "bendPositive": false,
              "mix": 0.5, "softness": 2, "stretch": true } ],
    "transform": [ { "name": "follow", "bones": [ "lower" ], "target": "target", "x": 4, "rotation": 30,
                     "translateMix": 0.25, "local": true } ],
    "animations": { "bend": { "ik": { "leg": [ { "mix": 1 }, { "time": 0.5, "mix": 0, "bendPositive": true } ] } } }
    })";
    // Loads at twice the size. Each length checked below is double the number in the text, whereas
    // mixes and angles are expected unchanged.
    auto data = skeltest::load(RIG, 2.f);
    ASSERT_TRUE(data);
    ASSERT_EQ(data->ikConstraints.size(), 1u);
    const IkConstraintData& ik = data->ikConstraints[0];
    // Constraint bones and the target are indices into the bone list: root 0, upper 1, lower 2,
    // target 3.
    EXPECT_EQ(ik.bones, (std::vector<int>{1, 2}));
    EXPECT_EQ(ik.target, 3);
    // The flag becomes a sign: "bendPositive" false is stored as -1.
    EXPECT_EQ(ik.bendDirection, -1);
    EXPECT_FLOAT_EQ(ik.mix, 0.5f);
    // Softness is a distance, so 2 becomes 4, while the mix of 0.5 above it is a fraction and
    // stays.
    EXPECT_FLOAT_EQ(ik.softness, 4.f);
    EXPECT_TRUE(ik.stretch);
    EXPECT_EQ(ik.order, 1);
    ASSERT_EQ(data->transformConstraints.size(), 1u);
    const TransformConstraintData& tc = data->transformConstraints[0];
    // The x offset scales from 4 to 8 but the rotation offset stays at 30. The rotate mix isn't in
    // the text and comes out as 1, the full effect.
    EXPECT_FLOAT_EQ(tc.offsetX, 8.f);
    EXPECT_FLOAT_EQ(tc.offsetRotation, 30.f);
    EXPECT_FLOAT_EQ(tc.translateMix, 0.25f);
    EXPECT_FLOAT_EQ(tc.rotateMix, 1.f);
    EXPECT_TRUE(tc.local);
    // Scale multiplies positions and lengths, not angles.
    EXPECT_FLOAT_EQ(data->bones[1].x, 4.f);
    EXPECT_FLOAT_EQ(data->bones[2].length, 20.f);
    EXPECT_FLOAT_EQ(data->bones[3].y, 10.f);
    const Animation* bend = data->findAnimation("bend");
    ASSERT_TRUE(bend);
    // The second argument is the constraint's index in its own list, so 0 stands for "leg".
    EXPECT_TRUE(bend->findTimeline(TimelineType::IK, 0));
}

// Broken input either gives no data at all or loses exactly the broken piece, with one log line
// for each piece lost.
TEST(SkeletonJson, BadInputFailsCleanlyOrSkipsThePiece) {
    // One broken text and what should be left of it. When slotThatStays is set, both names are
    // attachments on slot "s" of the default skin; when it is null, lost names a bone or slot. If
    // both are null, only the load result and the log count are checked. logs is the total for the
    // whole load, 1 unless a case gives its own number.
    struct Case {
        const char* what;
        std::string json;
        bool loads;
        const char* slotThatStays;  // with its attachment, when the data loads
        const char* lost;           // a bone, slot or attachment name that must be gone
        int logs = 1;
    };
    // Leaves the outer object open after a trailing comma, so a case that uses it has to add its
    // last member and the closing brace.
    const std::string head = R"({"bones":[{"name":"root"}],"slots":[{"name":"s","bone":"root"}],)";
    // The first six texts can't give a skeleton at all; the others lose a part at most. In the
    // mesh cases, 4 vertex numbers can't serve 6 uv numbers, triangle index 7 is past the 3
    // vertices, and bone 9 isn't in a list of one. With numbers beyond a float, the region
    // survives an x of 1e300 while the mesh with such a vertex is dropped, for one log line in
    // all. Linked mesh "a" needs "b", which needs a missing parent, so both go and two lines are
    // written.
    const Case cases[] = {
        {"empty text", "", false, nullptr, nullptr},
        {"not json", "this is not json", false, nullptr, nullptr},
        {"cut short", R"({"bones":[{"name":"root"}],"slots":[)", false, nullptr, nullptr},
        {"an array", "[1,2,3]", false, nullptr, nullptr},
        {"no bones", R"({"slots":[]})", false, nullptr, nullptr},
        {"bones not an array", R"({"bones":{"name":"root"}})", false, nullptr, nullptr},
        // The hand goes with its arm, and says so.
        {"missing parent", R"({"bones":[{"name":"root"},{"name":"arm","parent":"ghost"},{"name":"hand","parent":"arm"}],
            "slots":[{"name":"s","bone":"root"}]})", true, nullptr, "arm", 2},
        {"slot on a missing bone", R"({"bones":[{"name":"root"}],"slots":[{"name":"s","bone":"root"},{"name":"t","bone":"ghost"}]})",
         true, nullptr, "t"},
        {"unknown attachment type",
         head + R"("skins":[{"name":"default","attachments":{"s":{"x":{"type":"hologram"},"ok":{"width":4,"height":4}}}}]})",
         true, "ok", "x"},
        {"mesh with fewer vertices than uvs",
         head + R"("skins":[{"name":"default","attachments":{"s":{"m":{"type":"mesh","uvs":[0,0,1,0,1,1],"triangles":[0,1,2],"vertices":[0,0,1,0]},"ok":{}}}}]})",
         true, "ok", "m"},
        {"mesh triangle past its vertices",
         head + R"("skins":[{"name":"default","attachments":{"s":{"m":{"type":"mesh","uvs":[0,0,1,0,1,1],"triangles":[0,1,7],"vertices":[0,0,1,0,1,1]},"ok":{}}}}]})",
         true, "ok", "m"},
        {"weighted mesh naming a missing bone",
         head + R"("skins":[{"name":"default","attachments":{"s":{"m":{"type":"mesh","uvs":[0,0,1,0,1,1],"triangles":[0,1,2],"vertices":[1,9,0,0,1, 1,0,1,0,1, 1,0,1,1,1]},"ok":{}}}}]})",
         true, "ok", "m"},
        {"bounding box count mismatch",
         head + R"("skins":[{"name":"default","attachments":{"s":{"b":{"type":"boundingbox","vertexCount":4,"vertices":[0,0,1,0,1,1]},"ok":{}}}}]})",
         true, "ok", "b"},
        {"linked mesh without its parent",
         head + R"("skins":[{"name":"default","attachments":{"s":{"l":{"type":"linkedmesh","parent":"ghost"},"ok":{}}}}]})",
         true, "ok", "l"},
        // The later of two entries of one name wins; the link of the earlier one goes with it.
        {"linked mesh named twice",
         head + R"("skins":[{"name":"default","attachments":{"s":{"p":{"type":"mesh","uvs":[0,0,1,0,1,1],"triangles":[0,1,2],"vertices":[0,0,1,0,1,1]},
             "l":{"type":"linkedmesh","parent":"p"},"l":{"type":"linkedmesh","parent":"p","deform":false}}}}]})",
         true, "l", nullptr, 0},
        {"linked mesh whose parent is a linked mesh",
         head + R"("skins":[{"name":"default","attachments":{"s":{"a":{"type":"linkedmesh","parent":"b"},
             "b":{"type":"linkedmesh","parent":"ghost"},"ok":{}}}}]})",
         true, "ok", "a", 2},
        {"values of the wrong type",
         R"({"bones":[{"name":"root","x":"left","rotation":null}],"slots":[{"name":"s","bone":"root","color":"zz"}],
             "skins":[{"name":"default","attachments":{"s":{"ok":{"width":"wide"}}}}],
             "animations":{"a":{"bones":{"root":{"rotate":"fast","translate":[1,2]}},"events":[{"name":"ghost"}]}}})",
         true, "ok", nullptr, 3},
        {"keys out of time order",
         R"({"bones":[{"name":"root"}],"animations":{"a":{"bones":{"root":{"rotate":[{"time":1},{"time":0.5},{"time":2}]}}}}})",
         true, nullptr, nullptr},
        {"numbers beyond a float",
         head + R"("skins":[{"name":"default","attachments":{"s":{"ok":{"x":1e300},"m":{"type":"mesh","uvs":[0,0,1,0,1,1],"triangles":[0,1,2],"vertices":[1e300,0,1,0,1,1]}}}}]})",
         true, "ok", "m"},
        {"vertex count past the numbers",
         head + R"("skins":[{"name":"default","attachments":{"s":{"b":{"type":"boundingbox","vertexCount":2000000000,"vertices":[0,0,1,0,1,1]},"ok":{}}}}]})",
         true, "ok", "b"},
        {"weighted bone index not a whole number",
         head + R"("skins":[{"name":"default","attachments":{"s":{"m":{"type":"mesh","uvs":[0,0,1,0,1,1],"triangles":[0,1,2],"vertices":[1,0.5,0,0,1, 1,0,1,0,1, 1e30,0,1,1,1]},"ok":{}}}}]})",
         true, "ok", "m"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<SkeletonData> data;
        // The load runs inside the lambda so that just its own log lines are counted; data is
        // captured by reference to keep the result for the checks below.
        EXPECT_EQ(skeltest::logLines([&] { data = skeltest::load(c.json); }), c.logs);
        // A wrong outcome ends the whole test here, so later cases don't run. The expectation on
        // the log count above lets the loop go on.
        ASSERT_EQ(data != nullptr, c.loads);
        if (!data) continue;
        // Cases that set slotThatStays all define slot "s" on the root, which is why its index is
        // required to be valid before the skin is searched.
        if (c.slotThatStays) {
            int slot = data->findSlot("s");
            ASSERT_GE(slot, 0);
            ASSERT_TRUE(data->defaultSkin);
            EXPECT_TRUE(data->defaultSkin->getAttachment(slot, c.slotThatStays));
            if (c.lost) {
                EXPECT_EQ(data->defaultSkin->getAttachment(slot, c.lost), nullptr);
            }
        } else if (c.lost) {
            // The name is looked up as a bone and as a slot, since the case doesn't say which it
            // was. For "arm" the bone lookup is the telling one, for "t" the slot lookup.
            EXPECT_LT(data->findBone(c.lost), 0);
            EXPECT_LT(data->findSlot(c.lost), 0);
        }
    }
}

TEST(SkeletonJson, DeepNestingDoesNotExhaustTheStack) {
    // 200000 arrays inside each other under a key the reader doesn't know. Parsing or freeing them
    // with one call per level could run out of stack, so this load has to get through both without
    // such recursion.
    std::string deep = R"({"bones":[{"name":"root"}],"x":)" + std::string(200000, '[') + std::string(200000, ']') + "}";
    auto data = skeltest::load(deep);
    EXPECT_TRUE(data);  // valid JSON: the unknown key is ignored
    // The same depth problem on the failing path: the arrays are never closed, so the parser
    // reaches the end of the text with 300000 levels open and has to give null instead of
    // crashing.
    std::string broken = std::string(300000, '[');
    EXPECT_EQ(skeltest::load(broken), nullptr);
}

// Four of the five timelines point to a bone, slot or attachment that doesn't exist. The animation
// itself stays, with the root's rotation as its sole timeline, and its duration comes from that
// timeline's key at 0.5.
TEST(SkeletonJson, TimelinesOnMissingPartsAreSkipped) {
    auto data = skeltest::load(R"({"bones":[{"name":"root"}],"slots":[{"name":"s","bone":"root"}],
        "animations":{"a":{"bones":{"ghost":{"rotate":[{"angle":5}]},"root":{"rotate":[{"time":0.5,"angle":5}]}},
                           "slots":{"ghost":{"attachment":[{"name":"x"}]}},
                           "drawOrder":[{"offsets":[{"slot":"ghost","offset":1}]}],
                           "deform":{"default":{"s":{"ghost":[{"vertices":[1]}]}}}}}})");
    ASSERT_TRUE(data);
    const Animation* a = data->findAnimation("a");
    ASSERT_TRUE(a);
    ASSERT_EQ(a->timelines().size(), 1u);
    EXPECT_EQ(a->timelines()[0]->type(), TimelineType::ROTATE);
    EXPECT_FLOAT_EQ(a->duration(), 0.5f);
}

// Weighted vertices name bones by their place in the file's bone list. A bone skipped for a missing
// parent must not shift the ones after it onto the wrong bones.
TEST(SkeletonJson, WeightedVerticesKeepTheirBonesWhenABoneIsSkipped) {
    // In the file the bones are root 0, stray 1 and arm 2; once "stray" is dropped, arm is 1.
    // Indices in the vertices therefore have to be translated from file places to loaded places.
    auto data = skeltest::load(R"({
    "bones": [ { "name": "root" }, { "name": "stray", "parent": "ghost" }, { "name": "arm", "parent": "root" } ],
    "slots": [ { "name": "s", "bone": "root" } ],
    "skins": [ { "name": "default", "attachments": { "s": {
      "onArm": { "type": "mesh", "uvs": [ 0, 0, 1, 0, 1, 1 ], "triangles": [ 0, 1, 2 ],
                 "vertices": [ 1, 2, 0, 0, 1,  1, 2, 1, 0, 1,  2, 0, 1, 1, 0.5, 2, 1, 1, 0.5 ] },
      "onStray": { "type": "mesh", "uvs": [ 0, 0, 1, 0, 1, 1 ], "triangles": [ 0, 1, 2 ],
                   "vertices": [ 1, 1, 0, 0, 1,  1, 0, 1, 0, 1,  1, 0, 1, 1, 1 ] }
    } } } ]})");
    ASSERT_TRUE(data);
    ASSERT_EQ(data->bones.size(), 2u);
    const int arm = data->findBone("arm");
    const auto* onArm = attachmentAs<MeshAttachment>(*data, "default", "s", "onArm");
    ASSERT_TRUE(onArm);
    // The text has 1,2 then 1,2 then 2,0,2 as counts and bones; each file index 2 becomes arm's
    // loaded index, while the counts and root's 0 stay the same.
    EXPECT_EQ(onArm->bones, (std::vector<int>{1, arm, 1, arm, 2, 0, arm}));
    // Its first vertex names file place 1, the dropped bone. Used untranslated, that index would
    // land on arm and look valid, so the mesh has to be refused rather than bound to the wrong
    // bone.
    EXPECT_EQ(attachmentAs<MeshAttachment>(*data, "default", "s", "onStray"), nullptr);
}

// An audio key that names no volume or balance plays at full volume in the middle, not at the
// event's own values.
TEST(SkeletonJson, AudioEventKeysDefaultToFullVolumeAndCentre) {
    auto data = skeltest::load(R"({"bones":[{"name":"root"}],
        "events":{"hit":{"audio":"hit.ogg","volume":0.5,"balance":-0.25}},
        "animations":{"a":{"events":[{"time":0,"name":"hit"},{"time":0.5,"name":"hit","volume":0.3,"balance":0.75}]}}})");
    ASSERT_TRUE(data);
    const EventData* hit = data->findEvent("hit");
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->audioPath, "hit.ogg");
    // The event keeps its own volume and balance even though keys don't inherit them. The first
    // key below must read 1 and 0, not 0.5 and -0.25.
    EXPECT_FLOAT_EQ(hit->volume, 0.5f);
    EXPECT_FLOAT_EQ(hit->balance, -0.25f);
    const auto& keys = data->findAnimation("a")->eventTimeline()->events();
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_FLOAT_EQ(keys[0].volume, 1.f);
    EXPECT_FLOAT_EQ(keys[0].balance, 0.f);
    // Values written on the key are used as given, not multiplied by the event's: 0.3 stays 0.3
    // and doesn't become 0.15.
    EXPECT_FLOAT_EQ(keys[1].volume, 0.3f);
    EXPECT_FLOAT_EQ(keys[1].balance, 0.75f);
}

// Path constraints and attachments: distances scale with the skeleton, fractions of the path do
// not; a path whose vertices are not whole knots, or whose lengths are short, is skipped.
TEST(SkeletonJson, ReadsPathsAndScalesTheirDistances) {
    constexpr const char* RIG = R"({
    "bones": [ { "name": "root" }, { "name": "a", "parent": "root" }, { "name": "b", "parent": "a" } ],
    "slots": [ { "name": "rail", "bone": "root", "attachment": "rail" } ],
    "skins": [ { "name": "default", "path": [ "ride", "slide" ], "attachments": { "rail": {
        "rail": { "type": "path", "closed": true, "constantSpeed": false, "lengths": [ 10, 20 ], "vertexCount": 6,
                  "vertices": [ 0, 0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0 ] },
        "broken": { "type": "path", "lengths": [ 10 ], "vertexCount": 4, "vertices": [ 0, 0, 1, 0, 2, 0, 3, 0 ] },
        "short": { "type": "path", "lengths": [ ], "vertexCount": 6, "vertices": [ 0, 0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0 ] }
    } } } ],
    "path": [
        { "name": "ride", "order": 2, "skin": true, "bones": [ "a", "b" ], "target": "rail", "positionMode": "fixed",
          "spacingMode": "fixed", "rotateMode": "chainScale", "rotation": 15, "position": 3, "spacing": 4,
          "rotateMix": 0.5, "translateMix": 0.25 },
        { "name": "slide", "bones": [ "a" ], "target": "rail", "spacingMode": "percent", "position": 0.5,
          "spacing": 0.1 },
        { "name": "lost", "bones": [ "a" ], "target": "nowhere" }
    ],
    "animations": { "go": { "path": {
        "ride": { "position": [ { "time": 0, "position": 1 }, { "time": 2, "position": 2 } ],
                  "spacing": [ { "time": 0, "spacing": 1 } ], "mix": [ { "time": 1 } ] },
        "slide": { "position": [ { "time": 0, "position": 0.25 } ], "spacing": [ { "time": 0, "spacing": 0.5 } ] },
        "gone": { "position": [ { "time": 0 } ] } } } }
    })";
    std::unique_ptr<SkeletonData> data;
    // Four pieces are lost, one line each: "broken" with 4 vertices, which isn't a multiple of the
    // 3 that make a knot with its two handles; "short" with no lengths; the constraint "lost" with
    // an unknown target; and the timelines for the unknown constraint "gone".
    EXPECT_EQ(skeltest::logLines([&] { data = skeltest::load(RIG, 2.f); }), 4);
    ASSERT_TRUE(data);
    ASSERT_EQ(data->pathConstraints.size(), 2u);
    // Constraints are stored in the order of the file, so "ride" is at 0 although its order value
    // is 2.
    const PathConstraintData& ride = data->pathConstraints[0];
    EXPECT_EQ(ride.bones, (std::vector<int>{1, 2}));
    // The target of a path constraint is an index into the slots, not the bones; "rail" is slot 0.
    EXPECT_EQ(ride.target, 0);
    EXPECT_EQ(ride.order, 2);
    EXPECT_TRUE(ride.skinRequired);
    EXPECT_EQ(ride.positionMode, PositionMode::FIXED);
    EXPECT_EQ(ride.spacingMode, SpacingMode::FIXED);
    EXPECT_EQ(ride.rotateMode, RotateMode::CHAIN_SCALE);
    EXPECT_FLOAT_EQ(ride.offsetRotation, 15.f);
    // Both modes are fixed, so these are distances and double with the scale: 3 becomes 6 and 4
    // becomes 8.
    EXPECT_FLOAT_EQ(ride.position, 6.f);
    EXPECT_FLOAT_EQ(ride.spacing, 8.f);
    EXPECT_FLOAT_EQ(ride.rotateMix, 0.5f);
    EXPECT_FLOAT_EQ(ride.translateMix, 0.25f);
    const PathConstraintData& slide = data->pathConstraints[1];
    // "slide" names neither a position mode nor a rotate mode, so this checks the defaults,
    // percent and tangent. Its position and spacing are fractions of the path and stay at 0.5 and
    // 0.1 despite the scale of 2.
    EXPECT_EQ(slide.positionMode, PositionMode::PERCENT);
    EXPECT_EQ(slide.spacingMode, SpacingMode::PERCENT);
    EXPECT_EQ(slide.rotateMode, RotateMode::TANGENT);
    EXPECT_FLOAT_EQ(slide.position, 0.5f);
    EXPECT_FLOAT_EQ(slide.spacing, 0.1f);
    // The skin's constraint names are resolved to indices into pathConstraints, even though "path"
    // comes after "skins" in the text.
    EXPECT_EQ(data->defaultSkin->pathConstraints, (std::vector<int>{0, 1}));

    const auto* rail = attachmentAs<PathAttachment>(*data, "default", "rail", "rail");
    ASSERT_TRUE(rail);
    EXPECT_TRUE(rail->closed);
    EXPECT_FALSE(rail->constantSpeed);
    EXPECT_EQ(rail->lengths, (std::vector<float>{20, 40}));
    EXPECT_EQ(rail->worldVerticesLength, 12);
    // Element 10 is the x of the sixth vertex, 5 in the text and 10 after scaling.
    EXPECT_FLOAT_EQ(rail->vertices[10], 10.f);
    // Six vertices make two knots, and since the path is closed a second curve leads back from the
    // last knot to the first.
    EXPECT_EQ(rail->curveCount(), 2);
    EXPECT_FALSE(data->defaultSkin->getAttachment(0, "broken"));
    EXPECT_FALSE(data->defaultSkin->getAttachment(0, "short"));

    const Animation* go = data->findAnimation("go");
    ASSERT_TRUE(go);
    // The longest timeline decides: the position keys of "ride" end at 2, after its mix key at 1.
    EXPECT_FLOAT_EQ(go->duration(), 2.f);
    for (TimelineType type : {TimelineType::PATH_POSITION, TimelineType::PATH_SPACING, TimelineType::PATH_MIX})
        EXPECT_TRUE(go->findTimeline(type, 0));
    EXPECT_TRUE(go->findTimeline(TimelineType::PATH_POSITION, 1));
    // "slide" has no mix keys, so no timeline may be made for it; the index keeps it apart from
    // the one "ride" has.
    EXPECT_FALSE(go->findTimeline(TimelineType::PATH_MIX, 1));
    Skeleton s(*data);
    // Applied at time 0 with full weight, each first key sets its value outright. Key values
    // follow the same scaling rule as the setup: for "ride" the 1 and 1 are distances and become 2
    // and 2, for "slide" the fractions 0.25 and 0.5 stay. Scaling all keys alike would move one of
    // the two constraints to the wrong place.
    go->apply(s, 0.f, 1.f, Animation::Discrete::KEYED);
    EXPECT_FLOAT_EQ(s.pathConstraints()[0]->position, 2.f);
    EXPECT_FLOAT_EQ(s.pathConstraints()[0]->spacing, 2.f);
    EXPECT_FLOAT_EQ(s.pathConstraints()[1]->position, 0.25f);
    EXPECT_FLOAT_EQ(s.pathConstraints()[1]->spacing, 0.5f);
}
