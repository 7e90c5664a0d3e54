#pragma once
// The world of the cloud drive client tests: the sign-in, device and settings stores registered
// as at start-up (the sync root in the test's folder), the shared HTTP client pointed at a
// FakeCloud seeded with the six roots and carrying the start-up's interceptors, and a cloud
// drive client whose push-socket random code the test sets.

#include "assistant/model/net/interceptor.h"
#include "fake_cloud/fake_cloud.h"
#include "lib_base/alog.h"
#include "lib_base/app_meta.h"
#include "lib_base/auth_service.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/file_open_service_factory.h"
#include "lib_base/http_exchange_logger.h"
#include "lib_base/http_manager.h"
#include "lib_base/interface_locale.h"
#include "lib_base/link_device_storage.h"
#include "lib_base/server_addresses.h"
#include "lib_base/settings_service.h"
#include "new_sync/net/cloud_mgr.h"
#include "new_sync/utils/sync_errors.h"
#include "test_support/run_task.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace iw::file_sync::test {

using iw::test::RecordedRequest;
using iw::test::runTask;
using namespace iw::test::fake_cloud;

class CloudDriveTest : public ::testing::Test {
public:
    void SetUp() override {
        setInterfaceLocale(QLocale(QStringLiteral("en_US")));
        AppMeta::init(QStringLiteral("1234"));
        auth = DependencyRegistry::instance().put(std::make_shared<AuthService>(folder.path()));
        runTask(auth->init());
        links = DependencyRegistry::instance().put(std::make_shared<LinkDeviceStorage>(folder.path()));
        runTask(links->init());
        settings = DependencyRegistry::instance().put(std::make_shared<SettingsService>(folder.path()));
        runTask(settings->init());
        root = folder.path() + QStringLiteral("/Sync");
        QDir().mkpath(root);
        settings->setRootPath(root);
        installInterceptorsOnce();
        HttpManager::_getInstance().setBaseUrl(cloud.baseUrl());
        cloud.withModel([](CloudModel& model) { model.seedSyncRoots(); });
        FileOpenServiceFactory::instance().registerCallback(QStringLiteral("backToHome"), [this] { ++backToHome; });
    }

    void TearDown() override {
        runTask(auth->userBox().lastSave().wait());
        runTask(settings->settingsBox().lastSave().wait());
        DependencyRegistry::instance().remove<SettingsService>({}, RemoveMode::force);
        DependencyRegistry::instance().remove<LinkDeviceStorage>({}, RemoveMode::force);
        DependencyRegistry::instance().remove<AuthService>({}, RemoveMode::force);
        FileOpenServiceFactory::instance().registerCallback(QStringLiteral("backToHome"), [] {});
        KeyValueStore::forgetOpenStoresForTests();
        QCoreApplication::sendPostedEvents();
    }

    static void installInterceptorsOnce() {
        static bool installed = false;
        if (installed) return;
        installed = true;
        http::HttpClient& client = HttpManager::_getInstance().client();
        client.addInterceptor(assistant::getInterceptor([](const QString&) {}));
        client.addInterceptor(httpExchangeLogger(aLogSink()));
    }

    // A user of the fake cloud, signed in on the client with a token the cloud knows.
    std::string signIn(const std::string& fileServer = "oss") {
        token = cloud.withModel([&](CloudModel& model) {
            CloudUser& user = model.addUser({.email = "a@b.c", .userName = "Ada", .fileServer = fileServer});
            return model.issueToken(user.userId);
        });
        auth->setToken(QString::fromStdString(token));
        return token;
    }

    std::string clientId() { return links->_getClientId().toStdString(); }

    // The last request the cloud received.
    RecordedRequest lastRequest() const { return cloud.requests().back(); }

    QTemporaryDir folder;
    QString root;
    FakeCloud cloud;
    std::shared_ptr<AuthService> auth;
    std::shared_ptr<LinkDeviceStorage> links;
    std::shared_ptr<SettingsService> settings;
    std::string token;
    int backToHome = 0;
    QString code = QStringLiteral("code-1");
    CloudMgr manager{[this] { return code; }};
};

// The SyncException a call ends with (a test failure when it ends otherwise).
template <class E, class T>
std::optional<E> failureOf(QCoro::Task<T> task) {
    try {
        runTask(std::move(task));
    } catch (const E& error) {
        return error;
    } catch (const std::exception& other) {
        ADD_FAILURE() << "another failure: " << other.what();
        return std::nullopt;
    }
    ADD_FAILURE() << "the call succeeded";
    return std::nullopt;
}

}  // namespace iw::file_sync::test
