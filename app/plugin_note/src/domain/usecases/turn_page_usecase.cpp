/*
 * Turns to another page of an open note: it reads the destination's layers, compares the two
 * pages' styles, has the images loaded and answers with the new page's state. The page is then
 * recorded in the database as the note's final page, apart from the answer, so neither a slow nor
 * a failed record affects the turn.
 */
#include <plugin_note/domain/usecases/turn_page_usecase.h>

#include <plugin_note/domain/usecases/get_note_page_layers_usecase.h>

#include <core/iw_error.h>
#include <lib_base/alog.h>
#include <lib_base/guarded_context.h>

namespace iw::note {
namespace {

// The turn has succeeded already: a failed record is only logged.
QCoro::Task<> recordQuietly(QCoro::Task<> recording) {
    try {
        // Awaited inside the try, so that an exception of the recording ends in the log and does
        // not leave the detached task.
        co_await std::move(recording);
    } catch (...) {
        ALog(QStringLiteral("saveFinalNotePage failed: ") + errorText(std::current_exception()));
    }
}

}  // namespace

TurnPageUseCase::TurnPageUseCase(std::shared_ptr<NoteRepository> notes, std::shared_ptr<DBRepository> database)
    : NoteBaseUseCase(notes), database_(std::move(database)), layerImages_(notes) {}

QCoro::Task<Result<TurnPageResponse>> TurnPageUseCase::call(TurnPageParams params) {
    const std::shared_ptr<DBRepository> database = database_;
    GetLayerImagesUseCase layerImages = layerImages_;
    GetNotePageLayersUseCase layers(sharedRepository());
    GetNotePageLayersParams asked;
    asked.notePath = params.notePath;
    asked.pageNum = params.destPageNum;
    const GetNotePageLayersResponse target = co_await layers.call(asked);
    // Compares the page being left with the destination; the request takes the opposite, as
    // isStyleChanged.
    const bool sameStyle = co_await repository().compareStyle(params.notePath, params.currentPageNum, params.destPageNum);

    auto request = std::make_shared<GetLayerImagesParams>();
    request->notePath = params.notePath;
    request->backUpNotePath = params.backUpNotePath;
    request->pageNum = params.destPageNum;
    request->layerId = GetLayerImagesParams::allLayers;
    request->layerImageList = params.layerImageList;
    request->layerList = target.layerList;
    request->isStyleChanged = !sameStyle;
    request->ratio = 1.0;
    const Result<QString> loaded = co_await layerImages.call(request);
    // Returns before the recording starts, so a page whose images did not load is not saved as the
    // final one.
    if (loaded.isFailure()) co_return Result<TurnPageResponse>::failure(loaded.failureRef());

    TurnPageResponse response;
    response.pageNum = params.destPageNum;
    response.currentLayerId = target.currentLayerId;
    response.currentLayerName = target.currentLayerName;
    // Handed through from the caller; the count is not read from the file again.
    response.totalPageNum = params.totalPageNum;
    response.layerList = target.layerList;
    // Not awaited: the response goes out without waiting for the database.
    startDetached(recordQuietly(database->saveFinalNotePage(params.notePath, params.destPageNum)));
    co_return Result<TurnPageResponse>::value(response);
}

}  // namespace iw::note
