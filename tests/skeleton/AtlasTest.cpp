/*
 * Checks how atlas text becomes pages and regions, and how a region's place on its page reaches
 * the attachments that use it. Parsing works from the text alone, taken from a one-page fixture or
 * from TWO_PAGES, and gives null when no page is found. Creating an atlas also needs the page
 * textures, so here it fails and logs. The last two tests skip the text and fill a region by hand,
 * so the corners that setRegion works out can be checked from a few numbers.
 */
#include <gtest/gtest.h>

#include "SkeletonTestUtil.h"
#include "skel/Atlas.h"
#include "skel/Attachment.h"

using skel::Atlas;

namespace {

// The newer key set: bounds/offsets, rotation in degrees, premultiplied pages, two pages.
constexpr const char* TWO_PAGES = R"(
page1.png
   size: 640, 480
   format: RGBA8888
   filter: Linear, Linear
   repeat: none
   pma: true
dagger
   bounds: 372, 100, 26, 108
head
   index: 0
   bounds: 2, 21, 103, 81
   rotate: 90

page2.png
   size: 640, 480
   format: RGB565
   filter: Nearest, Nearest
   repeat: x
bg-dialog
   index: -1
   rotate: false
   bounds: 519, 223, 17, 38
   offsets: 2, 2, 21, 42
   split: 10, 10, 29, 10
   pad: -1, -1, 28, 10
)";

}  // namespace

TEST(Atlas, ReadsTheOlderKeysOfTheFixture) {
    auto atlas = Atlas::parse(skeltest::fixture("fighter.atlas"));
    ASSERT_TRUE(atlas);
    ASSERT_EQ(atlas->pages().size(), 1u);
    // A reference, not a copy: the atlasPage check further down compares addresses.
    const skel::AtlasPage& page = atlas->pages()[0];
    EXPECT_EQ(page.name, "fighter.png");
    EXPECT_EQ(page.width, 64);
    EXPECT_EQ(page.height, 64);
    EXPECT_FALSE(page.pma);
    EXPECT_TRUE(page.linearFilter);
    EXPECT_EQ(atlas->regions().size(), 5u);

    const skel::AtlasRegion* head = atlas->findRegion("head");
    ASSERT_TRUE(head);
    EXPECT_EQ(head->x, 16);
    EXPECT_EQ(head->y, 0);
    EXPECT_EQ(head->width, 16);
    EXPECT_EQ(head->height, 16);
    // Pixels divided by the page size: 16 / 64 = 0.25 on the left and (16 + 16) / 64 = 0.5 on the
    // right.
    EXPECT_FLOAT_EQ(head->u, 0.25f);
    EXPECT_FLOAT_EQ(head->v, 0.f);
    EXPECT_FLOAT_EQ(head->u2, 0.5f);
    EXPECT_FLOAT_EQ(head->v2, 0.25f);
    EXPECT_EQ(head->atlasPage, &page);

    // size is the image's own; turned a quarter it takes 8 x 32 pixels of the page.
    const skel::AtlasRegion* sword = atlas->findRegion("sword");
    ASSERT_TRUE(sword);
    EXPECT_EQ(sword->degrees, 90);
    EXPECT_EQ(sword->width, 32);
    EXPECT_EQ(sword->height, 8);
    // The turn swaps the sides on the page, so u spans the height, 56 to 56 + 8 = 64, and v spans
    // the width, 0 to 32 of 64.
    EXPECT_FLOAT_EQ(sword->u, 56.f / 64.f);
    EXPECT_FLOAT_EQ(sword->u2, 1.f);
    EXPECT_FLOAT_EQ(sword->v, 0.f);
    EXPECT_FLOAT_EQ(sword->v2, 0.5f);
    EXPECT_EQ(atlas->findRegion("missing"), nullptr);
}

TEST(Atlas, ReadsTheNewerKeysAndSeveralPages) {
    auto atlas = Atlas::parse(TWO_PAGES);
    ASSERT_TRUE(atlas);
    // Must stop the test on failure, since pages()[1] is read below.
    ASSERT_EQ(atlas->pages().size(), 2u);
    EXPECT_TRUE(atlas->pages()[0].pma);
    EXPECT_FALSE(atlas->pages()[1].pma);
    EXPECT_FALSE(atlas->pages()[1].linearFilter);
    EXPECT_TRUE(atlas->pages()[1].repeatX);
    EXPECT_FALSE(atlas->pages()[1].repeatY);

    const skel::AtlasRegion* head = atlas->findRegion("head");
    ASSERT_TRUE(head);
    EXPECT_EQ(head->page, 0);
    EXPECT_EQ(head->index, 0);
    EXPECT_EQ(head->degrees, 90);
    EXPECT_EQ(head->originalWidth, 103);  // no offsets: the packed size

    const skel::AtlasRegion* dialog = atlas->findRegion("bg-dialog");
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->page, 1);
    EXPECT_EQ(dialog->atlasPage, &atlas->pages()[1]);
    EXPECT_EQ(dialog->x, 519);
    EXPECT_EQ(dialog->y, 223);
    EXPECT_EQ(dialog->width, 17);
    EXPECT_EQ(dialog->height, 38);
    // The first two offsets are the margin and the last two the size before trimming: 2 + 17 + 2 =
    // 21 across and 2 + 38 + 2 = 42 down.
    EXPECT_FLOAT_EQ(dialog->offsetX, 2.f);
    EXPECT_FLOAT_EQ(dialog->offsetY, 2.f);
    EXPECT_EQ(dialog->originalWidth, 21);
    EXPECT_EQ(dialog->originalHeight, 42);
}

TEST(Atlas, ListsPageNamesWithoutBuildingAnything) {
    // The extra parentheses keep the preprocessor from splitting the braced list at its comma.
    EXPECT_EQ(Atlas::listPageNames(TWO_PAGES), (std::vector<std::string>{"page1.png", "page2.png"}));
    EXPECT_EQ(Atlas::listPageNames(skeltest::fixture("fighter.atlas")), (std::vector<std::string>{"fighter.png"}));
    // The second argument caps how many names come back, so the list ends after the first page.
    EXPECT_EQ(Atlas::listPageNames(TWO_PAGES, 1), (std::vector<std::string>{"page1.png"}));
    // A name over the length limit is left out, not cut.
    EXPECT_EQ(Atlas::listPageNames(TWO_PAGES, 256, 8), std::vector<std::string>{});
    EXPECT_TRUE(Atlas::listPageNames("").empty());
    // Windows line ends.
    EXPECT_EQ(Atlas::listPageNames("a.png\r\nsize: 4,4\r\nr\r\n  xy: 0,0\r\n\r\nb.png\r\n"),
              (std::vector<std::string>{"a.png", "b.png"}));
}

TEST(Atlas, RefusesTextWithoutPages) {
    // The last text has only key lines; with no page name before them, they start no page.
    for (const char* text : {"", "\n\n", "size: 4, 4\nfilter: Linear, Linear\n"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Atlas::parse(text), nullptr);
    }
}

TEST(Atlas, CreateFailsWhenAPageIsNotInTheTextureCache) {
    // Declared outside the lambdas so that the result outlives the log count and can be checked
    // after it.
    std::unique_ptr<Atlas> atlas;
    EXPECT_EQ(skeltest::logLines([&] { atlas = Atlas::create(skeltest::fixture("fighter.atlas")); }), 1);
    EXPECT_EQ(atlas, nullptr);
    EXPECT_EQ(skeltest::logLines([&] { atlas = Atlas::create(TWO_PAGES); }), 1);  // stops at the first
    EXPECT_EQ(atlas, nullptr);
    EXPECT_EQ(Atlas::create("not an atlas"), nullptr);
}

TEST(Atlas, RegionCornersFollowThePackersTurn) {
    skel::AtlasRegion r;
    r.u = 0.1f, r.v = 0.2f, r.u2 = 0.3f, r.v2 = 0.6f;
    // Packed and original sizes are equal, so no trimmed margin enters the corners.
    r.width = 40, r.height = 20, r.originalWidth = 40, r.originalHeight = 20;
    struct Case {
        int degrees;
        float bl[2], tl[2], tr[2], br[2];
    };
    // Turned counter-clockwise for packing: at 90 the image's top-left lies at the packed
    // rectangle's bottom-left (v grows downwards).
    const Case cases[] = {
        {0, {0.1f, 0.6f}, {0.1f, 0.2f}, {0.3f, 0.2f}, {0.3f, 0.6f}},
        {90, {0.3f, 0.6f}, {0.1f, 0.6f}, {0.1f, 0.2f}, {0.3f, 0.2f}},
        {180, {0.3f, 0.2f}, {0.3f, 0.6f}, {0.1f, 0.6f}, {0.1f, 0.2f}},
        {270, {0.1f, 0.2f}, {0.3f, 0.2f}, {0.3f, 0.6f}, {0.1f, 0.6f}},
    };
    // Each quarter turn moves the page points one place along the corner order. At 90 the
    // bottom-left takes (0.3, 0.6), which at 0 belonged to the bottom-right, and the top-left
    // takes the old bottom-left.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        // Set before setRegion, which works out the coordinates from the turn.
        r.degrees = c.degrees;
        skel::RegionAttachment a("a");
        a.width = 40, a.height = 20;
        a.setRegion(&r);
        // This order fixes the layout of uvs: u, v pairs from the bottom-left, going on through
        // top-left and top-right to bottom-right.
        const float* want[4] = {c.bl, c.tl, c.tr, c.br};
        for (int k = 0; k < 4; ++k) {
            EXPECT_FLOAT_EQ(a.uvs[k * 2], want[k][0]) << "corner " << k;
            EXPECT_FLOAT_EQ(a.uvs[k * 2 + 1], want[k][1]) << "corner " << k;
        }
        // A mesh corner at the image's top-left must land on the same page point.
        skel::MeshAttachment m("m");
        // Mesh coordinates run from 0 to 1 over the image with v downwards, so these two points
        // are its top-left and bottom-right. At 90 they land on (0.1, 0.6) and (0.3, 0.2).
        m.regionUVs = {0.f, 0.f, 1.f, 1.f};
        m.setRegion(&r);
        EXPECT_NEAR(m.uvs[0], c.tl[0], 1e-6f);
        EXPECT_NEAR(m.uvs[1], c.tl[1], 1e-6f);
        EXPECT_NEAR(m.uvs[2], c.br[0], 1e-6f);
        EXPECT_NEAR(m.uvs[3], c.br[1], 1e-6f);
    }
}

TEST(Atlas, StrippedWhitespaceKeepsTheImageWhereItWasAuthored) {
    skel::AtlasRegion r;
    r.width = 16, r.height = 32, r.originalWidth = 20, r.originalHeight = 40;
    // Offsets count from the image's bottom-left. With the centre at (10, 20), the left edge is 2
    // - 10 = -8 and the bottom 3 - 20 = -17; adding the packed 16 x 32 gives 8 and 15.
    r.offsetX = 2, r.offsetY = 3;
    skel::RegionAttachment a("a");
    a.width = 20, a.height = 40;
    a.setRegion(&r);
    // Corners bottom-left, top-left, top-right, bottom-right around the attachment's centre.
    const float want[8] = {-8, -17, -8, 15, 8, 15, 8, -17};
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(a.offset[i], want[i], 1e-4f) << i;
}
