#include "todo_reliability/todo_world.h"

#include "assistant/model/net/interceptor.h"
#include "calendar/data/calendar_database.h"
#include "lib_base/alog.h"
#include "lib_base/app_meta.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/file_open_service_factory.h"
#include "lib_base/guarded_context.h"
#include "lib_base/http_exchange_logger.h"
#include "lib_base/http_manager.h"
#include "lib_base/interface_locale.h"
#include "test_support/run_task.h"
#include "test_support/wait_until.h"

#include <QCoreApplication>

namespace iw::calendar::test {
namespace {

using iw::test::runTask;
using iw::test::waitUntil;
using namespace iw::test::fake_cloud;
using namespace std::chrono_literals;

// The HTTP client is shared by the whole process, so a second start must not add the interceptors
// again, or each exchange would pass through them twice.
void installInterceptorsOnce() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    http::HttpClient& client = HttpManager::_getInstance().client();
    client.addInterceptor(assistant::getInterceptor([](const QString&) {}));
    client.addInterceptor(httpExchangeLogger(aLogSink()));
}

}  // namespace

TodoDevice::TodoDevice(const QString& baseFolder, const QString& userId, iw::test::FakePushSocketClient& push) {
    datasource = std::make_shared<DBDatasource>(std::make_shared<CalendarDatabase>(_openConnection(userId, baseFolder)), userId);
    db = std::make_shared<DBRepositoryImpl>(datasource);
    netSource = std::make_shared<NetDatasource>(std::make_shared<CalendarApiService>(), [] { return randomCode; });
    net = std::make_shared<NetRepositoryImpl>(netSource);
    socketSource = std::make_shared<SocketIODataSource>(std::make_unique<sync_base::SocketManager>(todoSocketEvent, push));
    socket = std::make_shared<SocketRepositoryImpl>(socketSource);
    bindStatus = std::make_shared<GetBindStatusUseCase>(net, [this](const QString& text) { toasts << text; });
    driver = std::make_unique<SyncDataUseCase>(net, db, socket, bindStatus);
}

TodoDevice::~TodoDevice() {
    // The driver goes before the datasource it reaches through db is disposed.
    driver.reset();
    runTask(datasource->dispose());
}

void TodoWorld::start() {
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
    // signIn stores the token in auth, so it runs after auth is registered and initialised.
    userId = signIn();
}

void TodoWorld::stop() {
    devices.clear();
    // The last save of the user box is waited for while its AuthService is still registered.
    runTask(auth->userBox().lastSave().wait());
    DependencyRegistry::instance().remove<LinkDeviceStorage>({}, RemoveMode::force);
    DependencyRegistry::instance().remove<AuthService>({}, RemoveMode::force);
    KeyValueStore::forgetOpenStoresForTests();
    QCoreApplication::sendPostedEvents();
    setClock(nullptr);
}

QString TodoWorld::signIn() {
    const auto [id, issued] = cloud.withModel([&](CloudModel& model) {
        CloudUser& user = model.addUser({.email = "a@b.c", .userName = "Ada"});
        return std::pair(user.userId, model.issueToken(user.userId));
    });
    token = issued;
    auth->setToken(QString::fromStdString(token));
    return QString::number(id);
}

TodoDevice& TodoWorld::device(const QString& name) {
    // The reference handed out survives later calls, because growing the vector moves only the
    // pointers; it ends with stop.
    devices.push_back(std::make_unique<TodoDevice>(folder.path() + u'/' + name, userId, push));
    return *devices.back();
}

// An empty optional means that the driver never reached its debounce or that no outcome came
// within the bound; a failed sync that did answer comes back as an Either.
std::optional<Either<bool>> TodoWorld::sync(TodoDevice& device, std::chrono::milliseconds bound) {
    // Held by the driver too: a run that outlives the wait answers into it harmlessly.
    const auto result = std::make_shared<std::optional<Either<bool>>>();
    startDetached(device.driver->call(SyncDataParams{true, [result](Either<bool> outcome) { *result = std::move(outcome); }}));
    if (!waitUntil([&] { return device.driver->isDebouncing(); })) return std::nullopt;
    // Time moves only once the driver reports debouncing; an earlier advance would come before the
    // wait it is meant to shorten.
    clock.advance(3s);
    waitUntil([&] { return result->has_value(); }, bound);
    return *result;
}

}  // namespace iw::calendar::test
