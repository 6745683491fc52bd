/*
 * Maps the template id of a mob record to a behaviour object, which the caller owns and which
 * keeps a plain pointer back to the mob. Mob::init calls it once the sprite is set, and the result
 * is never null.
 */
#include <memory>

#include "battle/CyanWolfAI.h"
#include "battle/KeepDistanceAI.h"
#include "battle/Mob.h"
#include "battle/MobAI.h"
#include "battle/PlainMobAIs.h"
#include "battle/PlayerAI.h"
#include "battle/ScareCrowAI.h"
#include "battle/SkeletonAI.h"
#include "battle/WolfAI.h"
#include "engine/Log.h"

namespace zol {

std::unique_ptr<MobAI> MobAI::createAI(int templateID, Mob* mob) {
    switch (templateID) {
        case 1: return std::make_unique<ZombieAI>(mob);
        case 2: return std::make_unique<SkeletonAI>(mob);
        case 3: return std::make_unique<WolfAI>(mob);
        case 4: return std::make_unique<LittleDevilAI>(mob);
        case 5: return std::make_unique<WitchAI>(mob);
        case 6: return std::make_unique<CyanWolfAI>(mob);
        case 7: return std::make_unique<Boss1AI>(mob);
        case 8: return std::make_unique<Boss2AI>(mob);
        case 10: return std::make_unique<PlayerAI>(mob);
        case 11: return std::make_unique<ScareCrowAI>(mob);
        // Ids without a case, such as 0 or 9, land here: the mob still gets a working behaviour,
        // and the log line names the record to look at.
        default:
            engine::log("mob: mob.json mob %u has behaviour %d, which is unknown; it behaves as the base",
                        mob->getMobId(), templateID);
            return std::make_unique<DummyMobAI>(mob);
    }
}

}  // namespace zol
