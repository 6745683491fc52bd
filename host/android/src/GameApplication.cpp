/*
 * Gives the native library the game's own application object.
 */
#include "GameApplication.h"

#include "app/AppDelegate.h"

namespace zolhost {

std::unique_ptr<engine::Application> createApplication() { return std::make_unique<zol::AppDelegate>(); }

}  // namespace zolhost
