/*
 * Opens the stores, HTTP client and database a sync program needs, hands out the push client's
 * connection details, and saves sync records to disk. openStores puts each service in the shared
 * dependency registry; the token and client id sources from pushSources look theirs up there when
 * called, so openStores has to finish first. writeRecords turns the records into JSON and leaves
 * replacing the file to writeThroughSibling.
 */
#include "runner_support.h"

#include "assistant/model/net/interceptor.h"
#include "lib_base/auth_service.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/http_manager.h"
#include "lib_base/link_device_storage.h"
#include "lib_base/local_paths.h"
#include "lib_base/server_addresses.h"
#include "lib_base/settings_service.h"

#include <QFile>

#include <nlohmann/json.hpp>

#include <cstdio>

namespace iw::file_sync::runner {

QCoro::Task<std::shared_ptr<db::AppDatabase>> openStores(QString folder) {
    const QString state = folder + QStringLiteral("/state");
    DependencyRegistry& registry = DependencyRegistry::instance();
    std::shared_ptr<AuthService> auth = registry.put(std::make_shared<AuthService>(state));
    // Each init is awaited before the next store is made, and all three are done before the base
    // URL and the user id are asked for.
    co_await auth->init();
    std::shared_ptr<LinkDeviceStorage> links = registry.put(std::make_shared<LinkDeviceStorage>(state));
    co_await links->init();
    std::shared_ptr<SettingsService> settings = registry.put(std::make_shared<SettingsService>(state));
    co_await settings->init();
    HttpManager::_getInstance().client().addInterceptor(assistant::getInterceptor([](const QString&) {}));
    HttpManager::_getInstance().setBaseUrl(F::baseUrl());
    std::shared_ptr<db::AppDatabase> database =
        registry.put(std::make_shared<db::AppDatabase>(util::getUserId(), db::configuredDatabaseSettings()));
    co_await database->ready();
    co_return database;
}

PushSocketSources pushSources() {
    return PushSocketSources{
        .token = [] { return DependencyRegistry::instance().find<AuthService>()->token().value_or(QString()); },
        .clientId = [] { return DependencyRegistry::instance().find<LinkDeviceStorage>()->_getClientId(); },
        .baseUrl = [] { return F::baseUrl(); },
        .isPrivate = [] { return false; },
        .privateCloudUrl = [] { return std::optional<QString>(); },
        .pushHosts = [] { return std::vector<PushHost>{{F::baseUrl(), QString::fromLocal8Bit(qgetenv("IW_PUSH_ORIGIN"))}}; },
        .signingKey = [] { return QByteArray("ZTJlLXB1c2gta2V5"); },
    };
}

bool writeThroughSibling(const QString& target, const QByteArray& bytes) {
    QFile sibling(target + QStringLiteral(".new"));
    if (!sibling.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    if (sibling.write(bytes) != bytes.size()) return false;
    sibling.close();
    // The sibling lies in the target's folder, so the rename stays on one file system and replaces
    // an old target in one step; a program killed before it leaves the old file whole. The next
    // call truncates a leftover .new file.
    return std::rename(QFile::encodeName(sibling.fileName()).constData(), QFile::encodeName(target).constData()) == 0;
}

bool writeRecords(const QString& folder, const SyncRecords& records) {
    // Starting from array() makes an empty record list come out as [] and not as null.
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (const SyncRecord& record : records) rows.push_back(record.toJson());
    return writeThroughSibling(folder + QStringLiteral("/records.json"), QByteArray::fromStdString(rows.dump(1)));
}

}  // namespace iw::file_sync::runner
