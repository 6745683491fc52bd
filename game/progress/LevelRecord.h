#pragma once

namespace zol {

// The best result of one level: smaller grades and times are better, larger combos are.
struct LevelRecord {
    int id = 0;
    int grade = 0;
    int maxCombo = 0;
    float time = 0.f;
};

}  // namespace zol
