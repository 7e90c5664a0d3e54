/*
 * Reads the layers of a note page and picks the current one from the trimmed list, not from the
 * raw one.
 */
#include <plugin_note/domain/usecases/get_note_page_layers_usecase.h>

#include <plugin_note/domain/utils/note_utils.h>

namespace iw::note {

QCoro::Task<GetNotePageLayersResponse> GetNotePageLayersUseCase::call(GetNotePageLayersParams params) {
    const std::optional<QList<LayerData>> read = co_await repository().getNotePageLayers(params.notePath, params.pageNum);
    GetNotePageLayersResponse response;
    response.layerList = NoteUtils::trimLayerData(read);
    const QVariantMap current = NoteUtils::getCurrentLayerId(response.layerList);
    // A key missing from the map gives id 0 and an empty name.
    response.currentLayerId = current.value(QStringLiteral("id")).toLongLong();
    response.currentLayerName = current.value(QStringLiteral("name")).toString();
    co_return response;
}

}  // namespace iw::note
