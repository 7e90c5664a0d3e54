/*
 * Answers a note's page count and clears its thumbnail and title image folders, deleting only
 * below the note data folder.
 */
#include <plugin_note/domain/usecases/note_info_usecases.h>

#include <plugin_note/common/global.h>
#include <plugin_note/common/utils/file_utils.h>

#include <lib_base/alog.h>

#include <QDir>

namespace iw::note {
namespace {

// Both paths are cleaned before comparing, so ".." is resolved. The added slash excludes the root
// itself and its siblings: for "/data/note", "/data/note/a" is inside but "/data/notebook/a" is
// not.
bool inside(const QString& root, const QString& folder) {
    if (root.isEmpty()) return false;
    const QString path = QDir::cleanPath(FileUtils::formatFilePath(folder));
    return path.startsWith(QDir::cleanPath(root) + QLatin1Char('/'));
}

void clearFolder(const QString& noteData, const QString& folder) {
    if (!inside(noteData, folder)) {
        ALog(QStringLiteral("ClearNoteCacheUseCase leaves a folder outside the note data: ") + folder);
        return;
    }
    FileUtils::deleteDir(folder);
}

}  // namespace

QCoro::Task<int> GetNoteTotalPageNumUseCase::call(QString notePath) {
    // -1 marks a missing file.
    if (!FileUtils::isFileExistsSync(notePath)) co_return -1;
    co_return co_await noteRepository_->getNoteTotalPageNum(notePath);
}

QCoro::Task<bool> ClearNoteCacheUseCase::call(ClearNoteCacheParams params) {
    const QString noteData = co_await Global::noteDataPath();
    clearFolder(noteData, params.thumbnailsDir);
    clearFolder(noteData, params.titlePngDir);
    // True also when a folder was left alone.
    co_return true;
}

}  // namespace iw::note
