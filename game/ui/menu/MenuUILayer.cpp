/*
 * Builds the hub's fixed pieces once in init, then swaps what lies between them: switchMenu
 * detaches the shown content and puts up the battle pages or a menu made by MenuTabs. In story
 * mode three page slots hold the previous, current and next chapter; touches on a page run through
 * the swipe tracker, whose outcome taps a tile, puts the pages back or shifts the slots by one
 * chapter. currTab_, battleType_, moving_ and dragTouch_ decide which input is accepted.
 * initBattleTab has to supply the top layer before the mode buttons can appear, and entering
 * always forces a tab switch to fill the screen.
 */
#include "ui/menu/MenuUILayer.h"

#include <cmath>
#include <string>

#include "app/ActionCaster.h"
#include "app/Audio.h"
#include "app/Consts.h"
#include "app/GameContext.h"
#include "app/Utils.h"
#include "app/VisibleRect.h"
#include "data/Option.h"
#include "data/ResourceManager.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/Factory.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/TextureCache.h"
#include "engine/Touch.h"
#include "skel/SkeletonNode.h"
#include "ui/menu/MenuTabs.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/GameFont.h"
#include "ui/widgets/MuiltButton.h"

namespace zol {

namespace {
constexpr const char* FILE_BACKGROUND = "Main/mainBack.jpg";
constexpr const char* FILE_BACK_JSON = "Main/back.json";
constexpr const char* FILE_BACK_ATLAS = "Main/back.atlas";
constexpr const char* FILE_UPPER = "Main/upper.png";
constexpr const char* FILE_UNDER = "Main/under.png";
constexpr const char* FRAME_LEFT = "Menu/left.png";
constexpr const char* FRAME_RIGHT = "Menu/right.png";
constexpr const char* FRAME_TAB_BACK = "Menu/tabBack.png";
constexpr const char* CLIP_DAY = "day";
constexpr const char* CLIP_NIGHT = "night";
constexpr int TEXT_DUNGEON_LOCKED = 52;
// Children of this layer stack as backdrop -2 and -1, pages 1, arrows 8, upper and under strips 9,
// currency bar 10, main tabs 11. A page dragged sideways therefore passes beneath the arrows and
// the strips.
constexpr int ARROW_Z = 8;
constexpr int PAGE_Z = 1;
// This order counts among the children of the top layer, not of this layer, because the mode
// buttons are attached there.
constexpr int MODE_TABS_Z = 11;

struct MainTab {
    const char* image;
    const char* label;
};
// Indexed by tab number, so the rows have to keep the order of TAB_CONTENT.
constexpr MainTab MAIN_TABS[MenuUILayer::TAB_COUNT] = {
    {"Menu/tabBattle.png", "Menu/labelBattle.png"},
    {"Menu/tabLevel.png", "Menu/labelLevel.png"},
    {"Menu/tabJianghu.png", "Menu/labelJianghu.png"},
    {"Menu/tabChar.png", "Menu/labelChar.png"},
};
// Offsets from the centre; the pause view keeps only the upgrade and character tabs, moved in.
constexpr float TAB_X_ALL[MenuUILayer::TAB_COUNT] = {-267.f, -122.f, 23.f, 168.f};
// The two zeros are never used as positions: their tabs are false in TAB_IN_PAUSE and get parked
// off screen instead.
constexpr float TAB_X_PAUSE[MenuUILayer::TAB_COUNT] = {0.f, -90.f, 0.f, 40.f};
constexpr bool TAB_IN_PAUSE[MenuUILayer::TAB_COUNT] = {false, true, false, true};
constexpr float TAB_Y = -188.f;

struct CashSlot {
    const char* icon;
    float iconX;
    float labelX;
};
// The row order is shared with the amounts in updateCashView; moving a row here without moving the
// amount there puts a number beside the wrong icon.
constexpr CashSlot CASH[5] = {
    {"Icon/money.png", 0.f, 18.f},    {"Icon/iron1.png", 90.f, 108.f},  {"Icon/iron2.png", 170.f, 186.f},
    {"Icon/soul1.png", 247.f, 261.f}, {"Icon/soul2.png", 320.f, 333.f},
};

struct ModeTab {
    const char* normal;
    const char* selected;
    float y;
    int type;
};
// The story mode has to stay first, since initBattleTab marks button 0 as selected while setting
// the battle type to story.
constexpr ModeTab MODE_TABS[3] = {
    {"Menu/Battle/tabStory.png", "Menu/Battle/tabStoryBack.png", 100.f, BattleMenu::BATTLE_STORY},
    {"Menu/Battle/tabHard.png", "Menu/Battle/tabHardBack.png", 0.f, BattleMenu::BATTLE_HARD},
    {"Menu/Battle/tabNightmare.png", "Menu/Battle/tabNightmareBack.png", -100.f,
     BattleMenu::BATTLE_NIGHTMARE},
};

constexpr engine::Color3B WHITE(255, 255, 255);

engine::Sprite* fileSprite(const std::string& file) {
    return engine::Sprite::create(file);
}

// The backdrop's skeleton lies loose beside its atlas, not in a package. Its pages are cached
// under their path ("Main/back.png"), so a package page of the same bare name cannot stand in.
skel::SkeletonNode* backdropSkeleton() {
    auto* files = engine::FileUtils::getInstance();
    const std::string json = files->getStringFromFile(FILE_BACK_JSON);
    const std::string atlas = files->getStringFromFile(FILE_BACK_ATLAS);
    if (json.empty() || atlas.empty()) {
        engine::log("menu: cannot read %s or %s", FILE_BACK_JSON, FILE_BACK_ATLAS);
        return nullptr;
    }
    const std::string file(FILE_BACK_ATLAS);
    // For "Main/back.atlas" the slash is at index 4, so the folder is "Main/". Without a slash,
    // npos + 1 wraps to 0 and the folder is empty.
    const std::string folder = file.substr(0, file.rfind('/') + 1);
    std::string rewritten;
    bool pageLine = true;  // a page name opens the file and follows every blank line
    size_t start = 0;
    while (start < atlas.size()) {
        size_t end = atlas.find('\n', start);
        // A last line without a newline runs to the end of the text; start then lands past the end
        // and the loop stops.
        if (end == std::string::npos) end = atlas.size();
        std::string line = atlas.substr(start, end - start);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        // Trailing carriage returns and spaces are already cut off, so a blank line in a file with
        // Windows line ends still counts as blank and announces the next page name.
        if (line.empty()) {
            pageLine = true;
        } else if (pageLine) {
            pageLine = false;
            line = folder + line;
            // The page picture has to be in the cache under the rewritten name before the skeleton
            // is created from the rewritten atlas. A page that is cached already is not decoded
            // again; one that cannot be read keeps its rewritten name but adds no texture.
            if (!engine::TextureCache::instance().getTextureForKey(line)) {
                engine::Image image;
                if (image.initWithFile(files->fullPathForFilename(line)))
                    engine::TextureCache::instance().addImage(image, line);
            }
        }
        rewritten += line;
        rewritten += '\n';
        start = end + 1;
    }
    return skel::SkeletonNode::createWithText(json, rewritten, 1.f);
}
}  // namespace

MenuUILayer* MenuUILayer::create() {
    auto* layer = new MenuUILayer();
    return engine::finishCreate(layer, layer->init());
}

MenuUILayer::~MenuUILayer() = default;

// Pictures made for 800 points across are stretched to a wider screen, so no black edge shows.
static void spanVisibleWidth(engine::Sprite* sprite) {
    // Only the width is stretched, and never shrunk: a picture 800 wide on a visible width of 1000
    // gets a scale of 1.25, while on 700 it stays as it is. The test for a positive width also
    // keeps the division from meeting zero.
    const float own = sprite->getContentSize().width;
    const float visible = VisibleRect::getVisibleRect().size.width;
    if (own > 0.f && visible > own) sprite->setScaleX(visible / own);
}

bool MenuUILayer::init() {
    if (!Layer::init()) return false;
    const engine::Vec2 center = VisibleRect::center();
    background_ = fileSprite(FILE_BACKGROUND);
    if (background_) {
        background_->setPosition(center + engine::Vec2(0.f, 28.f));
        spanVisibleWidth(background_);
        addChild(background_, -2);
    }
    // The listener set below only raises a flag; update starts the next clip on its next run.
    backAnim_ = backdropSkeleton();
    if (backAnim_) {
        backAnim_->setPosition(center + engine::Vec2(0.f, 30.f));
        // A clip that does not loop completes once: that is where the next one takes over.
        backAnim_->setCompleteListener([this](skel::TrackEntry&, int) { animEnded_ = true; });
        addChild(backAnim_, -1);
    }
    if (auto* upper = fileSprite(FILE_UPPER)) {
        // Half the picture's height is taken off so that its top edge lies 240 above the centre
        // whatever its size: a height of 80 puts its middle at 200. The lower strip mirrors this.
        upper->setPosition(center + engine::Vec2(0.f, 240.f - upper->getContentSize().height / 2.f));
        spanVisibleWidth(upper);
        addChild(upper, 9);
    }
    if (auto* under = fileSprite(FILE_UNDER)) {
        under->setPosition(center + engine::Vec2(0.f, under->getContentSize().height / 2.f - 240.f));
        spanVisibleWidth(under);
        addChild(under, 9);
    }
    // The arrows are held by reference and positioned once here, because showArrows takes them out
    // of the layer and puts them back as tabs change.
    rightArrow_ = engine::Sprite::createWithSpriteFrameName(FRAME_RIGHT);
    if (rightArrow_)
        rightArrow_->setPosition(VisibleRect::right() +
                                 engine::Vec2(-rightArrow_->getContentSize().width / 2.f, 30.f));
    leftArrow_ = engine::Sprite::createWithSpriteFrameName(FRAME_LEFT);
    if (leftArrow_)
        leftArrow_->setPosition(VisibleRect::left() +
                                engine::Vec2(leftArrow_->getContentSize().width / 2.f, 30.f));
    showArrows(true);
    // The bar and the tabs have to exist before the calls that follow, which only place buttons
    // and fill labels already stored in the arrays.
    buildCashBar();
    buildMainTabs();
    adjustTabPosition(true);
    updateCashView();
    return true;
}

void MenuUILayer::buildCashBar() {
    auto* bar = engine::Node::create();
    bar->setPosition(VisibleRect::top() - engine::Vec2(130.f, 20.f));
    addChild(bar, 10);
    const engine::TTFConfig font = gameFont(15.f, 1);
    for (size_t i = 0; i < cash_.size(); ++i) {
        if (auto* icon = engine::Sprite::createWithSpriteFrameName(CASH[i].icon)) {
            icon->setScale(0.5f);
            icon->setPosition(engine::Vec2(CASH[i].iconX, 0.f));
            bar->addChild(icon);
        }
        auto* label = engine::Label::createWithTTF(font, "0");
        // Anchored at the left edge, so a longer number grows away from its icon instead of over
        // it.
        label->setAnchorPoint(engine::Vec2(0.f, 0.5f));
        label->setTextColor(engine::Color4B(255, 255, 255, 255));
        label->enableOutline(engine::Color4B(0, 0, 0, 255), 1);
        label->setPosition(engine::Vec2(CASH[i].labelX, -2.f));
        bar->addChild(label);
        cash_[i] = label;
    }
}

void MenuUILayer::buildMainTabs() {
    for (int tab = 0; tab < TAB_COUNT; ++tab) {
        // Whether a tab has a factory is asked once, here. A factory registered after this layer
        // is made gets no button in the bar.
        if (tab != TAB_BATTLE && !MenuTabs::instance().has(tab)) continue;
        MuiltButton* button = MuiltButton::createWithContent(MAIN_TABS[tab].image, FRAME_TAB_BACK,
                                                             MAIN_TABS[tab].label, 0.f, 30.f, 0.f, 0.f);
        if (!button) continue;
        // The tag carries the tab number from the button to the touch listener, which hands it to
        // tabTouched.
        button->getInner()->setTag(tab);
        // The tab keeps askFirst: it never claims the touch, it only stops the event.
        Button* inner = button->getInner();
        button->setTouchBeganListener(
            [this, inner](engine::Touch* touch, engine::Event* event, Joystick::Key) {
                tabTouched(touch, event, inner->getTag());
            });
        addChild(button, 11);
        tabs_[static_cast<size_t>(tab)] = button;
    }
}

void MenuUILayer::initBattleTab(engine::Node* topLayer) {
    topLayer_ = topLayer;
    // Held by reference because removeCurrMenu detaches the node at a tab switch and switchMenu
    // attaches it again for the battle tab; without the reference, detaching would free the
    // buttons too.
    modeTabs_ = engine::Node::create();
    modeTabs_->setPosition(VisibleRect::right() + engine::Vec2(-55.f, 35.f));
    for (size_t i = 0; i < modeButtons_.size(); ++i) {
        Button* button =
            Button::createSelectButton(MODE_TABS[i].normal, MODE_TABS[i].selected, Button::BM_OVERLAY);
        if (!button) continue;
        // getModeTab finds the button by this tag, so it has to be the battle type and not the
        // index in the row.
        button->setTag(MODE_TABS[i].type);
        // 170 is the dimmed look of a mode that is not chosen; the chosen one gets 255 here and in
        // switchBattle.
        button->setOpacity(170);
        const int type = MODE_TABS[i].type;
        button->setTouchBeganListener(
            [this, type](engine::Touch*, engine::Event* event, Joystick::Key) { modeTouched(event, type); });
        button->setPositionY(MODE_TABS[i].y);
        modeTabs_->addChild(button);
        modeButtons_[i] = button;
    }
    battleType_ = BattleMenu::BATTLE_STORY;
    if (modeButtons_[0]) {
        modeButtons_[0]->setIsSelected(true);
        modeButtons_[0]->setOpacity(255);
    }
    if (topLayer_) topLayer_->addChild(modeTabs_.get(), MODE_TABS_Z);
}

void MenuUILayer::onEnter() {
    Layer::onEnter();
    // slow_ is true on the first entry and again after onExit, so this call is not turned away as
    // a repeat of normal speed.
    playBackAnim(false);
    scheduleUpdate();
    showCurrentTab();
}

void MenuUILayer::showCurrentTab() {
    int tab = currTab_ == TAB_NONE ? TAB_BATTLE : currTab_;
    // A tab whose menu is not built into this game shows the battle tab instead, except in the
    // pause view, which offers no level select.
    if (tab != TAB_BATTLE && allTabs_ && !MenuTabs::instance().has(tab)) tab = TAB_BATTLE;
    // Forced, because currTab_ may already hold the wanted tab through setCurrTab; an unforced
    // switch would then return at once and leave the layer without content.
    switchMenu(tab, true);
}

void MenuUILayer::onExit() {
    // Prepares the next entry: the backdrop may speed up again, and with no tab remembered the
    // battle tab is shown unless setCurrTab names another one in between.
    slow_ = true;
    currTab_ = TAB_NONE;
    // A drag cut short by leaving would otherwise stay active, and battleMenuBegan refuses a new
    // finger while one is.
    swipe_.cancel();
    dragTouch_ = -1;
    Layer::onExit();
}

void MenuUILayer::update(float dt) {
    // Counts only while the layer is being updated; the swipe calls receive it as their time.
    clock_ += dt;
    if (animEnded_) playBackAnim(true);
}

void MenuUILayer::tint(const engine::Color3B& color) {
    if (background_) background_->setColor(color);
    if (leftArrow_) leftArrow_->setColor(color);
    if (rightArrow_) rightArrow_->setColor(color);
}

void MenuUILayer::showArrows(bool on) {
    for (engine::Sprite* arrow : {leftArrow_.get(), rightArrow_.get()}) {
        if (!arrow) continue;
        // The parent tests make repeated calls harmless: an arrow already shown is not added
        // twice, and a hidden one is not removed again.
        if (on && !arrow->getParent()) addChild(arrow, ARROW_Z);
        if (!on && arrow->getParent()) arrow->removeFromParent();
    }
}

void MenuUILayer::tabTouched(engine::Touch*, engine::Event* event, int tab) {
    if (event) event->stopPropagation();
    switchMenu(tab, false);
}

void MenuUILayer::modeTouched(engine::Event* event, int type) {
    // Outside the battle tab the event is left running, so other listeners can still receive the
    // touch.
    if (currTab_ != TAB_BATTLE) return;
    if (event) event->stopPropagation();
    switchBattle(type, false);
}

void MenuUILayer::switchMenu(int tab, bool force) {
    if (tab == currTab_ && !force) return;
    // Checked before anything is taken down, so TAB_NONE or a number such as 4 leaves the present
    // tab standing, even when forced, and the array accesses below stay in range.
    if (tab < TAB_BATTLE || tab >= TAB_COUNT) return;
    tint(WHITE);
    // Cleared by hand because removeCurrMenu stops the current page's actions, and with them the
    // callback that would have cleared it at the end of a glide.
    moving_ = false;
    for (MuiltButton* t : tabs_)
        if (t) t->getInner()->setIsSelected(false);
    // Has to come before the new content is added: a forced switch to the tab already shown would
    // otherwise add a node that still has a parent.
    removeCurrMenu();
    playBackAnim(false);
    Audio::playEffect("switch");
    if (MuiltButton* t = tabs_[static_cast<size_t>(tab)]) t->getInner()->setIsSelected(true);
    if (tab == TAB_BATTLE) {
        showArrows(true);
        if (battleType_ == -1 || battleType_ == BattleMenu::BATTLE_STORY)
            enterBattleMenu();
        else
            switchBattle(battleType_, true);
        if (modeTabs_ && !modeTabs_->getParent() && topLayer_)
            topLayer_->addChild(modeTabs_.get(), MODE_TABS_Z);
    } else {
        showArrows(false);
        auto& menu = tabMenus_[static_cast<size_t>(tab)];
        // The menu is made on the first visit and kept in its slot, so later visits show the same
        // node. When the factory gives null the slot stays empty, the tab opens without content
        // and the next visit tries again.
        if (!menu) menu = MenuTabs::instance().make(tab);
        if (menu) {
            content_ = menu.get();
            menu->setPosition(VisibleRect::center() + engine::Vec2(0.f, PAGE_Y));
            addChild(menu.get(), PAGE_Z);
        }
    }
    // Set even when no menu could be made, so the tab still counts as the current one.
    currTab_ = tab;
    // Forced switches, such as the one made on entering, do not ask for the guide check.
    if (!force) GameContext::checkGuide();
}

void MenuUILayer::switchBattle(int type, bool force) {
    if (type == battleType_ && !force) return;
    battleType_ = type;
    for (Button* b : modeButtons_) {
        if (!b) continue;
        b->setIsSelected(false);
        b->setOpacity(170);
    }
    Button* selected = nullptr;
    if (type == BattleMenu::BATTLE_NIGHTMARE || type == BattleMenu::BATTLE_HARD) {
        enterSpecialBattleMenu(type);
        selected = getModeTab(type);
    } else if (type == BattleMenu::BATTLE_STORY) {
        enterBattleMenu();
        selected = getModeTab(type);
    }
    if (selected) {
        selected->setIsSelected(true);
        selected->setOpacity(255);
    }
}

void MenuUILayer::adjustTabPosition(bool all) {
    // Remembered because showCurrentTab replaces a tab without a factory by the battle tab only
    // while the full set is shown.
    allTabs_ = all;
    const engine::Vec2 center = VisibleRect::center();
    for (int tab = 0; tab < TAB_COUNT; ++tab) {
        MuiltButton* t = tabs_[static_cast<size_t>(tab)];
        if (!t) continue;
        if (all)
            t->setPosition(center + engine::Vec2(TAB_X_ALL[tab], TAB_Y));
        else if (TAB_IN_PAUSE[tab])
            t->setPosition(center + engine::Vec2(TAB_X_PAUSE[tab], TAB_Y));
        else
            t->setPosition(VisibleRect::rightBottom() + engine::Vec2(1000.f, 1000.f));
    }
}

engine::RefPtr<BattleMenu>& MenuUILayer::slot(BATTLE_MENU which) {
    // Returns the member itself and not a copy, so makeBattleMenu can empty and refill the slot
    // through it.
    return which == MENU_PREV ? prevMenu_ : which == MENU_NEXT ? nextMenu_ : currMenu_;
}

engine::Vec2 MenuUILayer::pagePosition(float dx) const {
    return VisibleRect::center() + engine::Vec2(dx, PAGE_Y);
}

void MenuUILayer::addPage(BattleMenu* page, float x, int z) {
    // makeBattleMenu may leave a slot empty, so callers can pass its page on without testing it
    // first.
    if (!page) return;
    page->setPosition(pagePosition(x));
    addChild(page, z);
}

void MenuUILayer::dropPage(engine::RefPtr<BattleMenu>& page) {
    if (!page) return;
    // content_ is a plain pointer and would dangle once the page is released.
    if (content_ == page.get()) content_ = nullptr;
    // Stopping the actions also discards the end-of-glide callback, so it cannot fire for a page
    // that has left the carousel.
    page->stopAllActions();
    page->removeFromParent();
    page = nullptr;
}

void MenuUILayer::enterBattleMenu() {
    tint(WHITE);
    battleType_ = BattleMenu::BATTLE_STORY;
    // Pages of an earlier visit are dropped: the first and last chapters have no neighbour on one
    // side, and a stale one there would be dragged along unseen.
    dropPage(prevMenu_);
    dropPage(nextMenu_);
    dropPage(outMenu_);
    // Chapters run from 1 to 5. Chapter 3 gives pages 2, 3 and 4 at offsets -660, 0 and 660;
    // chapter 1 has no page on the left and chapter 5 none on the right. Without a hero, chapter 1
    // is shown.
    const int c = GameContext::heroInfo ? GameContext::heroInfo->getCurrChapter() : 1;
    if (c - 1 >= 1 && c <= 6) {
        makeBattleMenu(c - 1, MENU_PREV);
        addPage(prevMenu_.get(), -PAGE_SPACING, PAGE_Z);
    }
    if (c >= 0 && c + 1 <= 5) {
        makeBattleMenu(c + 1, MENU_NEXT);
        addPage(nextMenu_.get(), PAGE_SPACING, PAGE_Z);
    }
    if (c >= 1 && c <= 5) {
        makeBattleMenu(c, MENU_CURR);
        // Set after makeBattleMenu, which drops the slot's old page and clears content_ if it
        // pointed there.
        content_ = currMenu_.get();
        addPage(currMenu_.get(), 0.f, PAGE_Z);
    }
}

void MenuUILayer::makeBattleMenu(int chapter, BATTLE_MENU which) {
    engine::RefPtr<BattleMenu>& page = slot(which);
    // The old page goes before the range tests, so asking for a chapter beyond either end leaves
    // the slot empty rather than stale.
    dropPage(page);
    if (which == MENU_NEXT && chapter >= 6) return;
    if (which == MENU_PREV && chapter < 1) return;
    page = BattleMenu::create(chapter, BattleMenu::BATTLE_STORY);
    if (!page) return;
    listenTo(page.get());
}

void MenuUILayer::listenTo(BattleMenu* page) {
    page->setListeners([this](engine::Touch* t, engine::Event* e, int id) { battleMenuBegan(t, e, id); },
                       [this](engine::Touch* t, engine::Event* e, int id) { battleMenuMoved(t, e, id); },
                       [this](engine::Touch* t, engine::Event* e, int id) { battleMenuEnd(t, e, id); });
    page->setCancelListener(
        [this](engine::Touch* t, engine::Event* e, int id) { battleMenuCancelled(t, e, id); });
}

void MenuUILayer::enterSpecialBattleMenu(int type) {
    dropPage(prevMenu_);
    dropPage(currMenu_);
    dropPage(nextMenu_);
    dropPage(outMenu_);
    // These modes have a single page and no neighbours, which is why battleMenuBegan raises both
    // end flags for them.
    currMenu_ = BattleMenu::create(1, static_cast<BattleMenu::BATTLE_TYPE>(type));
    if (currMenu_) {
        listenTo(currMenu_.get());
        content_ = currMenu_.get();
        addPage(currMenu_.get(), 0.f, PAGE_Z);
    }
    tint(type == BattleMenu::BATTLE_NIGHTMARE ? Consts::BLOOD_RED : Consts::BLOOD_PURPLE);
}

void MenuUILayer::removeCurrMenu() {
    swipe_.cancel();
    dragTouch_ = -1;
    // The pages are only detached; the slots keep their references until enterBattleMenu or
    // enterSpecialBattleMenu drops them.
    for (engine::RefPtr<BattleMenu>* page : {&prevMenu_, &currMenu_, &nextMenu_, &outMenu_})
        if (*page) {
            (*page)->stopAllActions();
            (*page)->removeFromParent();
        }
    for (auto& menu : tabMenus_)
        if (menu) menu->removeFromParent();
    if (modeTabs_) modeTabs_->removeFromParent();
    content_ = nullptr;
}

void MenuUILayer::resetBattleMenuPos() {
    // Places the pages at once, without a glide; empty slots at the first and last chapter are
    // passed over.
    if (currMenu_) currMenu_->setPosition(pagePosition(0.f));
    if (nextMenu_) nextMenu_->setPosition(pagePosition(PAGE_SPACING));
    if (prevMenu_) prevMenu_->setPosition(pagePosition(-PAGE_SPACING));
}

void MenuUILayer::enterMoveBattleMenu(bool toRight) {
    if (battleType_ != BattleMenu::BATTLE_STORY || !currMenu_) return;
    Audio::playEffect("scroll");
    // Read before the slots shift, because the page to be built is counted from the chapter being
    // left.
    const int p = currMenu_->getChapter();
    playBackAnim(false);
    const float dx = swipe_.dx();
    if (toRight) {
        // Turning right goes back a chapter. From chapter 3, page 4 moves to outMenu_, 3 becomes
        // next, 2 becomes current and page 1 is built as previous; from chapter 2 the request is
        // for chapter 0, so no page is made.
        outMenu_ = nextMenu_;
        nextMenu_ = currMenu_;
        currMenu_ = prevMenu_;
        // Emptied first, because makeBattleMenu drops whatever the slot holds, and that page has
        // just become the current one.
        prevMenu_ = nullptr;
        makeBattleMenu(p - 2, MENU_PREV);
    } else {
        outMenu_ = prevMenu_;
        prevMenu_ = currMenu_;
        currMenu_ = nextMenu_;
        nextMenu_ = nullptr;
        makeBattleMenu(p + 2, MENU_NEXT);
    }
    // While this is set, touches on the pages are ignored; the callback after the current page's
    // glide clears it. If no current page exists there is no callback, so it is cleared directly.
    moving_ = true;
    // The pages glide out of the drag and slow down into place.
    auto glide = [](const engine::Vec2& to) {
        return engine::EaseQuadOut::create(engine::MoveTo::create(MOVE_SECONDS, to));
    };
    if (currMenu_) {
        currMenu_->stopAllActions();
        currMenu_->runAction(engine::Sequence::create(glide(pagePosition(0.f)),
                                                      engine::CallFunc::create([this] { moving_ = false; })));
        currMenu_->setLocalZOrder(1);
    } else {
        moving_ = false;
    }
    if (prevMenu_) {
        // Only the newly built page has no parent yet. It starts two spacings out plus the drag:
        // with dx at 100 that is -1220, from where it glides to -660.
        if (!prevMenu_->getParent()) addPage(prevMenu_.get(), -2.f * PAGE_SPACING + dx, PAGE_Z);
        prevMenu_->stopAllActions();
        prevMenu_->runAction(glide(pagePosition(-PAGE_SPACING)));
        prevMenu_->setLocalZOrder(0);
    }
    if (nextMenu_) {
        if (!nextMenu_->getParent()) addPage(nextMenu_.get(), 2.f * PAGE_SPACING + dx, PAGE_Z);
        nextMenu_->stopAllActions();
        nextMenu_->runAction(glide(pagePosition(PAGE_SPACING)));
        nextMenu_->setLocalZOrder(0);
    }
    content_ = currMenu_.get();
    // The page that left the three slots is removed at once and takes no part in the glide.
    dropPage(outMenu_);
}

void MenuUILayer::battleMenuBegan(engine::Touch* touch, engine::Event*, int) {
    // A second finger is ignored while a swipe is active, and so is any finger during a glide.
    if (moving_ || !touch || swipe_.active()) return;
    const int p = currMenu_ ? currMenu_->getChapter() : 1;
    const bool story = battleType_ == BattleMenu::BATTLE_STORY;
    dragTouch_ = touch->getId();
    // The two flags mark a missing neighbour: chapter 1 passes true and false, chapter 3 false
    // twice, chapter 5 false and true.
    swipe_.begin(touch->getLocation().x, clock_, p < 2 || !story, p > 4 || !story);
}

void MenuUILayer::battleMenuMoved(engine::Touch* touch, engine::Event*, int) {
    if (moving_ || !touch || touch->getId() != dragTouch_) return;
    // The step is added to each page's present position, so the three keep their spacing while
    // they follow the finger.
    const float step = swipe_.move(touch->getLocation().x, clock_);
    for (BattleMenu* page : {currMenu_.get(), prevMenu_.get(), nextMenu_.get()})
        if (page) page->setPositionX(page->getPositionX() + step);
}

void MenuUILayer::battleMenuEnd(engine::Touch* touch, engine::Event*, int levelId) {
    if (moving_ || !touch || touch->getId() != dragTouch_) return;
    // Released before the outcome is handled, so the ended touch no longer matches any later move
    // or end event.
    dragTouch_ = -1;
    const ChapterSwipe::Outcome outcome = swipe_.end(touch->getLocation().x, clock_);
    switch (outcome) {
        case ChapterSwipe::OUTCOME_TAP:
            tapTile(levelId);
            break;
        case ChapterSwipe::OUTCOME_SPRING_BACK:
            resetBattleMenuPos();
            break;
        case ChapterSwipe::OUTCOME_TURN_RIGHT:
            enterMoveBattleMenu(true);
            break;
        case ChapterSwipe::OUTCOME_TURN_LEFT:
            enterMoveBattleMenu(false);
            break;
        default:
            break;
    }
}

void MenuUILayer::battleMenuCancelled(engine::Touch* touch, engine::Event*, int) {
    if (moving_ || !touch || touch->getId() != dragTouch_) return;
    dragTouch_ = -1;
    swipe_.cancel();
    resetBattleMenuPos();
}

void MenuUILayer::tapTile(int levelId) {
    if (levelId < 1 || !currMenu_) return;
    // The pages already sit where the drag left them; a tap moved them by ten points at most.
    resetBattleMenuPos();
    DungeonPart* tile = currMenu_->getTileForLevel(levelId);
    if (!tile) return;  // a tile of a neighbouring chapter peeking in
    // In story mode an open tile that is not yet selected is selected first; a locked or already
    // selected one gets playSelected instead.
    if (battleType_ == BattleMenu::BATTLE_STORY) {
        if (tile->getState() != DungeonPart::DS_LOCKED && !tile->isSelected())
            currMenu_->setSelected(levelId);
        else
            tile->playSelected(levelId);
        return;
    }
    if (tile->getState() == DungeonPart::DS_LOCKED && !option::dgnFree) {
        std::string text = ResourceManager::instance().getLangData(TEXT_DUNGEON_LOCKED);
        // The number shown comes from the last digit of the level plus one: level 13 gives 4 and
        // level 20 gives 1.
        strreplace(text, "|0|", std::to_string(levelId % 10 + 1));
        ActionCaster::instance().castPrompt(text, engine::Director::getInstance()->getRunningScene(), false);
        return;
    }
    tile->playSelected(levelId);
}

void MenuUILayer::updateCashView() {
    const HeroInfo* hero = GameContext::heroInfo.get();
    // Without a hero the labels keep their text, which is "0" from buildCashBar until the first
    // update.
    if (!hero) return;
    const int amounts[5] = {hero->getMoney(), hero->getIron1(), hero->getIron2(), hero->getSoul1(),
                            hero->getSoul2()};
    for (size_t i = 0; i < cash_.size(); ++i)
        if (cash_[i]) cash_[i]->setString(std::to_string(amounts[i]));
}

void MenuUILayer::playBackAnim(bool slow) {
    if (!backAnim_) return;
    // A request for normal speed is dropped when it is already running at that speed. Slow
    // requests always pass, since update uses them to start the next clip.
    if (!slow_ && !slow) return;
    slow_ = slow;
    // At 0.05 a clip of 10 seconds takes 200, so the backdrop drifts slowly until a tab or chapter
    // change speeds it up.
    backAnim_->setTimeScale(slow ? SLOW_TIME_SCALE : 1.f);
    // A clip running slowly is not restarted when normal speed is asked for: it finishes faster
    // from where it is. The day and night toggle stays untouched, as no new clip began.
    if (wasSlow_ && !slow) {
        wasSlow_ = false;
        return;
    }
    const bool night = nightNext_;
    nightNext_ = !nightNext_;
    wasSlow_ = slow;
    // Played without looping, so that its completion raises animEnded_ and update can bring on the
    // other clip. The flag is cleared only after a new clip has been set.
    backAnim_->setAnimation(0, night ? CLIP_NIGHT : CLIP_DAY, false);
    animEnded_ = false;
}

engine::Node* MenuUILayer::getTabMenu(int tab) const {
    if (tab < 0 || tab >= TAB_COUNT) return nullptr;
    return tabMenus_[static_cast<size_t>(tab)].get();
}

MuiltButton* MenuUILayer::getMainTab(int tab) const {
    // Null also comes back for a valid tab that got no button in buildMainTabs.
    if (tab < 0 || tab >= TAB_COUNT) return nullptr;
    return tabs_[static_cast<size_t>(tab)];
}

Button* MenuUILayer::getModeTab(int type) const {
    for (Button* b : modeButtons_)
        if (b && b->getTag() == type) return b;
    return nullptr;
}

}  // namespace zol
