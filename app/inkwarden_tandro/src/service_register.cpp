/*
 * Connects the packages below the shell to the shell's own functions through
 * FileOpenServiceFactory, where handlers are registered under string names. initRegist sets the
 * three service objects and then registers the callbacks in two groups. Arguments arrive as
 * QVariant, so several handlers check the stored type first and answer with an empty result when
 * it is not the one they expect. Handlers either return a task or value to the caller or start the
 * work detached, in which case the caller learns nothing of its end.
 */
#include "service_register.h"

#include "adapter/adapter_dialog.h"
#include "calendar/todo_service.h"
#include "core/clock.h"
#include "file_explorer/file_browser.h"
#include "file_explorer/file_entity.h"
#include "file_explorer/mobile_note.h"
#include "lib_base/alog.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/file_open_service_factory.h"
#include "lib_base/guarded_context.h"
#include "lib_base/local_paths.h"
#include "lib_base/sync_directory/path_rules.h"
#include "lib_base/translation.h"
#include "lib_base/ui/toast_util.h"
#include "link_check.h"
#include "new_sync/utils/sync_errors.h"
#include "navigation/navigator.h"
#include "navigation/navigator_ids.h"
#include "share/share_file_dialog.h"
#include "sync/sync_directory_callbacks.h"
#include "sync/sync_status_service.h"
#include "ui/home/home_actions.h"
#include "ui/home/home_logic.h"

#include <QFileInfo>
#include <QUrl>
#include <QUrlQuery>

using namespace std::chrono_literals;

namespace iw::shell {
namespace {

using db::KnowledgeData;
using knowledge_base::KnowledgeDetailKey;

// Looked up at each use because the top page changes; nullptr while no main navigator exists.
QWidget* navigationContext() {
    Navigator* navigator = Navigator::withId(kMainNavigatorId);
    return navigator ? navigator->currentPage() : nullptr;
}

// Tests the stored type, not whether it converts: a number 5 would give "5" through toString but
// is refused here.
bool isText(const QVariant& value) { return value.typeId() == QMetaType::QString; }

// Drops the adapter's value, which leaves a plain task for startDetached. The route is taken by
// value because the coroutine can outlive the caller's string.
QCoro::Task<> openAdapterUnawaited(QString route) {
    QCoro::Task<QVariant> opened = openAdapter(std::move(route));
    co_await std::move(opened);
}

// Takes the earlier route out first, waits 100 ms and only then asks for the context, so the
// detail opens over the page that is on top after the removal. The shared pointer keeps the detail
// alive through the wait.
QCoro::Task<QVariant> openKnowledgeDetail(std::shared_ptr<knowledge_base::KnowledgeDetail> detail, KnowledgeDetailKey key,
                                          ConsolePrinter print) {
    removeRoute(print);
    co_await clock().sleep(100ms);
    QCoro::Task<QVariant> shown = detail->openKnowledgeDetail(navigationContext(), std::move(key));
    co_return co_await std::move(shown);
}

// A cloud file ("inkwarden://cloud.file/...") opens through its local copy; without one the
// user is told it is gone. An address that leaves the sync folder opens nothing.
QCoro::Task<> openCloudFile(std::shared_ptr<FileOpener> opener, QUrl address) {
    // The page is read before the query is cleared below. "?page=12" gives 12; "?page=x", a number
    // too large for int or no page at all gives none.
    const QUrlQuery query(address);
    bool isNumber = false;
    const int page = query.queryItemValue(QStringLiteral("page")).toInt(&isNumber);
    const std::optional<int> pageNum = isNumber ? std::optional<int>(page) : std::nullopt;
    // The entity is made from the bare address, so the page number cannot become part of the
    // file's path.
    address.setQuery(QString());
    if (address.scheme() != QStringLiteral("inkwarden")) co_return;
    const file_explorer::FileEntity entity = file_explorer::FileEntity::fromUri(address);
    if (entity.kind() != file_explorer::EntityKind::cloudFile) co_return;
    QString local;
    // getLocalFile throws when it refuses the address; caught here, that ends in a log line and no
    // message to the user.
    try {
        local = entity.getLocalFile();
    } catch (const file_sync::SyncException& refused) {
        ALog(QStringLiteral("openFile refused ") + QString::fromUtf8(refused.what()), ALogMode::warning);
        co_return;
    }
    // isFile is false for a folder as well as for a missing path, so both end in the message.
    if (!QFileInfo(local).isFile()) {
        ui::toast_util::showToast(iw::tr(QStringLiteral("file_explorer_download_file_not_exists")));
        co_return;
    }
    QCoro::Task<> opened = opener->openFile(local, pageNum);
    co_await std::move(opened);
}

// Gives a task without a value the QVariant form that CallbackResult is built from here; the
// caller receives a null QVariant once the work is done.
QCoro::Task<QVariant> withoutValue(QCoro::Task<> task) {
    co_await std::move(task);
    co_return QVariant();
}

// A path that is not a string gives an empty list rather than null, the same answer as a book
// without entries.
QCoro::Task<QVariant> knowledgeByPath(std::shared_ptr<knowledge_base::KnowledgeDocuments> documents, QVariant path) {
    QVariantList entries;
    if (!isText(path)) co_return entries;
    QCoro::Task<std::vector<KnowledgeData>> read = documents->getKnowledgeByBook(path.toString());
    const std::vector<KnowledgeData> found = co_await std::move(read);
    for (const KnowledgeData& entry : found) entries << QVariant::fromValue(entry);
    co_return entries;
}

// Needs a map whose three values are all strings. A missing key yields an invalid QVariant, so
// isText refuses it like a wrong type: content and path without meta create nothing and return
// null. Empty strings pass. The order of keys matches the parameters of
// createKnowledgeFromDocument, which are read by index.
QCoro::Task<QVariant> createKnowledge(std::shared_ptr<knowledge_base::KnowledgeDocuments> documents, QVariant argument) {
    const QVariantMap map = argument.toMap();
    const QStringList keys{QStringLiteral("content"), QStringLiteral("path"), QStringLiteral("meta")};
    const bool complete = argument.typeId() == QMetaType::QVariantMap &&
                          std::all_of(keys.begin(), keys.end(), [&](const QString& key) { return isText(map.value(key)); });
    if (!complete) co_return QVariant();
    QCoro::Task<std::optional<KnowledgeData>> created = documents->createKnowledgeFromDocument(
        map.value(keys[0]).toString(), map.value(keys[1]).toString(), map.value(keys[2]).toString());
    const std::optional<KnowledgeData> entry = co_await std::move(created);
    // Null also when the documents created no entry, so the caller cannot tell that from a bad
    // argument.
    co_return entry ? QVariant::fromValue(*entry) : QVariant();
}

// The handlers run long after this call, when the neighbours passed in are gone, so each one
// captures copies of the members it needs and never the reference n.
void registerHomeAndSyncCallbacks(const ShellCallbackNeighbours& n, const ConsolePrinter& print) {
    auto& factory = FileOpenServiceFactory::instance();
    factory.registerCallback(QStringLiteral("openFileHandler"), [](QVariant path) { startDetached(openFileHandler(path.toString())); });
    factory.registerCallback(QStringLiteral("backToHome"), [] { return backToHome(); });
    factory.registerCallback(QStringLiteral("isFileSyncRunning"), [sync = n.syncManager] { return sync->isFileSyncRunning(); });
    factory.registerCallback(QStringLiteral("prepareSyncDirectoryMigration"), [sync = n.syncManager, knowledge = n.knowledgeSync] {
        return prepareSyncDirectoryMigration(sync, knowledge);
    });
    factory.registerCallback(QStringLiteral("finishSyncDirectoryMigration"), [bridge = n.overlayBridge, sync = n.syncManager] {
        return finishSyncDirectoryMigration(bridge, sync);
    });
    factory.registerCallback(QStringLiteral("requestFileSyncAfterDirectoryReady"),
                             [sync = n.syncManager] { resumeFileSyncAfterDirectoryIfNeeded(sync); });
    factory.registerCallback(QStringLiteral("refreshSyncOverlayRoot"), [bridge = n.overlayBridge] { return refreshSyncOverlayRoot(bridge); });
    factory.registerCallback(QStringLiteral("updateTab"), [print](QVariant index) {
        print(QStringLiteral("updateTab : ") + index.toString());
        auto& registry = DependencyRegistry::instance();
        // Before the home page's logic is registered the request is printed and dropped. An index
        // that is not a number converts to 0 and so selects tab 0.
        if (registry.isRegistered<HomeLogic>()) registry.find<HomeLogic>()->updateTabIndex(index.toInt());
    });
    factory.registerCallback(QStringLiteral("toImport"), [](QVariant path) { startDetached(toImport({path.toString()})); });
    factory.registerCallback(QStringLiteral("toTransfer"), [](QVariant path) { startDetached(toTransfer({path.toString()})); });
    factory.registerCallback(QStringLiteral("openAdapter"), [](QVariant route) { return openAdapter(route.toString()); });
    // Returns at once; the login opens a second later, detached.
    factory.registerCallback(QStringLiteral("delayToLogin"), [] {
        clock().singleShot(1s, nullptr, [] { startDetached(openAdapterUnawaited(QStringLiteral("/login"))); });
    });
    factory.registerCallback(QStringLiteral("openFilePath"), [](QVariant path) { return file_explorer::openFilePath(path.toString()); });
    // makeCheck is called for each request, not once at registration.
    factory.registerCallback(QStringLiteral("checkLinkUseCase"), [makeCheck = n.checkLinkUseCase, print](QVariant argument) {
        return checkLink(std::move(argument), makeCheck(), print);
    });
    // None (an empty address, or no address at all) opens nothing.
    factory.registerCallback(QStringLiteral("openFile"), [opener = n.fileOpener](QVariant address) -> CallbackResult {
        // An address passed as a string is not parsed; only a QVariant that holds a QUrl goes on.
        if (address.typeId() != QMetaType::QUrl || address.toUrl().isEmpty()) return {};
        return CallbackResult(withoutValue(openCloudFile(opener, address.toUrl())));
    });
    factory.registerCallback(QStringLiteral("startKnowledgeSync"), [knowledge = n.knowledgeSync] { startDetached(knowledge->startFullSync()); });
}

void registerKnowledgeCallbacks(const ShellCallbackNeighbours& n, const ConsolePrinter& print) {
    auto& factory = FileOpenServiceFactory::instance();
    factory.registerCallback(QStringLiteral("getKnowledgeByPath"), [documents = n.knowledgeDocuments](QVariant path) {
        return knowledgeByPath(documents, std::move(path));
    });
    // print is a capture and belongs to the lambda object, so it is used before the first
    // co_await; path is a parameter, which the coroutine frame keeps for the join afterwards.
    factory.registerCallback(QStringLiteral("isCloudFileExists"), [print](QVariant path) -> QCoro::Task<bool> {
        print(QStringLiteral("isCloudFileExists: ") + path.toString());
        QCoro::Task<QString> rooted = file_explorer::getRootPath();
        const QString root = co_await std::move(rooted);
        // True for a folder too, unlike the isFile test in openCloudFile.
        co_return QFileInfo::exists(platformPathRules().join(root, path.toString()));
    });
    factory.registerCallback(QStringLiteral("openKnowledgeDetail"), [detail = n.knowledgeDetail, print](QVariant entry) -> CallbackResult {
        if (entry.metaType() != QMetaType::fromType<KnowledgeData>()) return {};
        // The key carries the id alone here; openKnowledgeDetailByUniqueId fills the other half
        // and leaves the id empty.
        return CallbackResult(openKnowledgeDetail(detail, KnowledgeDetailKey{entry.value<KnowledgeData>().id, std::nullopt}, print));
    });
    factory.registerCallback(QStringLiteral("createKnowledge"), [documents = n.knowledgeDocuments](QVariant argument) {
        return createKnowledge(documents, std::move(argument));
    });
    factory.registerCallback(QStringLiteral("deleteKnowledge"), [documents = n.knowledgeDocuments](QVariant id) {
        return documents->deleteKnowledgeFromDocument(id.toLongLong());
    });
    factory.registerCallback(QStringLiteral("openKnowledgeDetailByUniqueId"), [detail = n.knowledgeDetail, print](QVariant id) -> CallbackResult {
        if (!isText(id)) return {};
        return CallbackResult(openKnowledgeDetail(detail, KnowledgeDetailKey{std::nullopt, id.toString()}, print));
    });
}

}  // namespace

// Looks the service up at each call, so SyncStatusService has to be registered by the time a sync
// starts, not when this object is made.
QCoro::Task<> SyncFileImpl::startFileSync() {
    QCoro::Task<> synced = DependencyRegistry::instance().find<SyncStatusService>()->startAllSync();
    co_await std::move(synced);
}

// Takes the neighbours by value; what must live on is copied into the service and the handlers
// before the parameter goes.
void initRegist(ShellCallbackNeighbours neighbours) {
    auto& factory = FileOpenServiceFactory::instance();
    factory.openService = std::make_shared<file_explorer::MobileNote>([opener = neighbours.fileOpener](QString path, std::optional<int> page) {
        return opener->openFile(std::move(path), page);
    });
    factory.syncFileService = std::make_shared<SyncFileImpl>();
    factory.todoService = std::make_shared<calendar::ToDoService>();
    // The handlers call print without testing it, so an empty printer is replaced here, before
    // they copy it.
    const ConsolePrinter print = neighbours.print ? neighbours.print : ConsolePrinter(printToStdout);
    registerHomeAndSyncCallbacks(neighbours, print);
    registerKnowledgeCallbacks(neighbours, print);
}

}  // namespace iw::shell
