#pragma once

// The walking primitives mob behaviour steers with. They never move the unit: they clear its four
// walking keys and hold the ones that lead towards the point, and the unit's physics walks. A
// difference strictly greater than a tolerance counts as not there yet.
namespace zol {

class Unit;

namespace movement {

// Both axes at once (a diagonal); true when neither needed a key.
bool straightToPoint(Unit& unit, float x, float z, float tolX, float tolZ);
// One axis at a time, x first or z first (an L-shaped path); true when both are there.
bool moveToPoint(Unit& unit, bool zFirst, float x, float z, float tolX, float tolZ);

}  // namespace movement
}  // namespace zol
