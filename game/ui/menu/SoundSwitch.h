#pragma once

namespace zol {

// The player's sound switch, kept in the save store's hero section so that it survives a restart.
// The audio facade holds the switch while the game runs; this only turns it and writes it down.
namespace SoundSwitch {

// The save store's key for it: 1 when the player turned the sound off.
inline constexpr const char* KEY = "soundOff";

// Turns the sound off when on and on when off, and stores the choice; returns whether it is on now.
bool toggle();
// Applies the stored choice (nothing when none was stored). Called at launch, once the store is open.
void restore();

}  // namespace SoundSwitch

}  // namespace zol
