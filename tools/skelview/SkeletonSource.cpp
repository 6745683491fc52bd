/*
 * Reads a skeleton's JSON, atlas text and page images from a package or from loose files. Both
 * kinds sit behind the small Files interface, so loadPages() handles pages the same way for each.
 * The order matters: the atlas text names the pages, the pages go into the texture cache, and the
 * skeleton is built last from JSON and atlas. The first failure ends the load with a message and
 * null data.
 */
#include "SkeletonSource.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Image.h"
#include "engine/PackageArchive.h"
#include "engine/TextureCache.h"
#include "skel/Atlas.h"
#include "skel/SkeletonJson.h"

namespace skelview {

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes unchanged on every platform. When the file cannot be opened, out
// stays as it was.
bool readLoose(const fs::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}

// Where the bytes of NAME.atlas, its pages and NAME.json come from.
class Files {
public:
    virtual ~Files() = default;
    virtual bool read(const std::string& name, std::string& out) const = 0;
};

class PackageFiles : public Files {
public:
    explicit PackageFiles(std::unique_ptr<engine::PackageArchive> archive) : _archive(std::move(archive)) {}
    bool read(const std::string& name, std::string& out) const override {
        auto bytes = _archive->readAll(name);
        if (!bytes) return false;
        out.assign(bytes->begin(), bytes->end());
        return true;
    }

private:
    std::unique_ptr<engine::PackageArchive> _archive;
};

class LooseFiles : public Files {
public:
    explicit LooseFiles(fs::path dir) : _dir(std::move(dir)) {}
    bool read(const std::string& name, std::string& out) const override {
        // Page names come from the atlas: they stay inside its folder.
        return engine::PackageArchive::isSafeEntryName(name) && readLoose(_dir / name, out);
    }

private:
    fs::path _dir;
};

// Stops at the first page that fails; pages added before it stay in the texture cache.
bool loadPages(const Files& files, const std::string& atlasText, std::string& error) {
    for (const std::string& page : skel::Atlas::listPageNames(atlasText)) {
        std::string bytes;
        engine::Image image;
        if (!files.read(page, bytes) ||
            !image.initWithData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())) {
            error = "page image " + page + " is missing or not a PNG";
            return false;
        }
        // The key is the page name as the atlas writes it, without the folder or package it came
        // from.
        if (!engine::TextureCache::instance().addImage(image, page)) {
            error = "page image " + page + " could not be uploaded";
            return false;
        }
    }
    return true;
}

}  // namespace

SkeletonSource SkeletonSource::load(const std::string& path, const std::string& atlasPath, float scale,
                                    std::string& error) {
    SkeletonSource source;
    const fs::path p(path);
    // "Main/back.json" gives "back". For a package this name also selects the entries inside, so a
    // renamed package no longer matches its contents.
    source.name = p.stem().string();
    std::string atlasText, json;
    // The comparison is case-sensitive; any other extension is read as loose JSON.
    if (p.extension() == ".zol") {
        auto archive = engine::PackageArchive::open(path);
        if (!archive) {
            error = "cannot open package " + path;
            return source;
        }
        PackageFiles files(std::move(archive));
        if (!files.read(source.name + ".atlas", atlasText) || !files.read(source.name + ".json", json)) {
            error = "package " + path + " lacks " + source.name + ".atlas or " + source.name + ".json";
            return source;
        }
        if (!loadPages(files, atlasText, error)) return source;
    } else {
        // replace_extension() changes the path it is called on, so it works on a copy and p still
        // names the JSON.
        fs::path atlasFile = atlasPath.empty() ? fs::path(p).replace_extension(".atlas") : fs::path(atlasPath);
        if (!readLoose(p, json) || !readLoose(atlasFile, atlasText)) {
            error = "cannot read " + path + " or " + atlasFile.string();
            return source;
        }
        // Pages are looked up beside the atlas, even when the JSON lies elsewhere. A bare atlas
        // name has an empty parent path, which means the current folder.
        if (!loadPages(LooseFiles(atlasFile.parent_path()), atlasText, error)) return source;
    }
    source.data = skel::SkeletonJson::load(json, atlasText, scale);
    if (!source.data) error = "the skeleton or its atlas does not load (see the log lines above)";
    return source;
}

}  // namespace skelview
