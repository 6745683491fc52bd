#include "app/PlatformInterface.h"

#include "app/Audio.h"
#include "app/HostReplies.h"
#include "app/Utils.h"
#include "engine/Director.h"
#include "engine/HostBridge.h"
#include "progress/DataCenter.h"

namespace zol {

void PlatformInterface::registerReplies() {
    auto& bridge = engine::HostBridge::instance();
    // Nothing in the game uses a device identifier; the reply is taken and dropped.
    bridge.setReplyHandler(hostreply::RETURN_INFO, [](const std::string&) {});
    bridge.setReplyHandler(hostreply::QUIT_INFO, &PlatformInterface::quit);
    bridge.setReplyHandler(hostreply::SOUND_INFO, &PlatformInterface::setSoundEnabled);
}

void PlatformInterface::quitRequest() {
    // Stored before the question, so a player who leaves loses nothing.
    DataCenter::instance().flush(false);
    engine::HostBridge::instance().callHostMethod(QUIT_METHOD, QUIT_SIGNATURE);
}

void PlatformInterface::quit(const std::string& text) {
    if (to_int(text) != 0) engine::Director::getInstance()->end();
}

void PlatformInterface::setSoundEnabled(const std::string& text) { Audio::enableSound(to_int(text) != 0); }

}  // namespace zol
