#pragma once

namespace zol {

// The channels on which the host's replies reach the game through engine::HostBridge. Each is
// named as the host's bridge method that answers on it.
namespace hostreply {
// The device identifier.
inline constexpr char RETURN_INFO[] = "ReturnInfo";
// The player's answer to the quit confirmation: "1" leaves, "0" stays.
inline constexpr char QUIT_INFO[] = "QuitInfo";
// The system sound setting: "1" on, "0" off.
inline constexpr char SOUND_INFO[] = "SoundInfo";
}  // namespace hostreply

}  // namespace zol
