#pragma once

#include <array>
#include <map>
#include <vector>

#include "engine/Node.h"
#include "engine/RefPtr.h"
#include "engine/Sprite.h"

namespace engine {
class Label;
}

namespace zol {

class AchieveItem;
class PageTurner;
class RankBattleItem;
class RankItem;
class RankList;

// The martial-world tab: on the left the achievements, four to a page, turned by a page column; on
// the right the rank board in a scrolling list, the hero's own rank and score, and the five tiers
// of rank battles as a path that lights up to the tier the hero's score reaches. The board, the own
// rank and the path are read again each time the menu enters the scene.
//
// Bad input: a picture that is not in the sprite-frame cache gives null; an achievement or rank
// record that is missing leaves its row or tier as it was.
class JianghuMenu : public engine::Node {
public:
    static constexpr int ACHIEVES_PER_PAGE = 4;
    static constexpr int ACHIEVE_PAGES = 6;
    static constexpr int ROWS = 50;
    static constexpr float ROW_HEIGHT = 28.f;
    static constexpr int TIERS = 5;

    static JianghuMenu* create();

    void pageAchieveUI(int page);
    void updateRankView();
    void updateRout();

    AchieveItem* getAchieveItem(int i) const { return achieves_[static_cast<size_t>(i)]; }
    int getAchievePage() const { return page_; }
    PageTurner* getPageTurner() const { return turner_; }
    RankList* getRankList() const { return list_; }
    RankItem* getRankItem(int i) const;
    engine::Label* getSelfRankLabel() const { return selfRank_; }
    engine::Label* getSelfScoreLabel() const { return selfScore_; }
    RankBattleItem* getTier(int i) const { return tiers_[static_cast<size_t>(i)]; }
    // The progress lines on the path now (each one below a tier the hero has passed).
    int shownProgressLines() const;

    void onEnter() override;

protected:
    JianghuMenu() = default;
    bool initMenu();

private:
    bool initAchieves();
    bool initBoard();
    bool initOwnRank();
    bool initTiers();

    std::array<AchieveItem*, ACHIEVES_PER_PAGE> achieves_{};  // children, all of these
    PageTurner* turner_ = nullptr;
    int page_ = -1;
    std::map<int, RankItem*> rows_;
    RankList* list_ = nullptr;
    engine::Label* selfRank_ = nullptr;
    engine::Label* selfScore_ = nullptr;
    std::array<RankBattleItem*, TIERS> tiers_{};
    std::vector<engine::RefPtr<engine::Sprite>> lines_;  // made when first needed, kept for reuse
};

}  // namespace zol
