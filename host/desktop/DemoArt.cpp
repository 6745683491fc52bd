/*
 * Paints the demo's pictures pixel by pixel into RGBA buffers. Each painter sizes a buffer, works
 * out colour and alpha from a pixel's position, writes them with put and lets finish wrap the
 * buffer in an Image. Nothing is kept between calls, so equal sizes give equal pictures.
 */
#include "DemoArt.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace zolhost::demoart {

namespace {
constexpr uint8_t INK[3] = {34, 30, 28};
constexpr uint8_t PAPER[3] = {242, 232, 208};
constexpr uint8_t SEAL_RED[3] = {178, 34, 34};

// The caller keeps x and y inside the picture. Alpha is clamped and rounded, so 0.5 is stored as
// 128; the colour is not multiplied by it.
void put(std::vector<uint8_t>& px, int w, int x, int y, const uint8_t rgb[3], float alpha) {
    uint8_t* p = px.data() + (size_t(y) * w + x) * 4;
    p[0] = rgb[0];
    p[1] = rgb[1];
    p[2] = rgb[2];
    p[3] = uint8_t(std::clamp(alpha, 0.f, 1.f) * 255.f + 0.5f);
}

engine::Image finish(int w, int h, std::vector<uint8_t> px) {
    engine::Image image;
    image.initWithRGBA(w, h, std::move(px));
    return image;
}
}  // namespace

engine::Image inkBlot(int size) {
    std::vector<uint8_t> px(size_t(size) * size * 4);
    const float c = (size - 1) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(x - c, y - c) / c;
            // A ragged rim, like ink soaking into paper.
            const float rim = 0.85f + 0.08f * std::sin(std::atan2(y - c, x - c) * 7.f);
            // The rim swings between 0.77 and 0.93 seven times round. Alpha falls from 1 at the
            // centre to 0.4 just inside it.
            put(px, size, x, y, INK, d < rim ? 1.f - std::pow(d / rim, 3.f) * 0.6f : 0.f);
        }
    return finish(size, size, std::move(px));
}

engine::Image seal(int size) {
    std::vector<uint8_t> px(size_t(size) * size * 4);
    // At size 48 the border is 4 and inner 8: edge distances 0 to 3 are red, 4 to 7 the carved
    // ring, and the cross starts at 8.
    const int border = std::max(2, size / 12), inner = border * 2;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const int edge = std::min(std::min(x, y), std::min(size - 1 - x, size - 1 - y));
            const bool carved = (edge >= border && edge < inner) ||
                                (edge >= inner && (std::abs(x - size / 2) < border || std::abs(y - size / 2) < border));
            const uint8_t white[3] = {250, 240, 225};
            put(px, size, x, y, carved ? white : SEAL_RED, 1.f);
        }
    return finish(size, size, std::move(px));
}

engine::Image stripes(int width, int height) {
    std::vector<uint8_t> px(size_t(width) * height * 4);
    // Bands are 16 wide along x + y, so the pattern repeats every 32 pixels sideways.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) put(px, width, x, y, ((x + y) / 16) % 2 ? INK : PAPER, 1.f);
    return finish(width, height, std::move(px));
}

engine::Image skillIcon(int size) {
    std::vector<uint8_t> px(size_t(size) * size * 4);
    const float c = (size - 1) * 0.5f;
    const uint8_t gold[3] = {214, 170, 92};
    // Edges a pixel wide, so the icon stays smooth when scaled or swept by a timer.
    auto ramp = [](float pixelsInside) { return std::clamp(pixelsInside + 0.5f, 0.f, 1.f); };
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float r = std::hypot(x - c, y - c);
            const float toGold = ramp(0.82f * c - r);
            uint8_t rgb[3];
            for (int i = 0; i < 3; ++i)
                rgb[i] = uint8_t(float(INK[i]) + (float(gold[i]) - float(INK[i])) * toGold + 0.5f);
            // Alpha is 1 up to r = c - 1 and 0 from r = c, so the soft edge ends inside the
            // picture.
            put(px, size, x, y, rgb, ramp(c - 0.5f - r));
        }
    return finish(size, size, std::move(px));
}

}  // namespace zolhost::demoart
