/*
 * Counts skill cooldowns down by elapsed milliseconds. A started timer goes from state 0 to 1 when
 * its time runs out and to 2 on the following update, so state 1 can be seen between exactly two
 * updates.
 */
#include "app/Cooldown.h"

namespace zol {

void Cooldown::start(int skillId, int durationMs) {
    id = skillId;
    state = 0;
    progress = 0.f;
    remaining = durationMs;
    total = durationMs;
}

void Cooldown::reset() {
    state = 2;
    progress = 1.f;
    remaining = 0;
}

void Cooldown::update(int elapsedMs) {
    if (state == 1) {
        state = 2;
        return;
    }
    if (state != 0) return;
    if (elapsedMs < 0) elapsedMs = 0;
    // Also catches a duration of 0, so the division below never sees a total of 0. For 1000 ms, an
    // update of 400 leaves 600 and a progress of 0.4.
    if (elapsedMs >= remaining) {
        progress = 1.f;
        state = 1;
        remaining = 0;
        return;
    }
    remaining -= elapsedMs;
    progress = 1.f - static_cast<float>(remaining) / static_cast<float>(total);
}

void CooldownManager::start(int id, int durationMs) { _cooldowns[id].start(id, durationMs); }

void CooldownManager::reset(int id) {
    Cooldown& cooldown = _cooldowns[id];
    // The entry may have just been created by the lookup, and Cooldown::reset does not set the id.
    cooldown.id = id;
    cooldown.reset();
}

void CooldownManager::resetAll() {
    for (auto& entry : _cooldowns) entry.second.reset();
}

Cooldown* CooldownManager::getCooldown(int id) {
    auto it = _cooldowns.find(id);
    return it == _cooldowns.end() ? nullptr : &it->second;
}

const Cooldown* CooldownManager::getCooldown(int id) const {
    auto it = _cooldowns.find(id);
    return it == _cooldowns.end() ? nullptr : &it->second;
}

void CooldownManager::update(int elapsedMs) {
    for (auto& entry : _cooldowns) entry.second.update(elapsedMs);
}

}  // namespace zol
