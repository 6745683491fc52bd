/*
 * Defines shared colours as inline constants, so all sources that include them use the same
 * objects.
 */
#pragma once

#include "engine/Color.h"

// Colours the screens share.
namespace zol::Consts {

inline const engine::Color4B TUHAO_GOLD(255, 225, 169, 255);
inline const engine::Color4B LIGHT_GREEN(174, 255, 1, 255);
inline const engine::Color4B LIGHT_BLUE(135, 185, 255, 255);
inline const engine::Color4B NORMAL_ORANGE(245, 153, 85, 255);
inline const engine::Color4B RANK_YELLOW(250, 212, 62, 255);
inline const engine::Color4B RANK_GREEN(191, 215, 193, 255);
inline const engine::Color4B RANK_MEGA(242, 174, 128, 255);
inline const engine::Color4B LEMON_YELLOW(255, 231, 32, 255);
// LIGHT_GREEN in fractions of 1: 174 / 255 is about 0.68, and 1 / 255 is rounded down to 0.
inline const engine::Color4F LIGHT_GREEN_F(0.68f, 1.0f, 0.0f, 1.0f);
inline const engine::Color3B BLOOD_RED(255, 158, 151);
// Same components as LIGHT_BLUE without alpha; changing one does not change the other.
inline const engine::Color3B BLOOD_BLUE(135, 185, 255);
inline const engine::Color3B BLOOD_PURPLE(177, 171, 255);
inline const engine::Color3B BLOOD_ORANGE(245, 153, 85);

}  // namespace zol::Consts
