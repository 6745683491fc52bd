#include "engine/FrameTimeStats.h"

#include <algorithm>
#include <cmath>

namespace engine {

void FrameTimeStats::record(double milliseconds) {
    // Whole microseconds, so bucket edges are exact integers; NaN and negatives count as 0, and
    // anything absurdly long (an infinity too) as a billion seconds.
    int64_t us = 0;
    if (milliseconds > 0.0) us = milliseconds >= 1e12 ? int64_t(1e15) : std::llround(milliseconds * 1000.0);
    if (us > RANGE_US)
        ++_overflow;
    else
        ++_buckets[size_t((us + BUCKET_US - 1) / BUCKET_US)];
    ++_count;
    _maxUs = std::max(_maxUs, us);
}

void FrameTimeStats::reset() { *this = FrameTimeStats(); }

double FrameTimeStats::percentile(double fraction) const {
    if (_count == 0) return 0.0;
    fraction = std::clamp(std::isnan(fraction) ? 1.0 : fraction, 0.0, 1.0);
    // The rank of the sample asked for, 1-based; the small slack keeps 0.99 * 100 at 99.
    const auto rank = std::max<uint64_t>(1, uint64_t(std::ceil(fraction * double(_count) - 1e-9)));
    uint64_t seen = 0;
    for (size_t i = 0; i < _buckets.size(); ++i) {
        seen += _buckets[i];
        if (seen >= rank) return double(std::min(int64_t(i) * BUCKET_US, _maxUs)) / 1000.0;
    }
    return max();
}

}  // namespace engine
