#pragma once
// Sharing exported pages: the use case exists with its dispatch and its cancel, but nothing in
// the system builds share parameters, so every call answers the failure "no the export Type".

#include <plugin_note/domain/failure.h>
#include <plugin_note/domain/usecases/base/usecase.h>
#include <plugin_note/domain/usecases/export_note_png_usecase.h>

#include <memory>

namespace iw::note {

// No kind of share is defined.
struct ShareNoteFileParams {};

class ShareNoteFileUseCase : public NoteBaseUseCase<Result<bool>, ShareNoteFileParams> {
public:
    explicit ShareNoteFileUseCase(std::shared_ptr<NoteRepository> repository,
                                  std::shared_ptr<ExportNotePNGUseCase> sharing = nullptr)
        : NoteBaseUseCase(std::move(repository)), sharing_(std::move(sharing)) {}

    QCoro::Task<Result<bool>> call(ShareNoteFileParams) override {
        co_return Result<bool>::failure(Failure(QStringLiteral("no the export Type")));
    }
    void cancel() {
        if (sharing_) sharing_->cancel();
    }

private:
    std::shared_ptr<ExportNotePNGUseCase> sharing_;
};

}  // namespace iw::note
