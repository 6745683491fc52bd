/*
 * Turns atlas text into pages and regions with texture coordinates, then gives each page a
 * texture. parse does the text work and touches no texture; resolvePages then fetches textures
 * from the cache by page name, so create needs them cached beforehand. createPacked works between
 * those two steps: it copies page images into a shared runtime atlas and puts those that don't fit
 * its terms into the cache. Regions refer to their page by index during parsing and get a pointer
 * only at the end, once no page can be added.
 */
#include "skel/Atlas.h"

#include <charconv>

#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/RuntimeAtlas.h"
#include "engine/TextureCache.h"

namespace skel {
namespace {

// Strips '\r' too, so text with Windows line ends parses alike. A line of blanks becomes empty and
// then counts as a page separator.
std::string_view trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
    return s.substr(b, e - b);
}

// Splits "key: a, b, c" into key and up to four trimmed values.
struct Entry {
    std::string_view key;
    // Views into the atlas text, valid only as long as that text. Values past count stay empty,
    // which toInt reads as 0.
    std::string_view values[4];
    int count = 0;
};

// False means the line has no colon, which parse takes as a page or region name. "bounds: 2, 4,
// 30, 20" gives the key "bounds" and four values; a fifth would be dropped.
bool splitEntry(std::string_view line, Entry& out) {
    size_t colon = line.find(':');
    if (colon == std::string_view::npos) return false;
    out = Entry{};
    out.key = trim(line.substr(0, colon));
    std::string_view rest = line.substr(colon + 1);
    while (out.count < 4) {
        size_t comma = rest.find(',');
        out.values[out.count++] = trim(rest.substr(0, comma));
        if (comma == std::string_view::npos) break;
        rest = rest.substr(comma + 1);
    }
    return true;
}

// Reads the leading digits and ignores what follows: "12.5" gives 12. Empty, non-numeric or
// out-of-range text leaves 0.
int toInt(std::string_view s) {
    int v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

bool isTrue(std::string_view s) { return s == "true"; }

// Needs the page size and all of the region's properties. Width and height are those of the
// upright image, so a quarter turn swaps them on the page: a 40 x 20 region at (64, 32) turned by
// 90 on a 256 x 128 page covers 20 x 40 pixels, giving u 0.25, v 0.25, u2 84/256 and v2 72/128.
void finishRegion(AtlasRegion& r, const AtlasPage& page) {
    // Without an original size in the text the region counts as untrimmed.
    if (r.originalWidth == 0 && r.originalHeight == 0) {
        r.originalWidth = r.width;
        r.originalHeight = r.height;
    }
    // A page without a size divides by 1 instead of 0.
    float w = static_cast<float>(page.width > 0 ? page.width : 1);
    float h = static_cast<float>(page.height > 0 ? page.height : 1);
    bool sideways = r.degrees == 90 || r.degrees == 270;
    int packedW = sideways ? r.height : r.width;
    int packedH = sideways ? r.width : r.height;
    r.u = static_cast<float>(r.x) / w;
    r.v = static_cast<float>(r.y) / h;
    r.u2 = static_cast<float>(r.x + packedW) / w;
    r.v2 = static_cast<float>(r.y + packedH) / h;
}

// Passes trimmed lines to fn until it returns false. A last line without a newline is passed as
// well, and text ending in a newline yields one more empty line.
template <typename Fn>
void forEachLine(std::string_view text, Fn&& fn) {
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        std::string_view line = text.substr(pos, nl == std::string_view::npos ? text.size() - pos : nl - pos);
        if (!fn(trim(line))) return;
        if (nl == std::string_view::npos) break;
        pos = nl + 1;
    }
}

}  // namespace

// Finds page names without building an atlas. Only the first line of the text and the first after
// a blank line are candidates, so later lines of a block are never taken. A candidate with a colon
// or above maxLength is skipped and the scan goes on.
std::vector<std::string> Atlas::listPageNames(std::string_view text, size_t maxNames, size_t maxLength) {
    std::vector<std::string> names;
    bool expectPage = true;
    bool inPage = false;
    forEachLine(text, [&](std::string_view line) {
        if (line.empty()) {
            expectPage = true;
            return true;
        }
        if (expectPage) {
            expectPage = false;
            inPage = true;
            if (line.find(':') == std::string_view::npos && line.size() <= maxLength) {
                names.emplace_back(line);
                if (names.size() >= maxNames) return false;
            }
            return true;
        }
        (void)inPage;
        return true;
    });
    return names;
}

// A blank line leads back to PAGE_NAME from any state; a name there opens a page, and the next
// line without a colon opens its first region. Returns null when no page was found or a property
// stands where a later page's name belongs.
std::unique_ptr<Atlas> Atlas::parse(std::string_view text) {
    auto atlas = std::make_unique<Atlas>();
    enum class State { PAGE_NAME, PAGE_PROPS, REGION_PROPS } state = State::PAGE_NAME;
    AtlasRegion* region = nullptr;
    bool failed = false;
    // Coordinates can be computed only when a region's last property has been read, so this runs
    // at a blank line, at the next region name and at the end of the text.
    auto closeRegion = [&] {
        if (region) finishRegion(*region, atlas->_pages[region->page]);
        region = nullptr;
    };
    forEachLine(text, [&](std::string_view line) {
        if (line.empty()) {
            closeRegion();
            state = State::PAGE_NAME;
            return true;
        }
        Entry e;
        bool isEntry = splitEntry(line, e);
        if (state == State::PAGE_NAME) {
            if (isEntry) {
                // Some exporters put header lines before the first page; a property with no
                // page to belong to is an error only once a page was expected to exist.
                if (atlas->_pages.empty()) return true;
                failed = true;
                return false;
            }
            atlas->_pages.emplace_back().name = std::string(line);
            state = State::PAGE_PROPS;
            return true;
        }
        if (!isEntry) {
            closeRegion();
            region = &atlas->_regions.emplace_back();
            region->name = std::string(line);
            region->page = static_cast<int>(atlas->_pages.size() - 1);
            state = State::REGION_PROPS;
            return true;
        }
        // "size" means the page here and the region further down, so the state has to be checked
        // before the key.
        if (state == State::PAGE_PROPS) {
            AtlasPage& page = atlas->_pages.back();
            if (e.key == "size") {
                page.width = toInt(e.values[0]);
                page.height = toInt(e.values[1]);
            } else if (e.key == "pma") {
                page.pma = isTrue(e.values[0]);
            } else if (e.key == "filter") {
                // Only the first value counts, and any name starting with "MipMap" is taken as
                // linear.
                page.linearFilter = e.values[0] == "Linear" || e.values[0].starts_with("MipMap");
            } else if (e.key == "repeat") {
                // "xy" sets both axes, "none" neither.
                page.repeatX = e.values[0].find('x') != std::string_view::npos;
                page.repeatY = e.values[0].find('y') != std::string_view::npos;
            }
            return true;
        }
        // REGION_PROPS is entered only with a new region and left when a blank line closes it, so
        // region is not null here.
        AtlasRegion& r = *region;
        if (e.key == "xy") {
            r.x = toInt(e.values[0]);
            r.y = toInt(e.values[1]);
        } else if (e.key == "size") {
            r.width = toInt(e.values[0]);
            r.height = toInt(e.values[1]);
        } else if (e.key == "bounds") {
            r.x = toInt(e.values[0]);
            r.y = toInt(e.values[1]);
            r.width = toInt(e.values[2]);
            r.height = toInt(e.values[3]);
        } else if (e.key == "orig") {
            r.originalWidth = toInt(e.values[0]);
            r.originalHeight = toInt(e.values[1]);
        } else if (e.key == "offset") {
            r.offsetX = static_cast<float>(toInt(e.values[0]));
            r.offsetY = static_cast<float>(toInt(e.values[1]));
        } else if (e.key == "offsets") {
            r.offsetX = static_cast<float>(toInt(e.values[0]));
            r.offsetY = static_cast<float>(toInt(e.values[1]));
            r.originalWidth = toInt(e.values[2]);
            r.originalHeight = toInt(e.values[3]);
        } else if (e.key == "rotate") {
            if (e.values[0] == "true") {
                r.degrees = 90;
            } else if (e.values[0] != "false") {
                // The second modulo brings negative angles into range: -90 becomes 270, and 450
                // becomes 90. Anything but a quarter turn, such as 45, counts as unrotated.
                int d = ((toInt(e.values[0]) % 360) + 360) % 360;
                r.degrees = (d == 90 || d == 180 || d == 270) ? d : 0;
            }
        } else if (e.key == "index") {
            r.index = toInt(e.values[0]);
        }
        return true;
    });
    // The text need not end in a blank line, so the last region may still be open.
    closeRegion();
    if (failed || atlas->_pages.empty()) {
        engine::log("atlas: no page or a malformed page header");
        return nullptr;
    }
    for (AtlasRegion& r : atlas->_regions) r.atlasPage = &atlas->_pages[static_cast<size_t>(r.page)];
    return atlas;
}

// Stops at the first page without a texture; pages before it keep theirs.
bool Atlas::resolvePages() {
    for (AtlasPage& page : _pages) {
        // A packed page is not looked up by name, and its filter already went to the shared atlas
        // with the image.
        if (page.texture) continue;  // packed
        page.texture = engine::TextureCache::instance().getTextureForKey(page.name);
        if (!page.texture) {
            engine::log("atlas: page %s is not in the texture cache", page.name.c_str());
            return false;
        }
        page.texture->setAntiAlias(page.linearFilter);
        // There is one switch for both axes, so repeating along either turns it on.
        if (page.repeatX || page.repeatY) page.texture->setRepeat(true);
    }
    return true;
}

std::unique_ptr<Atlas> Atlas::create(std::string_view text) {
    auto atlas = parse(text);
    if (!atlas || !atlas->resolvePages()) return nullptr;
    return atlas;
}

// Moves one page's regions into the shared atlas. On false the page and its regions are unchanged,
// so the caller can still give the page a texture of its own. The index must be valid.
bool Atlas::packPage(size_t index, const engine::Image& image, engine::RuntimeAtlas& shared) {
    AtlasPage& page = _pages[index];
    // Repeating wraps the whole texture; regions of another size than the image's are not where
    // the text says.
    if (page.repeatX || page.repeatY || image.width() != page.width || image.height() != page.height)
        return false;
    // regions and rects run in parallel: spots[i] of the placement belongs to regions[i].
    std::vector<AtlasRegion*> regions;
    std::vector<engine::RuntimeAtlas::Rect> rects;
    for (AtlasRegion& r : _regions) {
        if (r.page != static_cast<int>(index)) continue;
        const bool sideways = r.degrees == 90 || r.degrees == 270;
        regions.push_back(&r);
        rects.push_back({r.x, r.y, sideways ? r.height : r.width, sideways ? r.width : r.height});
    }
    if (rects.empty()) return false;
    auto placement = shared.add(image, rects, page.linearFilter);
    if (!placement) return false;
    page.texture = placement->texture;
    // Coordinates are now fractions of the shared texture, so its size must replace the page's
    // before finishRegion runs again. A region at x 10 of 100 that lands at x 300 of 1000 goes
    // from u 0.1 to 0.3.
    page.width = page.texture->getPixelsWide();
    page.height = page.texture->getPixelsHigh();
    for (size_t i = 0; i < regions.size(); ++i) {
        regions[i]->x = placement->spots[i].x;
        regions[i]->y = placement->spots[i].y;
        finishRegion(*regions[i], page);
    }
    return true;
}

// Images match pages by position. A null or absent image leaves its page to whatever the cache
// holds under the page name.
std::unique_ptr<Atlas> Atlas::createPacked(std::string_view text, const std::vector<const engine::Image*>& images,
                                           engine::RuntimeAtlas& shared) {
    auto atlas = parse(text);
    if (!atlas) return nullptr;
    for (size_t i = 0; i < atlas->_pages.size() && i < images.size(); ++i) {
        if (!images[i] || atlas->packPage(i, *images[i], shared)) continue;
        // Not packed: cached under the page name, where resolvePages looks for it below.
        engine::TextureCache::instance().addImage(*images[i], atlas->_pages[i].name);
    }
    if (!atlas->resolvePages()) return nullptr;
    return atlas;
}

// A linear search; the first of several regions with the same name wins, whatever their index, and
// null means none.
const AtlasRegion* Atlas::findRegion(std::string_view name) const {
    for (const AtlasRegion& r : _regions)
        if (r.name == name) return &r;
    return nullptr;
}

}  // namespace skel
