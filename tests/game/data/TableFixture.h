#pragma once

#include <initializer_list>
#include <string>
#include <utility>

#include "data/ResourceManager.h"

namespace zol::test {

// Stores table texts in a manager's configuration store, as the data package would.
inline void storeTables(ResourceManager& manager,
                        std::initializer_list<std::pair<const char*, std::string>> files) {
    for (const auto& file : files) manager.loadConfigData(file.first, file.second);
}

}  // namespace zol::test
