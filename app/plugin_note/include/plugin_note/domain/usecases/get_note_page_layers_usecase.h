#pragma once
// A page's layers, trimmed, with the current layer chosen. Errors of the layer read reach the
// caller as errors.

#include <plugin_note/domain/usecases/base/usecase.h>

#include <QList>
#include <QString>

namespace iw::note {

struct GetNotePageLayersParams {
    QString notePath;
    int pageNum = 0;
};

struct GetNotePageLayersResponse {
    QList<LayerData> layerList;
    std::int64_t currentLayerId = 0;
    QString currentLayerName;
};

class GetNotePageLayersUseCase : public NoteBaseUseCase<GetNotePageLayersResponse, GetNotePageLayersParams> {
public:
    using NoteBaseUseCase::NoteBaseUseCase;
    QCoro::Task<GetNotePageLayersResponse> call(GetNotePageLayersParams params) override;
};

}  // namespace iw::note
