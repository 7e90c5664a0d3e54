#pragma once
// The world of the cloud client tests: the sign-in and device stores registered as at start-up,
// a configuration with the fake cloud's signing key, the shared HTTP client pointed at a
// FakeCloud with the start-up's interceptors, and a counting "backToHome".

#include "assistant/model/net/interceptor.h"
#include "assistant/model/net/rest_client.h"
#include "fake_cloud/fake_cloud.h"
#include "lib_base/alog.h"
#include "lib_base/app_config.h"
#include "lib_base/app_meta.h"
#include "lib_base/auth_service.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/file_open_service_factory.h"
#include "lib_base/http_exchange_logger.h"
#include "lib_base/http_manager.h"
#include "lib_base/interface_locale.h"
#include "lib_base/link_device_storage.h"
#include "test_support/run_task.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>

namespace iw::assistant::test {

using iw::test::runTask;
using namespace iw::test::fake_cloud;

// Points AppConfig at a file of the test's own for the object's life.
class ScopedConfig {
public:
    explicit ScopedConfig(const QByteArray& json) {
        QFile file(dir_.filePath(QStringLiteral("config.json")));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(json);
        file.close();
        setenv("INKWARDEN_CONFIG", QFile::encodeName(file.fileName()).constData(), 1);
        AppConfig::reload();
    }
    ~ScopedConfig() {
        unsetenv("INKWARDEN_CONFIG");
        AppConfig::reload();
    }

private:
    QTemporaryDir dir_;
};

inline QByteArray configWithKey(const char* key) {
    return QByteArray(R"({"logUpload.signingKey": ")") + key + R"("})";
}

// What the interceptor printed to the console, for every test of the process.
inline QStringList& consoleLines() {
    static QStringList lines;
    return lines;
}

// Members are public so that tables of calls can reach them.
class CloudTest : public ::testing::Test {
public:
    void SetUp() override {
        setInterfaceLocale(QLocale(QStringLiteral("en_US")));
        AppMeta::init(QStringLiteral("1234"));
        auth = DependencyRegistry::instance().put(std::make_shared<AuthService>(folder.path()));
        runTask(auth->init());
        links = DependencyRegistry::instance().put(std::make_shared<LinkDeviceStorage>(folder.path()));
        runTask(links->init());
        installInterceptorsOnce();
        HttpManager::_getInstance().setBaseUrl(cloud.baseUrl());
        consoleLines().clear();
        FileOpenServiceFactory::instance().registerCallback(QStringLiteral("backToHome"), [this] { ++backToHome; });
    }

    void TearDown() override {
        runTask(auth->userBox().lastSave().wait());
        FileOpenServiceFactory::instance().registerCallback(QStringLiteral("backToHome"), [] {});
        DependencyRegistry::instance().remove<LinkDeviceStorage>({}, RemoveMode::force);
        DependencyRegistry::instance().remove<AuthService>({}, RemoveMode::force);
        KeyValueStore::forgetOpenStoresForTests();
        QCoreApplication::sendPostedEvents();
    }

    static void installInterceptorsOnce() {
        static bool installed = false;
        if (installed) return;
        installed = true;
        http::HttpClient& client = HttpManager::_getInstance().client();
        client.addInterceptor(getInterceptor([](const QString& line) { consoleLines() << line; }));
        client.addInterceptor(httpExchangeLogger(aLogSink()));
    }

    // A user of the fake cloud, signed in on the client with a token the cloud knows.
    std::string signIn(const std::string& email = "a@b.c") {
        const std::string token = cloud.withModel([&](CloudModel& model) {
            CloudUser& user = model.addUser({.email = email, .userName = "Ada", .fileServer = "oss"});
            return model.issueToken(user.userId);
        });
        auth->setToken(QString::fromStdString(token));
        return token;
    }

    const RestClient& rest() const { return NetClient::_getInstance().client; }

    ScopedConfig config{configWithKey(FakeCloud::testSigningKey)};
    QTemporaryDir folder;
    FakeCloud cloud;
    std::shared_ptr<AuthService> auth;
    std::shared_ptr<LinkDeviceStorage> links;
    int backToHome = 0;
};

// The error a call ends with (a test failure when it succeeds).
template <class T>
http::HttpError failureOf(QCoro::Task<T> task) {
    try {
        runTask(std::move(task));
    } catch (const http::HttpError& error) {
        return error;
    }
    ADD_FAILURE() << "the call succeeded";
    return http::HttpError(http::HttpErrorKind::unknown, {}, QStringLiteral("no failure"));
}

}  // namespace iw::assistant::test
