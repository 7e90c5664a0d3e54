#pragma once
// Renders one page of a note into a PNG file of a given size; true when it was written.

#include <plugin_note/domain/usecases/base/usecase.h>

#include <QString>

namespace iw::note {

struct GenerateThumbnailsParams {
    QString notePath;
    int pageNum = 1;  // 1-based
    QString savePath;
    int width = 0;
    int height = 0;
};

class GenerateThumbnailsUseCase : public NoteBaseUseCase<bool, GenerateThumbnailsParams> {
public:
    using NoteBaseUseCase::NoteBaseUseCase;

    QCoro::Task<bool> call(GenerateThumbnailsParams params) override {
        return repository().generateThumbnails(params.notePath, params.pageNum, params.savePath, params.width,
                                               params.height);
    }
};

}  // namespace iw::note
