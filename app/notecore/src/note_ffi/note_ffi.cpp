/*
 * Wraps the note library's calls for notes, page styles, layers, covers and marks, passing UTF-8
 * text or C arrays in and returning Qt values. Text and list answers go through the take
 * functions, which free the C memory; pictures are copied into images of their own while a scope
 * guard holds the record. createInkWardenNote and createInkWardenMark set the bindings' context,
 * which the style and layer info calls require before they start. The host table is separate:
 * initHostApiDL marks it ready for fetchFileId.
 */
#include "note_ffi/note_ffi.h"

#include "c_int_array.h"
#include "ffi_call.h"
#include "host_api_state.h"
#include "lib_base/alog.h"
#include "native_ports/host_api.h"
#include "note_ffi/bean/record_readers.h"
#include "note_ffi/note_errors.h"
#include "note_ffi/note_ffi_bindings.h"
#include "note_ffi/utils/image_utils.h"
#include "note_ffi/utils/string_utils.h"

#include <QScopeGuard>

namespace iw::note_ffi {
namespace {

constexpr std::int32_t kMachineType = 3;
constexpr std::int32_t kDrawVersion = 1;
constexpr std::int32_t kCoverWidth = 240;

// loadImage copies the pixels, so the result outlives the record. It may throw NoteImageError, so
// callers guard the record first. Height and width are kept as recorded, even when a side of 0
// makes the image null.
NoteLibImage toNoteLibImage(const CNoteImage& record) {
    return NoteLibImage{ImageUtils::loadImage(record), record.height, record.width};
}

std::optional<NoteLibImage> styleImage(const QString& path, int page, float scale) {
    NoteFFIBindings& library = bindings();
    library.requireContext();
    // Fetched before the record exists, so that nothing can fail between receiving the record and
    // guarding it.
    const auto release = library.freeCNoteImage();
    const CNoteImage record = library.getStyle(utf8(path).constData(), page, scale);
    const auto releaseRecord = qScopeGuard([&] { release(record); });  // on a failed conversion too
    ALog(QStringLiteral("getStyle cNoteImage end:%1===%2").arg(record.width).arg(record.height));
    // Status 0 means no picture for the caller; the guard releases the record on this path as
    // well.
    if (record.status == 0) return std::nullopt;
    NoteLibImage image = toNoteLibImage(record);
    ALog(QStringLiteral("getStyle loadImage end"));
    return image;
}

}  // namespace

int initHostApiDL() {
    const int result = bindings().InitHostApiDL(const_cast<NotecoreHostApi*>(hostApi()));
    // Any other result leaves the flag as it was, so until one call succeeds fetchFileId throws
    // NoteHostApiUnsetError.
    if (result == 0) markHostApiReady();
    return result;
}

void initLocale() { bindings().initLocale(); }

void createInkWardenNote() {
    NoteFFIBindings& library = bindings();
    // The new context is stored before the calls that set it up. The mark variant below follows
    // the same order with its own init call and registers no link callbacks.
    library.setContext(library.createInkWardenNote());
    library.initNoteProcess(kMachineType);
    library.changeDirtyFlag(true);
    library.setLinkCallback(&measureText, &drawTextOnPixels);
}

void createInkWardenMark() {
    NoteFFIBindings& library = bindings();
    library.setContext(library.createInkWardenNote());
    library.markInitProcess(kMachineType);
    library.changeDirtyFlag(true);
}

int getFileCreateDevice(const QString& path) { return bindings().getFileCreateDevice(utf8(path).constData()); }
// Unlike fetchPageLayerinfo, a null answer is not an error here: takeText makes it a null string.
// The page style name and MD5 behave the same way.
QString getNoteVersion(const QString& path) { return takeText(bindings().getNoteVersion(utf8(path).constData())); }
int updageCheck(const QString& path) { return bindings().updateCheck(utf8(path).constData()); }
bool verifyFileUseful(const QString& path) { return bindings().verifyFileUseful(utf8(path).constData()); }
int fetchTotalPageNumOfNote(const QString& path) { return bindings().fetchTotalPageNumOfNote(utf8(path).constData()); }

QList<PageOrienInfo> fetchPagesOrientation(const QString& path, const QList<int>& pages) {
    // No pages means no question, so the library is not called at all.
    if (pages.isEmpty()) return {};
    NoteFFIBindings& library = bindings();
    PageOriInfoList answer;
    {
        // The inner block frees the argument right after the call, while the answer declared
        // outside it is still to be converted.
        const CIntArray argument(pages);
        answer = library.fetchPagesOrientation(utf8(path).constData(), argument.record());
    }
    return takePageOriInfoList(answer);
}

QString getPageStyleName(const QString& path, int page) {
    return takeText(bindings().fetchPageStyle(utf8(path).constData(), page));
}

QString getPageStyleMD5(const QString& path, int page) {
    return takeText(bindings().fetchPageStyleMD5(utf8(path).constData(), page));
}

bool compareStyles(const QString& path, int firstPage, int secondPage) {
    return bindings().compareStyles(utf8(path).constData(), firstPage, secondPage);
}

std::optional<NoteLibImage> getUserStyle(const QString& path, int page) { return styleImage(path, page, 1.0f); }

std::optional<NoteLibImage> getStyleBySystem(const QString& path, int page, double scale) {
    // The library takes a float, so the scale loses double precision here.
    return styleImage(path, page, static_cast<float>(scale));
}

std::optional<QList<NoteLibImage>> getLayerImageList(const QString& path, int page) {
    NoteFFIBindings& library = bindings();
    const auto release = library.freeCNoteImageList();
    const CNoteImageList list = library.preLoadNotePage(utf8(path).constData(), page, 1.0f, 0);
    // Covers the empty answer below and a conversion that throws midway. In that case the images
    // already made are dropped and the whole list is released once.
    const auto releaseList = qScopeGuard([&] { release(list); });
    // Callers get nothing rather than an empty list, so a returned list has at least one image.
    if (list.count <= 0 || !list.items) return std::nullopt;
    QList<NoteLibImage> images;
    images.reserve(list.count);
    for (std::int32_t i = 0; i < list.count; ++i) images.append(toNoteLibImage(list.items[i]));
    return images;
}

QString fetchPageLayerinfo(const QString& path, int page) {
    NoteFFIBindings& library = bindings();
    library.requireContext();
    char* answer = library.fetchPageLayerinfo(utf8(path).constData(), page);
    if (!answer) throw NoteNullResultError("fetchPageLayerinfo");
    // Copies and frees the answer before decoding, so neither outcome of the decoding has C memory
    // left to release.
    const QString text = takeText(answer);
    QString error;
    // Text that does not decode is returned as it came, after a log line. "YWI=" gives "ab", while
    // "abc" has length 3, not a multiple of 4, and comes back unchanged.
    if (std::optional<QString> decoded = StringUtils::decodeBase64Text(text, &error)) return *decoded;
    ALog(QStringLiteral("Base64 decode error: ") + error);
    return text;
}

bool generateNoteThumnailForPC(const QString& path, int page, const QString& pngPath, int width, int height) {
    return bindings().generateNoteThumnailForPC(utf8(path).constData(), page, utf8(pngPath).constData(), width, height);
}

GetCoverResult fetchFileCover(const QString& path, int page, const QString& coverFolder, int height) {
    // The width is fixed at 240 and only the height is the caller's choice. The answer may own a
    // path, so it has to go through takeCoverResult.
    const CoverResult cover =
        bindings().fetchFileCover(utf8(path).constData(), page, utf8(coverFolder).constData(), kCoverWidth, height, 0, false);
    ALog(QStringLiteral("fetchFileCover coverResult"));
    return takeCoverResult(cover);
}

bool checkMarkPageEmpty(const QString& markPath, int page) {
    return bindings().checkMarkPageEmpty(utf8(markPath).constData(), page);
}

QList<int> fetchPagesOfMark(const QString& markPath) {
    return takeIntArray(bindings().fetchPagesOfMark(utf8(markPath).constData()));
}

bool loadMarkPageWithColorPngForPC(const QString& markPath, int page, int colour, int width, int height,
                                   const QString& pngPath) {
    return bindings().loadMarkPageWithColorPngForPC(utf8(markPath).constData(), page, colour, width, height,
                                                    utf8(pngPath).constData());
}

void changeDrawVersion() { bindings().changeDrawVersion(kDrawVersion); }
void stopFileUpdate() { bindings().stopFileUpdate(); }
int fetchFileRecognType(const QString& path) { return bindings().fetchFileRecognType(utf8(path).constData()); }
void changeRecognStatus(bool realTime) { bindings().changeRecognStatus(realTime); }

// C linkage matches the plain function pointers that createInkWardenNote registers. The measure
// record is handed back exactly as it was received.
extern "C" MeasureText measureText(MeasureText text) { return text; }
extern "C" void drawTextOnPixels(TextImage, TextImageDone) {}

}  // namespace iw::note_ffi
