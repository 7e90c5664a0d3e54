#pragma once
// Helpers of the store tests: a temporary store folder, files written by our own store code,
// and the services registered the way the start-up registers them.

#include "lib_base/auth_service.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/key_value_store.h"
#include "lib_base/link_device_storage.h"
#include "lib_base/settings_service.h"
#include "lib_base/store_cipher.h"
#include "lib_base/store_file.h"
#include "test_support/run_task.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace iw::test {

inline QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
}

// The password the store tests open their stores with.
inline const QString testPassword = QStringLiteral("testsecret");

inline store_file::StoreKey keyFor(const QString& password) { return store_cipher::deriveKey(password); }

// Writes both files of a store as our save does.
inline void saveStore(const store_file::Location& location, const StoreJson& map, const store_file::StoreKey& key) {
    ASSERT_EQ(store_file::save(location, QByteArray::fromStdString(map.dump()), key), QString());
}

inline std::shared_ptr<KeyValueStore> openStore(const QString& name, const QString& folder,
                                                std::optional<QString> password) {
    return runTask(KeyValueStore::open(name, folder, std::move(password)));
}

// A store folder of its own; forgets the open stores and the save probe when done.
class StoreTest : public ::testing::Test {
protected:
    void TearDown() override {
        store_file::setSaveProbeForTests({});
        KeyValueStore::forgetOpenStoresForTests();
        QCoreApplication::sendPostedEvents();
    }
    store_file::Location location(const QString& name) const { return {dir.path(), name}; }

    QTemporaryDir dir;
};

// "users", "settings" and "link_devices" opened in the test's folder and registered.
class ServicesTest : public StoreTest {
protected:
    void SetUp() override {
        auth = DependencyRegistry::instance().put(std::make_shared<AuthService>(dir.path()));
        runTask(auth->init());
        settings = DependencyRegistry::instance().put(std::make_shared<SettingsService>(dir.path()));
        runTask(settings->init());
        links = std::make_shared<LinkDeviceStorage>(dir.path());
        runTask(links->init());
    }
    void TearDown() override {
        runTask(auth->userBox().lastSave().wait());
        runTask(settings->settingsBox().lastSave().wait());
        DependencyRegistry::instance().remove<SettingsService>({}, RemoveMode::force);
        DependencyRegistry::instance().remove<AuthService>({}, RemoveMode::force);
        StoreTest::TearDown();
    }
    void signInAs(qint64 userId) {
        auth->setToken(QStringLiteral("token-%1").arg(userId));
        StoreJson user = StoreJson::object();
        user["userId"] = userId;
        auth->userBox().write(auth_keys::user, user);
    }

    std::shared_ptr<AuthService> auth;
    std::shared_ptr<SettingsService> settings;
    std::shared_ptr<LinkDeviceStorage> links;
};

}  // namespace iw::test
