#include <plugin_note/domain/usecases/note_info_usecases.h>

#include <plugin_note/common/global.h>
#include <plugin_note/common/utils/file_utils.h>

#include <lib_base/alog.h>

#include <QDir>

namespace iw::note {
namespace {

bool insideNoteData(const QString& folder) {
    const QString root = QDir::cleanPath(Global::noteDataPath());
    const QString path = QDir::cleanPath(FileUtils::formatFilePath(folder));
    return path.startsWith(root + QLatin1Char('/'));
}

void clearFolder(const QString& folder) {
    if (!insideNoteData(folder)) {
        ALog(QStringLiteral("ClearNoteCacheUseCase leaves a folder outside the note data: ") + folder);
        return;
    }
    FileUtils::deleteDir(folder);
}

}  // namespace

QCoro::Task<int> GetNoteTotalPageNumUseCase::call(QString notePath) {
    if (!FileUtils::isFileExistsSync(notePath)) co_return -1;
    co_return co_await noteRepository_->getNoteTotalPageNum(notePath);
}

QCoro::Task<bool> ClearNoteCacheUseCase::call(ClearNoteCacheParams params) {
    clearFolder(params.thumbnailsDir);
    clearFolder(params.titlePngDir);
    co_return true;
}

}  // namespace iw::note
