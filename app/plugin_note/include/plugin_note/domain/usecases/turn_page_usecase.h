#pragma once
// Turning to another page of the open note: its layers, whether its style is the shown page's
// (then the background record on screen stays), its images through the page cache into the
// caller's list, and the page recorded as the note's last one (not awaited). Errors of the
// layer read and the style comparison reach the caller as errors.

#include <plugin_note/domain/db_repository.h>
#include <plugin_note/domain/usecases/get_layer_images_usecase.h>

namespace iw::note {

struct TurnPageParams {
    QString notePath;
    QString backUpNotePath;
    int destPageNum = 0;
    int currentPageNum = 0;
    int totalPageNum = 0;
    std::shared_ptr<LayerImageList> layerImageList = std::make_shared<LayerImageList>();  // filled in place
    double ratio = 1.0;
};

struct TurnPageResponse {
    int pageNum = 0;
    std::int64_t currentLayerId = 0;
    QString currentLayerName;
    int totalPageNum = 0;
    QList<LayerData> layerList;
};

class TurnPageUseCase : public NoteBaseUseCase<Result<TurnPageResponse>, TurnPageParams> {
public:
    TurnPageUseCase(std::shared_ptr<NoteRepository> notes, std::shared_ptr<DBRepository> database);

    QCoro::Task<Result<TurnPageResponse>> call(TurnPageParams params) override;

private:
    std::shared_ptr<DBRepository> database_;
    GetLayerImagesUseCase layerImages_;
};

}  // namespace iw::note
