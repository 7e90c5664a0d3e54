/*
 * Answers questions about mark files through note_ffi and keeps rendered mark pages as PNG files
 * in a cache folder. bitmapSaveAsPng builds a file name that changes with the mark file, so a
 * picture already there can be returned without rendering. Two hooks serve tests: an observer that
 * belongs to the thread that set it, and canned answers that all threads share behind a lock.
 */
#include "document/doc/data/note_data.h"

#include "document/doc/data/device_size.h"

#include "core/iw_error.h"
#include "lib_base/alog.h"
#include "note_ffi/note_ffi.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFileInfo>

#include <filesystem>
#include <mutex>
#include <system_error>

namespace iw::document {
namespace {

// Per thread: an observer set on one thread does not hear the calls made on another.
CallObserver& observer() {
    thread_local CallObserver threadObserver;
    return threadObserver;
}

// Read by the readers' threads and their workers, set by a test between its steps.
std::mutex answersLock;
std::optional<NoteData::MarkAnswers> markAnswers;

// Returns a copy, so the lock is free again before the caller looks at the answers.
std::optional<NoteData::MarkAnswers> answers() {
    const std::lock_guard hold(answersLock);
    return markAnswers;
}

std::filesystem::path fsPath(const QString& path) { return std::filesystem::path(path.toStdString()); }
QString qPath(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

// modification seconds _ MD5 of the path's UTF-8 _ length _ colour code.
QString versionKey(const QString& markPath, ExportHandwritingColor color) {
    // The length stands beside the time because the time counts whole seconds: a mark that grows
    // within the same second still gets a new key.
    const QFileInfo info(markPath);
    if (!info.isFile()) throw IwError(QStringLiteral("bitmapSaveAsPng: no mark file %1").arg(markPath));
    const QString digest = QString::fromLatin1(QCryptographicHash::hash(markPath.toUtf8(), QCryptographicHash::Md5).toHex());
    return QStringLiteral("%1_%2_%3_%4")
        .arg(info.lastModified().toSecsSinceEpoch())
        .arg(digest)
        .arg(info.size())
        .arg(plugin_note::colorCode(color));
}

}  // namespace

bool NoteData::checkMarkPageEmpty(const QString& markPath, int page) const {
    ALog(QStringLiteral("NoteData checkMarkPageEmpty() page %1").arg(page));
    // Told before the canned answers are looked at, so a test sees the call even when it supplies
    // the result.
    if (observer()) observer()("checkMarkPageEmpty");
    if (const auto given = answers()) return given->emptyPages.contains(page);
    return note_ffi::checkMarkPageEmpty(markPath, page);
}

QList<int> NoteData::fetchPagesOfMark(const QString& markPath) const {
    ALog(QStringLiteral("NoteData fetchPagesOfMark()"));
    if (const auto given = answers()) return given->pages;
    return note_ffi::fetchPagesOfMark(markPath);
}

QList<int> NoteData::getFiveStars(const QString& markPath) const {
    QList<int> pages;
    for (const PageOrienInfo& info : note_ffi::getFiveStars(markPath)) pages.append(info.page);
    return pages;
}

int NoteData::getFileCreateDevice(const QString& markPath) const { return note_ffi::getFileCreateDevice(markPath); }

QString NoteData::loadHighlightinfo(const QString& markPath) const { return note_ffi::loadHighlightinfo(markPath); }

bool NoteData::checkIfNeedGenerateHorizontalMarkPage(const QString& markPath) const {
    ALog(QStringLiteral("NoteData checkIfNeedGenerateHorizontalMarkPage()"), ALogMode::error);
    return note_ffi::checkIfNeedGenerateHorizontalMarkPage(markPath);
}

bool NoteData::loadMarkPageWithColorPngForPC(const QString& markPath, int colour, int width, int height,
                                             const QString& pngPath) const {
    ALog(QStringLiteral("NoteData loadMarkPageWithColorPngForPC()"));
    // The page is fixed at 1 here; bitmapSaveAsPng passes the page it was asked for.
    return note_ffi::loadMarkPageWithColorPngForPC(markPath, 1, colour, width, height, pngPath);
}

void NoteData::changeDrawVersion() const { note_ffi::changeDrawVersion(); }

// Page 3 of a.pdf.mark goes to .cache_mark_png/a.pdf.mark/a.pdf.mark.3.<key>.png under the cache
// folder. The parameters are values because a coroutine must not lean on its caller's temporaries,
// and an IwError thrown inside reaches whoever awaits the task.
QCoro::Task<QString> NoteData::bitmapSaveAsPng(QString cacheDir, QString markPath, int page, int device, bool landscape,
                                               ExportHandwritingColor color) const {
    ALog(QStringLiteral("Document bitmapSaveAsPng() landscape %1 pageNum %2").arg(landscape).arg(page), ALogMode::error);
    // Comes first so that a missing mark file throws before any folder is made.
    const QString key = versionKey(markPath, color);
    const std::filesystem::path mark = fsPath(markPath);
    const std::string name = mark.filename().string();
    const std::filesystem::path folder = fsPath(cacheDir) / ".cache_mark_png" / name;
    std::error_code error;
    // The return value is no use as a check, being false for a folder that already exists; only
    // the error code tells of a failure.
    std::filesystem::create_directories(folder, error);
    if (error) throw IwError(QStringLiteral("bitmapSaveAsPng: cannot make %1: %2").arg(qPath(folder), QString::fromStdString(error.message())));

    const std::filesystem::path png = folder / (name + "." + std::to_string(page) + "." + key.toStdString() + ".png");
    const QString pngPath = qPath(png);
    // The size is 0 for a missing file as well as an empty one, so both are rendered.
    if (QFileInfo(pngPath).size() > 0) co_return pngPath;

    const bool osprey = device == kOspreyDevice;
    // Any device other than the osprey gets the kestrel size.
    int width = osprey ? DeviceSize::ospreyWidth : DeviceSize::kestrelWidth;
    int height = osprey ? DeviceSize::ospreyHeight : DeviceSize::kestrelHeight;
    if (landscape) std::swap(width, height);
    if (observer()) observer()("loadMarkPageWithColorPngForPC");
    // A failed render shows later as a picture that cannot be read.
    note_ffi::loadMarkPageWithColorPngForPC(markPath, page, plugin_note::colorCode(color), width, height, pngPath);
    co_return pngPath;
}

void NoteData::observeCalls(CallObserver callObserver) { observer() = std::move(callObserver); }

// An empty optional brings back the answers from the real mark files.
void NoteData::answerMarksWith(std::optional<MarkAnswers> given) {
    const std::lock_guard hold(answersLock);
    markAnswers = std::move(given);
}

}  // namespace iw::document
