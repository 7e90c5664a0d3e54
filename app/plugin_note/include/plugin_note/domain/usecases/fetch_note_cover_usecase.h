#pragma once
// A note's cover for the file browser: the cover the library keeps in the note, moved to the
// asked path; else a thumbnail of the asked page (from the note's upgraded copy when the note
// database names an existing one). Never fails: every refusal or error answers "".

#include <plugin_note/domain/db_repository.h>
#include <plugin_note/domain/repositories.h>
#include <plugin_note/domain/usecases/base/usecase.h>

#include <QString>

#include <memory>

namespace iw::note {

struct FetchNoteCoverParams {
    QString notePath;
    int pageNum = 1;
    QString coverPath;  // the image to produce; its folder is where the library writes
    int height = 0;     // the width is always coverWidth
};

class FetchNoteCoverUseCase : public UseCase<QString, FetchNoteCoverParams> {
public:
    static constexpr int coverWidth = 240;

    // The repositories of the data layer's registry.
    FetchNoteCoverUseCase();
    FetchNoteCoverUseCase(std::shared_ptr<NoteRepository> notes, std::shared_ptr<DBRepository> database);

    QCoro::Task<QString> call(FetchNoteCoverParams params) override;
    // The rendered page thumbnail's path, or "".
    QCoro::Task<QString> getFinalPageImage(FetchNoteCoverParams params);

private:
    QCoro::Task<QString> cover(FetchNoteCoverParams params);

    std::shared_ptr<NoteRepository> noteRepository_;
    std::shared_ptr<DBRepository> dbRepository_;
};

}  // namespace iw::note
