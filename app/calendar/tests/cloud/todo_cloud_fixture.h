#pragma once
// The world of the to-do sync tests: the sign-in and device stores registered as at start-up,
// the shared HTTP client pointed at a FakeCloud with the start-up's interceptors, a fake clock,
// a fake push socket, and devices of one signed-in user: each its own to-do database (in its
// own base folder), repositories and sync driver.

#include "assistant/model/net/interceptor.h"
#include "calendar/data/calendar_database.h"
#include "calendar/data/db_datasource.h"
#include "calendar/data/net/net_repository.h"
#include "calendar/data/socket/socket_io_data_source.h"
#include "calendar/domain/db_repository.h"
#include "calendar/domain/sync/sync_data_use_case.h"
#include "fake_cloud/fake_cloud.h"
#include "lib_base/alog.h"
#include "lib_base/app_meta.h"
#include "lib_base/auth_service.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/file_open_service_factory.h"
#include "lib_base/guarded_context.h"
#include "lib_base/http_exchange_logger.h"
#include "lib_base/http_manager.h"
#include "lib_base/interface_locale.h"
#include "lib_base/link_device_storage.h"
#include "test_support/fake_clock.h"
#include "test_support/fake_push_socket_client.h"
#include "test_support/run_task.h"
#include "test_support/wait_until.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace iw::calendar::test {

using iw::test::RecordedRequest;
using iw::test::runTask;
using iw::test::waitUntil;
using namespace iw::test::fake_cloud;
using namespace std::chrono_literals;

inline const QString randomCode = QStringLiteral("1709629621000");

// One device of the signed-in user: its database and the sync pieces over it.
struct TodoDevice {
    TodoDevice(const QString& baseFolder, const QString& userId, iw::test::FakePushSocketClient& push) {
        datasource = std::make_shared<DBDatasource>(std::make_shared<CalendarDatabase>(_openConnection(userId, baseFolder)), userId);
        db = std::make_shared<DBRepositoryImpl>(datasource);
        netSource = std::make_shared<NetDatasource>(std::make_shared<CalendarApiService>(), [] { return randomCode; });
        net = std::make_shared<NetRepositoryImpl>(netSource);
        socketSource = std::make_shared<SocketIODataSource>(std::make_unique<sync_base::SocketManager>(todoSocketEvent, push));
        socket = std::make_shared<SocketRepositoryImpl>(socketSource);
        bindStatus = std::make_shared<GetBindStatusUseCase>(net, [this](const QString& text) { toasts << text; });
        driver = std::make_unique<SyncDataUseCase>(net, db, socket, bindStatus);
    }
    ~TodoDevice() {
        driver.reset();
        runTask(datasource->dispose());
    }

    std::shared_ptr<DBDatasource> datasource;
    std::shared_ptr<DBRepositoryImpl> db;
    std::shared_ptr<NetDatasource> netSource;
    std::shared_ptr<NetRepositoryImpl> net;
    std::shared_ptr<SocketIODataSource> socketSource;
    std::shared_ptr<SocketRepositoryImpl> socket;
    std::shared_ptr<GetBindStatusUseCase> bindStatus;
    std::unique_ptr<SyncDataUseCase> driver;
    QStringList toasts;
};

class TodoCloudTest : public ::testing::Test {
public:
    void SetUp() override {
        clock.install();
        setInterfaceLocale(QLocale(QStringLiteral("en_US")));
        AppMeta::init(QStringLiteral("1234"));
        auth = DependencyRegistry::instance().put(std::make_shared<AuthService>(folder.path()));
        runTask(auth->init());
        links = DependencyRegistry::instance().put(std::make_shared<LinkDeviceStorage>(folder.path()));
        runTask(links->init());
        installInterceptorsOnce();
        HttpManager::_getInstance().setBaseUrl(cloud.baseUrl());
        FileOpenServiceFactory::instance().registerCallback(QStringLiteral("backToHome"), [] {});
        userId = signIn();
    }

    void TearDown() override {
        devices.clear();
        runTask(auth->userBox().lastSave().wait());
        DependencyRegistry::instance().remove<LinkDeviceStorage>({}, RemoveMode::force);
        DependencyRegistry::instance().remove<AuthService>({}, RemoveMode::force);
        KeyValueStore::forgetOpenStoresForTests();
        QCoreApplication::sendPostedEvents();
        setClock(nullptr);
    }

    static void installInterceptorsOnce() {
        static bool installed = false;
        if (installed) return;
        installed = true;
        http::HttpClient& client = HttpManager::_getInstance().client();
        client.addInterceptor(assistant::getInterceptor([](const QString&) {}));
        client.addInterceptor(httpExchangeLogger(aLogSink()));
    }

    // A user of the fake cloud, signed in with a token the cloud knows; answers the user id.
    QString signIn() {
        const auto [id, issued] = cloud.withModel([&](CloudModel& model) {
            CloudUser& user = model.addUser({.email = "a@b.c", .userName = "Ada"});
            return std::pair(user.userId, model.issueToken(user.userId));
        });
        token = issued;
        auth->setToken(QString::fromStdString(token));
        return QString::number(id);
    }

    TodoDevice& device(const QString& name) {
        devices.push_back(std::make_unique<TodoDevice>(folder.path() + u'/' + name, userId, push));
        return *devices.back();
    }

    // One forced run of the device's driver to its end (the debounce advanced on the fake clock).
    Either<bool> sync(TodoDevice& device) {
        std::optional<Either<bool>> result;
        startDetached(device.driver->call(SyncDataParams{true, [&](Either<bool> outcome) { result = std::move(outcome); }}));
        const bool ended = waitUntil([&] { return device.driver->isDebouncing(); }) && (clock.advance(3s), waitUntil([&] { return result.has_value(); }));
        if (!ended) {
            ADD_FAILURE() << "the run did not end";
            return Either<bool>::failure(Failure{QStringLiteral("no end")});
        }
        return *result;
    }

    // One run that must succeed.
    void syncOk(TodoDevice& device) {
        const Either<bool> result = sync(device);
        EXPECT_TRUE(result.isValue()) << (result.isFailure() ? result.failureRef().message.toStdString() : "");
    }

    std::vector<RecordedRequest> requestsSince(std::size_t from) const {
        const std::vector<RecordedRequest> all = cloud.requests();
        return std::vector<RecordedRequest>(all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end());
    }

    // "METHOD path below /api/" of each request.
    static std::vector<std::string> calls(const std::vector<RecordedRequest>& requests) {
        std::vector<std::string> lines;
        for (const RecordedRequest& r : requests) lines.push_back(r.method + " " + r.path.substr(5));
        return lines;
    }

    std::string clientId() { return links->_getClientId().toStdString(); }

    iw::test::FakeClock clock;
    QTemporaryDir folder;
    FakeCloud cloud;
    iw::test::FakePushSocketClient push;
    std::shared_ptr<AuthService> auth;
    std::shared_ptr<LinkDeviceStorage> links;
    std::string token;
    QString userId;
    std::vector<std::unique_ptr<TodoDevice>> devices;
};

}  // namespace iw::calendar::test
