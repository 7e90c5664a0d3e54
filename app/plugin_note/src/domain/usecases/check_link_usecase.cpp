/*
 * Finds the note file a link leads to and the page number in it. The path stored in the link is
 * tried first, then a search under the notes root. The params carry what has been ruled out from
 * round to round: checkedNotes for files that failed the id check, avoidNotePath for notes that
 * lack the page.
 */
#include "plugin_note/domain/usecases/check_link_usecase.h"

#include "plugin_note/common/global.h"
#include "plugin_note/common/utils/file_utils.h"
#include "plugin_note/domain/usecases/note_usecase.h"

#include <lib_base/translation.h>

#include <algorithm>

namespace iw::note {

Failure missingLinkTarget() { return Failure(iw::tr(QStringLiteral("txt_the_link_target_no_exist"))); }

// Both sides are formatted before comparing, so entries need not be stored in formatted form.
bool CheckLinkUseCase::isAvoidPath(const QString& path, const QStringList& list) {
    const QString formatted = FileUtils::formatFilePath(path);
    return std::any_of(list.cbegin(), list.cend(),
                       [&](const QString& entry) { return FileUtils::formatFilePath(entry) == formatted; });
}

QCoro::Task<Result<CheckLinkResponse>> CheckLinkUseCase::call(CheckLinkParams params) {
    // check takes params by reference and changes them; they live in this coroutine's frame, which
    // lasts until the awaited check has ended.
    QCoro::Task<Result<CheckLinkResponse>> checking = check(params);
    Result<CheckLinkResponse> result = co_await std::move(checking);
    co_return result;
}

// Each round that finds a note with the file id but without the page sets that note aside, so
// the rounds end when no further note with the file id is found.
QCoro::Task<Result<CheckLinkResponse>> CheckLinkUseCase::check(CheckLinkParams& params) {
    // Without a page id, or with "none", no lookup is made and the link's own page number is
    // returned as it is, even when below 1.
    const bool hasPageId = !params.pageId.isEmpty() && params.pageId != QLatin1String("none");
    for (;;) {
        QString found;
        const QString stored = params.filePath;
        const QString storedForm = FileUtils::formatFilePath(stored);
        if (!isAvoidPath(stored, params.avoidNotePath) && FileUtils::isFileExistsSync(stored) &&
            !params.checkedNotes.contains(storedForm)) {
            QCoro::Task<bool> checking = note_usecase::checkDestFile(stored, params.fileId, repository());
            if (co_await std::move(checking)) found = stored;
            else params.checkedNotes.insert(storedForm);
        }
        if (found.isEmpty()) {
            QCoro::Task<QString> rootDir = Global::noteRootDir();
            const QString root = co_await std::move(rootDir);
            QCoro::Task<std::optional<QString>> searching =
                note_usecase::fastSearchNote(params.avoidDir, params.avoidNotePath, params.fileId, root, repository(),
                                             FileUtils::getFileDir(params.filePath), &params.checkedNotes);
            const std::optional<QString> searched = co_await std::move(searching);
            if (searched) found = *searched;
        }
        if (found.isEmpty()) co_return Result<CheckLinkResponse>::failure(missingLinkTarget());
        int page = params.page;
        if (hasPageId) {
            QCoro::Task<int> lookup = repository().fetchPageNumByPageId(found, params.pageId, params.page);
            page = co_await std::move(lookup);
        }
        // If the stored note has the file id but the lookup gives 0, its path joins avoidNotePath;
        // the next round then skips the stored path and goes straight to the search.
        if (page < 1 && hasPageId) {
            params.avoidNotePath.append(FileUtils::formatFilePath(found));
            continue;
        }
        co_return Result<CheckLinkResponse>::value(CheckLinkResponse{found, page});
    }
}

}  // namespace iw::note
