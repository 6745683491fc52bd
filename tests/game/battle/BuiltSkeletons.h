#pragma once

// The built assets on a headless 800 x 480 context for sprite tests: the tables loaded once per
// process and the named skeleton packages cached. Going away, it gives back what holds textures of
// its context (the skeletons' pages, the sprite frames, the shared ring) before the context goes.
// Declare it before the stage and sprites, so they go first.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HeadlessGL.h"
#include "ScopedAssetRoot.h"
#include "app/AssetSearchPaths.h"
#include "app/DesignResolution.h"
#include "battle/Shadow.h"
#include "data/PackageLoader.h"
#include "data/ResourceManager.h"
#include "engine/Director.h"
#include "engine/SpriteFrameCache.h"

namespace zol::test {

class BuiltSkeletons {
public:
    // Why the test must skip (no built assets, no headless GL), or empty when it may go on; a table
    // or package that does not load is a test failure.
    std::string open(const std::vector<std::string>& names) {
        const std::string assets = test_support::builtAssetDir("player/main.zol");
        if (assets.empty()) return "no built assets";
        _gl = std::make_unique<test_support::HeadlessGL>(800, 480);
        if (!_gl->context) return "no headless GL";
        _root = std::make_unique<test_support::ScopedAssetRoot>(assets, assetSearchPaths());
        engine::Director::getInstance()->setFrameSize(800, 480);
        DesignResolution::apply();
        ResourceManager& rm = ResourceManager::instance();
        if (!rm.getSkillData(10001)) {
            EXPECT_TRUE(rm.loadPreLoadConfig());
            EXPECT_GT(PackageLoader::instance().loadDataPackage(rm), 0);
            EXPECT_TRUE(rm.loadAllTables());
        }
        for (const std::string& name : names) EXPECT_TRUE(PackageLoader::instance().genSkelPackage(name)) << name;
        _names = names;
        return "";
    }
    ~BuiltSkeletons() {
        if (!_gl || !_gl->context) return;
        Shadow::purge();
        for (const std::string& name : _names) ResourceManager::instance().releaseSkelData(name);
        engine::SpriteFrameCache::instance().removeSpriteFrames();
    }

private:
    std::unique_ptr<test_support::HeadlessGL> _gl;
    std::unique_ptr<test_support::ScopedAssetRoot> _root;
    std::vector<std::string> _names;
};

}  // namespace zol::test
