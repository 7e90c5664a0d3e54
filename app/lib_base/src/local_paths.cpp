#include "lib_base/local_paths.h"

#include "core/app_paths.h"
#include "lib_base/auth_service.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/settings_service.h"
#include "lib_base/store_values.h"

#include <QDir>
#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

namespace iw::util {
namespace {

QString supportPath(const QString& relative) { return applicationSupportDir() + QLatin1Char('/') + relative; }

QString installDirectory() { return supportPath(QStringLiteral("myscriptv4/install")); }

// Blocking: removes the earlier version's folder, creates the asked one.
QString makeFolder(const QString& path, bool dropLegacy) {
    if (dropLegacy) QDir(supportPath(QStringLiteral("myscript"))).removeRecursively();
    QDir().mkpath(path);
    return path;
}

QCoro::Task<QString> makeFolderOnWorker(QString path, bool dropLegacy) {
    QFuture<QString> made = QtConcurrent::run(makeFolder, path, dropLegacy);
    co_return co_await made;
}

}  // namespace

std::optional<qint64> _getUserId() {
    const StoreJson user = DependencyRegistry::instance().find<AuthService>()->userBox().read(auth_keys::user);
    if (!user.is_object()) return std::nullopt;
    const auto id = user.find("userId");
    if (id == user.end()) return std::nullopt;
    return store_values::integer(*id);
}

QString getUserId() {
    const std::optional<qint64> id = _getUserId();
    return id ? QString::number(*id) : QStringLiteral("default");
}

QString getDefaultSyncPath() { return supportPath(getUserId() + QStringLiteral("/Inkwarden")); }

QString resolveSyncPath() {
    const std::optional<QString> stored = DependencyRegistry::instance().find<SettingsService>()->rootPath();
    return stored && !stored->isEmpty() ? *stored : getDefaultSyncPath();
}

QString getLocalPath() {
    auto settings = DependencyRegistry::instance().find<SettingsService>();
    const std::optional<QString> stored = settings->rootPath();
    if (stored && !stored->isEmpty()) return *stored;
    const QString path = getDefaultSyncPath();
    settings->setRootPath(path);
    return path;
}

qsizetype _findNthSlash(const QString& text, int n) {
    qsizetype at = -1;
    for (int found = 0; found < n; ++found) {
        at = text.indexOf(QLatin1Char('/'), at + 1);
        if (at < 0) return -1;
    }
    return at;
}

QString getUserPath() {
    const QString path = getLocalPath();
    const qsizetype slash = _findNthSlash(path);
    return slash < 0 ? QString() : path.left(slash + 1);
}

QCoro::Task<QString> getMyScriptInstalledDirectory() { return makeFolderOnWorker(installDirectory(), true); }

QCoro::Task<QString> getMyScriptInstalledWatchDirectory() {
    return makeFolderOnWorker(installDirectory() + QStringLiteral("/conf"), true);
}

QCoro::Task<QString> getMyScriptDownloadDirectory() {
    return makeFolderOnWorker(supportPath(QStringLiteral("myscriptv4/download")), false);
}

std::optional<QString> _myScriptLangConfFile(const QString& code) {
    if (code.isEmpty()) return std::nullopt;
    return installDirectory() + QStringLiteral("/conf/") + code + QStringLiteral(".conf");
}

bool isMyScriptLanguagePackInstalled(const QString& code) {
    const std::optional<QString> file = _myScriptLangConfFile(code);
    if (!file) return false;
    const QFileInfo info(*file);
    return info.isFile() && info.size() > 0;
}

bool isMyScriptLanguagePackReady(const QString& code) { return isMyScriptLanguagePackInstalled(code); }

}  // namespace iw::util
