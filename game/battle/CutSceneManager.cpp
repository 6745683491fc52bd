#include "battle/CutSceneManager.h"

#include "battle/LevelManager.h"

namespace zol {

void CutSceneManager::init(uint32_t cutSceneId, const std::map<int, CutSceneData>* lines) {
    _timer = 0.f;
    _cutSceneId = cutSceneId;
    _line = 1;
    _shown = false;
    _anyShown = false;
    _data = lines;
}

int32_t CutSceneManager::getCount() const {
    return _data && !_data->empty() ? _data->rbegin()->first : 0;
}

void CutSceneManager::update(float dt) {
    _timer += dt;
    if (_timer < TICK) return;
    _timer = 0.f;
    if (_shown) return;  // the line on screen waits for the player
    // A number the table skips is passed over at once rather than waited on forever.
    while (_line <= getCount() && !_data->count(_line)) ++_line;
    if (getCount() < _line) {
        _owner.clearDialog();
        _owner.forwardStep();  // may start another cut scene on this manager; nothing follows here
        return;
    }
    // The first line opens the dialogue overlay, later ones only change its text.
    _owner.showDialog(_data->at(_line), !_anyShown);
    _shown = true;
    _anyShown = true;
}

void CutSceneManager::dialogClosed() {
    // A report with no line on screen (a second tap, a stale event) must not skip a line.
    if (!_shown) return;
    ++_line;
    _shown = false;
}

}  // namespace zol
