#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/KeyValueStore.h"
#include "progress/DataCenter.h"

namespace test_support {

// The game's save store opened in a fresh folder named after the running test, closed and removed
// when it goes. reopen() is the next start of the game on the same file.
class TempSaveStore {
public:
    TempSaveStore() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        _dir = std::filesystem::temp_directory_path() / ("zol-save-" + std::to_string(::getpid()) + "-" +
                                                         info->test_suite_name() + "-" + info->name());
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
    }
    ~TempSaveStore() {
        zol::DataCenter::instance().close();
        std::filesystem::remove_all(_dir);
    }
    TempSaveStore(const TempSaveStore&) = delete;
    TempSaveStore& operator=(const TempSaveStore&) = delete;

    std::string path() const { return (_dir / zol::DataCenter::DB_NAME).string(); }
    bool open() { return zol::DataCenter::instance().initDB(path()); }
    // Stores every change and opens the file again, as a restart does.
    bool reopen() {
        zol::DataCenter::instance().flush(false);
        return open();
    }
    // Writes a section's text behind the game's back (a save from elsewhere, or a damaged one).
    bool put(const std::string& section, const std::string& text) {
        zol::DataCenter::instance().close();
        auto store = engine::KeyValueStore::open(path());
        return store && store->set(section, text);
    }
    std::string stored(const std::string& section) const {
        auto store = engine::KeyValueStore::open(path());
        return store ? store->get(section) : std::string();
    }

private:
    std::filesystem::path _dir;
};

}  // namespace test_support
