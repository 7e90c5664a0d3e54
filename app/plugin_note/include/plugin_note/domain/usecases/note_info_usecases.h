#pragma once
// The small use cases around a note file: its base information, its page count and the
// removal of its cache folders.

#include <plugin_note/domain/usecases/base/usecase.h>

#include <QString>

namespace iw::note {

class GetNoteBaseInfoUserCase : public NoteBaseUseCase<Result<BaseNoteInfo>, QString> {
public:
    using NoteBaseUseCase::NoteBaseUseCase;
    QCoro::Task<Result<BaseNoteInfo>> call(QString notePath) override { return repository().getBaseNoteInfo(notePath); }
};

// -1 without a non-empty file at the path (the library is not asked), else the page count.
class GetNoteTotalPageNumUseCase : public UseCase<int, QString> {
public:
    explicit GetNoteTotalPageNumUseCase(std::shared_ptr<NoteRepository> repository)
        : noteRepository_(std::move(repository)) {}
    QCoro::Task<int> call(QString notePath) override;

private:
    std::shared_ptr<NoteRepository> noteRepository_;
};

struct ClearNoteCacheParams {
    QString thumbnailsDir;
    QString titlePngDir;
};

// Deletes both folders with their contents and answers true. Only folders inside the note data
// folder (Global::noteDataPath(), after "\" is read as "/" and the path normalised) are
// deleted; any other is logged and left.
class ClearNoteCacheUseCase : public UseCase<bool, ClearNoteCacheParams> {
public:
    QCoro::Task<bool> call(ClearNoteCacheParams params) override;
};

}  // namespace iw::note
