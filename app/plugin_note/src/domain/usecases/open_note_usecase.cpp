/*
 * Opens a note in stages, each of which can end in a refusal: path and size, version text, the
 * library's check and verification, then base information, layers and images of the first page
 * shown. The result carries a translated message for the user, while the reason for the log
 * travels back through the `cause` reference that call hands down to checkedOpen and openNote.
 * Only call writes the log, so a stage that fails must fill `cause` before it returns.
 */
#include <plugin_note/domain/usecases/open_note_usecase.h>

#include <plugin_note/domain/utils/note_utils.h>

#include <core/iw_error.h>
#include <lib_base/alog.h>
#include <lib_base/translation.h>

#include <QFile>
#include <QFileInfo>

namespace iw::note {
namespace {

// The two answers of updateCheckNote that end the opening; with any other value checkedOpen goes
// on to verifyFileUseful.
constexpr int newerThanLibrary = -2;
constexpr int unknownVersion = -1;

Result<OpenNoteResponse> refuse(const char* key) {
    return Result<OpenNoteResponse>::failure(OpenNoteFailure(tr(QString::fromLatin1(key))));
}

// Sets the cause of a refusal and gives it.
Result<OpenNoteResponse> refuse(const char* key, QString& cause, const QString& why) {
    cause = why;
    return refuse(key);
}

}  // namespace

OpenNoteUseCase::OpenNoteUseCase(std::shared_ptr<NoteRepository> repository)
    : NoteBaseUseCase(repository), getNoteBaseInfoUserCase_(repository), getLayerImagesUseCase_(repository) {}

// At most four bytes are read, so contains() is true only when the file begins with exactly these
// four. A file that cannot be opened counts as not old, and checkedOpen then gives its general
// error.
bool OpenNoteUseCase::isOldVersion(const QString& notePath) {
    QFile file(notePath);
    if (!file.open(QIODevice::ReadOnly)) return false;
    return QString::fromLatin1(file.read(4)).contains(QLatin1String("IW_F"));
}

QCoro::Task<Result<OpenNoteResponse>> OpenNoteUseCase::call(OpenNoteParams params) {
    // The log names the file, not the folders it lies in, also where an error's text quotes its path.
    const QString notePath = params.notePath.value_or(QString());
    const QString name = QFileInfo(notePath).fileName();
    QString cause;
    // The path was copied out above because the parameters are moved away here. `cause` lives in
    // this coroutine's frame, which waits for checkedOpen, so the reference held there stays
    // valid.
    Result<OpenNoteResponse> opened = co_await checkedOpen(std::move(params), cause);
    if (opened.isFailure()) {
        // The test for an empty path matters: replace() with an empty search text would insert the
        // name around every character. With a path, "open failed: /a/b/x" becomes "open failed:
        // x".
        if (!notePath.isEmpty()) cause.replace(notePath, name);
        // Both texts go into one arg() call, so a "%2" inside a file name is not taken for a
        // placeholder.
        ALog(QStringLiteral("open note failed: %1: %2").arg(name, cause), ALogMode::warning);
    }
    co_return opened;
}

QCoro::Task<Result<OpenNoteResponse>> OpenNoteUseCase::checkedOpen(OpenNoteParams params, QString& cause) {
    if (!params.notePath || params.notePath->isEmpty()) co_return refuse("txt_note_file_doesnt_exist", cause, QStringLiteral("no path"));
    const QString notePath = *params.notePath;
    const QFileInfo file(notePath);
    if (!file.isFile()) co_return refuse("txt_note_file_doesnt_exist", cause, QStringLiteral("no such file"));
    if (file.size() == 0) co_return refuse("txt_note_error", cause, QStringLiteral("empty file"));
    const std::shared_ptr<NoteRepository> notes = sharedRepository();

    QString version;
    // Shared by the three try blocks below. Each is followed by a return when it is set, so it is
    // null again whenever the next block starts.
    std::exception_ptr error;
    try {
        version = co_await notes->getNoteVersion(notePath);
    } catch (...) {
        error = std::current_exception();
    }
    if (error) co_return refuse("txt_open_failed", cause, QStringLiteral("version not read: ") + errorText(error));
    // Without a version text the first bytes of the file decide which message the user gets: too
    // old for the legacy format, a general error otherwise.
    if (version.isEmpty()) {
        if (isOldVersion(notePath)) co_return refuse("txt_note_version_to_low_error", cause, QStringLiteral("legacy format"));
        co_return refuse("txt_note_error", cause, QStringLiteral("no version in the file"));
    }
    // Compared as text, character by character; the bound itself is refused too.
    if (version <= QLatin1String(lastTooOldVersion))
        co_return refuse("txt_note_version_to_low_error", cause, QStringLiteral("version too old: ") + version);

    int check = unknownVersion;
    // Starts as true so that a skipped verification is not reported as a failed one.
    bool useful = true;
    try {
        check = co_await notes->updateCheckNote(notePath);
        if (check != newerThanLibrary && check != unknownVersion) useful = co_await notes->verifyFileUseful(notePath);
    } catch (...) {
        error = std::current_exception();
    }
    // Must be tested before `check`: when updateCheckNote throws, `check` still holds
    // unknownVersion and the log would give the wrong reason.
    if (error) co_return refuse("txt_note_error", cause, QStringLiteral("check failed: ") + errorText(error));
    if (check == newerThanLibrary) co_return refuse("txt_app_version_to_low_error", cause, QStringLiteral("newer version: ") + version);
    if (check == unknownVersion) co_return refuse("txt_note_error", cause, QStringLiteral("version not known: ") + version);
    if (!useful) co_return refuse("txt_note_error", cause, QStringLiteral("verification failed"));

    const QString sourcePath = params.sourcePath.value_or(QString());
    try {
        // Awaited inside the try, so that an exception from openNote is caught here and turned
        // into a refusal.
        co_return co_await openNote(notePath, params.pageNum, sourcePath, cause);
    } catch (...) {
        error = std::current_exception();
    }
    co_return refuse("txt_open_failed", cause, QStringLiteral("open failed: ") + errorText(error));
}

QCoro::Task<Result<OpenNoteResponse>> OpenNoteUseCase::openNote(QString notePath, std::optional<int> pageNum,
                                                                QString sourcePath, QString& cause) {
    const std::shared_ptr<NoteRepository> notes = sharedRepository();
    // Copied before the first co_await, like the repository pointer, so that no later step of this
    // function reads a member of the object.
    GetLayerImagesUseCase layerImages = getLayerImagesUseCase_;
    const Result<BaseNoteInfo> read = co_await getNoteBaseInfoUserCase_.call(notePath);
    if (read.isFailure()) {
        cause = QStringLiteral("base information not read: ") + read.failureRef().message();
        // Built from the failure that was read, so it is not replaced by one of the fixed texts
        // refuse() gives.
        co_return Result<OpenNoteResponse>::failure(OpenNoteFailure::from(read.failureRef()));
    }
    BaseNoteInfo info = read.valueRef();
    if (info.totalPageNum < 1) co_return refuse("txt_note_error", cause, QStringLiteral("no pages"));
    // With 12 pages, a wish for page 7 gives 7, while 0 or 15 gives 1. Without a wish the page
    // number from the base information stays.
    if (pageNum) info.currentPageNum = *pageNum >= 1 && *pageNum <= info.totalPageNum ? *pageNum : 1;

    // The cache comes from the registry and not from this object. It is given the new page count
    // and emptied before the page is loaded, and a refusal further down does not undo that.
    const auto cache = DependencyRegistry::instance().find<NotePageCache>();
    cache->totalPageNum = info.totalPageNum;
    cache->clear();

    const int page = info.currentPageNum;
    const PageStyleInfo style = co_await notes->getPageStyleInfo(notePath, page);
    const std::optional<QList<LayerData>> layers = co_await notes->getNotePageLayers(notePath, page);
    QList<LayerData> layerList = NoteUtils::trimLayerData(layers);
    // May mark the last layer as current in layerList itself, so it has to run before the list is
    // copied into the request and the response. It needs a list with at least one layer, which
    // trimLayerData provides.
    const QVariantMap currentLayer = NoteUtils::getCurrentLayerId(layerList);

    // Shared because it carries the outcome as well: after the call the images are taken from its
    // layerImageList, while the string in the result is not used.
    auto request = std::make_shared<GetLayerImagesParams>();
    request->notePath = notePath;
    request->backUpNotePath = info.backupNotePath;
    request->pageNum = page;
    request->layerId = GetLayerImagesParams::allLayers;
    request->layerList = layerList;
    request->isStyleChanged = true;
    request->ratio = 1.0;
    const Result<QString> loaded = co_await layerImages.call(request);
    if (loaded.isFailure()) co_return refuse("txt_note_error", cause, QStringLiteral("page images not loaded: ") + loaded.failureRef().message());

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
