#pragma once
// Set-up of the file-sync tests: the sign-in and settings stores registered with a sync root in
// the test's own folder, a fake clock, and the local time zone fixed, so names with local times
// read the same on every machine.

#include "lib_base/auth_service.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/key_value_store.h"
#include "lib_base/settings_service.h"
#include "test_support/fake_clock.h"
#include "test_support/run_task.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace iw::file_sync::test {

using iw::test::runTask;

// Central European time, one hour east of UTC in March.
inline void fixLocalTimeZone() {
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
}

// The local moment as the fake clock's time.
inline TimePoint localMoment(const QDate& date, const QTime& time) {
    return TimePoint(Microseconds(QDateTime(date, time, Qt::LocalTime).toMSecsSinceEpoch() * 1000));
}

class SyncTest : public ::testing::Test {
protected:
    SyncTest() {
        fixLocalTimeZone();
        clock.install();
    }
    void SetUp() override {
        auth = DependencyRegistry::instance().put(std::make_shared<AuthService>(stores.path()));
        runTask(auth->init());
        settings = DependencyRegistry::instance().put(std::make_shared<SettingsService>(stores.path()));
        runTask(settings->init());
        setRoot(home.path() + QStringLiteral("/Sync"));
    }
    void TearDown() override {
        runTask(auth->userBox().lastSave().wait());
        runTask(settings->settingsBox().lastSave().wait());
        DependencyRegistry::instance().remove<SettingsService>({}, RemoveMode::force);
        DependencyRegistry::instance().remove<AuthService>({}, RemoveMode::force);
        KeyValueStore::forgetOpenStoresForTests();
        QCoreApplication::sendPostedEvents();
        setClock(nullptr);
    }
    void setRoot(const std::optional<QString>& root) {
        settings->setRootPath(root);
        this->root = root.value_or(QString());
    }

    iw::test::FakeClock clock;
    QTemporaryDir stores;
    QTemporaryDir home;
    QString root;
    std::shared_ptr<AuthService> auth;
    std::shared_ptr<SettingsService> settings;
};

}  // namespace iw::file_sync::test
