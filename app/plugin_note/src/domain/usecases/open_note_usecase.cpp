#include <plugin_note/domain/usecases/open_note_usecase.h>

#include <plugin_note/common/utils/file_utils.h>
#include <plugin_note/domain/utils/note_utils.h>

#include <core/iw_error.h>
#include <lib_base/alog.h>
#include <lib_base/translation.h>

#include <QFile>

namespace iw::note {
namespace {

constexpr int newerThanLibrary = -2;
constexpr int unknownVersion = -1;

Result<OpenNoteResponse> refuse(const char* key) {
    return Result<OpenNoteResponse>::failure(OpenNoteFailure(tr(QString::fromLatin1(key))));
}

Result<OpenNoteResponse> refuseAfter(const char* key, const std::exception_ptr& error) {
    ALog(QStringLiteral("open note failed: ") + errorText(error));
    return refuse(key);
}

}  // namespace

OpenNoteUseCase::OpenNoteUseCase(std::shared_ptr<NoteRepository> repository)
    : NoteBaseUseCase(repository), getNoteBaseInfoUserCase_(repository), getLayerImagesUseCase_(repository) {}

bool OpenNoteUseCase::isOldVersion(const QString& notePath) {
    QFile file(notePath);
    if (!file.open(QIODevice::ReadOnly)) return false;
    return QString::fromLatin1(file.read(4)).contains(QLatin1String("IW_F"));
}

QCoro::Task<Result<OpenNoteResponse>> OpenNoteUseCase::call(OpenNoteParams params) {
    if (!params.notePath || !FileUtils::isFileExistsSync(*params.notePath)) co_return refuse("txt_note_file_doesnt_exist");
    const QString notePath = *params.notePath;
    const std::shared_ptr<NoteRepository> notes = sharedRepository();

    QString version;
    std::exception_ptr error;
    try {
        version = co_await notes->getNoteVersion(notePath);
    } catch (...) {
        error = std::current_exception();
    }
    if (error) co_return refuseAfter("txt_open_failed", error);
    if (version.isEmpty()) co_return refuse(isOldVersion(notePath) ? "txt_note_version_to_low_error" : "txt_note_error");
    if (version <= QLatin1String(lastTooOldVersion)) co_return refuse("txt_note_version_to_low_error");

    int check = unknownVersion;
    try {
        check = co_await notes->updateCheckNote(notePath);
        if (check != newerThanLibrary && check != unknownVersion) {
            const bool useful = co_await notes->verifyFileUseful(notePath);
            if (!useful) check = unknownVersion;
        }
    } catch (...) {
        error = std::current_exception();
    }
    if (error) co_return refuseAfter("txt_note_error", error);
    if (check == newerThanLibrary) co_return refuse("txt_app_version_to_low_error");
    if (check == unknownVersion) co_return refuse("txt_note_error");

    const QString sourcePath = params.sourcePath.value_or(QString());
    try {
        co_return co_await openNote(notePath, params.pageNum, sourcePath);
    } catch (...) {
        error = std::current_exception();
    }
    co_return refuseAfter("txt_open_failed", error);
}

QCoro::Task<Result<OpenNoteResponse>> OpenNoteUseCase::openNote(QString notePath, std::optional<int> pageNum,
                                                                QString sourcePath) {
    const std::shared_ptr<NoteRepository> notes = sharedRepository();
    GetLayerImagesUseCase layerImages = getLayerImagesUseCase_;
    const Result<BaseNoteInfo> read = co_await getNoteBaseInfoUserCase_.call(notePath);
    if (read.isFailure()) co_return Result<OpenNoteResponse>::failure(OpenNoteFailure::from(read.failureRef()));
    BaseNoteInfo info = read.valueRef();
    if (info.totalPageNum < 1) co_return refuse("txt_note_error");
    if (pageNum) info.currentPageNum = *pageNum >= 1 && *pageNum <= info.totalPageNum ? *pageNum : 1;

    const auto cache = DependencyRegistry::instance().find<NotePageCache>();
    cache->totalPageNum = info.totalPageNum;
    cache->clear();

    const int page = info.currentPageNum;
    const PageStyleInfo style = co_await notes->getPageStyleInfo(notePath, page);
    const std::optional<QList<LayerData>> layers = co_await notes->getNotePageLayers(notePath, page);
    QList<LayerData> layerList = NoteUtils::trimLayerData(layers);
    const QVariantMap currentLayer = NoteUtils::getCurrentLayerId(layerList);

    auto request = std::make_shared<GetLayerImagesParams>();
    request->notePath = notePath;
    request->backUpNotePath = info.backupNotePath;
    request->pageNum = page;
    request->layerId = GetLayerImagesParams::allLayers;
    request->layerList = layerList;
    request->isStyleChanged = true;
    request->ratio = 1.0;
    const Result<QString> loaded = co_await layerImages.call(request);
    if (loaded.isFailure()) co_return refuse("txt_note_error");

    OpenNoteResponse response;
    response.notePath = notePath;
    response.sourcePath = sourcePath.isEmpty() ? notePath : sourcePath;
    response.baseNoteInfo = info;
    response.pageStyleInfo = style;
    response.layerList = layerList;
    response.layerImageList = request->layerImageList;
    response.currentLayer = currentLayer;
    co_return Result<OpenNoteResponse>::value(response);
}

}  // namespace iw::note
