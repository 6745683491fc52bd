// A small battle drawn twice, its skeleton pages as textures of their own and then packed into the
// shared atlas: the same picture, in fewer draw calls. Floor shadows lie under every unit in one
// batch. Screenshots: /tmp/zol_battle_draw_{own,packed}.png.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "BuiltSkeletons.h"
#include "SpriteFixture.h"
#include "battle/MobSprite.h"
#include "battle/PlayerSprite.h"
#include "battle/Shadow.h"
#include "data/PackageLoader.h"
#include "data/ResourceManager.h"
#include "engine/Image.h"
#include "engine/LayerColor.h"
#include "engine/RenderTexture.h"
#include "engine/Renderer.h"
#include "ui/battle/BattleLayer.h"

namespace zol {
namespace {

using test::BuiltSkeletons;
using test::EventRecorder;
using test::SpriteStage;

// One rendering of the battle: RGBA bytes, four per pixel, and the draw calls it took. When skip
// is not empty it holds the reason nothing was drawn, and the other fields keep their defaults.
struct Shot {
    std::vector<uint8_t> pixels;
    uint32_t drawCalls = 0;
    std::string skip;
};

// The hero and mobs of five packages, overlapping in depth, mid-animation, with their shadows.
Shot drawBattle(bool packed) {
    // Must come before open(), which loads the packages. The setting belongs to a singleton, so it
    // goes back to true right after loading, ahead of the early return, and a skipped run leaves
    // it restored too.
    PackageLoader::instance().setPackSkeletonPages(packed);
    Shot shot;
    BuiltSkeletons skeletons;
    shot.skip = skeletons.open({"main", "bandit", "wolf", "chief", "imp"});
    PackageLoader::instance().setPackSkeletonPages(true);
    if (!shot.skip.empty()) return shot;
    EXPECT_GT(PackageLoader::instance().genUIPackage("uiBattle"), 0);
    SpriteStage stage;
    // The test counts pixels that differ from this exact colour as drawn, so the two must change
    // together.
    engine::RefPtr<engine::LayerColor> ground(engine::LayerColor::create(engine::Color4B(70, 80, 90, 255)));
    stage.scene->addChild(ground.get(), -1);
    engine::RefPtr<BattleLayer> layer(BattleLayer::create());
    stage.layer->addChild(layer.get());
    EventRecorder recorder;
    // Six units from five packages. Sorted by z from the back they run bandit (260), bandit (230),
    // chief (210), main (200), wolf (170), imp (150): the two bandits are neighbours, which makes
    // five runs. Moving a unit in depth can change the draw calls expected below.
    struct Placement {
        const char* name;
        UnitSprite::ShadowType shadow;
        float x, z;
        int facing;
    } placements[] = {
        {"main", UnitSprite::SHADOW_HERO, 300.f, 200.f, 1}, {"bandit", UnitSprite::SHADOW_SIMPLE, 340.f, 230.f, -1},
        {"wolf", UnitSprite::SHADOW_SIMPLE, 260.f, 170.f, 1}, {"chief", UnitSprite::SHADOW_BOSS, 470.f, 210.f, -1},
        {"imp", UnitSprite::SHADOW_SIMPLE, 420.f, 150.f, -1}, {"bandit", UnitSprite::SHADOW_SIMPLE, 520.f, 260.f, -1},
    };
    std::vector<engine::RefPtr<UnitSprite>> sprites;
    for (const Placement& p : placements) {
        auto data = ResourceManager::instance().shareSkeletonData(p.name);
        // The cast gives both branches of the conditional a common type, UnitSprite*.
        UnitSprite* sprite = std::string(p.name) == "main"
                                 ? static_cast<UnitSprite*>(PlayerSprite::createWithData(data, 1.f, &recorder))
                                 : MobSprite::createWithData(data, 1.f, &recorder, "");
        EXPECT_TRUE(sprite) << p.name;
        if (!sprite) continue;
        sprite->initShadow(p.shadow, 1.f);
        sprite->setFacing(p.facing);
        // Depth counts half on the screen: z 200 stands at y 100. The full z goes to setDepth.
        sprite->setPos(p.x, p.z * 0.5f);
        sprite->setDepth(p.z);
        sprite->updateShadow(p.x, 0.f, p.z);
        layer->addUnitSprite(sprite);
        sprite->playStateAnimation(UnitSprite::ANIM_NAME_WALK, 0);
        sprites.emplace_back(sprite);
    }
    // Both shots advance by the same twelve fixed frames, so the units are caught in the same
    // pose; the pixel comparison relies on that.
    for (int i = 0; i < 12; ++i) {
        Shadow::updateShadow2Tex(SpriteStage::FRAME);
        stage.step(1, &recorder);
    }
    auto* target = engine::RenderTexture::create(800, 480);
    EXPECT_TRUE(target);
    if (!target) return shot;
    engine::Renderer* renderer = engine::Renderer::active();
    // Clears the counts just before the pass, so that only this one rendering is measured.
    renderer->resetStats();
    target->beginWithClear(0.f, 0.f, 0.f, 1.f);
    target->renderNode(stage.scene);
    target->end();
    shot.drawCalls = renderer->stats().drawCalls;
    shot.pixels = target->readPixels();
    engine::Image::savePNG(packed ? "/tmp/zol_battle_draw_packed.png" : "/tmp/zol_battle_draw_own.png", 800, 480,
                           shot.pixels.data());
    for (auto& sprite : sprites) layer->removeUnitSprite(sprite.get());
    return shot;
}

TEST(BattleDrawRenderTest, PackedSkeletonPagesDrawTheSamePictureInFewerCalls) {
    const Shot own = drawBattle(false);
    // Checked on the first shot, before the second is drawn, as both need the same assets and
    // context.
    if (!own.skip.empty()) GTEST_SKIP() << own.skip;
    const Shot packed = drawBattle(true);
    // The loop below indexes both buffers with one counter, so unequal sizes have to end the test
    // here.
    ASSERT_EQ(own.pixels.size(), 800u * 480u * 4u);
    ASSERT_EQ(packed.pixels.size(), own.pixels.size());
    int worst = 0, differing = 0, drawn = 0;
    for (size_t i = 0; i < own.pixels.size(); ++i) {
        const int d = std::abs(int(own.pixels[i]) - int(packed.pixels[i]));
        worst = std::max(worst, d);
        // Only feeds the failure message; the verdict rests on the worst channel difference.
        differing += d > 2 ? 1 : 0;
    }
    for (size_t i = 0; i + 3 < own.pixels.size(); i += 4)
        drawn += (own.pixels[i] != 70 || own.pixels[i + 1] != 80 || own.pixels[i + 2] != 90) ? 1 : 0;
    // Two blank pictures would also match, so about 5% of the 384000 pixels must differ from the
    // ground.
    EXPECT_GT(drawn, 20000) << "the units and shadows cover the ground";
    EXPECT_LE(worst, 3) << differing << " channels differ";
    // Both: the ground, then the floor (shadows with the hero's and the boss's rings between them:
    // at most five). Then own pages: one call per run of a package; packed: one call for every unit.
    EXPECT_GE(own.drawCalls, 11u);
    // At most 1 for the ground, 5 for the floor and 1 for the units.
    EXPECT_LE(packed.drawCalls, 7u) << own.drawCalls;
    // Together the three checks leave one outcome: at least 11 calls, at most 7, and a gap of 4
    // mean exactly 11 and 7.
    EXPECT_EQ(own.drawCalls - packed.drawCalls, 4u) << "five package runs (the bandits stand next in depth) in one";
}

// Shadows lie on the floor: one node under every unit, each still where its unit stands.
TEST(BattleDrawRenderTest, FloorShadowsLieUnderEveryUnit) {
    BuiltSkeletons skeletons;
    const std::string skip = skeletons.open({"bandit"});
    if (!skip.empty()) GTEST_SKIP() << skip;
    ASSERT_GT(PackageLoader::instance().genUIPackage("uiBattle"), 0);
    SpriteStage stage;
    engine::RefPtr<BattleLayer> layer(BattleLayer::create());
    stage.layer->addChild(layer.get());
    EventRecorder recorder;
    std::vector<engine::RefPtr<UnitSprite>> sprites;
    for (float z : {100.f, 300.f}) {
        engine::RefPtr<UnitSprite> sprite(
            MobSprite::createWithData(ResourceManager::instance().shareSkeletonData("bandit"), 1.f, &recorder, ""));
        ASSERT_TRUE(sprite);
        sprite->initShadow(UnitSprite::SHADOW_SIMPLE, 1.f);
        sprite->setDepth(z);
        sprite->updateShadow(200.f, 0.f, z);
        layer->addUnitSprite(sprite.get());
        // This reference keeps the sprite alive after the layer lets go of it, so its parent can
        // still be read at the end.
        sprites.push_back(sprite);
    }
    engine::Node* floor = layer->getFloor();
    ASSERT_TRUE(floor);
    EXPECT_EQ(floor->getParent(), layer.get());
    EXPECT_EQ(floor->getChildrenCount(), 2u);
    for (const auto& sprite : sprites) {
        // Sprites and floor are siblings under the layer, which is what makes their local z-orders
        // comparable.
        EXPECT_EQ(sprite->getParent(), layer.get());
        EXPECT_EQ(sprite->getShadowNode()->getParent(), floor);
        EXPECT_GT(sprite->getLocalZOrder(), floor->getLocalZOrder()) << "even the unit furthest back";
    }
    // Height 0 at z 300 puts the shadow at y 300 * 0.5 = 150.
    EXPECT_EQ(sprites[1]->getShadowNode()->getPosition(), engine::Vec2(200.f, 150.f));
    layer->removeUnitSprite(sprites[0].get());
    // Removing a unit takes its shadow off the floor as well, though the shadow is not a child of
    // the layer itself.
    EXPECT_EQ(floor->getChildrenCount(), 1u);
    EXPECT_FALSE(sprites[0]->getParent());
    layer->removeUnitSprite(sprites[1].get());
    // Removing null has to be harmless; the check is simply that the call returns.
    layer->removeUnitSprite(nullptr);
}

}  // namespace
}  // namespace zol
