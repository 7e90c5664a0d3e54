// Uploads one file of the sync folder the way a sync task does, so a test can kill it mid-part:
//   new_sync_upload_program <api base url> <state folder> <application name> <file> <record path>
// The state folder holds the sign-in, device and settings stores of the test (its sync root
// included); the application name gives the same cache folder as the test's, so the
// temporary copy and the resume records are the ones the test sees. Exits 0 when the upload
// finished, 1 when it failed.

#include "assistant/model/net/interceptor.h"
#include "lib_base/app_meta.h"
#include "lib_base/auth_service.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/http_manager.h"
#include "lib_base/link_device_storage.h"
#include "lib_base/settings_service.h"
#include "new_sync/net/cloud_mgr.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

namespace {

using namespace iw;

QCoro::Task<> run(QStringList arguments) {
    int code = 0;
    try {
        const QString folder = arguments[2];
        std::shared_ptr<AuthService> auth = DependencyRegistry::instance().put(std::make_shared<AuthService>(folder));
        co_await auth->init();
        std::shared_ptr<LinkDeviceStorage> links = DependencyRegistry::instance().put(std::make_shared<LinkDeviceStorage>(folder));
        co_await links->init();
        std::shared_ptr<SettingsService> settings = DependencyRegistry::instance().put(std::make_shared<SettingsService>(folder));
        co_await settings->init();
        HttpManager::_getInstance().client().addInterceptor(assistant::getInterceptor([](const QString&) {}));
        HttpManager::_getInstance().setBaseUrl(arguments[1]);
        file_sync::CloudMgr manager([] { return QStringLiteral("code-1"); });
        co_await manager.uploadFile(arguments[4], arguments[5], {}, std::nullopt);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "upload failed: %s\n", error.what());
        code = 1;
    }
    QCoreApplication::exit(code);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 6) {
        std::fprintf(stderr, "usage: new_sync_upload_program baseUrl stateFolder applicationName file recordPath\n");
        return 2;
    }
    QCoreApplication::setApplicationName(arguments[3]);
    iw::AppMeta::init(QStringLiteral("1234"));
    QTimer::singleShot(0, [arguments] { [[maybe_unused]] QCoro::Task<> running = run(arguments); });
    return application.exec();
}
