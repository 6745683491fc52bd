#pragma once

#include <array>
#include <cstdint>

namespace engine {

// Durations of frames in a fixed amount of memory: a histogram of 0.05 ms buckets up to 100 ms, one
// overflow bucket above, and the exact longest frame. A percentile is the upper edge of the bucket
// its sample falls in (so at most 0.05 ms above the true value, exact for samples on an edge), and
// never more than the longest frame; in the overflow bucket it is the longest frame.
class FrameTimeStats {
public:
    static constexpr int64_t BUCKET_US = 50;
    static constexpr int64_t RANGE_US = 100000;

    // Negative durations count as 0.
    void record(double milliseconds);
    void reset();

    uint64_t count() const { return _count; }
    // The nearest-rank percentile in milliseconds, fraction in (0, 1]; 0 when nothing was recorded.
    double percentile(double fraction) const;
    double p50() const { return percentile(0.5); }
    double p99() const { return percentile(0.99); }
    double max() const { return double(_maxUs) / 1000.0; }

private:
    static constexpr int64_t BUCKETS = RANGE_US / BUCKET_US + 1;  // bucket i holds ((i-1)*50, i*50] us

    std::array<uint32_t, BUCKETS> _buckets{};
    uint32_t _overflow = 0;
    uint64_t _count = 0;
    int64_t _maxUs = 0;
};

}  // namespace engine
