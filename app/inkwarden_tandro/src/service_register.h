#pragma once
// The shell's registrations in the named-callback registry, made once at the end of start-up
// (initRegist): first the three service objects (the file browser's MobileNote, SyncFileImpl,
// the to-do package's ToDoService), then the shell's callbacks in their fixed order, through
// which the packages below reach home, the adapter dialog, the file opener, the sync around a
// change of the sync folder and the knowledge base. UI thread only.

#include "inkwarden_tandro/startup_services.h"
#include "knowledge_base/knowledge_callbacks.h"
#include "lib_base/console.h"
#include "lib_base/file_open_services.h"
#include "plugin_note/domain/usecases/check_link_usecase.h"
#include "ui/home/home_neighbours.h"

#include <functional>
#include <memory>

namespace iw::shell {

class SyncOverlayBridge;

struct ShellCallbackNeighbours {
    std::shared_ptr<SyncManager> syncManager;
    std::shared_ptr<KnowledgeSyncManager> knowledgeSync;
    std::shared_ptr<FileOpener> fileOpener;
    std::shared_ptr<knowledge_base::KnowledgeDocuments> knowledgeDocuments;
    std::shared_ptr<knowledge_base::KnowledgeDetail> knowledgeDetail;
    // The note viewer's link check over its note repository, made for each call.
    std::function<std::shared_ptr<note::CheckLinkUseCase>()> checkLinkUseCase;
    SyncOverlayBridge* overlayBridge = nullptr;
    // The console lines of the callbacks (standard output when empty).
    ConsolePrinter print;
};

// The sync file service: a full file sync through the registered sync-status service.
class SyncFileImpl final : public ISyncFileService {
public:
    QCoro::Task<> startFileSync() override;
};

void initRegist(ShellCallbackNeighbours neighbours);

// Start-up's installer of the shell's registrations.
class ServiceRegister final : public IInstaller {
public:
    explicit ServiceRegister(ShellCallbackNeighbours neighbours) : neighbours_(std::move(neighbours)) {}
    void install() override { initRegist(neighbours_); }

private:
    ShellCallbackNeighbours neighbours_;
};

}  // namespace iw::shell
