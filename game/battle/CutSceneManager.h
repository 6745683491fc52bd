#pragma once

#include <cstdint>
#include <map>

#include "data/LevelRecords.h"

// Plays one cut-scene step line by line: every 0.1 s of battle time it shows the next line that is
// not on screen yet, waits for the dialogue panel to report the line closed, and once past the
// last line clears the dialogue and moves the level on. A cut scene the table lacks plays as one
// without lines; numbers missing between lines are skipped, so bad data never stalls the level.
namespace zol {

class LevelManager;

class CutSceneManager {
public:
    static constexpr float TICK = 0.1f;

    explicit CutSceneManager(LevelManager& owner) : _owner(owner) {}

    // lines (not owned, may be null) are the cut scene's lines by line number.
    void init(uint32_t cutSceneId, const std::map<int, CutSceneData>* lines);
    void update(float dt);
    // The panel closed the line on screen; nothing when no line is shown.
    void dialogClosed();

    uint32_t getCutSceneId() const { return _cutSceneId; }
    int32_t getLine() const { return _line; }
    bool isShown() const { return _shown; }
    // The highest line number; 0 for a cut scene without lines.
    int32_t getCount() const;

private:
    LevelManager& _owner;
    float _timer = 0.f;
    uint32_t _cutSceneId = 0;
    int32_t _line = 1;
    bool _shown = false;
    bool _anyShown = false;
    const std::map<int, CutSceneData>* _data = nullptr;
};

}  // namespace zol
