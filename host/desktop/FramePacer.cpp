#include "FramePacer.h"

#include <algorithm>

namespace zolhost {

FramePacer::Clock::time_point FramePacer::framePresented(Clock::time_point now) {
    const Clock::duration busy = now - _frameStart;
    if (!_measured) _deadline = _frameStart;  // the grid starts with the first frame
    // A mean over about eight frames, so one quick or slow frame does not flip the decision.
    _busy = _measured ? (_busy * 7 + busy) / 8 : busy;
    _measured = true;
    _displayPaces = _vsync && _busy >= _interval * 3 / 4;
    if (_displayPaces) {
        _deadline = now;
        return now;
    }
    _deadline = std::max(_deadline + _interval, now);
    return _deadline;
}

}  // namespace zolhost
