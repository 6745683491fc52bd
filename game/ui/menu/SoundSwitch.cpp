#include "ui/menu/SoundSwitch.h"

#include "app/Audio.h"
#include "engine/Value.h"
#include "progress/DataCenter.h"

namespace zol::SoundSwitch {

namespace {
constexpr const char* SECTION = "Hero";
}

bool toggle() {
    const bool on = !Audio::isSoundEnabled();
    Audio::enableSound(on);
    DataCenter& store = DataCenter::instance();
    store.setCache(SECTION, KEY, engine::Value(on ? 0 : 1));
    // A tap is rare and the choice is the player's: it is kept at once, not at the next switch.
    store.flush(false);
    return on;
}

void restore() {
    const rapidjson::Document* hero = DataCenter::instance().getCacheDoc(SECTION);
    if (!hero || !hero->IsObject()) return;
    auto it = hero->FindMember(KEY);
    if (it == hero->MemberEnd() || !it->value.IsInt()) return;
    Audio::enableSound(it->value.GetInt() == 0);
}

}  // namespace zol::SoundSwitch
