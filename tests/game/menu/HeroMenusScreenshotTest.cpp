// The upgrade pages and the character sheet drawn for real at a 5:3 and a 16:9 frame, saved as
// PNGs to look at, with what must hold checked: the texts stand on the screen, within the panel
// they belong to and clear of each other, and the pieces that must show are drawn.
#include <filesystem>

#include "HeroMenuFixture.h"
#include "app/VisibleRect.h"
#include "engine/Image.h"

namespace {

using engine::Rect;
using engine::Vec2;
using zol::LevelUpMenu;

// A node's box on the screen, in design points.
Rect screenBox(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    const Vec2 a = node->convertToWorldSpace(Vec2());
    const Vec2 b = node->convertToWorldSpace(Vec2(size.width, size.height));
    return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
}

bool inside(const Rect& inner, const Rect& outer) {
    return inner.getMinX() >= outer.getMinX() && inner.getMaxX() <= outer.getMaxX() &&
           inner.getMinY() >= outer.getMinY() && inner.getMaxY() <= outer.getMaxY();
}

// The middle 70 % of a label's line box: a line box holds the font's leading above and below its
// glyphs, which the rows of a table may share.
Rect glyphBand(const Rect& box) {
    const float margin = box.size.height * 0.15f;
    return Rect(box.getMinX(), box.getMinY() + margin, box.size.width, box.size.height - 2.f * margin);
}

bool overlap(const Rect& a, const Rect& b) {
    return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() &&
           b.getMinY() < a.getMaxY();
}

bool shown(const engine::Node* node) {
    for (; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

// Every visible non-empty label under a node.
void labelsUnder(const engine::Node* node, std::vector<const engine::Label*>& out) {
    for (const auto& child : node->getChildren()) {
        if (auto* label = dynamic_cast<const engine::Label*>(child.get())) {
            if (shown(label) && !label->getString().empty()) out.push_back(label);
        }
        labelsUnder(child.get(), out);
    }
}

// The number of pixels in a design rectangle whose colour differs from black.
int litPixels(const std::vector<uint8_t>& picture, const engine::Size& frame, float scale, const Rect& area) {
    const int w = static_cast<int>(frame.width), h = static_cast<int>(frame.height);
    int lit = 0;
    for (int y = static_cast<int>(area.getMinY() * scale); y < static_cast<int>(area.getMaxY() * scale); ++y)
        for (int x = static_cast<int>(area.getMinX() * scale); x < static_cast<int>(area.getMaxX() * scale);
             ++x) {
            if (x < 0 || y < 0 || x >= w || y >= h) continue;
            const uint8_t* p =
                &picture[(static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) + static_cast<size_t>(x)) *
                         4];
            lit += p[0] + p[1] + p[2] > 30;
        }
    return lit;
}

class HeroMenusScreenshot : public HeroMenuTest, public ::testing::WithParamInterface<engine::Size> {
protected:
    engine::Size frame() const override { return GetParam(); }
    std::vector<uint8_t> shoot(const std::string& name) {
        advance(0.3f);
        std::vector<uint8_t> picture = renderScene();
        EXPECT_FALSE(picture.empty());
        std::filesystem::create_directories(ZOL_MENU_SCREENSHOT_DIR);
        const std::string path = std::string(ZOL_MENU_SCREENSHOT_DIR) + "/" + name + "_" +
                                 std::to_string(static_cast<int>(frame().width)) + "x" +
                                 std::to_string(static_cast<int>(frame().height)) + ".png";
        if (!picture.empty()) {
            EXPECT_TRUE(engine::Image::savePNG(path, static_cast<int>(frame().width),
                                               static_cast<int>(frame().height), picture.data()));
        }
        return picture;
    }
    // The labels of a menu stand on the screen and clear of each other.
    void expectLabelsApart(const engine::Node* menu) {
        std::vector<const engine::Label*> labels;
        labelsUnder(menu, labels);
        ASSERT_FALSE(labels.empty());
        const Rect visible = zol::VisibleRect::getVisibleRect();
        for (size_t i = 0; i < labels.size(); ++i) {
            const Rect box = screenBox(labels[i]);
            EXPECT_TRUE(inside(box, visible)) << labels[i]->getString();
            for (size_t j = i + 1; j < labels.size(); ++j)
                EXPECT_FALSE(overlap(glyphBand(box), glyphBand(screenBox(labels[j]))))
                    << labels[i]->getString() << " / " << labels[j]->getString();
        }
    }
    float scale() const { return frame().height / 480.f; }
};

TEST_P(HeroMenusScreenshot, UpgradePages) {
    startWith(R"("weapons":[{"chain":8000000,"id":8000000},{"chain":8000100,"id":8000108}],)"
              R"("skills":[{"chain":10100,"id":10104}],"fashions":[{"chain":92001,"id":92020}])");
    setBalances(400);
    struct Page {
        int type, index;
        const char* name;
    };
    for (const Page page : {Page{LevelUpMenu::LU_WEAPON, 1, "upgrade_weapons"},
                            Page{LevelUpMenu::LU_SKILL, 0, "upgrade_skills"},
                            Page{LevelUpMenu::LU_FASHION, 0, "upgrade_costumes_max"}}) {
        SCOPED_TRACE(page.name);
        LevelUpMenu* menu = openUpgrade(page.type, page.index);
        ASSERT_NE(menu, nullptr);
        const std::vector<uint8_t> picture = shoot(page.name);
        if (picture.empty()) return;
        expectLabelsApart(menu);
        // The stat and cost texts stand on the main panel.
        engine::Node* main = nullptr;
        for (const auto& child : menu->getChildren())
            if (child->getLocalZOrder() == -1 && child->getScaleX() == 2.f) main = child.get();
        ASSERT_NE(main, nullptr);
        const Rect mainBox = screenBox(main);
        for (int row = 0; row <= LevelUpMenu::STAT_ROWS; ++row) {
            for (const engine::Label* label :
                 {menu->getCaption(row), menu->getCurrValue(row), menu->getNextValue(row)})
                if (shown(label)) {
                    EXPECT_TRUE(inside(screenBox(label), mainBox)) << label->getString();
                }
        }
        for (int row = 0; row < LevelUpMenu::COST_ROWS; ++row)
            EXPECT_TRUE(inside(screenBox(menu->getCostAmount(row)), mainBox)) << row;
        // The name is drawn on its plate; the stamp or the button is drawn where it stands.
        EXPECT_GT(litPixels(picture, frame(), scale(), screenBox(menu->getNameLabel())), 20);
        engine::Node* last = page.type == LevelUpMenu::LU_FASHION
                                 ? static_cast<engine::Node*>(menu->getStamp())
                                 : menu->getUpgradeButton();
        EXPECT_TRUE(last->isVisible());
        EXPECT_GT(litPixels(picture, frame(), scale(),
                            Rect(centre(last).x - 10.f, centre(last).y - 10.f, 20.f, 20.f)),
                  100);
    }
}

TEST_P(HeroMenusScreenshot, CharacterSheet) {
    startWith(R"("level":12,"maxCombo":87,"weapons":[{"chain":8000200,"id":8000211}],"weaponId":8000211,)"
              R"("fashions":[{"chain":91001,"id":91006}],"fashionId":91006)");
    openMenu(zol::MenuUILayer::TAB_CHAR);
    zol::CharMenu* menu = charMenu();
    ASSERT_NE(menu, nullptr);
    const std::vector<uint8_t> picture = shoot("character");
    if (picture.empty()) return;
    expectLabelsApart(menu);
    for (int stat = 0; stat < 4; ++stat)
        EXPECT_GT(litPixels(picture, frame(), scale(), screenBox(menu->getBonusLabel(stat))), 10) << stat;
    EXPECT_GT(litPixels(picture, frame(), scale(), screenBox(menu->getWeaponName(2))), 20);
}

INSTANTIATE_TEST_SUITE_P(Frames, HeroMenusScreenshot,
                         ::testing::Values(engine::Size(800.f, 480.f), engine::Size(1280.f, 720.f)),
                         [](const ::testing::TestParamInfo<engine::Size>& frameInfo) {
                             return std::to_string(static_cast<int>(frameInfo.param.width)) + "x" +
                                    std::to_string(static_cast<int>(frameInfo.param.height));
                         });

}  // namespace
