// A page's recognition data, and its handwriting recognised and laid out as plain text.

#include "ffi_call.h"
#include "ink_export_binding/ink_export.h"
#include "lib_base/alog.h"
#include "note_ffi/bean/record_readers.h"
#include "note_ffi/note_errors.h"
#include "note_ffi/note_ffi.h"
#include "note_ffi/utils/scale_utils.h"

#include <QScopeGuard>

#include <exception>

namespace iw::note_ffi {
namespace {

// The what() bytes are read as UTF-8, so messages with non-ASCII text reach the log intact.
QString errorText(const std::exception& error) { return QString::fromUtf8(error.what()); }

// The page's text boxes, copied; the library's list is released before this returns.
QList<TextBox> pageTextBoxes(NoteFFIBindings& library, const QString& path, int page) {
    // Taken before the list is requested: if getting the release function failed afterwards, a
    // list would already exist with nothing to free it.
    const auto release = library.freeTextBoxInfoList();
    const TextBoxList list = library.getFilePageTextboxInfo(utf8(path).constData(), page);
    // Runs after readTextBoxes has built the return value, and also when reading throws.
    const auto releaseList = qScopeGuard([&] { release(list); });
    return readTextBoxes(list);
}

}  // namespace

QString fetchPageId(const QString& path, int page) { return takeText(bindings().fetchPageId(utf8(path).constData(), page)); }

int fetchPageRecognStatus(const QString& path, const QString& pageId, int page) {
    return bindings().fetchPageRecognStatus(utf8(path).constData(), utf8(pageId).constData(), page);
}

QString fetchPageRecognText(const QString& path, const QString& pageId, int page) {
    return takeText(bindings().fetchPageRecognText(utf8(path).constData(), utf8(pageId).constData(), page));
}

QString fetchFileRecognLanguage(const QString& path) {
    char* answer = bindings().fetchFileRecognLanguage(utf8(path).constData());
    // A null answer is an error of its own here, while the other text fetches hand theirs straight
    // to takeText.
    if (!answer) throw NoteNullResultError("fetchFileRecognLanguage");
    return takeText(answer);
}

QList<TextBox> getFilePageTextboxInfo(const QString& path, int page) { return pageTextBoxes(bindings(), path, page); }

// Lays out an already recognised JIIX text together with the page's text boxes. Each
// std::exception is logged and becomes an empty string, which is also the answer for a page with
// no labelled elements and no boxes, so callers cannot tell the two apart.
QString convertRecognizeResultWithText(const QString& jiix, const QString& path, int page) {
    try {
        NoteFFIBindings& library = bindings();
        const QList<TextBox> boxes = pageTextBoxes(library, path, page);
        return _convertRecognizeResult(jiix, boxes, getFileCreateDevice(path));
    } catch (const std::exception& error) {
        ALog(QStringLiteral("convertRecognizeResultWithText error:") + errorText(error));
        return {};
    }
}

QString recognizeNoteTrails(const QString& path, int page, bool reduce, const QString& configFolder,
                            const QString& tempFolder, const QString& packagePath, const QString& language) {
    try {
        NoteFFIBindings& library = bindings();
        // When the library answers false the result is empty, even for a page with text boxes; no
        // trails are fetched and the engine is not started.
        if (!library.IsNeedDrawTitleShadow(utf8(path).constData(), page)) return {};
        // Both records are released on every path, an error of the engine or the layout too.
        const auto releaseTrails = library.freeTrailsList();
        const GetTrailsList trails = library.getRecognDataPointerEventWithFile(utf8(path).constData(), page, reduce);
        const auto trailsGuard = qScopeGuard([&] { releaseTrails(trails); });
        const QList<TextBox> boxes = pageTextBoxes(library, path, page);

        const int device = getFileCreateDevice(path);
        const double scale = ScaleUtils::getScaleX(device);
        // One factor serves both axes. _convertRecognizeResult scales the text boxes by the factor
        // of the same device, so the two must agree for boxes to land beside the right words.
        ink_export::myscriptInit(configFolder, tempFolder, packagePath, language, scale, scale);
        // Reads the trails, so they must stay unreleased until this has returned.
        const QString jiix = ink_export::exportTxt(trails);
        return _convertRecognizeResult(jiix, boxes, device);
    } catch (const std::exception& error) {
        ALog(QStringLiteral("recognzeNoteTrails error:") + errorText(error));
        return {};
    }
}

}  // namespace iw::note_ffi
