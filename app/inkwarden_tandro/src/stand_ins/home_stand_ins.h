#pragma once
// Stand-ins of the home controller's neighbours whose packages are not built yet: each does the
// least the home controller needs (sync services that keep their state, no tablets, a bound
// account). The file opener is the file browser's (services/file_browser_opener.h).

#include "service_register.h"
#include "services/file_browser_opener.h"
#include "ui/home/home_neighbours.h"

namespace iw::shell {

HomeNeighbours standardHomeNeighbours();
// The shell's callbacks over the same process-wide services as the home controller.
ShellCallbackNeighbours standardShellCallbackNeighbours();
// The note viewer's link check over the note repository of this window's data layer.
std::shared_ptr<note::CheckLinkUseCase> standardCheckLinkUseCase();

class KnowledgeSyncManagerStandIn final : public KnowledgeSyncManager {
public:
    bool isInitialized() const override { return initialized_; }
    void init() override { initialized_ = true; }
    QCoro::Task<> reinitialize() override;
    QCoro::Task<> stopSync() override { co_return; }
    QCoro::Task<> startFullSync() override { co_return; }
    void dispose() override { initialized_ = false; }
    KnowledgeSyncMessage lastMessage() const override { return {}; }
    std::optional<QString> statusText() const override { return std::nullopt; }

private:
    bool initialized_ = false;
};

}  // namespace iw::shell
