// The small display widgets: bars, captions, the switcher, the page indicator, the confirmation
// panel and the touch shield.
#include <vector>

#include "WidgetFixture.h"
#include "app/Consts.h"
#include "engine/Label.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"
#include "ui/widgets/BackLabel.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/ConfirmPanel.h"
#include "ui/widgets/HorSwitcher.h"
#include "ui/widgets/LabelIcon.h"
#include "ui/widgets/MultiSprite.h"
#include "ui/widgets/PageTurner.h"
#include "ui/widgets/ProgressBar.h"
#include "ui/widgets/ShieldLayer.h"

namespace {

using engine::Vec2;

constexpr const char* ARROW = "Menu/Jianghu/turnArrow.png";      // 52 x 36
constexpr const char* MARKER = "Menu/Jianghu/selectedBack.png";  // 40 x 24
constexpr const char* BAR_BACK = "Menu/Jianghu/achieveProgressBack.png";

// Counts the sprites directly below the node that are not in the given list. For the switcher
// these are the passing slash effects, which have no accessor of their own.
size_t slashes(engine::Node* node, const std::vector<engine::Sprite*>& own) {
    size_t count = 0;
    for (const auto& child : node->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child.get());
        if (sprite && std::find(own.begin(), own.end(), sprite) == own.end()) ++count;
    }
    return count;
}

using PanelTest = WidgetTest;

// As with the buttons, a missing frame gives null and no partly built widget. The progress bar
// also refuses a width of 0.
TEST_F(PanelTest, MissingFramesGiveNoWidget) {
    EXPECT_EQ(zol::ProgressBar::createWithColor(zol::Consts::LIGHT_GREEN_F, 100, 10, "Menu/nothing.png",
                                                zol::ProgressBar::BAR_FROM_LEFT, 1, Vec2()),
              nullptr);
    EXPECT_EQ(zol::ProgressBar::createWithColor(zol::Consts::LIGHT_GREEN_F, 0, 10, "",
                                                zol::ProgressBar::BAR_FROM_LEFT, 1, Vec2()),
              nullptr);
    EXPECT_EQ(zol::BackLabel::createWithContent("Menu/nothing.png", "x", 12), nullptr);
    EXPECT_EQ(zol::LabelIcon::createWithContent("Menu/nothing.png", "x", zol::LabelIcon::LI_GOLD), nullptr);
    EXPECT_EQ(zol::MultiSprite::createWithContent(ARROW, "Menu/nothing.png"), nullptr);
    EXPECT_EQ(zol::HorSwitcher::createWithContent("", ARROW, "Menu/nothing.png", ARROW), nullptr);
    EXPECT_EQ(zol::PageTurner::createContentVer("Menu/nothing.png", MARKER, 6, 13), nullptr);
}

// setStaticPercent jumps, setActionPercent moves over one second from wherever the bar stands. The
// second move starts near 50, so half a second later the bar is near 25; had it begun again from
// 100, it would be near 50.
TEST_F(PanelTest, ASecondMoveOfTheBarStartsWhereTheFirstHadGot) {
    auto* bar = zol::ProgressBar::createWithColor(zol::Consts::LIGHT_GREEN_F, 122, 10, BAR_BACK,
                                                  zol::ProgressBar::BAR_FROM_LEFT, 1, Vec2(0, 0));
    ASSERT_NE(bar, nullptr);
    scene->addChild(bar);
    EXPECT_FLOAT_EQ(bar->getTimer()->getPercentage(), 100.f);
    EXPECT_EQ(bar->getTimer()->getType(), engine::ProgressTimer::Type::BAR);
    // The midpoint is the end the bar grows from: x = 0 for the left, and x = 1 for the right as
    // checked further down.
    EXPECT_EQ(bar->getTimer()->getMidpoint(), Vec2(0, 0));
    EXPECT_EQ(bar->getTimer()->getBarChangeRate(), Vec2(1, 0));
    bar->setStaticPercent(0.f);
    EXPECT_FLOAT_EQ(bar->getTimer()->getPercentage(), 0.f);
    bar->setActionPercent(100.f);
    advance(0.5f);
    const float halfway = bar->getTimer()->getPercentage();
    EXPECT_NEAR(halfway, 50.f, 3.f);
    bar->setActionPercent(0.f);  // from about 50 down to 0 over a second
    advance(0.5f);
    EXPECT_NEAR(bar->getTimer()->getPercentage(), halfway / 2.f, 3.f);
    // Together with the half second before this makes 1.05 s, past the end of the move, so the
    // value can be compared exactly.
    advance(0.55f);
    EXPECT_FLOAT_EQ(bar->getTimer()->getPercentage(), 0.f);
    EXPECT_FLOAT_EQ(bar->getPercent(), 0.f);

    // The last arguments of the factory are the horizontal change rate and the offset of the
    // timer; both are passed through as given.
    auto* fromRight = zol::ProgressBar::createWithColor(zol::Consts::LIGHT_GREEN_F, 50, 8, "",
                                                        zol::ProgressBar::BAR_FROM_RIGHT, 0, Vec2(3, 4));
    ASSERT_NE(fromRight, nullptr);
    EXPECT_EQ(fromRight->getTimer()->getMidpoint(), Vec2(1, 0));
    EXPECT_EQ(fromRight->getTimer()->getBarChangeRate(), Vec2(0, 0));
    EXPECT_EQ(fromRight->getTimer()->getPosition(), Vec2(3, 4));
}

// The kind decides font size, colour and position of a caption, and whether there is a second
// label.
TEST_F(PanelTest, CaptionsTakeTheLookOfTheirKind) {
    auto* back = zol::BackLabel::createWithContent(MARKER, "tag", 16);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getLabel()->getTextColor(), engine::Color4B::BLACK);
    EXPECT_EQ(back->getLabel()->getOutlineColor(), engine::Color4B::WHITE);
    EXPECT_EQ(back->getLabel()->getTTFConfig().fontFilePath, "HKHLJ.ttf");
    // The path alone would not show a font that failed to load, so the loaded font is checked as
    // well.
    EXPECT_TRUE(back->getLabel()->hasFont());

    auto* gold = zol::LabelIcon::createWithContent(MARKER, "gold", zol::LabelIcon::LI_GOLD, "unused");
    ASSERT_NE(gold, nullptr);
    // Only the double kind uses the last text. For other kinds such as gold the sub label is null,
    // so callers must check before using it.
    EXPECT_EQ(gold->getSubLabel(), nullptr);
    EXPECT_EQ(gold->getLabel()->getTextColor(), zol::Consts::TUHAO_GOLD);
    EXPECT_FLOAT_EQ(gold->getLabel()->getTTFConfig().fontSize, 23.f);
    EXPECT_FLOAT_EQ(gold->getLabel()->getPositionY(), -30.f);

    auto* twin = zol::LabelIcon::createWithContent(MARKER, "main", zol::LabelIcon::LI_DOUBLE, "sub");
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(twin->getSubLabel()->getString(), "sub");
    EXPECT_FLOAT_EQ(twin->getSubLabel()->getTTFConfig().fontSize, 14.f);
    EXPECT_FLOAT_EQ(twin->getLabel()->getPositionY(), -35.f);
    EXPECT_FLOAT_EQ(twin->getSubLabel()->getPositionY(), -19.f);
    // The double kind sets no colour of its own; a fresh label supplies the default to compare
    // with.
    EXPECT_EQ(twin->getLabel()->getTextColor(), engine::Label::create()->getTextColor());

    auto* multi = zol::MultiSprite::createWithContent(ARROW, MARKER);
    ASSERT_NE(multi, nullptr);
    // Neither opacity nor colour passes from the parent to its two sprites, so fading or tinting
    // this widget means setting the sprites themselves.
    multi->setOpacity(10);
    multi->setColor(engine::Color3B::RED);
    EXPECT_EQ(multi->getFront()->getDisplayedOpacity(), 255);
    EXPECT_EQ(multi->getBack()->getDisplayedColor(), engine::Color3B::WHITE);
    EXPECT_EQ(multi->getFront()->getLocalZOrder(), 1);
}

// switchContent moves by a relative step, performSwitch goes to an absolute index. Each real
// change adds one slash sprite that disappears within 0.7 s, so the number of slashes tells
// whether a switch took place.
TEST_F(PanelTest, TheSwitcherArrangesItsItemsAndSlashesOnlyOnAChange) {
    auto* switcher =
        zol::HorSwitcher::createWithContent("", "Input/btnAttack.png", "Input/btnSkill.png", ARROW);
    ASSERT_NE(switcher, nullptr);
    scene->addChild(switcher);
    // The three items are sprites too, so they are listed here to keep them out of the slash
    // count.
    const std::vector<engine::Sprite*> own = {switcher->getItem(0), switcher->getItem(1),
                                              switcher->getItem(2)};
    EXPECT_EQ(switcher->getIndex(), 0);
    advance(0.7f);  // the slash of the first arrangement goes
    ASSERT_EQ(slashes(switcher, own), 0u);

    switcher->performSwitch(0);  // the current one: nothing
    EXPECT_EQ(slashes(switcher, own), 0u);

    switcher->switchContent(1);
    EXPECT_EQ(switcher->getIndex(), 1);
    EXPECT_EQ(slashes(switcher, own), 1u);
    struct Expect {
        int item, z;
        float x;
        uint8_t opacity;
        float scale;
    };
    // The items follow the index in a ring: with index 1 in front come 2 and then 0, each further
    // left, smaller and lower in z. Both items behind share the opacity 100.
    for (const Expect& e :
         {Expect{1, 1, 0, 255, 1.f}, Expect{2, -1, -55, 100, 0.75f}, Expect{0, -2, -90, 100, 0.6f}}) {
        engine::Sprite* item = switcher->getItem(e.item);
        EXPECT_EQ(item->getLocalZOrder(), e.z);
        EXPECT_FLOAT_EQ(item->getPositionX(), e.x);
        EXPECT_EQ(item->getOpacity(), e.opacity);
        EXPECT_FLOAT_EQ(item->getScale(), e.scale);
    }
    // The result must be wrapped into 0 to 2. In C++ the remainder of -1 by 3 is -1, so a plain %
    // would not give the 2 expected here.
    switcher->switchContent(-2);  // (1 - 2) mod 3
    EXPECT_EQ(switcher->getIndex(), 2);

    // Lets the slashes of the two switches above run out, so the one counted below belongs to the
    // next call.
    advance(0.7f);
    switcher->performSwitch(7);  // out of range: the index is kept, the items stay, a slash plays
    // The stored index can thus lie outside the items, and whoever uses it to pick one has to
    // check its range first.
    EXPECT_EQ(switcher->getIndex(), 7);
    EXPECT_EQ(switcher->getItem(2)->getLocalZOrder(), 1);
    EXPECT_EQ(slashes(switcher, own), 1u);
}

// The front item alone answers touches. It takes them without an askFirst step and, like a button,
// reports the release wherever the finger lifts.
TEST_F(PanelTest, TheSwitcherClaimsTouchesOnItsFrontItemAndEndsThemAnywhere) {
    auto* switcher =
        zol::HorSwitcher::createWithContent("", "Input/btnAttack.png", "Input/btnSkill.png", ARROW);
    ASSERT_NE(switcher, nullptr);
    switcher->setPosition(Vec2(400, 240));
    switcher->key = zol::Joystick::KEY_BUTTON6;
    scene->addChild(switcher);
    std::vector<std::pair<char, int>> log;
    switcher->setTouchBeganListener(
        [&](engine::Touch*, engine::Event*, zol::Joystick::Key key) { log.emplace_back('b', key); });
    switcher->setTouchEndListener(
        [&](engine::Touch*, engine::Event*, zol::Joystick::Key key) { log.emplace_back('e', key); });
    // The front item reaches 52 to each side. At 60 to the left the finger is over the item behind
    // it, which must not react.
    tap(1, Vec2(400 - 60, 240));  // beside the 104-wide front item
    EXPECT_TRUE(log.empty());
    touches()->handleTouchBegan(2, Vec2(420, 250));
    touches()->handleTouchEnded(2, Vec2(10, 10));
    // The key set above is logged as 9 for both calls.
    EXPECT_EQ(log, (std::vector<std::pair<char, int>>{{'b', 9}, {'e', 9}}));
    EXPECT_EQ(switcher->getIndex(), 0);  // the owner switches, not the touch
}

// The page changes one step per tap and is held between 0 and 5. The callback hears only of real
// changes, so a listener never gets the same page twice in a row.
TEST_F(PanelTest, ThePageTurnerStopsAtBothEndsWithoutTellingAnyone) {
    auto* turner = zol::PageTurner::createContentVer(ARROW, MARKER, 6, 13);
    ASSERT_NE(turner, nullptr);
    turner->setPosition(Vec2(400, 240));
    scene->addChild(turner);
    std::vector<int> changes;
    turner->onPageChanged = [&](int page) { changes.push_back(page); };
    // Marker 24 high: numbers from (0, 24 * 6 / 2) down in steps of 24.
    EXPECT_EQ(turner->getPageLabel(0)->getPosition(), Vec2(0, 72));
    // The sixth number stands five steps of 24 below the first: 72 - 5 * 24 = -48.
    EXPECT_EQ(turner->getPageLabel(5)->getPosition(), Vec2(0, -48));
    EXPECT_EQ(turner->getMarker()->getPosition(), Vec2(0, 72));
    // The negative scale turns the up arrow's frame upside down, so one picture serves for both
    // directions.
    EXPECT_FLOAT_EQ(turner->getDownArrow()->getScaleY(), -0.75f);

    const Vec2 up(400, 240 + 92), down(400, 240 - 70);
    tap(1, up);  // first page: nothing
    EXPECT_EQ(turner->getCurrPage(), 0);
    EXPECT_TRUE(changes.empty());
    // Ten taps on a turner with six pages: the first five lead to page 5, the other five must
    // change nothing and call nobody.
    for (int id = 2; id < 12; ++id) tap(id, down);
    EXPECT_EQ(turner->getCurrPage(), 5);
    EXPECT_EQ(changes, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(turner->getMarker()->getPosition(), turner->getPageLabel(5)->getPosition());
    tap(20, up);
    EXPECT_EQ(changes.back(), 4);
}

// Depth decides who gets a touch: the panel at 11 comes before the shield at 10, and the shield
// before the button at 0. The shield takes whatever the panel doesn't want.
TEST_F(PanelTest, TheShieldBlocksEveryTouchBeneathButNotThePanelAboveIt) {
    auto* beneath = zol::Button::create("Input/btnAttack.png", zol::Button::BM_PRESS);
    ASSERT_NE(beneath, nullptr);
    beneath->setPosition(Vec2(100, 100));
    beneath->askFirst = false;
    int beneathCalls = 0;
    beneath->setTouchBeganListener(
        [&](engine::Touch*, engine::Event*, zol::Joystick::Key) { ++beneathCalls; });
    scene->addChild(beneath, 0);
    // Shows that the button works without the shield, so its silence later on is due to the
    // shield.
    tap(1, Vec2(100, 100));
    ASSERT_EQ(beneathCalls, 1);

    auto* shield = zol::ShieldLayer::create(engine::Color4B(0, 0, 0, 150));
    ASSERT_NE(shield, nullptr);
    scene->addChild(shield, 10);
    // The shield covers the whole 800 x 480 screen; a smaller one would leave a rim where touches
    // get through.
    EXPECT_EQ(shield->getContentSize(), engine::Size(800, 480));
    auto* panel = zol::ConfirmPanel::create("quit?", "yes", "no");
    ASSERT_NE(panel, nullptr);
    panel->setPosition(Vec2(400, 240));
    scene->addChild(panel, 11);
    int left = 0, right = 0;
    panel->setLeftEndListener([&](engine::Touch*, engine::Event*, zol::Joystick::Key) { ++left; });
    // The panel doesn't close itself when answered. Removing it is up to the callback, which
    // therefore has to work from inside the panel's own touch handling.
    panel->setRightEndListener([&, panel](engine::Touch*, engine::Event*, zol::Joystick::Key) {
        ++right;
        panel->removeFromParent();  // the owner's callback closes it
    });
    // One tap lies right over the covered button and one in a far corner, both outside the panel.
    tap(2, Vec2(100, 100));
    tap(3, Vec2(700, 450));
    EXPECT_EQ(beneathCalls, 1);
    // The answers sit 80 to the left and right of the panel's centre and 20 below it.
    tap(4, Vec2(400 - 80, 240 - 20));
    EXPECT_EQ(left, 1);
    tap(5, Vec2(400 + 80, 240 - 20));
    EXPECT_EQ(right, 1);
    EXPECT_EQ(panel->getParent(), nullptr);
    tap(6, Vec2(100, 100));
    EXPECT_EQ(beneathCalls, 1);  // the shield still stands
    // The shield blocks only while it is in the scene; after its removal the same tap reaches the
    // button again.
    shield->removeFromParent();
    tap(7, Vec2(100, 100));
    EXPECT_EQ(beneathCalls, 2);
}

// The answer buttons are built with the question off, so they work with end callbacks alone, as
// the owner of a panel sets them.
TEST_F(PanelTest, TheConfirmPanelTitlesItsAnswersAndTintsThemApart) {
    auto* panel = zol::ConfirmPanel::create("sure?", "ok", "cancel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getMessage()->getTextColor(), zol::Consts::TUHAO_GOLD);
    EXPECT_FLOAT_EQ(panel->getMessage()->getPositionY(), 30.f);
    EXPECT_EQ(panel->getLeftButton()->getLabel()->getString(), "ok");
    EXPECT_EQ(panel->getRightButton()->getLabel()->getString(), "cancel");
    EXPECT_EQ(panel->getLeftButton()->getLabel()->getTextColor(), zol::Consts::TUHAO_GOLD);
    EXPECT_FALSE(panel->getLeftButton()->askFirst);
    // The tint goes to the right button only; the left one must stay white, so that the two
    // answers can be told apart.
    panel->setRightColor(engine::Color3B::GRAY);
    EXPECT_EQ(panel->getRightButton()->getColor(), engine::Color3B::GRAY);
    EXPECT_EQ(panel->getLeftButton()->getColor(), engine::Color3B::WHITE);
}

}  // namespace
