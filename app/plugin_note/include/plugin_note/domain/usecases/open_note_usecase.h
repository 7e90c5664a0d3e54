#pragma once
// Opening a note: the file must exist, its version must be one this system reads, the library
// must accept it; then its base information is read, the page cache is prepared for it and the
// page to show is loaded with all its layers. Every refusal is an OpenNoteFailure with a
// translated text (an empty or unreadable file is damaged, only a missing one "does not exist");
// an error while reading the version or opening the note gives "txt_open_failed". Each refusal
// writes one log line with the file's name, not its folders, and the cause.

#include <plugin_note/domain/entities/base_note_info.h>
#include <plugin_note/domain/entities/page_style_info.h>
#include <plugin_note/domain/usecases/get_layer_images_usecase.h>
#include <plugin_note/domain/usecases/note_info_usecases.h>

#include <QVariantMap>

#include <optional>

namespace iw::note {

struct OpenNoteParams {
    std::optional<QString> notePath;
    std::optional<int> pageNum;  // 1-based; outside the note (or none) opens page 1
    std::optional<QString> sourcePath;
};

struct OpenNoteResponse {
    QString notePath;
    QString sourcePath;  // the given one when not empty, else the note path
    BaseNoteInfo baseNoteInfo;
    PageStyleInfo pageStyleInfo;
    QList<LayerData> layerList;
    std::shared_ptr<LayerImageList> layerImageList;
    QVariantMap currentLayer;  // "id" and "name"
};

class OpenNoteUseCase : public NoteBaseUseCase<Result<OpenNoteResponse>, OpenNoteParams> {
public:
    // The newest version text that is too old to open.
    static constexpr const char* lastTooOldVersion = "IW_FILE_VER_20200008";

    explicit OpenNoteUseCase(std::shared_ptr<NoteRepository> repository);

    QCoro::Task<Result<OpenNoteResponse>> call(OpenNoteParams params) override;
    // True when the file's first four bytes read "IW_F" (the legacy format).
    static bool isOldVersion(const QString& notePath);

private:
    // The open without its log line; a refusal sets cause.
    QCoro::Task<Result<OpenNoteResponse>> checkedOpen(OpenNoteParams params, QString& cause);
    QCoro::Task<Result<OpenNoteResponse>> openNote(QString notePath, std::optional<int> pageNum, QString sourcePath,
                                                   QString& cause);

    GetNoteBaseInfoUserCase getNoteBaseInfoUserCase_;
    GetLayerImagesUseCase getLayerImagesUseCase_;
};

}  // namespace iw::note
