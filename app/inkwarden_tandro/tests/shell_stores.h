#pragma once
// The sign-in and settings stores of the shell's tests: real stores in the test's application
// folder, emptied and registered for the test's life.

#include "core/app_paths.h"
#include "lib_base/auth_service.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/settings_service.h"
#include "test_support/run_task.h"

#include <memory>

namespace iw::test {

struct ShellStores {
    ShellStores() {
        auth = std::make_shared<AuthService>(applicationSupportDir());
        runTask(auth->init());
        auth->userBox().erase();
        DependencyRegistry::instance().put(auth);
        settings = std::make_shared<SettingsService>(applicationSupportDir());
        runTask(settings->init());
        settings->settingsBox().erase();
        DependencyRegistry::instance().put(settings);
    }
    ~ShellStores() {
        DependencyRegistry::instance().remove<AuthService>();
        DependencyRegistry::instance().remove<SettingsService>();
    }
    ShellStores(const ShellStores&) = delete;
    ShellStores& operator=(const ShellStores&) = delete;

    std::shared_ptr<AuthService> auth;
    std::shared_ptr<SettingsService> settings;
};

}  // namespace iw::test
