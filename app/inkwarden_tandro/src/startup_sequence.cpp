#include "startup_sequence.h"

#include "inkwarden_tandro/main_com.h"
#include "core/app_paths.h"
#include "core/clock.h"
#include "lib_base/guarded_context.h"
#include "lib_base/native_library_folder.h"
#include "core/iw_error.h"

using namespace std::chrono_literals;

namespace iw::shell {
namespace {

constexpr auto kFirstFrameDeadline = 5s;
constexpr auto kDeferredFileTasksDelay = 1s;

QCoro::Task<> registerAssociationThenClearThumbnails(std::shared_ptr<IFileAssociations> associations) {
    co_await associations->registerNoteAssociation();
    co_await associations->clearThumbnails();
}

}  // namespace

StartupSequence::StartupSequence(StartupServices services) : services_(std::move(services)) {}

void StartupSequence::step(int number) { note(QStringLiteral("step %1").arg(number)); }

void StartupSequence::note(const QString& entry) {
    if (services_.journal) services_.journal(entry);
}

QCoro::Task<> StartupSequence::run(QStringList arguments) {
    try {
        co_await body(std::move(arguments));
        note(QStringLiteral("end"));
    } catch (...) {
        note(QStringLiteral("failed"));
        const std::exception_ptr error = std::current_exception();
        ALog(QStringLiteral("main init FAILED before/during startup: ") + errorText(error) + QLatin1Char('\n') +
                 errorTrace(error).join(QLatin1Char('\n')),
             ALogMode::error);
        throw;
    }
}

QCoro::Task<> StartupSequence::body(QStringList arguments) {
    step(1);  // the UI bindings are the QApplication the host made
    installALogAsLogSink();
    step(2);
    for (int i = 0; i < arguments.size(); ++i)
        ALog(QStringLiteral(" main()%1 %2").arg(i).arg(arguments[i]), ALogMode::info);
    step(3);
    _mainPhase(QStringLiteral("begin"));

    step(4);
    applyConfiguredNativeLibraryFolder();
    co_await services_.textCodec()->init();
    _mainPhase(QStringLiteral("textCodec ready"));

    step(5);  // error hooks: GuardedApplication::notify, guarded page building, startDetached

    step(6);
    windowManager_ = services_.windowManager();
    try {
        co_await windowManager_->ensureInitialized();
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        ALog(QStringLiteral("main windowManager init failed: ") + errorText(error) + QLatin1Char('\n') +
                 errorTrace(error).join(QLatin1Char('\n')),
             ALogMode::error);
    }
    _mainPhase(QStringLiteral("windowManager ready"));

    step(7);
    services_.objectStorageLog()->routeLogTo(aLogSink(ALogMode::debug));

    step(8);
    co_await initServices();
    _mainPhase(QStringLiteral("initServices done"));

    step(9);
    const std::unique_ptr<IPackageInfo> package = services_.packageInfo();
    ALog(QStringLiteral("app version: %1+%2").arg(package->version(), package->buildNumber()), ALogMode::info);

    step(10);
    co_await services_.knowledgeCache()->start();

    step(11);
    services_.httpClient()->extend(aLogSink(ALogMode::debug));

    step(12);
    co_await services_.linkDeviceStore()->start();

    step(13);
    co_await services_.upgradeService()->start();

    step(14);
    {
        // Not waited for; an error in the note viewer's registry set-up is dropped.
        auto dropErrors = [](std::unique_ptr<IStartupService> registry) -> QCoro::Task<> {
            try {
                co_await registry->start();
            } catch (...) {
            }
        };
        startDetached(dropErrors(services_.noteViewerRegistry()));
    }

    step(15);
    co_await services_.syncTaskMediator()->start();

    step(16);
    services_.routeTables()->appendFeedbackRoute();

    step(17);
    co_await windowManager_->setMinimumSize(800.0, 600.0);

    step(18);
    services_.windowChannel()->install();

    step(19);  // the app database was created with the services of step 8

    step(20);
    startUi(arguments);

    step(21);
    ALog(QStringLiteral("----------start main----------"), ALogMode::info);

    step(22);
    std::shared_ptr<IFileAssociations> associations = services_.fileAssociations();
    clock().singleShot(kDeferredFileTasksDelay, this, [associations] {
        startDetached(registerAssociationThenClearThumbnails(associations));
    });

    step(23);
    services_.shellRegistrations()->install();

    step(24);
    _mainPhase(QStringLiteral("initRegist done"));
}

QCoro::Task<> StartupSequence::initServices() {
    co_await services_.authStore()->start();
    co_await services_.settingsStore()->start();
    co_await services_.appDatabase()->start();
    co_await services_.syncDirectory()->start();
    co_await services_.appMeta()->start();
    services_.assistantCallbacks()->install();
    // The crash logger writes beside the application log; start-up never waits for it.
    startDetached(services_.crashLogger()->initialize(applicationSupportDir() + QStringLiteral("/log")));
}

void StartupSequence::startUi(const QStringList& arguments) {
    application_ = services_.application();
    if (!arguments.isEmpty() && arguments.first() == QStringLiteral("multi_window")) {
        ALog(QStringLiteral(" main() multi_window display"));
        if (arguments.size() < 3)
            throw IwError(QStringLiteral("multi_window needs a window id and a JSON text, got %1 argument(s)")
                              .arg(arguments.size()));
        bool isNumber = false;
        const int windowId = arguments[1].toInt(&isNumber);
        if (!isNumber) throw IwError(QStringLiteral("multi_window id is not an integer: ") + arguments[1]);
        application_->runSecondary(windowId, arguments[2]);
        return;
    }
    ALog(QStringLiteral("main run initialRoute=/ platform=linux"));
    _mainPhase(QStringLiteral("runApp before"));
    application_->runMain(arguments);
    _mainPhase(QStringLiteral("runApp after"));
    firstFrameDrawn_ = false;
    signInState_ = services_.signInState();
    QPointer<StartupSequence> self(this);
    application_->afterNextFrame([self] {
        if (self) self->onFirstFrame();
    });
    clock().singleShot(kFirstFrameDeadline, this, [this] { checkFirstFrame(); });
    services_.fileDropHandler()->install();
}

void StartupSequence::onFirstFrame() {
    firstFrameDrawn_ = true;
    try {
        auto flag = [](bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); };
        ALog(QStringLiteral("main first frame route=") + application_->currentRoute() +
                 QStringLiteral(" isLogin=") + flag(signInState_->isLogin()) + QStringLiteral(" isDialogOpen=") +
                 flag(application_->isDialogOpen()),
             ALogMode::info);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        ALog(QStringLiteral("main first frame log failed: ") + errorText(error) + QLatin1Char('\n') +
                 errorTrace(error).join(QLatin1Char('\n')),
             ALogMode::error);
    }
}

void StartupSequence::checkFirstFrame() {
    if (firstFrameDrawn_) return;
    ALog(QStringLiteral("main no first frame within 5 s of starting the UI: "
                        "a possible hang before or during the first paint"),
         ALogMode::error);
}

}  // namespace iw::shell
