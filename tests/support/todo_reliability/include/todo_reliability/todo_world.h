#pragma once
// The world of the to-do sync checks: the sign-in and device stores registered as at start-up,
// the shared HTTP client pointed at a FakeCloud with the start-up's interceptors, a fake clock,
// a fake push socket, and devices of one signed-in user: each its own to-do database (in its
// own base folder), repositories and sync driver. start() before use, stop() at the end (both on
// the UI thread, one world at a time).

#include "calendar/data/db_datasource.h"
#include "calendar/data/net/net_repository.h"
#include "calendar/data/socket/socket_io_data_source.h"
#include "calendar/domain/db_repository.h"
#include "calendar/domain/sync/sync_data_use_case.h"
#include "fake_cloud/fake_cloud.h"
#include "lib_base/auth_service.h"
#include "lib_base/link_device_storage.h"
#include "test_support/fake_clock.h"
#include "test_support/fake_push_socket_client.h"

#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <vector>

namespace iw::calendar::test {

inline const QString randomCode = QStringLiteral("1709629621000");

// One device of the signed-in user: its database and the sync pieces over it.
struct TodoDevice {
    TodoDevice(const QString& baseFolder, const QString& userId, iw::test::FakePushSocketClient& push);
    ~TodoDevice();

    std::shared_ptr<DBDatasource> datasource;
    std::shared_ptr<DBRepositoryImpl> db;
    std::shared_ptr<NetDatasource> netSource;
    std::shared_ptr<NetRepositoryImpl> net;
    std::shared_ptr<SocketIODataSource> socketSource;
    std::shared_ptr<SocketRepositoryImpl> socket;
    std::shared_ptr<GetBindStatusUseCase> bindStatus;
    std::unique_ptr<SyncDataUseCase> driver;
    QStringList toasts;  // the error toasts of the binding check
};

class TodoWorld {
public:
    void start();
    void stop();

    // A user of the fake cloud, signed in with a token the cloud knows; answers the user id.
    QString signIn();
    TodoDevice& device(const QString& name);
    // One forced run of the device's driver to its end (the debounce advanced on the fake
    // clock); none when it did not end within the real-time bound.
    std::optional<Either<bool>> sync(TodoDevice& device, std::chrono::milliseconds bound = std::chrono::seconds(10));

    iw::test::FakeClock clock;
    QTemporaryDir folder;
    iw::test::fake_cloud::FakeCloud cloud;
    iw::test::FakePushSocketClient push;
    std::shared_ptr<AuthService> auth;
    std::shared_ptr<LinkDeviceStorage> links;
    std::string token;
    QString userId;
    std::vector<std::unique_ptr<TodoDevice>> devices;
};

}  // namespace iw::calendar::test
