/*
 * Both use cases cancel a file update through the repository; the verifying one holds an upgrade
 * use case and passes its cancel on to it.
 */
#include <plugin_note/domain/usecases/upgrade_note_usecases.h>

#include <utility>

namespace iw::note {

UpgradeNoteUseCase::UpgradeNoteUseCase(std::shared_ptr<NoteRepository> repository)
    : repository_(std::move(repository)) {}

void UpgradeNoteUseCase::cancel() { repository_->cancelUpdateFile(); }

VerifyUpgradeNoteUseCase::VerifyUpgradeNoteUseCase(std::shared_ptr<NoteRepository> repository)
    : upgrade_(std::move(repository)) {}

void VerifyUpgradeNoteUseCase::cancel() { upgrade_.cancel(); }

}  // namespace iw::note
