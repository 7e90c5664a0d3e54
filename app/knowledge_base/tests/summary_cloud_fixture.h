/*
 * Every test gets its own temporary folder and fake cloud, while the registry and the HTTP client
 * are shared by the whole process. SetUp therefore registers both services over that folder and
 * points the client at this cloud, then hands the issued token to the auth service. TearDown takes
 * the registrations out again so that the next test starts from its own.
 */
#pragma once
// The summary API against the fake cloud, with the interceptors start-up installs and a signed-in
// user whose token the cloud issued.

#include "knowledge_base/sync/core/net_repository.h"
#include "start_up_interceptors.h"

#include "fake_cloud/fake_cloud.h"
#include "lib_base/auth_service.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/key_value_store.h"
#include "lib_base/link_device_storage.h"
#include "test_support/run_task.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace iw::knowledge_base::test {

using iw::test::runTask;
using namespace iw::test::fake_cloud;

class SummaryCloudTest : public ::testing::Test {
protected:
    void SetUp() override {
        installStartUpInterceptors();
        auth = DependencyRegistry::instance().put(std::make_shared<AuthService>(folder.path()));
        runTask(auth->init());
        links = DependencyRegistry::instance().put(std::make_shared<LinkDeviceStorage>(folder.path()));
        runTask(links->init());
        HttpManager::_getInstance().setBaseUrl(cloud.baseUrl());
        token = cloud.withModel([](CloudModel& model) {
            CloudUser& user = model.addUser({.email = "a@b.c", .userName = "Ada"});
            return model.issueToken(user.userId);
        });
        auth->setToken(QString::fromStdString(token));
    }
    void TearDown() override {
        // The last save is waited for while the service is still registered and its folder still
        // exists.
        runTask(auth->userBox().lastSave().wait());
        DependencyRegistry::instance().remove<LinkDeviceStorage>({}, RemoveMode::force);
        DependencyRegistry::instance().remove<AuthService>({}, RemoveMode::force);
        KeyValueStore::forgetOpenStoresForTests();
    }

    // Members are destroyed in reverse order, so the folder goes last, after the cloud and this
    // fixture's hold on the services.
    QTemporaryDir folder;
    FakeCloud cloud;
    std::shared_ptr<AuthService> auth;
    std::shared_ptr<LinkDeviceStorage> links;
    std::string token;
};

}  // namespace iw::knowledge_base::test
