/*
 * Produces a cover image for one page of a note and answers the path it was written to, or an
 * empty string when there is none. The note first passes version and usability checks; then an
 * image fetched by the repository is preferred, and a thumbnail rendered from the note is the
 * fallback. An exception on the way ends in call() as a log line and the same empty string, so
 * callers have one failure value to test.
 */
#include <plugin_note/domain/usecases/fetch_note_cover_usecase.h>

#include <plugin_note/common/utils/file_utils.h>
#include <plugin_note/domain/usecases/open_note_usecase.h>
#include <plugin_note/injection.h>

#include <core/iw_error.h>
#include <lib_base/alog.h>

namespace iw::note {
namespace {

// A note newer than the library (-2) still gets its cover; only an unknown one does not.
constexpr int unknownVersion = -1;

}  // namespace

FetchNoteCoverUseCase::FetchNoteCoverUseCase()
    : FetchNoteCoverUseCase(injection::locator().find<NoteRepository>(), injection::locator().find<DBRepository>()) {}

FetchNoteCoverUseCase::FetchNoteCoverUseCase(std::shared_ptr<NoteRepository> notes,
                                             std::shared_ptr<DBRepository> database)
    : noteRepository_(std::move(notes)), dbRepository_(std::move(database)) {}

QCoro::Task<QString> FetchNoteCoverUseCase::call(FetchNoteCoverParams params) {
    try {
        co_return co_await cover(std::move(params));
    } catch (...) {
        ALog(QStringLiteral("fetch note cover failed: ") + errorText(std::current_exception()));
    }
    co_return QString();
}

QCoro::Task<QString> FetchNoteCoverUseCase::cover(FetchNoteCoverParams params) {
    // This copy holds the repository across the suspensions below.
    const std::shared_ptr<NoteRepository> notes = noteRepository_;
    params.notePath = FileUtils::formatFilePath(params.notePath);
    params.coverPath = FileUtils::formatFilePath(params.coverPath);
    const std::optional<QString> folder = FileUtils::getFileDir(params.coverPath);
    if (!folder) co_return QString();
    if (!FileUtils::isFileExistsSync(params.notePath)) co_return QString();
    const QString version = co_await notes->getNoteVersion(params.notePath);
    // An unreadable version, given as an empty string, is refused like one that is too old; the
    // bound itself is refused too.
    if (version.isEmpty() || version <= QLatin1String(OpenNoteUseCase::lastTooOldVersion)) co_return QString();

    int check = unknownVersion;
    try {
        check = co_await notes->updateCheckNote(params.notePath);
        // Usefulness is asked only of a note the check knew. A negative answer is folded into
        // unknownVersion, so the single test below refuses both cases.
        if (check != unknownVersion) {
            const bool useful = co_await notes->verifyFileUseful(params.notePath);
            if (!useful) check = unknownVersion;
        }
    } catch (...) {
        ALog(QStringLiteral("cover checks failed: ") + errorText(std::current_exception()));
        co_return QString();
    }
    if (check == unknownVersion) co_return QString();

    const CoverResultEntity stored = co_await notes->fetchFileCover(params.notePath, params.pageNum, *folder, params.height);
    // Both a good return code and a path are needed; anything less falls through to rendering the
    // page.
    if (stored.returnCode && !stored.coverPath.isEmpty()) {
        FileUtils::renameFile(stored.coverPath, params.coverPath);
        co_return params.coverPath;
    }
    co_return co_await getFinalPageImage(params);
}

QCoro::Task<QString> FetchNoteCoverUseCase::getFinalPageImage(FetchNoteCoverParams params) {
    const std::shared_ptr<NoteRepository> notes = noteRepository_;
    const std::optional<UpgradedNoteEntity> upgraded = co_await dbRepository_->getUpgradedNoteBypath(params.notePath);
    // The database may still name an upgraded copy whose file is gone, so the copy is used only
    // when it exists; otherwise the thumbnail comes from the note itself.
    const QString source =
        upgraded && FileUtils::isFileExistsSync(upgraded->upgradedPath) ? upgraded->upgradedPath : params.notePath;
    const bool written =
        co_await notes->generateThumbnails(source, params.pageNum, params.coverPath, coverWidth, params.height);
    co_return written ? params.coverPath : QString();
}

}  // namespace iw::note
