/*
 * Answers questions about note files, and changes them, by sending note-library calls to other
 * threads and turning the replies into models. Start-up begins at creation and settles one shared
 * outcome, which started() awaits. A typical method packs its arguments in the order the library
 * wrapper takes them, goes through onLibraryThread and unpacks the QVariant it gets back. A few
 * try the note worker first and fall back to the library thread, while recognition runs on the
 * export worker, where it can be paused.
 */
#include <plugin_note/data/note_data_source.h>

#include "common/queue/task_completion.h"
#include "data/note_folder_name.h"

#include <plugin_note/common/global.h>
#include <plugin_note/common/isolate_utils.h>
#include <plugin_note/common/utils/file_utils.h>

#include <core/clock.h>
#include <core/iw_error.h>
#include <lib_base/alog.h>
#include <lib_base/guarded_context.h>
#include <note_ffi/note_ffi.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <qcoro/qcorosignal.h>

#include <algorithm>
#include <iterator>

// These types travel between threads inside a QVariant. The type asked for with value<T>() must
// match the one the wrapper returned: where no conversion exists, QVariant gives a default-made T
// and no error, so a mismatch looks like an empty answer.
Q_DECLARE_METATYPE(QList<iw::PageOrienInfo>)
Q_DECLARE_METATYPE(std::optional<iw::NoteLibImage>)
Q_DECLARE_METATYPE(std::optional<QList<iw::NoteLibImage>>)
Q_DECLARE_METATYPE(iw::GetCoverResult)
Q_DECLARE_METATYPE(QList<iw::TitleInfo>)
Q_DECLARE_METATYPE(QList<iw::KeywordInfo>)
Q_DECLARE_METATYPE(QList<iw::TextBox>)
Q_DECLARE_METATYPE(QList<iw::ExternalLinkInfo>)
Q_DECLARE_METATYPE(iw::LinkInfo)
Q_DECLARE_METATYPE(QList<iw::LinkInfo>)

namespace iw::note {
namespace {

// The note-library wrappers this data source sends, as operations.
namespace library {
// Makes one function per wrapper. The wrapper's name becomes the operation's name, which is what
// the log lines and the beforeLibraryCall hook see. A new library call needs a line in this list
// before a method can send it.
#define IW_NOTE_OPERATION(wrapper) \
    NoteOperation wrapper() { return operationOf<&note_ffi::wrapper>(QStringLiteral(#wrapper)); }
IW_NOTE_OPERATION(initHostApiDL)
IW_NOTE_OPERATION(createInkWardenNote)
IW_NOTE_OPERATION(verifyFileUseful)
IW_NOTE_OPERATION(updageCheck)
IW_NOTE_OPERATION(fetchPagesOrientation)
IW_NOTE_OPERATION(generateNoteThumnailForPC)
IW_NOTE_OPERATION(stopFileUpdate)
IW_NOTE_OPERATION(getNoteVersion)
IW_NOTE_OPERATION(fetchTotalPageNumOfNote)
IW_NOTE_OPERATION(fetchPageId)
IW_NOTE_OPERATION(getFileCreateDevice)
IW_NOTE_OPERATION(fetchFileRecognType)
IW_NOTE_OPERATION(changeRecognStatus)
IW_NOTE_OPERATION(fetchPageLayerinfo)
IW_NOTE_OPERATION(getLayerImageList)
IW_NOTE_OPERATION(getPageStyleName)
IW_NOTE_OPERATION(getPageStyleMD5)
IW_NOTE_OPERATION(getUserStyle)
IW_NOTE_OPERATION(getStyleBySystem)
IW_NOTE_OPERATION(compareStyles)
IW_NOTE_OPERATION(fetchFileCover)
IW_NOTE_OPERATION(recognizeNoteTrails)
IW_NOTE_OPERATION(fetchFileRecognLanguage)
IW_NOTE_OPERATION(fetchPageRecognStatus)
IW_NOTE_OPERATION(fetchPageRecognText)
IW_NOTE_OPERATION(convertRecognizeResultWithText)
IW_NOTE_OPERATION(syncFile)
IW_NOTE_OPERATION(resetFileDirtyPages)
IW_NOTE_OPERATION(removePage)
IW_NOTE_OPERATION(movePage)
IW_NOTE_OPERATION(copyNotePage)
IW_NOTE_OPERATION(noteBackup)
IW_NOTE_OPERATION(operateNotePagesCrossFile)
IW_NOTE_OPERATION(getNoteTitleList)
IW_NOTE_OPERATION(generateNoteTitlePngForPC)
IW_NOTE_OPERATION(getKeywordList)
IW_NOTE_OPERATION(getFiveStars)
IW_NOTE_OPERATION(getPageLinkNum)
IW_NOTE_OPERATION(getLinkInfo)
IW_NOTE_OPERATION(getFilePageTextboxInfo)
IW_NOTE_OPERATION(getExternalLinkInfo)
IW_NOTE_OPERATION(getNoteLinkForExport)
IW_NOTE_OPERATION(getExternalLinkForExport)
IW_NOTE_OPERATION(fetchPageNumPageId)
#undef IW_NOTE_OPERATION
}  // namespace library

// The library's "unknown page" entry: a page it cannot read is listed with this code.
constexpr int unknownOrientation = -1;
// Notes made on this tablet kind have the larger page.
constexpr int largePageDevice = 5;
constexpr QSize largePageSize{1920, 2560};
constexpr int recognitionOn = 1;

// Links are read in the outgoing direction only.
constexpr int outgoingLinks = 0;
// Text boxes of these kinds may quote a knowledge entry.
constexpr int digestBoxKinds[] = {3, 4};

// Taking the call by value puts it into this coroutine's frame, where it lives until it has
// finished. The result is dropped to give startDetached a task without a value.
QCoro::Task<> discard(QCoro::Task<QVariant> call) { co_await std::move(call); }

// Turns a position and a size into left, top, right and bottom: (10, 20, 30, 40) gives {10, 20,
// 40, 60}. The additions are done in double, so large int values do not overflow.
LinkRect rectOf(int x, int y, int width, int height) {
    return {double(x), double(y), double(x) + width, double(y) + height};
}

// Page and number come from the caller because the two users differ: getLinkInfo passes what it
// asked for, the export passes the record's own fields. inOut is 0 here and 1 for external links.
LinkModel noteLinkModel(const LinkInfo& record, int page, int number) {
    LinkModel model;
    LinkEntity& link = model.link;
    link.rect = rectOf(record.x, record.y, record.width, record.height);
    link.pageNum = page;
    link.num = number;
    link.index = record.pagePosition;
    link.type = record.type;
    link.fullText = record.fullText;
    link.showText = record.showText;
    link.linkTimestamp = record.linkTimestamp;
    link.filePath = record.filePath;
    link.fileId = record.fileId;
    link.pageId = record.pageId;
    link.destPageNum = record.destPageNum;
    link.newDestPageNum = record.newDestPageNum;
    link.inOut = 0;
    return model;
}

// A missing or null value becomes the text "null", so an entry without a digest_id still yields a
// link, with "null" as its fileId. A number is converted through QVariant: 12 becomes "12".
QString digestText(const QJsonObject& digest, const QString& key) {
    const QJsonValue value = digest.value(key);
    if (value.isUndefined() || value.isNull()) return QStringLiteral("null");
    return value.isString() ? value.toString() : value.toVariant().toString();
}

// The knowledge entry a text box quotes, or none when it quotes none.
std::optional<DigestData> digestOf(const TextBox& box) {
    if (std::find(std::begin(digestBoxKinds), std::end(digestBoxKinds), box.kind) == std::end(digestBoxKinds)) return std::nullopt;
    if (box.digestData.isEmpty() || box.digestData == QLatin1String("none")) return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(box.digestData.toUtf8());
    // Text that does not parse gives a null document, so broken JSON counts as quoting nothing and
    // raises no error.
    if (!document.isObject()) return std::nullopt;
    const QJsonObject object = document.object();
    return DigestData{digestText(object, QStringLiteral("digest_source")), digestText(object, QStringLiteral("digest_id")),
                      digestText(object, QStringLiteral("digest_time"))};
}

LinkModel externalLinkModel(const ExternalLinkInfo& record, const QString& fileId) {
    LinkModel model;
    LinkEntity& link = model.link;
    link.rect = rectOf(record.x, record.y, record.width, record.height);
    // A real url makes the link a web address whatever type the record has; an empty url or "none"
    // keeps the record's type. filePath below takes the url either way, "none" included.
    link.type = !record.url.isEmpty() && record.url != QLatin1String("none") ? int(LinkEntity::webAddress) : record.type;
    link.pageNum = record.pageNum;
    link.index = record.index;
    link.num = 0;
    link.inOut = 1;
    link.filePath = record.url;
    link.fileId = fileId;
    link.pageId = record.destPageId;
    link.destPageNum = record.destPageNum;
    return model;
}

// The export reads the destination from the record's last field: the page index of the
// destination among the exported pages.
ExternalLinkModel exportedExternalLink(const ExternalLinkInfo& record) {
    ExternalLinkModel model;
    ExternalLinkEntity& link = model.link;
    link.pageNum = record.pageNum;
    link.destPageId = record.destPageId;
    link.destPageNum = record.objPage;
    link.rect = rectOf(record.x, record.y, record.width, record.height);
    link.type = record.type;
    link.url = record.url;
    link.index = record.index;
    link.objPage = record.objPage;
    return model;
}

// Wraps a worker's init so that no exception is left for startDetached to deal with.
QCoro::Task<> quietly(QCoro::Task<> start) {
    try {
        co_await std::move(start);
    } catch (...) {
        // a failed start shows up as a failure of the worker's first run
    }
}

LayerImageModel backgroundRecord(int page, const NoteLibImage& image, const QString& name, const QString& md5) {
    LayerImageModel record;
    record.page = page;
    record.index = 0;
    // The initialiser goes by position: image, then height, then width.
    record.noteImage = NoteImage{image.image, image.height, image.width};
    record.layerId = backgroundLayerId;
    record.isVisible = true;
    record.styleName = name;
    record.styleMd5 = md5;
    return record;
}

}  // namespace

// Returns before the library is ready, as start-up runs detached. Callers that need it ready, or
// need to know why it failed, await started().
std::shared_ptr<LibraryNoteDataSource> LibraryNoteDataSource::create(Options options) {
    std::shared_ptr<LibraryNoteDataSource> source(new LibraryNoteDataSource(std::move(options)));
    startDetached(source->start());
    return source;
}

std::shared_ptr<LibraryNoteDataSource> LibraryNoteDataSource::create() { return create(Options{}); }

// The three workers read options before options_ moves from it. Members are initialised in the
// order of their declaration, not in the order written here, so options_ has to stay declared
// after the workers.
LibraryNoteDataSource::LibraryNoteDataSource(Options options)
    : noteThread(QStringLiteral("noteThread"), options.workerSeams),
      exportThread(QStringLiteral("exportThread"), options.workerSeams),
      spareThread(QStringLiteral("spareThread"), options.workerSeams),
      options_(std::move(options)),
      startOutcome_(std::make_shared<detail::TaskCompletion>()) {}

QCoro::Task<> LibraryNoteDataSource::start() {
    const auto outcome = startOutcome_;
    try {
        // The call is sent before the workers are started and awaited after, so worker start-up
        // does not wait for its answer. A nonzero code is logged and start-up goes on; an
        // exception ends it.
        auto hostApi = onLibraryThread(library::initHostApiDL(), QVariantList());
        for (IsolateThread* worker : {&noteThread, &exportThread, &spareThread}) startDetached(quietly(worker->init()));
        if (const int code = (co_await std::move(hostApi)).toInt(); code != 0)
            ALog(QString::fromLatin1("initHostApiDL failed: %1").arg(code));
        // The value is not used; the await makes createInkWardenNote wait until ffiLogDir has
        // finished.
        co_await Global::ffiLogDir();
        co_await onLibraryThread(library::createInkWardenNote(), QVariantList());
        outcome->settle(true, {});
    } catch (...) {
        // The outcome has to be settled on this path too, before the rethrow, or callers waiting
        // in started() would wait forever.
        outcome->settle(false, errorText(std::current_exception()));
        throw;
    }
}

QCoro::Task<> LibraryNoteDataSource::started() {
    // The local copy keeps the outcome alive across the wait, whatever happens to this object in
    // the meantime.
    const auto outcome = startOutcome_;
    // done is tested first because a signal that was emitted before the wait began is not seen,
    // and the wait would not end.
    if (!outcome->done) co_await qCoro(outcome.get(), &detail::TaskCompletion::settled);
    // On failure the value holds the error text from start(). Each caller gets its own exception,
    // also when it asks long after the failure.
    if (!outcome->ok) throw IwError(outcome->value.toString());
}

// The hook runs in the caller, before the call is sent, and needs operation.name before the move
// below empties it. This is a plain function that passes on the task of invokeMethod.
QCoro::Task<QVariant> LibraryNoteDataSource::onLibraryThread(NoteOperation operation, QVariantList args) {
    if (options_.beforeLibraryCall) options_.beforeLibraryCall(operation.name);
    return IsolateInstance::instance().invokeMethod(std::move(operation), std::move(args));
}

// Tries the worker first. If that throws a std::exception, the failure is logged and the same
// operation is sent to the library thread, whose own failure reaches the caller. An operation may
// therefore be started twice, so this route suits only calls that can be repeated.
QCoro::Task<QVariant> LibraryNoteDataSource::onWorkerOrLibraryThread(IsolateThread& worker, NoteOperation operation,
                                                                     QVariantList args) {
    try {
        // Both are passed without a move, because the fallback below still needs them.
        co_return co_await worker.run(operation, args);
    } catch (const std::exception& error) {
        ALog(QString::fromLatin1("%1 on %2 failed: %3").arg(operation.name, worker.name(), QString::fromUtf8(error.what())));
    }
    co_return co_await onLibraryThread(std::move(operation), std::move(args));
}

// An invalid QVariant reads as false with toBool, as 0 with toInt and as empty text with toString.
// The methods here unpack replies this way, so an empty reply and a real false, 0 or empty text
// look alike to the caller, while a failed call arrives as an exception.
QCoro::Task<bool> LibraryNoteDataSource::verifyFileUseful(QString notePath) {
    const QVariantList args{QVariant(notePath)};
    const QVariant useful = co_await onWorkerOrLibraryThread(noteThread, library::verifyFileUseful(), args);
    co_return useful.toBool();
}

QCoro::Task<int> LibraryNoteDataSource::updateCheckNote(QString notePath) {
    const QVariantList args{QVariant(notePath)};
    const QVariant check = co_await onWorkerOrLibraryThread(noteThread, library::updageCheck(), args);
    co_return check.toInt();
}

QCoro::Task<QList<PageOrienEntity>> LibraryNoteDataSource::getPagesOrienInfo(QString notePath, QList<int> pages) {
    const QVariantList args{QVariant(notePath), QVariant::fromValue(pages)};
    const QVariant answer = co_await onWorkerOrLibraryThread(noteThread, library::fetchPagesOrientation(), args);
    QList<PageOrienEntity> entities;
    for (const PageOrienInfo& info : answer.value<QList<PageOrienInfo>>()) {
        // Pages the library could not read are left out, so the list may be shorter than the one
        // asked for. Match entries by their page, not by position.
        if (info.orientation != unknownOrientation) entities.append({info.page, info.orientation});
    }
    co_return entities;
}

QCoro::Task<bool> LibraryNoteDataSource::generateThumbnails(QString notePath, int page, QString pngPath, int width,
                                                            int height) {
    const QVariantList args{QVariant(notePath), page, QVariant(pngPath), width, height};
    const QVariant written = co_await onLibraryThread(library::generateNoteThumnailForPC(), args);
    co_return written.toBool();
}

// Returns at once; the request goes on detached and its reply is dropped, so the caller does not
// learn when the update has stopped.
void LibraryNoteDataSource::cancelUpdateFile() {
    startDetached(discard(onLibraryThread(library::stopFileUpdate(), QVariantList())));
}

QCoro::Task<QString> LibraryNoteDataSource::recognizeNoteTrails(QString notePath, int page, QString confDir,
                                                                QString tmpDir, QString lang) {
    // The clock in milliseconds gives each run its own package path: the folder "pkg" at 5000 ms
    // becomes "pkg_5000". Two runs share a path only if they start in the same millisecond.
    const QString packagePath =
        Global::myscriptPackageDir() + QLatin1Char('_') + QString::number(std::chrono::duration_cast<std::chrono::milliseconds>(clock().now().time_since_epoch()).count());
    const bool reduce = false;
    const QVariantList args{QVariant(notePath), page, reduce, QVariant(confDir), QVariant(tmpDir),
                            QVariant(packagePath), QVariant(lang)};
    // An operation set in the options replaces the library's own and gets the same arguments, in
    // the same order.
    NoteOperation operation = options_.recognition.value_or(library::recognizeNoteTrails());
    try {
        const QVariant text = co_await exportThread.run(std::move(operation), args);
        co_return text.toString();
    } catch (const std::exception& error) {
        // There is no second try on the library thread, where pausing exportThread could not stop
        // the run. The caller gets an empty text, the same as for a page on which nothing was
        // recognised.
        ALog(QString::fromLatin1("recognizeNoteTrails on exportThread failed: %1").arg(QString::fromUtf8(error.what())));
    }
    co_return QString();
}

// Acts on the worker as a whole, since no handle to a single recognition run is kept.
void LibraryNoteDataSource::cancelRecognizeNoteTrails() { exportThread.pause(); }

QCoro::Task<QString> LibraryNoteDataSource::fetchNoteRecognLanguage(QString notePath) {
    const QVariantList args{QVariant(notePath)};
    const QVariant language = co_await onLibraryThread(library::fetchFileRecognLanguage(), args);
    co_return language.toString();
}

QCoro::Task<int> LibraryNoteDataSource::fetchPageRecognStatus(QString notePath, QString pageId, int page) {
    const QVariantList args{QVariant(notePath), QVariant(pageId), page};
    const QVariant status = co_await onLibraryThread(library::fetchPageRecognStatus(), args);
    co_return status.toInt();
}

QCoro::Task<QString> LibraryNoteDataSource::fetchPageRecognText(QString notePath, QString pageId, int page) {
    const QVariantList args{QVariant(notePath), QVariant(pageId), page};
    const QVariant text = co_await onLibraryThread(library::fetchPageRecognText(), args);
    co_return text.toString();
}

QCoro::Task<QString> LibraryNoteDataSource::convertRecognizeResultWithText(QString jiix, QString notePath, int page) {
    // The recognition result comes first and the path second, unlike in the calls above.
    const QVariantList args{QVariant(jiix), QVariant(notePath), page};
    const QVariant text = co_await onLibraryThread(library::convertRecognizeResultWithText(), args);
    co_return text.toString();
}

QCoro::Task<QString> LibraryNoteDataSource::fetchNoteFileId(QString notePath) {
    // This method does not go through onLibraryThread, so it has to call the hook itself.
    if (options_.beforeLibraryCall) options_.beforeLibraryCall(QStringLiteral("fetchFileId"));
    // fetchFileId is itself a coroutine, so it is sent through invokeAsync and not as a
    // NoteOperation. The captured path lives in the lambda object, not in the coroutine's frame,
    // so that object has to outlive the task.
    IsolateSingle::AsyncOperation reading = [notePath]() -> QCoro::Task<QVariant> {
        const QString id = co_await note_ffi::fetchFileId(notePath);
        co_return QVariant(id);
    };
    const QVariant answer = co_await IsolateInstance::instance().invokeAsync(std::move(reading));
    const QString id = answer.toString();
    if (!id.isEmpty()) co_return id;
    // Falls back to the base name of the file and then to "_", so the id is never empty. Without a
    // library id, "/n/Plan.note" gives "Plan", while "/n/Plan" has no extension, hence no name
    // from getFileName, and gives "_".
    const std::optional<QString> name = FileUtils::getFileName(notePath);
    if (name && !name->isEmpty()) co_return *name;
    co_return QStringLiteral("_");
}

QCoro::Task<QString> LibraryNoteDataSource::getNoteVersion(QString notePath) {
    const QVariantList args{QVariant(notePath)};
    const QVariant version = co_await onLibraryThread(library::getNoteVersion(), args);
    co_return version.toString();
}

QCoro::Task<BaseNoteModel> LibraryNoteDataSource::getBaseNoteModel(QString notePath) {
    // A file of zero length is refused as well, because isFileExistsSync asks for a size above 0.
    // No library call is made in that case.
    if (!FileUtils::isFileExistsSync(notePath))
        throw IwError(QStringLiteral("Note File(") + notePath + QStringLiteral(") is not Exist!"));
    BaseNoteModel model;
    model.notePath = notePath;
    model.currentPageNum = 1;
    const QVariantList args{QVariant(notePath)};
    model.totalPageNum = (co_await onLibraryThread(library::fetchTotalPageNumOfNote(), args)).toInt();
    // A note without readable pages skips the device query; fileDeviceType and pageSize then keep
    // the defaults of the model.
    if (model.totalPageNum > 0) {
        model.fileDeviceType = (co_await onLibraryThread(library::getFileCreateDevice(), args)).toInt();
        if (model.fileDeviceType == largePageDevice) model.pageSize = largePageSize;
    }
    // The id comes first because the folder name is made from it, and the three paths below are
    // made from that name. With the data path "/d" and the name "ab" they are "/d/ab/",
    // "/d/ab/ab.bak" and "/d/ab/ab.tmp".
    model.fileId = co_await fetchNoteFileId(notePath);
    const QString name = co_await noteFolderName(model.fileId, notePath);
    const QString dataPath = co_await Global::noteDataPath();
    model.thumbnailsDirPath = dataPath + QLatin1Char('/') + name + QLatin1Char('/');
    model.backupNotePath = model.thumbnailsDirPath + name + QStringLiteral(".bak");
    model.tmpNoteFilePath = model.thumbnailsDirPath + name + QStringLiteral(".tmp");
    model.noteMode = (co_await onLibraryThread(library::fetchFileRecognType(), args)).toInt();
    // Any mode other than 1 sends the off switch. The call carries no note path, and its reply is
    // ignored, but an exception from it still fails the whole model.
    if (model.noteMode != recognitionOn) {
        const QVariantList off{false};
        co_await onLibraryThread(library::changeRecognStatus(), off);
    }
    co_return model;
}

QCoro::Task<int> LibraryNoteDataSource::getNoteTotalPageNum(QString notePath) {
    const QVariantList args{QVariant(notePath)};
    const QVariant count = co_await onLibraryThread(library::fetchTotalPageNumOfNote(), args);
    co_return count.toInt();
}

QCoro::Task<QString> LibraryNoteDataSource::fetchPageId(QString notePath, int page) {
    const QVariantList args{QVariant(notePath), page};
    const QVariant id = co_await onLibraryThread(library::fetchPageId(), args);
    co_return id.toString();
}

// An empty or "none" answer gives nullopt. Layer text that does not parse, or a layer with a
// missing flag, throws LayerInfoError out of this call.
QCoro::Task<std::optional<QList<LayerModel>>> LibraryNoteDataSource::getPageLayers(QString notePath, int page) {
    const QVariantList args{QVariant(notePath), page};
    const QVariant text = co_await onLibraryThread(library::fetchPageLayerinfo(), args);
    co_return parseLayerInfo(text.toString());
}

QCoro::Task<std::optional<QList<LayerImageModel>>> LibraryNoteDataSource::getLayerImageList(QString notePath, int page,
                                                                                             double) {
    const QVariantList args{QVariant(notePath), page};
    const QVariant answer = co_await onLibraryThread(library::getLayerImageList(), args);
    const auto images = answer.value<std::optional<QList<NoteLibImage>>>();
    // nullopt means the library returned no list at all; an empty list is passed on as an empty
    // list. The unnamed last parameter has no effect on the images.
    if (!images) co_return std::nullopt;
    QList<LayerImageModel> records;
    const qsizetype count = images->size();
    for (qsizetype k = 0; k < count; ++k) {
        const NoteLibImage& image = (*images)[k];
        LayerImageModel record;
        record.page = page;
        // Ids count up and indexes count down: three images get the ids 1, 2, 3 and the indexes 2,
        // 1, 0.
        record.layerId = k + 1;
        record.index = count - 1 - k;
        record.isVisible = true;
        record.noteImage = NoteImage{image.image, image.height, image.width};
        records.append(record);
    }
    co_return records;
}

// The md5 is treated as optional: a failure is logged and gives an empty text, so getStyleImage
// and getPageStyleInfo can still deliver the rest.
QCoro::Task<QString> LibraryNoteDataSource::styleMd5(QString notePath, int page) {
    const QVariantList args{QVariant(notePath), page};
    try {
        const QVariant md5 = co_await onLibraryThread(library::getPageStyleMD5(), args);
        co_return md5.toString();
    } catch (const std::exception& error) {
        ALog(QString::fromLatin1("getPageStyleMD5 failed: %1").arg(QString::fromUtf8(error.what())));
    }
    co_return QString();
}

QCoro::Task<std::optional<LayerImageModel>> LibraryNoteDataSource::getStyleImage(QString notePath, int page,
                                                                                  std::int64_t styleType, double) {
    const double systemScale = 1.0;
    QVariant answer;
    // Any type other than systemStyle is read as a user style. Both wrappers answer with the same
    // optional image; only the system one takes a scale, which is fixed at 1.0 whatever the caller
    // passes in the unnamed parameter.
    if (styleType != PageStyleInfo::systemStyle) {
        const QVariantList args{QVariant(notePath), page};
        answer = co_await onLibraryThread(library::getUserStyle(), args);
    } else {
        const QVariantList args{QVariant(notePath), page, systemScale};
        answer = co_await onLibraryThread(library::getStyleBySystem(), args);
    }
    const auto image = answer.value<std::optional<NoteLibImage>>();
    // Without an image there is nothing to label, so the calls for name and md5 are saved.
    if (!image) co_return std::nullopt;
    const QVariantList args{QVariant(notePath), page};
    const QString name = (co_await onLibraryThread(library::getPageStyleName(), args)).toString();
    const QString md5 = co_await styleMd5(notePath, page);
    co_return backgroundRecord(page, *image, name, md5);
}

QCoro::Task<PageStyleModel> LibraryNoteDataSource::getPageStyleInfo(QString notePath, int page) {
    const QVariantList args{QVariant(notePath), page};
    PageStyleModel style;
    style.name = (co_await onLibraryThread(library::getPageStyleName(), args)).toString();
    style.md5 = co_await styleMd5(notePath, page);
    // The type is derived from the name alone: an empty name or one that starts with "style" is a
    // system style, "grid_a" is a user style. The test is case-sensitive, so "Style_a" counts as a
    // user style. getStyleImage chooses its library call by this type.
    const bool user = !style.name.isEmpty() && !style.name.startsWith(QLatin1String("style"));
    style.type = user ? PageStyleInfo::userStyle : PageStyleInfo::systemStyle;
    co_return style;
}

QCoro::Task<bool> LibraryNoteDataSource::compareStyle(QString notePath, int firstPage, int secondPage) {
    const QVariantList args{QVariant(notePath), firstPage, secondPage};
    const QVariant same = co_await onLibraryThread(library::compareStyles(), args);
    co_return same.toBool();
}

QCoro::Task<GetCoverResult> LibraryNoteDataSource::fetchFileCover(QString notePath, int page, QString coverFolder,
                                                                  int height) {
    const QVariantList args{QVariant(notePath), page, QVariant(coverFolder), height};
    const QVariant cover = co_await onLibraryThread(library::fetchFileCover(), args);
    co_return cover.value<GetCoverResult>();
}

QCoro::Task<bool> LibraryNoteDataSource::syncFile(QString notePath, QString backupPath) {
    const QVariantList args{QVariant(notePath), QVariant(backupPath)};
    const QVariant synced = co_await onLibraryThread(library::syncFile(), args);
    co_return synced.toBool();
}

// The reply is dropped; a failure reaches the caller as an exception.
QCoro::Task<> LibraryNoteDataSource::resetFileDirtyPages(QString notePath) {
    const QVariantList args{QVariant(notePath)};
    co_await onLibraryThread(library::resetFileDirtyPages(), args);
}

QCoro::Task<bool> LibraryNoteDataSource::removePage(QString notePath, int page) {
    const QVariantList args{QVariant(notePath), page};
    const QVariant removed = co_await onLibraryThread(library::removePage(), args);
    co_return removed.toBool();
}

QCoro::Task<bool> LibraryNoteDataSource::moveNotePage(QString notePath, QString backupPath, int sourcePage,
                                                      int destinationPage) {
    const QVariantList args{QVariant(notePath), sourcePage, destinationPage};
    const QVariant moved = co_await onLibraryThread(library::movePage(), args);
    // The backup is synchronised only after a successful move, so a refused move leaves it as it
    // was. A false result can therefore mean that nothing moved, or that the page moved and the
    // synchronisation failed.
    if (!moved.toBool()) co_return false;
    co_return co_await syncFile(notePath, backupPath);
}

QCoro::Task<bool> LibraryNoteDataSource::copyNotePage(QString sourcePath, int sourcePage, QString destinationPath,
                                                      int destinationPage) {
    const QVariantList args{QVariant(sourcePath), sourcePage, QVariant(destinationPath), destinationPage};
    const QVariant copied = co_await onLibraryThread(library::copyNotePage(), args);
    co_return copied.toBool();
}

QCoro::Task<bool> LibraryNoteDataSource::backupNote(QString notePath, QString backupPath) {
    // Clears the target path before the library writes to it. A missing file is no error here, but
    // one that cannot be removed makes deleteFile throw, and the library is then not called.
    FileUtils::deleteFile(backupPath);
    const QVariantList args{QVariant(notePath), QVariant(backupPath)};
    const QVariant written = co_await onLibraryThread(library::noteBackup(), args);
    co_return written.toBool();
}

QCoro::Task<bool> LibraryNoteDataSource::operateNotePagesCrossFile(QString destinationPath, int destinationPage,
                                                                   QString sourcePath, int operation,
                                                                   QList<int> sourcePages) {
    // The library takes the source before the destination, the reverse of this method's
    // parameters. Both sides hold a path and page data, so check the order here when changing
    // either.
    const QVariantList args{QVariant(sourcePath),      QVariant::fromValue(sourcePages),
                            QVariant(destinationPath), destinationPage,
                            QStringLiteral("none"),    QStringLiteral("0"),
                            operation};
    const QVariant done = co_await onLibraryThread(library::operateNotePagesCrossFile(), args);
    co_return done.toBool();
}

QCoro::Task<QList<TitleModel>> LibraryNoteDataSource::getTitleList(QString notePath, QString pngDir) {
    pngDir.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QVariantList args{QVariant(notePath)};
    const QList<TitleInfo> titles = (co_await onLibraryThread(library::getNoteTitleList(), args)).value<QList<TitleInfo>>();
    QList<TitleModel> models;
    for (const TitleInfo& title : titles) {
        const QString name = title.imageName();
        // No separator is added, so pngDir has to end in one: "C:\t\" has become "C:/t/" above and
        // gives "C:/t/a.png" for the name "a.png".
        const QString path = pngDir + name;
        // Images on disk serve as a cache: one that exists is not drawn again, while an empty file
        // counts as missing and is written anew. A title whose picture changes therefore needs a
        // new imageName() to be redrawn.
        if (!FileUtils::isFileExistsSync(path)) {
            const QVariantList writing{QVariant(notePath), title.num, QVariant(path)};
            // A title whose image cannot be written is left out, so the result may be shorter than
            // the library's list.
            if (!(co_await onLibraryThread(library::generateNoteTitlePngForPC(), writing)).toBool()) continue;
        }
        // The fields are filled by position, so reordering the members of TitleModel can shift
        // values without a compile error.
        models.append(TitleModel{title.x, title.y, title.width, title.height, title.page, title.num, title.index,
                                 title.pageseq, title.style, name, path});
    }
    co_return models;
}

QCoro::Task<QList<KeyWordModel>> LibraryNoteDataSource::getKeyWordList(QString notePath) {
    const QVariantList args{QVariant(notePath)};
    const QVariant answer = co_await onLibraryThread(library::getKeywordList(), args);
    QList<KeyWordModel> models;
    for (const KeywordInfo& keyword : answer.value<QList<KeywordInfo>>())
        models.append(KeyWordModel{keyword.keyword, keyword.page, keyword.index});
    co_return models;
}

// The reply uses the same record type as getPagesOrienInfo, but is passed on unfiltered, entries
// with an unknown orientation included.
QCoro::Task<QList<PageOrienInfo>> LibraryNoteDataSource::getFiveStarList(QString notePath) {
    const QVariantList args{QVariant(notePath)};
    const QVariant answer = co_await onLibraryThread(library::getFiveStars(), args);
    co_return answer.value<QList<PageOrienInfo>>();
}

QCoro::Task<int> LibraryNoteDataSource::getPageLinkNum(QString notePath, int page) {
    // getLinkInfo passes the same direction; the two must agree for this count and its link
    // numbers to speak of the same links.
    const QVariantList args{QVariant(notePath), page, outgoingLinks};
    const QVariant count = co_await onLibraryThread(library::getPageLinkNum(), args);
    co_return count.toInt();
}

QCoro::Task<LinkModel> LibraryNoteDataSource::getLinkInfo(QString notePath, int page, int number) {
    const QVariantList args{QVariant(notePath), page, number, outgoingLinks};
    const QVariant record = co_await onLibraryThread(library::getLinkInfo(), args);
    // The model keeps the page and number that were asked for. A reply that holds no LinkInfo
    // gives a model built from a default-made record, not an error.
    co_return noteLinkModel(record.value<LinkInfo>(), page, number);
}

QCoro::Task<QList<LinkModel>> LibraryNoteDataSource::getDigestLink(QString notePath, int page) {
    const QVariantList args{QVariant(notePath), page};
    const QList<TextBox> boxes = (co_await onLibraryThread(library::getFilePageTextboxInfo(), args)).value<QList<TextBox>>();
    QList<LinkModel> models;
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        const std::optional<DigestData> digest = digestOf(boxes[i]);
        if (!digest) continue;
        LinkModel model;
        // A text box already holds its four edges, so rectOf, which adds a size to a position,
        // must not be used here.
        model.link.rect = {double(boxes[i].left), double(boxes[i].top), double(boxes[i].right), double(boxes[i].bottom)};
        model.link.pageNum = page;
        // Index and number are the position among all text boxes of the page, skipped ones
        // included: if only the third box quotes an entry, both are 2.
        model.link.index = int(i);
        model.link.num = int(i);
        // For this kind of link fileId holds the id of the quoted knowledge entry, not that of a
        // note file.
        model.link.fileId = digest->digestId;
        model.link.type = LinkEntity::knowledgeEntry;
        models.append(model);
    }
    co_return models;
}

QCoro::Task<QList<LinkModel>> LibraryNoteDataSource::getExternalLinkInfo(QString notePath, int page) {
    const QVariantList args{QVariant(notePath), page};
    const QVariant answer = co_await onLibraryThread(library::getExternalLinkInfo(), args);
    // Read once, ahead of the loop, because every link gets the id of the note it lies in. Thanks
    // to the fallbacks in fetchNoteFileId it is not empty.
    const QString fileId = co_await fetchNoteFileId(notePath);
    QList<LinkModel> models;
    for (const ExternalLinkInfo& record : answer.value<QList<ExternalLinkInfo>>()) models.append(externalLinkModel(record, fileId));
    co_return models;
}

QCoro::Task<QList<LinkModel>> LibraryNoteDataSource::getNoteLinkForExport(QString notePath, QList<int> pages) {
    const QVariantList args{QVariant(notePath), QVariant::fromValue(pages)};
    const QVariant answer = co_await onLibraryThread(library::getNoteLinkForExport(), args);
    QList<LinkModel> models;
    // One call covers several pages, so page and number come from each record and not from the
    // arguments.
    for (const LinkInfo& record : answer.value<QList<LinkInfo>>()) models.append(noteLinkModel(record, record.page, record.number));
    co_return models;
}

QCoro::Task<QList<ExternalLinkModel>> LibraryNoteDataSource::getExternalLinkForExport(QString notePath, QList<int> pages) {
    const QVariantList args{QVariant(notePath), QVariant::fromValue(pages)};
    const QVariant answer = co_await onLibraryThread(library::getExternalLinkForExport(), args);
    QList<ExternalLinkModel> models;
    // Type and url are exported as the library reports them, without the change to a web address
    // that externalLinkModel makes.
    for (const ExternalLinkInfo& record : answer.value<QList<ExternalLinkInfo>>()) models.append(exportedExternalLink(record));
    co_return models;
}

// The id is looked up by the library on each call; no page table is kept here that would have to
// follow moved or removed pages.
QCoro::Task<int> LibraryNoteDataSource::fetchPageNumByPageId(QString notePath, QString pageId, int page) {
    const QVariantList args{QVariant(notePath), QVariant(pageId), page};
    const QVariant found = co_await onLibraryThread(library::fetchPageNumPageId(), args);
    co_return found.toInt();
}

}  // namespace iw::note
