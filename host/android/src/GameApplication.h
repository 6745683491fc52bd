#pragma once

#include <memory>

#include "engine/Application.h"

namespace zolhost {

// The application the native library runs. Each library that links the glue defines it once: the
// app's library with the game, the JVM test's with a stand-in.
std::unique_ptr<engine::Application> createApplication();

}  // namespace zolhost
