#pragma once
// The note upgrade as the exports hold it: only ever cancelled here. Cancelling asks the
// library to stop the upgrade of this window's context and never waits for it.

#include <plugin_note/domain/usecases/base/usecase.h>

#include <memory>

namespace iw::note {

class UpgradeNoteUseCase {
public:
    explicit UpgradeNoteUseCase(std::shared_ptr<NoteRepository> repository);
    void cancel();

private:
    std::shared_ptr<NoteRepository> repository_;
};

class VerifyUpgradeNoteUseCase {
public:
    explicit VerifyUpgradeNoteUseCase(std::shared_ptr<NoteRepository> repository);
    void cancel();

private:
    UpgradeNoteUseCase upgrade_;
};

}  // namespace iw::note
