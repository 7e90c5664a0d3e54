/*
 * Opens the three stores in the application support folder and answers whether someone is signed
 * in. Each start method awaits the store's init and only then registers it, so whoever finds a
 * store in the registry finds it initialised; if init throws, nothing is registered.
 */
#include "services/store_services.h"

#include "core/app_paths.h"
#include "lib_base/auth_service.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/link_device_storage.h"
#include "lib_base/log_folder_upkeep.h"
#include "lib_base/settings_service.h"

#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

namespace iw::shell {
namespace {

// The upkeep lists, zips and deletes files: it runs on a worker while start-up waits.
QCoro::Task<> cleanOldLogsOnWorker(const QString& logFolder) {
    // The lambda copies the folder name, so the worker does not depend on the caller's reference.
    QFuture<void> upkeep = QtConcurrent::run([logFolder] { cleanOldLogs(logFolder); });
    co_await upkeep;
}

}  // namespace

QCoro::Task<> AuthStoreService::start() {
    auto auth = std::make_shared<AuthService>(applicationSupportDir());
    co_await auth->init();
    DependencyRegistry::instance().put(auth);
}

QCoro::Task<> SettingsStoreService::start() {
    auto settings = std::make_shared<SettingsService>(applicationSupportDir(), &cleanOldLogsOnWorker);
    co_await settings->init();
    DependencyRegistry::instance().put(settings);
}

QCoro::Task<> LinkDeviceStoreService::start() {
    auto devices = std::make_shared<LinkDeviceStorage>(applicationSupportDir());
    co_await devices->init();
    DependencyRegistry::instance().put(devices);
}

bool AuthSignInState::isLogin() const {
    DependencyRegistry& registry = DependencyRegistry::instance();
    // Gives false while the sign-in store is not yet registered, so it can be asked before
    // AuthStoreService has finished.
    return registry.isRegistered<AuthService>() && registry.find<AuthService>()->isLogin();
}

}  // namespace iw::shell
