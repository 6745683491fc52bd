#include "PathPositions.h"

#include <algorithm>
#include <cmath>

#include "skel/Attachment.h"
#include "skel/Slot.h"

namespace skel {

namespace {

// The point at t of the cubic whose four control points are the x, y pairs at c.
void bezier(const float* c, float t, float& x, float& y) {
    const float u = 1.f - t, w0 = u * u * u, w1 = 3.f * u * u * t, w2 = 3.f * u * t * t, w3 = t * t * t;
    x = c[0] * w0 + c[2] * w1 + c[4] * w2 + c[6] * w3;
    y = c[1] * w0 + c[3] * w1 + c[5] * w2 + c[7] * w3;
}

// Index of the first cumulative length at or past d, the last one when d is past them all.
int reaching(const float* lengths, int count, float d) {
    int i = static_cast<int>(std::lower_bound(lengths, lengths + count, d) - lengths);
    return std::min(i, count - 1);
}

// Where d falls between the cumulative length before index i (0 for the first) and the one at i.
float fractionWithin(const float* lengths, int i, float d) {
    float prev = i > 0 ? lengths[i - 1] : 0.f, span = lengths[i] - prev;
    return span > 0.f ? (d - prev) / span : 0.f;
}

}  // namespace

float PathPositions::chordLength(int index, int steps, float* cumulative) const {
    const float* c = curve(index);
    float total = 0.f, px = c[0], py = c[1];
    for (int k = 1; k <= steps; ++k) {
        float x, y;
        bezier(c, static_cast<float>(k) / static_cast<float>(steps), x, y);
        total += std::hypot(x - px, y - py);
        if (cumulative) cumulative[k - 1] = total;
        px = x;
        py = y;
    }
    return total;
}

void PathPositions::compute(const PathAttachment& path, const Slot& slot, const Walk& walk, std::vector<float>& spaces,
                            std::vector<float>& out) {
    const int count = static_cast<int>(spaces.size());
    out.assign(static_cast<size_t>(count) * 3, 0.f);
    _curveCount = path.curveCount();
    if (_curveCount <= 0 || count == 0) return;

    // Knots and handles in curve order from the first knot: the handle before it, and on an open
    // path the handle after the last knot, shape no curve.
    _world.resize(static_cast<size_t>(path.worldVerticesLength));
    path.computeWorldVertices(slot, _world.data());
    _points.assign(_world.begin() + 2, _world.end() - (path.closed ? 0 : 2));
    if (path.closed) _points.insert(_points.end(), _world.begin(), _world.begin() + 4);

    _curveLengths.resize(static_cast<size_t>(_curveCount));
    if (path.constantSpeed) {
        float total = 0.f;
        for (int c = 0; c < _curveCount; ++c) {
            total += chordLength(c, COARSE_STEPS, nullptr);
            _curveLengths[static_cast<size_t>(c)] = total;
        }
    } else {
        std::copy_n(path.lengths.begin(), _curveCount, _curveLengths.begin());
    }
    const float pathLength = _curveLengths.back();
    float position = walk.position;
    if (walk.percentPosition) position *= pathLength;
    if (walk.percentSpacing)
        for (int i = 1; i < count; ++i) spaces[static_cast<size_t>(i)] *= pathLength;

    float fine[FINE_STEPS];
    int fineCurve = -1;
    for (int i = 0; i < count; ++i) {
        const float space = spaces[static_cast<size_t>(i)];
        position += space;
        float p = position;
        float* o = &out[static_cast<size_t>(i) * 3];
        if (path.closed) {
            p = pathLength > 0.f ? std::fmod(p, pathLength) : 0.f;
            if (p < 0.f) p += pathLength;
        } else if (p < 0.f) {
            beyondStart(p, o);
            continue;
        } else if (p > pathLength) {
            beyondEnd(p - pathLength, o);
            continue;
        }
        const int c = reaching(_curveLengths.data(), _curveCount, p);
        float t = fractionWithin(_curveLengths.data(), c, p);
        if (path.constantSpeed) {
            // The same fraction of the curve's finer length, then the parameter where the
            // chords reach it.
            if (c != fineCurve) {
                chordLength(c, FINE_STEPS, fine);
                fineCurve = c;
            }
            float d = t * fine[FINE_STEPS - 1];
            int s = reaching(fine, FINE_STEPS, d);
            t = (static_cast<float>(s) + fractionWithin(fine, s, d)) / static_cast<float>(FINE_STEPS);
        }
        // Bones at no space from the one before them take the path's direction: there is no
        // chord to turn along.
        place(c, t, walk.tangents || (i > 0 && space == 0.f), o);
    }
}

void PathPositions::place(int curveIndex, float t, bool tangent, float* out) const {
    const float* c = curve(curveIndex);
    if (!(t >= 0.00001f)) {
        out[0] = c[0];
        out[1] = c[1];
        out[2] = std::atan2(c[3] - c[1], c[2] - c[0]);
        return;
    }
    bezier(c, t, out[0], out[1]);
    if (!tangent) return;
    if (t < 0.001f) {
        out[2] = std::atan2(c[3] - c[1], c[2] - c[0]);
        return;
    }
    // The derivative's direction.
    const float u = 1.f - t, w0 = u * u, w1 = 2.f * u * t, w2 = t * t;
    float dx = (c[2] - c[0]) * w0 + (c[4] - c[2]) * w1 + (c[6] - c[4]) * w2;
    float dy = (c[3] - c[1]) * w0 + (c[5] - c[3]) * w1 + (c[7] - c[5]) * w2;
    out[2] = std::atan2(dy, dx);
}

// Before an open path's start the path goes on straight from the first knot, away from its handle.
void PathPositions::beyondStart(float distance, float* out) const {
    const float* c = curve(0);
    float r = std::atan2(c[3] - c[1], c[2] - c[0]);
    out[0] = c[0] + distance * std::cos(r);
    out[1] = c[1] + distance * std::sin(r);
    out[2] = r;
}

// Past its end it goes on from the last knot, away from the handle before it.
void PathPositions::beyondEnd(float distance, float* out) const {
    const float* c = curve(_curveCount - 1);
    float r = std::atan2(c[7] - c[5], c[6] - c[4]);
    out[0] = c[6] + distance * std::cos(r);
    out[1] = c[7] + distance * std::sin(r);
    out[2] = r;
}

}  // namespace skel
