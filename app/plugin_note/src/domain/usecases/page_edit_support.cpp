/*
 * Rebuilds page list entries and thumbnails from what the note file holds. restoreFromFile cuts
 * the list, deletes the old images and passes the page numbers still in the file to
 * appendFreshEntries, which has each thumbnail drawn again and appends an entry for it. The list
 * is shared with the caller, so entries appended before an exception stay in it.
 */
#include "page_edit_support.h"

#include <plugin_note/common/utils/file_utils.h>

#include <core/iw_error.h>
#include <lib_base/alog.h>


#include <algorithm>

namespace iw::note::page_edits {

QCoro::Task<bool> ensureBackup(NoteRepository& repository, QString notePath, QString backupPath) {
    if (FileUtils::isFileExistsSync(backupPath)) co_return true;
    co_return co_await repository.backupNote(notePath, backupPath);
}

QCoro::Task<> appendFreshEntries(NoteRepository& repository, QString notePath, QString thumbnailDir,
                                 std::shared_ptr<PageList> list, QList<int> pages) {
    if (pages.isEmpty()) co_return;
    const QList<PageOrienEntity> orientations = co_await repository.getPagesOrienInfo(notePath, pages);
    for (const PageOrienEntity& page : orientations) {
        const QSize size = thumbnailSizeOf(page.orien);
        const QString path = thumbnailPathOf(thumbnailDir, page.pageNum);
        // Has to be read before deleteFile, since the old image is gone afterwards.
        const QString md5 = co_await FileUtils::getFileMD5(path);
        FileUtils::deleteFile(path);
        co_await repository.generateThumbnails(notePath, page.pageNum, path, size.width(), size.height());
        list->append(std::make_shared<PageInfo>(page.pageNum, path, size.width(), size.height(), md5, false, page.orien));
    }
}

QCoro::Task<> restoreFromFile(NoteRepository& repository, QString notePath, QString thumbnailDir,
                              std::shared_ptr<PageList> list, int firstPage, int lastPage) {
    try {
        // Page numbers start at 1 and indexes at 0: firstPage 4 keeps the three entries before it.
        // The clamp leaves a list that is already shorter as it is.
        list->truncate(std::clamp(firstPage - 1, 0, list->size()));
        for (int page = firstPage; page <= lastPage; ++page) {
            const QString path = thumbnailPathOf(thumbnailDir, page);
            FileUtils::deleteFile(path);
        }
        const int count = co_await repository.getNoteTotalPageNum(notePath);
        QList<int> pages;
        // For pages 4 to 8 and a file of 6 pages this gives 4, 5 and 6; the thumbnails of 7 and 8
        // stay deleted. If the file ends before firstPage the list is empty and nothing is
        // appended.
        for (int page = firstPage; page <= std::min(lastPage, count); ++page) pages.append(page);
        co_await appendFreshEntries(repository, notePath, thumbnailDir, list, pages);
    } catch (...) {
        ALog(QStringLiteral("page list restore failed: ") + errorText(std::current_exception()));
    }
}

QString entriesText(const QList<SharedPageInfo>& entries) {
    QStringList texts;
    for (const SharedPageInfo& entry : entries) texts.append(entry->toString());
    return QLatin1Char('[') + texts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

QString thumbnailDirOf(const PageInfo& entry) {
    const std::optional<QString> dir = FileUtils::getFileDir(entry.thumbnailPath);
    // The final slash lets thumbnailPathOf simply join the parts: "/t/" and page 3 give
    // "/t/3.png".
    return dir ? *dir + QLatin1Char('/') : QString();
}

}  // namespace iw::note::page_edits
