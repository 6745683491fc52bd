/*
 * Turns image files and in-memory pixels into cached textures and checks who owns them, how they
 * are found again and what happens when decoding fails. The fixture writes one good PNG, whose
 * bytes also serve as raw material for damaged ones, while writeRawPng produces the PNG kinds that
 * the engine must convert to RGBA. TextureCache hands out either a texture of its own per name or
 * a frame on a shared atlas page, and one test draws both to show that they look alike. The cache
 * is a singleton, so it is emptied after each test.
 */
#include <gtest/gtest.h>

#include <png.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "AssetDir.h"
#include "RenderFixture.h"
#include "engine/Image.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/TextureCache.h"

using namespace engine;

namespace {

// Binary mode keeps the bytes unchanged on every platform. A file that can't be opened yields an
// empty string, not an error.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes a PNG of any colour type and depth libpng knows, from already packed rows.
bool writeRawPng(const std::string& path, int w, int h, int colorType, int depth, const std::vector<uint8_t>& rows,
                 const std::vector<png_color>& palette = {}, const std::vector<uint8_t>& trns = {}) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back to this point, where setjmp then returns nonzero. The
    // branch releases the libpng structs and the file, so an error in any later call comes out as
    // false.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), depth, colorType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Palette and transparency have to be set before png_write_info, which writes them out ahead
    // of the pixel data. The transparency list may be shorter than the palette; entries past its
    // end are opaque.
    if (!palette.empty()) png_set_PLTE(png, info, palette.data(), int(palette.size()));
    if (!trns.empty()) png_set_tRNS(png, info, trns.data(), int(trns.size()), nullptr);
    png_write_info(png, info);
    // The row length is derived from the data, so rows must hold h equally long rows without
    // padding, and h must not be 0.
    const size_t stride = rows.size() / size_t(h);
    for (int y = 0; y < h; ++y) png_write_row(png, rows.data() + size_t(y) * stride);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may reach the disk only on closing, so a failed close counts as a failed
    // write.
    return std::fclose(file) == 0;
}

Image solid(int w, int h, Color4B c) {
    std::vector<uint8_t> px(size_t(w) * h * 4);
    for (size_t i = 0; i < px.size(); i += 4) px[i] = c.r, px[i + 1] = c.g, px[i + 2] = c.b, px[i + 3] = c.a;
    Image image;
    image.initWithRGBA(w, h, std::move(px));
    return image;
}

}  // namespace

class TextureCacheTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        ASSERT_TRUE(assets.ok());
        ASSERT_TRUE(solid(4, 2, {10, 20, 30, 255}).saveToFile(assets.path("good.png")));
        good = readFile(assets.path("good.png"));
    }
    // Textures are released before the base fixture takes down what it set up for rendering.
    void TearDown() override {
        TextureCache::instance().removeAllTextures();
        RenderFixture::TearDown();
    }
    // A plain member: it exists before SetUp runs and is destroyed after TearDown.
    AssetDir assets;
    std::string good;
};

TEST_F(TextureCacheTest, FilesAreDecodedOnceAndKeptByName) {
    TextureCache& cache = TextureCache::instance();
    Texture2D* texture = cache.addImage("good.png");
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->getPixelsWide(), 4);
    EXPECT_EQ(texture->getPixelsHigh(), 2);
    // The second request returns the same pointer, so the file isn't turned into another texture.
    EXPECT_EQ(cache.addImage("good.png"), texture);
    EXPECT_EQ(cache.getTextureForKey("good.png"), texture);
    EXPECT_EQ(cache.getKeyForTexture(texture), "good.png");
    EXPECT_EQ(cache.count(), 1u);

    // Takes a reference of its own, so removing the cache entry below doesn't destroy the texture.
    RefPtr<Texture2D> held = texture;
    cache.removeTextureForKey("good.png");
    EXPECT_FALSE(cache.getTextureForKey("good.png"));
    EXPECT_NE(held->getName(), 0u) << "a texture in use outlives its cache entry";
    EXPECT_NE(cache.addImage("good.png"), nullptr);
    // Removal also works by texture instead of by key.
    cache.removeTexture(cache.getTextureForKey("good.png"));
    EXPECT_EQ(cache.count(), 0u);
}

TEST_F(TextureCacheTest, DecodedImagesGoUnderAKeyAndReplaceEarlierOnes) {
    TextureCache& cache = TextureCache::instance();
    // The key has no extension and names no file in the folder, so a later lookup can only succeed
    // through the cache.
    Texture2D* first = cache.addImage(solid(8, 8, {255, 0, 0, 255}), "pkg/ui/icon");
    ASSERT_TRUE(first);
    EXPECT_EQ(cache.getTextureForKey("pkg/ui/icon"), first);
    RefPtr<Sprite> sprite = Sprite::create("pkg/ui/icon");
    ASSERT_TRUE(sprite) << "sprites find textures added from memory by their key";
    sprite->setPosition(50, 50);
    draw(sprite.get());
    EXPECT_TRUE(near(pixel(50, 50), {255, 0, 0, 255}));

    Texture2D* second = cache.addImage(solid(2, 2, {0, 0, 255, 255}), "pkg/ui/icon");
    ASSERT_TRUE(second);
    EXPECT_EQ(cache.getTextureForKey("pkg/ui/icon"), second);
    // Using a key again replaces its entry and doesn't add a second one.
    EXPECT_EQ(cache.count(), 1u);
    EXPECT_FALSE(cache.addImage(Image(), "empty")) << "an empty image adds nothing";
    EXPECT_FALSE(cache.getTextureForKey("empty"));
}

// Packed files share the atlas's pages; a sprite of one draws what a sprite of the file's own
// texture draws.
TEST_F(TextureCacheTest, PackedFilesAreFramesOfASharedPageKeptByName) {
    TextureCache& cache = TextureCache::instance();
    // Left half red, right half translucent green: the edge and the border filter as in its own.
    std::vector<uint8_t> px(6 * 4 * 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) {
            uint8_t* p = &px[size_t(y * 6 + x) * 4];
            const bool left = x < 3;
            // The alpha of 128 matters: with opaque pixels only, a packed picture that blends
            // differently from its own texture would go unnoticed.
            p[0] = left ? 255 : 0, p[1] = left ? 0 : 255, p[2] = 0, p[3] = left ? 255 : 128;
        }
    Image picture;
    ASSERT_TRUE(picture.initWithRGBA(6, 4, std::move(px)));
    ASSERT_TRUE(picture.saveToFile(assets.path("halves.png")));
    SpriteFrame* frame = cache.addImagePacked("halves.png");
    ASSERT_TRUE(frame);
    EXPECT_EQ(cache.addImagePacked("halves.png"), frame) << "kept by name";
    EXPECT_EQ(frame->getRect().size, Size(6, 4));
    EXPECT_TRUE(cache.sharedAtlas().holds(frame->getTexture()));
    SpriteFrame* other = cache.addImagePacked("good.png");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->getTexture(), frame->getTexture()) << "one page for both";
    // Checked before Sprite::create is given the same name below, while packing is all that has
    // happened to the file.
    EXPECT_FALSE(cache.getTextureForKey("halves.png")) << "no texture of its own";

    RefPtr<Sprite> own = Sprite::create("halves.png");
    RefPtr<Sprite> packed = Sprite::createWithSpriteFrame(frame);
    ASSERT_TRUE(own && packed);
    std::vector<std::vector<uint8_t>> shots;
    for (Sprite* sprite : {own.get(), packed.get()}) {
        // The dark blue background shows through the translucent half and the filtered border, so
        // differences in blending there become visible.
        renderer->clear(Color4F(0.f, 0.f, 0.3f, 1.f));
        sprite->setScale(20.f);
        sprite->setPosition(200, 200);
        draw(sprite);
        // Scaled by 20, the 6 x 4 picture covers x 140 to 260 and y 160 to 240. The shot adds 20
        // pixels at each side and 10 above and below, so texels bleeding in from a neighbour on
        // the page would show.
        shots.push_back(GLContext::readPixels(120, 150, 160, 100));
    }
    int worst = 0;
    // Finds the largest difference in any one colour channel between the two shots.
    for (size_t i = 0; i < shots[0].size(); ++i) worst = std::max(worst, std::abs(int(shots[0][i]) - int(shots[1][i])));
    EXPECT_LE(worst, 2);
    // Guards against two shots that agree only because neither shows the picture.
    EXPECT_TRUE(near(pixel(150, 200), {255, 0, 0, 255})) << pixel(150, 200);

    EXPECT_FALSE(cache.addImagePacked("missing.png"));
    cache.removeAllTextures();
    // Emptying the cache gives up the shared pages too, not just the textures kept by name.
    EXPECT_EQ(cache.sharedAtlas().pageCount(), 0u);
}

// A level's small pictures fill a fraction of a GL-maximum page, and software drivers keep every
// texel of a page in the process: the shared pages are at most 1024 on a side, and one after the
// first only as large as the picture that needed it (from 512); a picture wider than a page keeps
// a texture of its own.
TEST_F(TextureCacheTest, SharedPagesAreOnlyAsLargeAsTheirPicturesNeed) {
    TextureCache& cache = TextureCache::instance();
    const int side = TextureCache::SHARED_PAGE_SIZE;
    EXPECT_EQ(side, 1024);
    const struct {
        const char* name;
        int width, height;
        int page;  // the side of its texture
        bool shared;
    } cases[] = {
        {"large.png", 1020, 1020, 1024, true},  // fills the first page with its padding
        {"small.png", 8, 8, 512, true},
        {"wide.png", 1034, 4, 1034, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Image image;
        ASSERT_TRUE(image.initWithRGBA(c.width, c.height,
                                       std::vector<uint8_t>(size_t(c.width) * size_t(c.height) * 4, 255)));
        ASSERT_TRUE(image.saveToFile(assets.path(c.name)));
        SpriteFrame* frame = cache.addImagePacked(c.name);
        ASSERT_TRUE(frame);
        EXPECT_EQ(cache.sharedAtlas().holds(frame->getTexture()), c.shared);
        EXPECT_EQ(frame->getTexture()->getPixelsWide(), c.page);
    }
    // The 1024 page and the 512 page; the wide picture exceeds 1024 and adds no page.
    EXPECT_EQ(cache.sharedAtlas().pageCount(), 2u);
    cache.removeAllTextures();
}

TEST_F(TextureCacheTest, MissingAndCorruptFilesGiveNull) {
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"an empty file", ""},
        {"text", "hello, I am not a picture at all"},
        {"the signature only", good.substr(0, 8)},
        {"truncated in the header", good.substr(0, 20)},
        {"truncated in the data", good.substr(0, good.size() - 20)},
        {"a damaged data chunk", [&] {
             // A PNG starts with an 8-byte signature and a 25-byte header chunk, so damage from
             // offset 45 on leaves both intact. The last 16 bytes also stay: the 12-byte end chunk
             // and the checksum before it, which no longer fits the data. The file must be longer
             // than 61 bytes for the loop to change anything.
             std::string b = good;
             for (size_t i = 45; i < b.size() - 16; ++i) b[i] = char(b[i] ^ 0x5a);
             return b;
         }()},
    };
    for (const Case& c : cases) {
        assets.write("bad.png", c.bytes);
        EXPECT_FALSE(TextureCache::instance().addImage("bad.png")) << c.what;
        // A failed load must not leave an entry behind, or later requests would find a broken
        // texture under that name.
        EXPECT_FALSE(TextureCache::instance().getTextureForKey("bad.png")) << c.what;
        Image image;
        EXPECT_FALSE(image.initWithFile(assets.path("bad.png"))) << c.what;
        // A failed decode leaves the image empty, with no partly filled pixels.
        EXPECT_TRUE(image.empty()) << c.what;
    }
    EXPECT_FALSE(TextureCache::instance().addImage("missing.png"));
    // good.png lies in the asset folder, but this name points to the folder above it.
    EXPECT_FALSE(TextureCache::instance().addImage("../good.png"));
    EXPECT_FALSE(Sprite::create("missing.png"));
    EXPECT_EQ(TextureCache::instance().count(), 0u);
}

TEST_F(TextureCacheTest, EveryPngKindDecodesToRgba) {
    struct Case {
        const char* what;
        int colorType, depth;
        std::vector<uint8_t> rows;  // 2 x 1 pixels, packed
        std::vector<png_color> palette;
        std::vector<uint8_t> trns;
        // Two RGBA pixels of 8 bits per channel, whatever the source format.
        uint8_t expected[8];
    } cases[] = {
        {"RGB", PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 4, 5, 6}, {}, {}, {1, 2, 3, 255, 4, 5, 6, 255}},
        {"grey", PNG_COLOR_TYPE_GRAY, 8, {0, 200}, {}, {}, {0, 0, 0, 255, 200, 200, 200, 255}},
        {"grey 1-bit", PNG_COLOR_TYPE_GRAY, 1, {0x40}, {}, {}, {0, 0, 0, 255, 255, 255, 255, 255}},
        {"grey and alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, {100, 50, 10, 255}, {}, {}, {100, 100, 100, 50, 10, 10, 10, 255}},
        {"RGBA 16-bit", PNG_COLOR_TYPE_RGB_ALPHA, 16, {255, 0, 0, 0, 0, 0, 255, 255, 0, 0, 0, 0, 0, 0, 255, 255},
         {}, {}, {255, 0, 0, 255, 0, 0, 0, 255}},
        {"palette with transparency", PNG_COLOR_TYPE_PALETTE, 8, {0, 1}, {{9, 8, 7}, {1, 2, 3}}, {0},
         {9, 8, 7, 0, 1, 2, 3, 255}},
    };
    // Kinds without alpha come out opaque, and grey is repeated in all three channels. In the
    // 1-bit case 0x40 is 01000000 with the leftmost pixel in the top bit, so black comes before
    // white. 16-bit samples are stored high byte first and keep that byte: {255, 0} becomes 255.
    // The palette case gives transparency for entry 0 only, so entry 1 has alpha 255.
    for (const Case& c : cases) {
        const std::string path = assets.path("kind.png");
        ASSERT_TRUE(writeRawPng(path, 2, 1, c.colorType, c.depth, c.rows, c.palette, c.trns)) << c.what;
        Image image;
        ASSERT_TRUE(image.initWithFile(path)) << c.what;
        ASSERT_EQ(image.width(), 2) << c.what;
        for (int i = 0; i < 8; ++i) EXPECT_EQ(image.pixels()[size_t(i)], c.expected[i]) << c.what << " byte " << i;
    }
}

TEST_F(TextureCacheTest, ImagesRoundTripThroughPngFiles) {
    Image image = solid(3, 5, {1, 2, 3, 4});
    std::vector<uint8_t> px = image.pixels();
    // One marked pixel makes the picture asymmetric, so a vertical flip can be told from a plain
    // copy.
    px[0] = 200;  // top-left
    ASSERT_TRUE(image.initWithRGBA(3, 5, px));
    ASSERT_TRUE(image.saveToFile(assets.path("a.png")));
    ASSERT_TRUE(image.saveToFile(assets.path("flipped.png"), true));
    Image back, flipped;
    ASSERT_TRUE(back.initWithFile(assets.path("a.png")));
    ASSERT_TRUE(flipped.initWithFile(assets.path("flipped.png")));
    // Equality at alpha 4 shows that colours are stored unmultiplied: premultiplying would turn
    // 200 into about 3 and lose the value for good.
    EXPECT_EQ(back.pixels(), image.pixels());
    EXPECT_EQ(back.pixelAt(0, 0)[0], 200);
    EXPECT_EQ(flipped.pixelAt(0, 4)[0], 200) << "flipped: the top row went to the bottom";
    EXPECT_FALSE(Image().saveToFile(assets.path("empty.png")));
    // 3 x 5 pixels need 60 bytes, so a buffer of 7 is refused.
    EXPECT_FALSE(image.initWithRGBA(3, 5, std::vector<uint8_t>(7)));
    EXPECT_FALSE(image.initWithData(nullptr, 10));
}
