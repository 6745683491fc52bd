#pragma once

#include <string>

#include "engine/Node.h"

namespace engine {
class Label;
}

namespace zol {

// One row of the rank board: the rank number (the first three in their medal colours), a name and
// a score.
//
// Bad input: a row back that is not in the sprite-frame cache gives null.
class RankItem : public engine::Node {
public:
    static RankItem* create(int rank);

    void updateView(const std::string& name, const std::string& score);

    engine::Label* getRankLabel() const { return rank_; }
    engine::Label* getNameLabel() const { return name_; }
    engine::Label* getScoreLabel() const { return score_; }

protected:
    RankItem() = default;
    bool initWithRank(int rank);

private:
    engine::Label* rank_ = nullptr;  // children
    engine::Label* name_ = nullptr;
    engine::Label* score_ = nullptr;
};

}  // namespace zol
