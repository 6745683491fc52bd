/*
 * Lays out five dungeon tiles in a row for a story chapter or a special mode, with decorations and
 * a title. A tile's picture and its place are separate: tiles_ is keyed by picture, positions_
 * maps a place to that key, and level ids follow the place. initWithChapter fills both, and the
 * later calls for listeners, selection and lookup go through them. The tiles refresh their level
 * state each time the menu enters the scene.
 */
#include "ui/menu/BattleMenu.h"

#include "data/ResourceManager.h"
#include "engine/Factory.h"
#include "engine/Label.h"
#include "ui/widgets/BackLabel.h"

namespace zol {

namespace {
constexpr const char* FRAME_TITLE_BACK = "Menu/Battle/storyBack.png";
constexpr int TEXT_HARD = 45;
constexpr int TEXT_NIGHTMARE = 46;

// Row 0 serves chapters outside 1 to 5. Each row must hold 0 to 4 once each: a repeat would add
// the same tile twice and leave another out.
constexpr int PICTURE_ORDER[6][5] = {
    {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}, {2, 0, 4, 1, 3}, {0, 2, 1, 4, 3}, {4, 3, 1, 2, 0}, {1, 2, 0, 3, 4},
};
}  // namespace

BattleMenu* BattleMenu::create(int chapter, BATTLE_TYPE type) {
    auto* menu = new BattleMenu();
    return engine::finishCreate(menu, menu->initWithChapter(chapter, type));
}

int BattleMenu::pictureAt(int chapter, int position) {
    // Only the chapter is checked, so the position must already be 0 to 4.
    const int row = chapter >= 1 && chapter <= 5 ? chapter : 0;
    return PICTURE_ORDER[row][position];
}

int BattleMenu::levelIdAt(int chapter, BATTLE_TYPE type, int position) {
    switch (type) {
        case BATTLE_HARD:
            return 1000 + position;
        case BATTLE_NIGHTMARE:
            return 1100 + position;
        default:
            // Story levels run on from 1, five to a chapter: chapter 1 has 1 to 5, and chapter 3
            // at position 2 gives 15 - 4 + 2 = 13.
            return 5 * chapter - 4 + position;
    }
}

bool BattleMenu::initWithChapter(int chapter, BATTLE_TYPE type) {
    if (!Node::init()) return false;
    type_ = type;
    // The special modes ignore the chapter passed in and use the first one's picture order, which
    // also gives them the left decoration below.
    chapter_ = type == BATTLE_STORY ? chapter : 1;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    // All the tiles are made before any is placed, because the next loop picks them by picture and
    // not in order of creation.
    for (int content = 0; content < 5; ++content) {
        DungeonPart* tile = DungeonPart::createWithContent(content, type);
        if (!tile) return false;
        tiles_[content] = tile;
    }
    for (int i = 0; i < 5; ++i) {
        positions_[i] = pictureAt(chapter_, i);
        DungeonPart* tile = tiles_[positions_[i]];
        tile->setPositionX(FIRST_TILE_X + TILE_STEP * static_cast<float>(i));
        tile->setLevel(levelIdAt(chapter_, type, i));
        addChild(tile, 1);
    }
    if (type != BATTLE_STORY) {
        rightDecoration_ = DungeonPart::createWithContent(DungeonPart::DC_RIGHT_DECORATION, type);
        // Unlike a missing tile, a missing decoration does not fail the menu, so later code has to
        // test these pointers.
        if (rightDecoration_) {
            rightDecoration_->setPositionX(363.f);
            addChild(rightDecoration_, 1);
        }
    }
    if (chapter_ == 1) {
        leftDecoration_ = DungeonPart::createWithContent(DungeonPart::DC_LEFT_DECORATION, type);
        if (leftDecoration_) {
            leftDecoration_->setPositionX(-429.f);
            addChild(leftDecoration_, 1);
        }
    }
    const ResourceManager& tables = ResourceManager::instance();
    // A story title's text id is the chapter less one, so chapter 1 reads text 0.
    const int textId = type == BATTLE_HARD        ? TEXT_HARD
                       : type == BATTLE_NIGHTMARE ? TEXT_NIGHTMARE
                                                  : chapter - 1;
    title_ = BackLabel::createWithContent(FRAME_TITLE_BACK, tables.getLangData(textId), 24.f);
    if (title_) {
        if (title_->getLabel()) title_->getLabel()->setTextColor(engine::Color4B(0, 0, 0, 255));
        title_->setPositionY(120.f);
        addChild(title_, 3);
    }
    return true;
}

void BattleMenu::setListeners(const DungeonPart::Callback& began, const DungeonPart::Callback& moved,
                              const DungeonPart::Callback& ended) {
    for (auto& [content, tile] : tiles_) tile->setListeners(began, moved, ended);
    if (leftDecoration_) leftDecoration_->setListeners(began, moved, ended);
    if (rightDecoration_) rightDecoration_->setListeners(began, moved, ended);
}

void BattleMenu::setCancelListener(const DungeonPart::Callback& cancelled) {
    for (auto& [content, tile] : tiles_) tile->setCancelListener(cancelled);
    if (leftDecoration_) leftDecoration_->setCancelListener(cancelled);
    if (rightDecoration_) rightDecoration_->setCancelListener(cancelled);
}

void BattleMenu::onEnter() {
    Node::onEnter();
    // Done on each entry, so level changes made while the menu was out of the scene are picked up.
    updateLevelView();
}

void BattleMenu::updateLevelView() {
    for (auto& [content, tile] : tiles_) tile->updateLevel();
}

void BattleMenu::setSelected(int levelId) {
    // Locked tiles are skipped and keep their state. An id that is not in the row deselects all
    // the unlocked ones.
    for (auto& [content, tile] : tiles_)
        if (tile->getState() != DungeonPart::DS_LOCKED) tile->setSelected(tile->getLevelId() == levelId);
}

DungeonPart* BattleMenu::getTileAt(int position) const {
    // Checked before the position is used as an index into positions_.
    if (position < 0 || position > 4) return nullptr;
    auto it = tiles_.find(positions_[position]);
    return it == tiles_.end() ? nullptr : it->second;
}

DungeonPart* BattleMenu::getTileForLevel(int levelId) const {
    // Searches this row only: story chapter 2 holds 6 to 10, so asking for 11 gives null.
    for (const auto& [content, tile] : tiles_)
        if (tile->getLevelId() == levelId) return tile;
    return nullptr;
}

}  // namespace zol
