#pragma once
// The services the start-up sequence calls, each through a small interface, and the one place
// (StartupServices) that chooses their implementations (src/services/ holds most of them);
// tests inject recording fakes.

#include "lib_base/alog.h"

#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace iw::shell {

// Loads the text codec library through its message bridge and checks its interface version.
class ITextCodecBridge {
public:
    virtual ~ITextCodecBridge() = default;
    virtual QCoro::Task<> init() = 0;
};

class IWindowManager {
public:
    virtual ~IWindowManager() = default;
    virtual QCoro::Task<> ensureInitialized() = 0;
    virtual QCoro::Task<> setMinimumSize(double width, double height) = 0;
};

// Where the object-storage client sends its log lines.
class IObjectStorageLog {
public:
    virtual ~IObjectStorageLog() = default;
    virtual void routeLogTo(LogLineSink sink) = 0;
};

// One service that start-up brings up and registers (stores, database, folder service, ...).
class IStartupService {
public:
    virtual ~IStartupService() = default;
    virtual QCoro::Task<> start() = 0;
};

class IPackageInfo {
public:
    virtual ~IPackageInfo() = default;
    virtual QString version() const = 0;
    virtual QString buildNumber() const = 0;
};

// Extends the shared HTTP client: the cloud request interceptor, then the request logger.
class IHttpClientSetup {
public:
    virtual ~IHttpClientSetup() = default;
    virtual void extend(LogLineSink logger) = 0;
};

class IRouteTables {
public:
    virtual ~IRouteTables() = default;
    virtual void appendFeedbackRoute() = 0;
};

// The application's windows: the main window or a secondary one.
class IApplicationUi {
public:
    virtual ~IApplicationUi() = default;
    virtual void runMain(const QStringList& arguments) = 0;
    virtual void runSecondary(int windowId, const QString& argumentJson) = 0;
    // Calls action once, at the end of the next frame the main window draws.
    virtual void afterNextFrame(std::function<void()> action) = 0;
    virtual QString currentRoute() const = 0;
    virtual bool isDialogOpen() const = 0;
};

// Channel handlers and callback tables that only need installing.
class IInstaller {
public:
    virtual ~IInstaller() = default;
    virtual void install() = 0;
};

class IFileAssociations {
public:
    virtual ~IFileAssociations() = default;
    virtual QCoro::Task<> registerNoteAssociation() = 0;
    virtual QCoro::Task<> clearThumbnails() = 0;
};

class ISignInState {
public:
    virtual ~ISignInState() = default;
    virtual bool isLogin() const = 0;
};

class ICrashLogger {
public:
    virtual ~ICrashLogger() = default;
    virtual QCoro::Task<> initialize(const QString& folder) = 0;
};

template <class T>
using Factory = std::function<std::unique_ptr<T>()>;

struct StartupServices {
    // The program's own implementations.
    static StartupServices standard();

    Factory<ITextCodecBridge> textCodec;
    Factory<IWindowManager> windowManager;
    Factory<IObjectStorageLog> objectStorageLog;
    // The assistant's service start-up, in its order; the app database comes before the
    // sync-folder service because that service reads the sync history in its init.
    Factory<IStartupService> authStore;
    Factory<IStartupService> settingsStore;
    Factory<IStartupService> appDatabase;
    Factory<IStartupService> syncDirectory;
    Factory<IStartupService> appMeta;
    Factory<IInstaller> assistantCallbacks;
    Factory<ICrashLogger> crashLogger;
    Factory<IPackageInfo> packageInfo;
    Factory<IStartupService> knowledgeCache;
    Factory<IHttpClientSetup> httpClient;
    Factory<IStartupService> linkDeviceStore;
    Factory<IStartupService> upgradeService;
    Factory<IStartupService> noteViewerRegistry;
    Factory<IStartupService> syncTaskMediator;
    Factory<IRouteTables> routeTables;
    Factory<IInstaller> windowChannel;
    Factory<IApplicationUi> application;
    Factory<IInstaller> fileDropHandler;
    Factory<IFileAssociations> fileAssociations;
    Factory<IInstaller> shellRegistrations;
    Factory<ISignInState> signInState;

    // Told the number of each step as it begins ("step 8"), then "end" or "failed"; tests
    // record the order.
    std::function<void(const QString&)> journal;
};

}  // namespace iw::shell
