/*
 * Lays out three areas once, then refills them in place. Creation makes the achievement items,
 * rank rows and tier items, and fails as a whole if one is missing, so the update methods can use
 * these pointers without tests. Turning a page reloads the achievement items, while entering the
 * scene reloads the board and the path. The board's rows are reused and blanked when there are too
 * few entries, and the path's lines are kept between updates and put on or taken off the menu.
 */
#include "ui/menu/JianghuMenu.h"

#include <algorithm>

#include "app/Consts.h"
#include "app/Utils.h"
#include "data/ResourceManager.h"
#include "engine/Factory.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "progress/LeaderboardManager.h"
#include "ui/menu/AchieveItem.h"
#include "ui/menu/RankBattleItem.h"
#include "ui/menu/RankItem.h"
#include "ui/menu/RankList.h"
#include "ui/widgets/GameFont.h"
#include "ui/widgets/PageTurner.h"

namespace zol {

namespace {

constexpr int TEXT_SELF_RANK = 86;
constexpr int TEXT_SCORE = 87;
constexpr int TEXT_NAME = 93;
constexpr int BOARD = 0;
constexpr float ACHIEVE_Y[JianghuMenu::ACHIEVES_PER_PAGE] = {85.f, 25.f, -35.f, -95.f};
// The tiers zigzag upwards in steps of 45, with tier 0 at the bottom.
constexpr float TIER_X[JianghuMenu::TIERS] = {35.f, -50.f, 35.f, -50.f, 35.f};
constexpr float TIER_Y[JianghuMenu::TIERS] = {-90.f, -45.f, 0.f, 45.f, 90.f};
// A height of 182 shows six and a half rows of 28 at once.
const engine::Rect LIST_VIEW(-100.f, -49.f, 250.f, 182.f);
// Equals ROWS times ROW_HEIGHT, 50 * 28. The last row stands at 1390 - 28 * 49 = 18, still inside
// the content, so these values have to change together.
constexpr float CONTENT_HEIGHT = 1400.f;
constexpr float FIRST_ROW_Y = 1390.f;
constexpr float MARK_SCALE = 0.55f;

engine::Label* label(const std::string& text, float size, int outline, const engine::Color4B& color,
                     const engine::Vec2& anchor, const engine::Vec2& at) {
    auto* l = engine::Label::createWithTTF(gameFont(size, outline), text);
    l->setTextColor(color);
    l->enableOutline(engine::Color4B::BLACK, outline);
    l->setAnchorPoint(anchor);
    l->setPosition(at);
    return l;
}

// Null when the frame is not found; the position is then skipped and the caller decides whether
// that is fatal.
engine::Sprite* sprite(const char* frame, const engine::Vec2& at) {
    auto* s = engine::Sprite::createWithSpriteFrameName(frame);
    if (s) s->setPosition(at);
    return s;
}

const engine::Vec2 CENTRE(0.5f, 0.5f);
const engine::Vec2 LEFT_MIDDLE(0.f, 0.5f);

}  // namespace

JianghuMenu* JianghuMenu::create() {
    auto* menu = new JianghuMenu();
    return engine::finishCreate(menu, menu->initMenu());
}

bool JianghuMenu::initMenu() {
    if (!Node::init()) return false;
    auto* middle = sprite("Menu/Jianghu/middleLine.png", engine::Vec2(-50.f, 0.f));
    if (!middle) return false;
    addChild(middle);
    // Stops at the first part that fails. The board comes before the tiers, but drawing order is
    // set by the z values given to addChild.
    return initAchieves() && initBoard() && initTiers();
}

bool JianghuMenu::initAchieves() {
    auto* half = engine::Node::create();
    half->setPosition(engine::Vec2(-208.f, 0.f));
    addChild(half);
    auto* title = sprite("Menu/Jianghu/titleAchieve.png", engine::Vec2(0.f, 145.f));
    if (!title) return false;
    half->addChild(title);
    for (int i = 0; i < ACHIEVES_PER_PAGE; ++i) {
        AchieveItem* item = AchieveItem::create();
        if (!item) return false;
        item->setPosition(engine::Vec2(0.f, ACHIEVE_Y[i]));
        half->addChild(item);
        achieves_[static_cast<size_t>(i)] = item;
    }
    turner_ = PageTurner::createContentVer("Menu/Jianghu/turnArrow.png", "Menu/Jianghu/selectedBack.png",
                                           ACHIEVE_PAGES, 13.f);
    if (!turner_) return false;
    turner_->setPosition(engine::Vec2(-160.f, -15.f));
    turner_->onPageChanged = [this](int page) { pageAchieveUI(page); };
    half->addChild(turner_, 1);
    // Fills the first page. It has to come after the loop above, because pageAchieveUI uses all
    // four items without a null test.
    pageAchieveUI(0);
    return true;
}

bool JianghuMenu::initBoard() {
    // The title's node stands over the board and the path together.
    auto* titleNode = engine::Node::create();
    titleNode->setPosition(engine::Vec2(190.f, 0.f));
    addChild(titleNode);
    auto* title = sprite("Menu/Jianghu/titleRank.png", engine::Vec2(0.f, 145.f));
    if (!title) return false;
    titleNode->addChild(title);
    if (!initOwnRank()) return false;

    auto* content = engine::Node::create();
    content->setAnchorPoint(engine::Vec2());
    content->setContentSize(engine::Size(LIST_VIEW.size.width, CONTENT_HEIGHT));
    for (int i = 0; i < ROWS; ++i) {
        // The row is made with its place counted from 1, while rows_ is keyed from 0: the top row
        // is made with 1 and found under 0.
        RankItem* row = RankItem::create(i + 1);
        if (!row) return false;
        row->setPosition(engine::Vec2(0.f, FIRST_ROW_Y - ROW_HEIGHT * static_cast<float>(i)));
        content->addChild(row);
        rows_[i] = row;
    }
    list_ = RankList::create(content, LIST_VIEW);
    if (!list_) return false;
    list_->inertiaEnabled = true;
    list_->setPosition(engine::Vec2(85.f, -40.f));
    addChild(list_, 1);

    auto* mark = sprite("Menu/Jianghu/rankMark.png", engine::Vec2(-31.f, 75.f));
    auto* upper = sprite("Menu/Jianghu/rankUpper.png", engine::Vec2(90.f, 93.f));
    auto* lower = sprite("Menu/Jianghu/rankUpper.png", engine::Vec2(90.f, -85.f));
    if (!mark || !upper || !lower) return false;
    // The same picture closes the list at both ends, turned over for the lower one.
    lower->setFlippedY(true);
    // The badge sits in the board's corner, clear of the first rows' numbers.
    mark->setScale(MARK_SCALE);
    addChild(mark, 1);
    // Both edges lie above the list at 1, so rows scrolling past are covered by them; the column
    // titles go above at 3.
    addChild(upper, 2);
    addChild(lower, 2);
    const ResourceManager& tables = ResourceManager::instance();
    addChild(label(tables.getLangData(TEXT_NAME), 17.f, 1, Consts::NORMAL_ORANGE, CENTRE,
                   engine::Vec2(50.f, 110.f)),
             3);
    addChild(label(tables.getLangData(TEXT_SCORE), 17.f, 1, Consts::NORMAL_ORANGE, CENTRE,
                   engine::Vec2(165.f, 110.f)),
             3);
    return true;
}

bool JianghuMenu::initOwnRank() {
    auto* group = engine::Node::create();
    group->setPosition(engine::Vec2(85.f, -120.f));
    addChild(group, 1);
    auto* back = engine::Sprite::createWithSpriteFrameName("Result/labelBack.png");
    if (!back) return false;
    back->setScaleX(0.8f);
    back->setScaleY(1.5f);
    group->addChild(back, -2);
    const ResourceManager& tables = ResourceManager::instance();
    group->addChild(label(tables.getLangData(TEXT_SELF_RANK), 19.f, 2, Consts::TUHAO_GOLD, CENTRE,
                          engine::Vec2(-105.f, 6.f)));
    group->addChild(label(tables.getLangData(TEXT_SCORE), 12.f, 1, Consts::NORMAL_ORANGE, LEFT_MIDDLE,
                          engine::Vec2(-102.f, -12.f)));
    // Starts empty; updateRankView fills this label and selfRank_ when the menu enters the scene.
    selfScore_ = label("", 14.f, 0, engine::Color4B::WHITE, LEFT_MIDDLE, engine::Vec2(-72.f, -12.f));
    selfScore_->enableOutline(engine::Color4B::BLACK, 1);
    group->addChild(selfScore_);
    selfRank_ = label("", 34.f, 2, engine::Color4B::WHITE, LEFT_MIDDLE, engine::Vec2(-13.f, 9.f));
    group->addChild(selfRank_);
    return true;
}

bool JianghuMenu::initTiers() {
    auto* path = engine::Node::create();
    path->setPosition(engine::Vec2(320.f, 0.f));
    // Above the progress lines, which updateRout adds to the menu itself at 2, so the tiers cover
    // the line ends.
    addChild(path, 3);
    for (int i = 0; i < TIERS; ++i) {
        RankBattleItem* tier = RankBattleItem::create(i);
        if (!tier) return false;
        tier->setPosition(engine::Vec2(TIER_X[i], TIER_Y[i]));
        path->addChild(tier);
        tiers_[static_cast<size_t>(i)] = tier;
    }
    return true;
}

// Uses find because indexing the map would add a null row for an unknown i, and updateRankView
// calls each row it holds.
RankItem* JianghuMenu::getRankItem(int i) const {
    auto it = rows_.find(i);
    return it == rows_.end() ? nullptr : it->second;
}

void JianghuMenu::onEnter() {
    Node::onEnter();
    updateRankView();
    updateRout();
}

// Achievement ids count from 1: page 0 shows 1 to 4, and page 5 shows 21 to 24. A negative page is
// ignored and leaves the last one showing.
void JianghuMenu::pageAchieveUI(int page) {
    if (page < 0) return;
    page_ = page;
    for (int i = 0; i < ACHIEVES_PER_PAGE; ++i)
        achieves_[static_cast<size_t>(i)]->updateView(page * ACHIEVES_PER_PAGE + i + 1);
}

void JianghuMenu::updateRankView() {
    LeaderboardManager& board = LeaderboardManager::instance();
    std::vector<const FakeRankData*> entries;
    int rank = LeaderboardManager::NO_RANK;
    board.genCurrRankVec(BOARD, entries, rank);
    // Entries beyond the 50 prepared rows are not shown.
    const int n = std::min(static_cast<int>(entries.size()), ROWS);
    // The scroll length follows the filled rows: 10 entries make 280, so the list does not run on
    // into blank ones.
    list_->setSize(static_cast<float>(n) * ROW_HEIGHT);
    for (auto& [i, row] : rows_) {
        // Rows past the end, and entries that are null, are blanked so that no text of an earlier,
        // longer board remains.
        const FakeRankData* entry = i < n ? entries[static_cast<size_t>(i)] : nullptr;
        if (entry)
            row->updateView(entry->charName, to_string(entry->baseValue));
        else
            row->updateView("", "");
    }
    // The rank found with the board comes first and the stored own rank is the fallback. If both
    // are missing, the label stays empty.
    if (rank == LeaderboardManager::NO_RANK) rank = board.getSelfRank(BOARD);
    selfRank_->setString(rank == LeaderboardManager::NO_RANK ? std::string() : to_string(rank));
    selfScore_->setString(to_string(board.getSelfScore(BOARD)));
}

// Starts from a blank path, with each tier grey and still and the lines off, so a score that has
// fallen since the last call is shown correctly too.
void JianghuMenu::updateRout() {
    for (RankBattleItem* tier : tiers_) {
        tier->enableFlash(false);
        tier->setColor(engine::Color3B::GRAY);
    }
    for (auto& line : lines_)
        if (line && line->getParent()) line->removeFromParent();
    const int score = LeaderboardManager::instance().getSelfScore(BOARD);
    const ResourceManager& tables = ResourceManager::instance();
    // A hero past every tier stands on the last one (all lit), not back at the first.
    int current = TIERS - 1;
    for (int i = 0; i < TIERS; ++i) {
        const RankData* rank = tables.getRankData(i);
        // The first tier whose base is not below the score is the current one. With bases 100, 200
        // and 300, a score of 150 passes tier 0 and stops at tier 1, while exactly 100 stops at
        // tier 0.
        if (rank && rank->base >= score) {
            current = i;
            break;
        }
        // A tier without its record is passed over like one the hero has beaten.
        if (static_cast<int>(lines_.size()) == i) {
            auto* made = engine::Sprite::createWithSpriteFrameName("Menu/Jianghu/progressLine.png");
            if (made) made->setFlippedX(i % 2 == 1);
            // A picture that could not be made is stored as null as well. That keeps slot i for
            // tier i and the size test above true for the next tier, and it is not tried again.
            lines_.emplace_back(made);
        }
        engine::Sprite* line = lines_[static_cast<size_t>(i)].get();
        if (!line) continue;
        line->setPosition(engine::Vec2(310.f, 50.f * static_cast<float>(i) - 70.f));
        addChild(line, 2);
    }
    tiers_[static_cast<size_t>(current)]->enableFlash(true);
    // Includes the current tier: if it is 1, tiers 0 and 1 turn white and 2 to 4 stay grey.
    for (int i = 0; i <= current; ++i) tiers_[static_cast<size_t>(i)]->setColor(engine::Color3B::WHITE);
}

// Counts by parent, since lines_ also holds lines that are off the path now and null slots.
int JianghuMenu::shownProgressLines() const {
    return static_cast<int>(std::count_if(
        lines_.begin(), lines_.end(),
        [this](const engine::RefPtr<engine::Sprite>& line) { return line && line->getParent() == this; }));
}

}  // namespace zol
