// A test screen of widgets drawn for real and saved as a PNG to look at: buttons, a skill button
// cooling down, a progress bar, a confirmation panel and an achievement row.
#include "WidgetFixture.h"
#include "app/Consts.h"
#include "app/Cooldown.h"
#include "data/ProgressRecords.h"
#include "engine/Image.h"
#include "engine/LayerColor.h"
#include "ui/menu/AchieveItem.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/ConfirmPanel.h"
#include "ui/widgets/GameFont.h"
#include "ui/widgets/ProgressBar.h"
#include "ui/widgets/SkillButton.h"
#include "ui/widgets/TribleButton.h"

namespace {

using engine::Vec2;

using WidgetScreenTest = WidgetTest;

TEST_F(WidgetScreenTest, ATestScreenOfWidgetsDrawsEveryPieceWhereItBelongs) {
    zol::Achievement record;
    record.id = 1;
    record.type = 1;
    record.name = "Hundred Fights";
    record.desc = "Beat {0} foes";
    record.level1 = 100;
    record.level2 = 1000;
    record.level3 = 5000;
    // Stage 2 fits the numbers: 1400 is past level2 at 1000 and on the way to level3 at 5000,
    // which is also the next target.
    record.stage = 2;
    record.value = 1400;
    record.nextTarget = 5000;
    // Set before the row is filled, so that updateView(1) has a record to find. Other ids give
    // null.
    zol::AchieveItem::setAchievementLookup([&](int id) { return id == 1 ? &record : nullptr; });

    // Lies under everything else through its order of -10. Its red of 40 and blue of 90 are what
    // the background checks below compare with.
    scene->addChild(engine::LayerColor::create(engine::Color4B(40, 60, 90, 255)), -10);
    auto* attack = zol::Button::create("Input/btnAttack.png", zol::Button::BM_PRESS);
    attack->setPosition(Vec2(710, 90));
    scene->addChild(attack);
    auto* skill = zol::SkillButton::create("Input/btnSkill.png", "Battle/ring.png", 40.f);
    ASSERT_NE(skill, nullptr);
    skill->setPosition(Vec2(590, 70));
    scene->addChild(skill);
    zol::Cooldown cooldown;
    cooldown.start(1, 4000);
    cooldown.update(1500);  // 2.5 s left: the counter shows 2
    skill->updateCooldown(cooldown);
    for (int i = 0; i < 3; ++i) {
        auto* tab = zol::TribleButton::create("Menu/Level/tabWeaponUp.png", "Menu/Level/tabWeaponDown.png",
                                              "Menu/Level/tabWeaponLabel.png", zol::Button::BM_TINT, 3);
        ASSERT_NE(tab, nullptr);
        // The tabs stand at x = 90, 240 and 390, and only the middle one is selected.
        tab->setPosition(Vec2(90 + 150.f * i, 430));
        tab->setIsSelected(i == 1);
        scene->addChild(tab);
    }
    auto* bar = zol::ProgressBar::createWithColor(zol::Consts::LIGHT_GREEN_F, 200, 14, "",
                                                  zol::ProgressBar::BAR_FROM_LEFT, 1, Vec2());
    // The bar is 200 wide and centred at x = 150, so it runs from 50 to 250. 60 % of it is 120
    // points, which puts the end of the fill at 170.
    bar->setStaticPercent(60.f);
    bar->setPosition(Vec2(150, 60));
    scene->addChild(bar);
    auto* row = zol::AchieveItem::create();
    ASSERT_NE(row, nullptr);
    row->updateView(1);
    row->setPosition(Vec2(150, 150));
    scene->addChild(row);
    auto* panel = zol::ConfirmPanel::create("Leave the battle?", "Yes", "No");
    ASSERT_NE(panel, nullptr);
    panel->setPosition(Vec2(460, 260));
    scene->addChild(panel, 5);

    const auto picture = renderScene();
    // savePNG gets a bare pointer without a length, so the size has to be right before the call.
    // An empty picture from a failed render stops here as well.
    ASSERT_EQ(picture.size(), 800u * 480u * 4u);
    // Saved before the pixel checks, so the picture is there to look at even when one of them
    // fails.
    ASSERT_TRUE(engine::Image::savePNG(ZOL_WIDGET_SCREENSHOT, 800, 480, picture.data()));

    const uint8_t* background = pixelAt(picture, 5, 240);
    EXPECT_EQ(background[0], 40);
    EXPECT_EQ(background[2], 90);
    // The bar: lime where filled (left 60 %), background beyond.
    const uint8_t* filled = pixelAt(picture, 150 - 100 + 60, 60);
    // The limits keep the fill apart from the background, which has only 60 in green but 90 in
    // blue.
    EXPECT_GT(filled[1], 200);
    EXPECT_LT(filled[2], 60);
    // x = 230 is inside the bar but past the end of the fill at 170, and the background shows
    // through there unchanged.
    const uint8_t* empty = pixelAt(picture, 150 + 80, 60);
    EXPECT_EQ(empty[0], 40);
    // The panel darkens the background inside its frame.
    const uint8_t* inside = pixelAt(picture, 460, 300);
    // The point is 40 above the panel's centre. The blue there has to drop from the background's
    // 90 to below 60.
    EXPECT_LT(inside[2], 60);
}

}  // namespace
