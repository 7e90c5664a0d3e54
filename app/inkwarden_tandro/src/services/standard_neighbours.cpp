/*
 * Assembles the two bundles of services that the home controller and the shell's callbacks work
 * with. Both take the file sync manager, the file opener and the overlay bridge from process-wide
 * objects, so they act on the same ones. Entries given as functions do their work only when
 * called; the others are made or fetched while the bundle is built.
 */
#include "services/standard_neighbours.h"

#include "lib_base/translation.h"
#include "new_sync/auto_sync_wake.h"
#include "plugin_note/injection.h"
#include "services/calendar_todo_merge.h"
#include "services/cloud_bind_status_query.h"
#include "services/file_browser_opener.h"
#include "services/knowledge_store_services.h"
#include "services/note_package_library.h"
#include "services/stored_tablet_link.h"
#include "sync/file_sync_manager.h"
#include "sync/file_sync_status_service.h"
#include "sync/knowledge_sync_adapter.h"
#include "sync/push_socket_service.h"
#include "sync/sync_overlay_bridge.h"

#include <QCoreApplication>

namespace iw::shell {
namespace {

// The sync services of the process: the home controller and the shell's callbacks share them.
std::shared_ptr<SyncManager> processSyncManager() {
    // The adapter around the file sync's singleton is made once, at the first call. A second
    // adapter would split whatever state it holds between the two bundles.
    static const auto manager = std::make_shared<FileSyncManager>(file_sync::SyncManager::instance());
    return manager;
}

}  // namespace

std::shared_ptr<note::CheckLinkUseCase> standardCheckLinkUseCase() {
    // The repository is looked up at each call and not kept, so the note data layer must have
    // registered it by the time a link is checked, not earlier.
    return std::make_shared<note::CheckLinkUseCase>(note::injection::locator().find<note::NoteRepository>());
}

ShellCallbackNeighbours standardShellCallbackNeighbours() {
    // checkLinkUseCase receives the function itself, not its result, so building this bundle does
    // not touch the note repository.
    return ShellCallbackNeighbours{
        .syncManager = processSyncManager(),
        .knowledgeSync = processKnowledgeSync(),
        .fileOpener = standardFileOpener(),
        .knowledgeDocuments = knowledge_base::storeKnowledgeDocuments(),
        .knowledgeDetail = knowledge_base::panelKnowledgeDetail(),
        .checkLinkUseCase = standardCheckLinkUseCase,
        .overlayBridge = &SyncOverlayBridge::instance(),
        .print = {},
    };
}

HomeNeighbours standardHomeNeighbours() {
    // Each status service is a new object, but all of them wrap the one shared sync manager.
    return HomeNeighbours{
        .syncStatusService = [] { return std::make_shared<FileSyncStatusService>(processSyncManager()); },
        .socketManagerService = [] { return std::make_shared<PushSocketService>(); },
        .installWakeHandler = [](std::function<void()> handler) { file_sync::registerAutoSyncWakeHandler(std::move(handler)); },
        .syncManager = processSyncManager(),
        .knowledgeSync = processKnowledgeSync(),
        .documentWatcher = processDocumentFileWatcher(),
        .knowledgeStore = processKnowledgeStore(),
        .todoMerge = std::make_shared<CalendarTodoMerge>(),
        .tabletLink = std::make_shared<StoredTabletLink>(),
        .bindStatusQuery = std::make_shared<CloudBindStatusQuery>(),
        .noteLibrary = std::make_shared<NotePackageLibrary>(),
        .fileOpener = standardFileOpener(),
        .overlayBridge = &SyncOverlayBridge::instance(),
        // The event loop ends with the code; the program returns it from main.
        .exitProcess = [](int code) { QCoreApplication::exit(code); },
    };
}

}  // namespace iw::shell
