#pragma once
// What the service tests share: a game world on a real settings store in a temp folder, with a
// hand-driven wall clock, that can be "restarted" (world and store closed, then opened again on
// the same file), as a player quitting and coming back later would.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/store/SettingsStore.h"
#include "services/ManualWallClock.h"

namespace skarvel::testkit {

class ServiceWorld {
public:
    ServiceWorld() {
        folder_ = std::filesystem::temp_directory_path() /
                  ("skarvel-services-" + std::to_string(::getpid()) + "-" + TestName());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        Open();
    }
    ~ServiceWorld() {
        world_.reset();
        store_.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

    sk::World& world() { return *world_; }
    sk::SettingsStore& store() { return *store_; }
    ManualWallClock clock;   // shared by every run: it keeps going while the "app" is closed
    std::string storePath() const { return (folder_ / "settings.db").string(); }

    // Quits (the store is saved and closed) and starts again on the same file.
    void Restart() {
        world_.reset();
        store_.reset();
        Open();
    }

    // A new object carrying one component of type T (awake, enabled).
    template <class T>
    T& Add(const std::string& name = "Package") {
        return *world_->CreateObject(name)->AddComponent<T>();
    }

private:
    static std::string TestName() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string n = info ? std::string(info->test_suite_name()) + "-" + info->name() : "x";
        for (char& c : n)
            if (c == '/') c = '_';
        return n;
    }
    void Open() {
        store_ = std::make_unique<sk::SettingsStore>();
        std::string error;
        if (!store_->Open(storePath(), error)) ADD_FAILURE() << error;
        world_ = std::make_unique<sk::World>(7);
        world_->Provide<sk::SettingsStore>(store_.get());
        world_->Provide<WallClock>(&clock);
    }

    std::filesystem::path folder_;
    std::unique_ptr<sk::SettingsStore> store_;
    std::unique_ptr<sk::World> world_;
};

}  // namespace skarvel::testkit
