/*
 * Builds the whole font as one big-endian byte string. add() collects glyphs; bytes() has a
 * private method write each table, then puts the table directory in front and pads the tables to
 * four bytes. The tables have to agree with each other: the position in the glyph list sets the
 * glyph number used by hmtx, glyf, loca and cmap, while glyphCount() gives the total to hhea and
 * maxp. Nothing is cached, so bytes() reflects the glyphs added up to that call.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Writes a minimal TrueType font in memory (head, hhea, maxp, hmtx, loca, glyf and a Unicode cmap),
// so text tests can hold glyph shapes that no installed font has, such as a stroke of no width.
// Glyph 0 is an empty .notdef; each added glyph is a set of closed polygons in font units.
namespace tiny_font {

struct Point {
    int16_t x, y;
};

// The advance is in font units, like the points: with 960 units to the em and 48 pixels, 600 units
// become 30 pixels.
struct Glyph {
    char32_t codePoint;
    uint16_t advance;
    std::vector<std::vector<Point>> contours;  // on-curve points; empty: a blank glyph (a space)
};

class Writer {
public:
    explicit Writer(uint16_t unitsPerEm) : _unitsPerEm(unitsPerEm) {}

    // Appends without sorting or checking for duplicates. Add glyphs in ascending code point
    // order, because cmap() writes its segments in list order and the format wants them sorted.
    void add(Glyph glyph) { _glyphs.push_back(std::move(glyph)); }

    std::vector<uint8_t> bytes() const {
        std::vector<std::pair<std::string, std::vector<uint8_t>>> tables;  // in tag order
        tables.emplace_back("cmap", cmap());
        std::vector<uint8_t> loca;
        // glyf() also fills loca, so it has to run before loca is put in the list below.
        tables.emplace_back("glyf", glyf(loca));
        tables.emplace_back("head", head());
        tables.emplace_back("hhea", hhea());
        tables.emplace_back("hmtx", hmtx());
        tables.emplace_back("loca", loca);
        tables.emplace_back("maxp", maxp());

        std::vector<uint8_t> out;
        const auto count = static_cast<uint16_t>(tables.size());
        u32(out, 0x00010000);
        u16(out, count);
        u16(out, 64);  // search range for 7 tables: 16 * 4
        u16(out, 2);
        // For 7 tables this is 7 * 16 - 64 = 48. An eighth table would also change the two
        // constants above.
        u16(out, static_cast<uint16_t>(count * 16 - 64));
        // The data starts after the 12-byte header and one 16-byte record per table: 12 + 16 * 7 =
        // 124, already a multiple of four.
        uint32_t offset = 12 + 16u * count;
        for (const auto& [tag, data] : tables) {
            out.insert(out.end(), tag.begin(), tag.end());
            u32(out, 0);  // checksum: not checked by the reader
            u32(out, offset);
            u32(out, static_cast<uint32_t>(data.size()));
            // Rounds up to four just as the padding in the next loop does, so 34 bytes take 36. If
            // the two differed, later offsets would miss their tables.
            offset += static_cast<uint32_t>((data.size() + 3) & ~size_t{3});
        }
        for (const auto& entry : tables) {
            out.insert(out.end(), entry.second.begin(), entry.second.end());
            while (out.size() % 4) out.push_back(0);
        }
        return out;
    }

private:
    // High byte first; bits above the low 16 are dropped.
    static void u16(std::vector<uint8_t>& v, uint32_t x) {
        v.push_back(static_cast<uint8_t>(x >> 8));
        v.push_back(static_cast<uint8_t>(x));
    }
    static void u32(std::vector<uint8_t>& v, uint32_t x) {
        u16(v, x >> 16);
        u16(v, x & 0xFFFF);
    }
    // Negative values go out in two's complement: -192 becomes FF 40.
    static void i16(std::vector<uint8_t>& v, int x) { u16(v, static_cast<uint16_t>(static_cast<int16_t>(x))); }

    uint16_t glyphCount() const { return static_cast<uint16_t>(_glyphs.size() + 1); }

    std::vector<uint8_t> head() const {
        std::vector<uint8_t> v;
        u32(v, 0x00010000);
        u32(v, 0x00010000);
        u32(v, 0);
        u32(v, 0x5F0F3CF5);
        u16(v, 0x000B);
        u16(v, _unitsPerEm);
        for (int i = 0; i < 4; ++i) u32(v, 0);  // created, modified
        i16(v, 0);
        i16(v, 0);
        i16(v, _unitsPerEm);
        i16(v, _unitsPerEm);
        u16(v, 0);
        u16(v, 8);
        i16(v, 2);
        // Matches the u32 offsets that glyf() writes; short offsets would be 16-bit and halved.
        i16(v, 1);  // long loca offsets
        i16(v, 0);
        return v;
    }

    std::vector<uint8_t> hhea() const {
        std::vector<uint8_t> v;
        u32(v, 0x00010000);
        // At 960 units this gives an ascender of 768 and, on the next line, a descender of -192.
        i16(v, _unitsPerEm * 4 / 5);
        i16(v, -(_unitsPerEm / 5));
        i16(v, 0);
        u16(v, _unitsPerEm);
        i16(v, 0);
        i16(v, 0);
        i16(v, _unitsPerEm);
        i16(v, 1);
        i16(v, 0);
        i16(v, 0);
        for (int i = 0; i < 4; ++i) i16(v, 0);
        i16(v, 0);
        // Equal to the total number of glyphs, so hmtx() has to hold a full advance and bearing
        // pair for each of them.
        u16(v, glyphCount());
        return v;
    }

    std::vector<uint8_t> maxp() const {
        // These are the maxima over single glyphs, not sums: a box of four points beside a stroke
        // of two gives 4 points and 1 contour.
        size_t points = 0, contours = 0;
        for (const Glyph& g : _glyphs) {
            size_t n = 0;
            for (const auto& c : g.contours) n += c.size();
            points = std::max(points, n);
            contours = std::max(contours, g.contours.size());
        }
        std::vector<uint8_t> v;
        u32(v, 0x00010000);
        u16(v, glyphCount());
        u16(v, static_cast<uint32_t>(points));
        u16(v, static_cast<uint32_t>(contours));
        u16(v, 0);
        u16(v, 0);
        u16(v, 2);
        for (int i = 0; i < 8; ++i) u16(v, 0);
        return v;
    }

    std::vector<uint8_t> hmtx() const {
        std::vector<uint8_t> v;
        u16(v, _unitsPerEm / 2);  // .notdef
        i16(v, 0);
        for (const Glyph& g : _glyphs) {
            u16(v, g.advance);
            i16(v, 0);
        }
        return v;
    }

    // Appends to loca, which must come in empty. Glyph i lies between entries i and i + 1, so
    // there is one entry more than glyphs. A blank glyph repeats the previous offset: a space, a
    // four-point box and two strokes of two points give 0, 0, 0, 36, 60, 84.
    std::vector<uint8_t> glyf(std::vector<uint8_t>& loca) const {
        std::vector<uint8_t> v;
        u32(loca, 0);  // .notdef: no outline, so it ends where it starts
        u32(loca, 0);
        for (const Glyph& g : _glyphs) {
            if (!g.contours.empty()) {
                int xMin = INT16_MAX, yMin = INT16_MAX, xMax = INT16_MIN, yMax = INT16_MIN;
                for (const auto& c : g.contours)
                    for (const Point& p : c) {
                        xMin = std::min<int>(xMin, p.x);
                        yMin = std::min<int>(yMin, p.y);
                        xMax = std::max<int>(xMax, p.x);
                        yMax = std::max<int>(yMax, p.y);
                    }
                i16(v, static_cast<int>(g.contours.size()));
                i16(v, xMin);
                i16(v, yMin);
                i16(v, xMax);
                i16(v, yMax);
                // Each contour is stored as the index of its last point, counted across the glyph;
                // starting at -1 makes contours of 4 and 2 points give 3 and 5.
                int last = -1;
                for (const auto& c : g.contours) {
                    last += static_cast<int>(c.size());
                    u16(v, static_cast<uint32_t>(last));
                }
                u16(v, 0);  // no instructions
                for (const auto& c : g.contours)
                    for (size_t i = 0; i < c.size(); ++i) v.push_back(0x01);  // on curve, 16-bit deltas
                // Coordinates are deltas from the previous point, all x before all y, and the pen
                // carries over from one contour to the next. For x = 100, 500, 500, 100 the bytes
                // hold 100, 400, 0, -400.
                Point pen{0, 0};
                for (const auto& c : g.contours)
                    for (const Point& p : c) {
                        i16(v, p.x - pen.x);
                        pen.x = p.x;
                    }
                for (const auto& c : g.contours)
                    for (const Point& p : c) {
                        i16(v, p.y - pen.y);
                        pen.y = p.y;
                    }
                while (v.size() % 4) v.push_back(0);
            }
            u32(loca, static_cast<uint32_t>(v.size()));
        }
        return v;
    }

    // Format 4, one segment per glyph (code points below U+10000) and the closing one.
    std::vector<uint8_t> cmap() const {
        const auto segments = static_cast<uint16_t>(_glyphs.size() + 1);
        std::vector<uint8_t> sub;
        u16(sub, 4);
        u16(sub, 16u + 8u * segments);
        u16(sub, 0);
        u16(sub, segments * 2u);
        // Finds the largest power of two not above the segment count. Five segments give range 4
        // and selector 2, so the three search fields are 8, 2 and 2.
        uint16_t range = 1, selector = 0;
        while (range * 2u <= segments) {
            range = static_cast<uint16_t>(range * 2u);
            ++selector;
        }
        u16(sub, range * 2u);
        u16(sub, selector);
        u16(sub, segments * 2u - range * 2u);
        for (const Glyph& g : _glyphs) u16(sub, static_cast<uint32_t>(g.codePoint));
        u16(sub, 0xFFFF);
        u16(sub, 0);
        for (const Glyph& g : _glyphs) u16(sub, static_cast<uint32_t>(g.codePoint));
        u16(sub, 0xFFFF);
        // The delta is added to the code point modulo 65536 to give the glyph number. 'A' (65) as
        // second glyph stores 2 - 65, that is 65473, and 65 + 65473 wraps to 2.
        for (size_t i = 0; i < _glyphs.size(); ++i)
            u16(sub, static_cast<uint16_t>(i + 1 - static_cast<uint32_t>(_glyphs[i].codePoint)));
        // The closing segment wraps as well: 0xFFFF + 1 is 0, the .notdef glyph.
        u16(sub, 1);
        // A zero range offset for each segment, the closing one included, makes the reader use the
        // delta alone.
        for (size_t i = 0; i <= _glyphs.size(); ++i) u16(sub, 0);

        std::vector<uint8_t> v;
        u16(v, 0);
        u16(v, 1);
        u16(v, 3);  // Windows, Unicode BMP
        u16(v, 1);
        u32(v, 12);
        v.insert(v.end(), sub.begin(), sub.end());
        return v;
    }

    uint16_t _unitsPerEm;
    std::vector<Glyph> _glyphs;  // glyph i + 1; code points in ascending order
};

}  // namespace tiny_font
