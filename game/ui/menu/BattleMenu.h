#pragma once

#include <map>

#include "engine/Node.h"
#include "ui/menu/DungeonPart.h"

namespace zol {

class BackLabel;

// One page of the level select: a story chapter of five levels, or the one page of the hard or
// nightmare dungeons, with its title. Tiles are recomputed each time the page enters the scene,
// so a page shown again after a battle has the new grades and reachable levels.
//
// Bad input: a chapter outside 1..5 still makes a page (its levels have no records: no names).
class BattleMenu : public engine::Node {
public:
    enum BATTLE_TYPE { BATTLE_STORY = 100, BATTLE_HARD = 101, BATTLE_NIGHTMARE = 102 };

    static constexpr float TILE_STEP = 132.f;
    static constexpr float FIRST_TILE_X = -297.f;

    static BattleMenu* create(int chapter, BATTLE_TYPE type);

    void setListeners(const DungeonPart::Callback& began, const DungeonPart::Callback& moved,
                      const DungeonPart::Callback& ended);
    void setCancelListener(const DungeonPart::Callback& cancelled);
    void updateLevelView();
    // Moves the highlight to the tile of levelId (locked tiles keep none).
    void setSelected(int levelId);

    int getChapter() const { return chapter_; }
    BATTLE_TYPE getType() const { return type_; }
    // The tile at position 0..4 from the left, or null.
    DungeonPart* getTileAt(int position) const;
    // The tile showing levelId, or null.
    DungeonPart* getTileForLevel(int levelId) const;
    DungeonPart* getLeftDecoration() const { return leftDecoration_; }
    DungeonPart* getRightDecoration() const { return rightDecoration_; }
    BackLabel* getTitle() const { return title_; }

    // The level id of the tile at position 0..4.
    static int levelIdAt(int chapter, BATTLE_TYPE type, int position);
    // Which picture stands at position 0..4 of a chapter.
    static int pictureAt(int chapter, int position);

    void onEnter() override;

protected:
    BattleMenu() = default;
    bool initWithChapter(int chapter, BATTLE_TYPE type);

private:
    int chapter_ = 1;
    BATTLE_TYPE type_ = BATTLE_STORY;
    std::map<int, DungeonPart*> tiles_;       // by picture index; children
    int positions_[5] = {0, 1, 2, 3, 4};      // picture index at each position
    DungeonPart* leftDecoration_ = nullptr;   // child
    DungeonPart* rightDecoration_ = nullptr;  // child
    BackLabel* title_ = nullptr;              // child
};

}  // namespace zol
