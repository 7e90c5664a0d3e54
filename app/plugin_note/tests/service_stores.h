#pragma once
// The sign-in and settings services of a window, over stores in a fresh folder, registered in
// the application registry for as long as the object lives; the sync folder sits in that
// folder too.

#include <lib_base/auth_service.h>
#include <lib_base/dependency_registry.h>
#include <lib_base/key_value_store.h>
#include <lib_base/settings_service.h>
#include <test_support/run_task.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <memory>

namespace iw::note::test_stores {

class ServiceStores {
public:
    ServiceStores() {
        auth = DependencyRegistry::instance().put(std::make_shared<AuthService>(folder.path()));
        test::runTask(auth->init());
        settings = DependencyRegistry::instance().put(std::make_shared<SettingsService>(folder.path()));
        test::runTask(settings->init());
        settings->setRootPath(syncRoot());
    }
    ~ServiceStores() {
        test::runTask(auth->userBox().lastSave().wait());
        test::runTask(settings->settingsBox().lastSave().wait());
        DependencyRegistry::instance().remove<SettingsService>({}, RemoveMode::force);
        DependencyRegistry::instance().remove<AuthService>({}, RemoveMode::force);
        KeyValueStore::forgetOpenStoresForTests();
        QCoreApplication::sendPostedEvents();
    }

    QString syncRoot() const { return folder.path() + QStringLiteral("/Sync"); }
    void signIn(qint64 userId) { auth->userBox().write(auth_keys::user, StoreJson{{"userId", userId}}); }

    QTemporaryDir folder;
    std::shared_ptr<AuthService> auth;
    std::shared_ptr<SettingsService> settings;
};

}  // namespace iw::note::test_stores
