/*
 * Finds a skeleton's atlas, JSON and page images, either as loose files or inside a package, and
 * loads them for checking. Both sources end in the same reading step, which receives the two texts
 * and a callback that fetches a page's bytes by name. That step parses the atlas, tests its pages
 * and then reads the JSON against it. Page faults only add messages and the skeleton still loads,
 * while an absent or unreadable atlas or JSON leaves the result without data.
 */
#include "SkeletonFiles.h"

#include <filesystem>
#include <functional>
#include <optional>

#include "data/PackageLoader.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/PackageArchive.h"
#include "skel/SkeletonJson.h"

namespace skelcheck {

namespace {

using Reader = std::function<std::optional<std::vector<uint8_t>>(const std::string&)>;

// Decodes every page and tests that the regions lie inside it.
void checkPages(const skel::Atlas& atlas, const Reader& read, const std::string& where,
                std::vector<std::string>& problems) {
    std::vector<std::pair<int, int>> sizes;
    for (const skel::AtlasPage& page : atlas.pages()) {
        engine::Image image;
        auto bytes = read(page.name);
        if (!bytes || !image.initWithData(bytes->data(), bytes->size())) {
            problems.push_back(where + ": page image " + page.name + " is missing or not a PNG");
            // sizes runs parallel to the atlas pages, so a failed page needs a placeholder;
            // without it, later regions would be measured against the wrong page. The negative
            // width marks it to be skipped below.
            sizes.emplace_back(-1, -1);
            continue;
        }
        // An atlas page without a positive width states no size to compare with.
        if (page.width > 0 && (image.width() != page.width || image.height() != page.height))
            problems.push_back(where + ": page " + page.name + " is " + std::to_string(image.width()) +
                               " x " + std::to_string(image.height()) + ", the atlas says " +
                               std::to_string(page.width) + " x " + std::to_string(page.height));
        sizes.emplace_back(image.width(), image.height());
    }
    for (const skel::AtlasRegion& r : atlas.regions()) {
        // The index is tested before it is used, so the order of these conditions matters.
        if (r.page < 0 || static_cast<size_t>(r.page) >= sizes.size() || sizes[r.page].first < 0) continue;
        const bool turned = r.degrees == 90 || r.degrees == 270;
        // A region turned by a quarter takes up its height across the page and its width down it:
        // 40 x 10 at 90 degrees covers 10 x 40.
        const int w = turned ? r.height : r.width, h = turned ? r.width : r.height;
        if (r.x < 0 || r.y < 0 || r.x + w > sizes[r.page].first || r.y + h > sizes[r.page].second)
            problems.push_back(where + ": region " + r.name + " reaches outside its page");
    }
}

LoadedSkeleton read(const std::string& where, const std::string& atlasText, const std::string& json,
                    const Reader& readPage, std::vector<std::string>& problems) {
    LoadedSkeleton out;
    out.path = where;
    out.atlas = skel::Atlas::parse(atlasText);
    if (!out.atlas) {
        problems.push_back(where + ": the atlas does not parse");
        return out;
    }
    checkPages(*out.atlas, readPage, where, problems);
    // The JSON reader borrows the atlas, which stays owned by the result and is handed back beside
    // the data.
    skel::SkeletonJson reader(out.atlas.get());
    reader.setScale(1.f);
    out.data = reader.readSkeletonData(json);
    if (!out.data) problems.push_back(where + ": the skeleton JSON does not load");
    return out;
}

}  // namespace

LoadedSkeleton SkeletonFiles::load(const std::string& name, std::vector<std::string>& problems) {
    auto* files = engine::FileUtils::getInstance();
    // A slash in the name selects loose files, any other name a package.
    if (name.find('/') != std::string::npos) {
        const std::string json = files->fullPathForFilename(name + ".json");
        const std::string atlas = files->fullPathForFilename(name + ".atlas");
        if (json.empty() || atlas.empty()) {
            problems.push_back("no " + name + ".json with " + name + ".atlas in the assets");
            return {};
        }
        // Page images are looked for beside the atlas that was found, not through the search
        // paths.
        const std::filesystem::path dir = std::filesystem::path(atlas).parent_path();
        Reader page = [&](const std::string& p) -> std::optional<std::vector<uint8_t>> {
            // The name is tested before it is joined to the directory. A refused name and an empty
            // file both count as no bytes, which checkPages reports as a missing page.
            if (!engine::PackageArchive::isSafeEntryName(p)) return std::nullopt;
            auto bytes = files->getDataFromFile((dir / p).string());
            if (bytes.empty()) return std::nullopt;
            return bytes;
        };
        return read(json, files->getStringFromFile(atlas), files->getStringFromFile(json), page, problems);
    }
    const std::string path = files->fullPathForFilename(name + ".zol");
    if (path.empty()) {
        problems.push_back("no package " + name + ".zol in the assets");
        return {};
    }
    auto package = engine::PackageArchive::open(path);
    if (!package) {
        problems.push_back(path + ": not a readable package (cut off or damaged)");
        return {};
    }
    auto atlasText = zol::PackageLoader::readText(*package, name + ".atlas");
    auto json = zol::PackageLoader::readText(*package, name + ".json");
    if (!atlasText || !json) {
        problems.push_back(path + ": lacks " + name + ".atlas or " + name + ".json");
        return {};
    }
    // The callback refers to the local package, so it may be used only while this call runs; read
    // does not keep it.
    Reader page = [&](const std::string& p) { return package->readAll(p); };
    return read(path, *atlasText, *json, page, problems);
}

}  // namespace skelcheck
