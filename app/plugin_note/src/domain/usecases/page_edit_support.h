#pragma once
// Steps the page edits share: thumbnail names, the backup made before a write-back, fresh list
// entries read from the file, and putting list and thumbnails back in line after a failure.

#include <plugin_note/domain/entities/page_list.h>
#include <plugin_note/domain/repositories.h>

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>

namespace iw::note::page_edits {

inline QString thumbnailPathOf(const QString& thumbnailDir, int pageNum) {
    return thumbnailDir + QString::number(pageNum) + QStringLiteral(".png");
}

// Makes the backup with the library unless a non-empty file is already there; false when that
// fails.
QCoro::Task<bool> ensureBackup(NoteRepository& repository, QString notePath, QString backupPath);

// For each page the library answers (of `pages`, in its order): the thumbnail made anew in the
// folder and the entry appended to the list, which tells its observers each time. The entry's
// MD5 is that of the thumbnail file as it stood before it was replaced.
QCoro::Task<> appendFreshEntries(NoteRepository& repository, QString notePath, QString thumbnailDir,
                                 std::shared_ptr<PageList> list, QList<int> pages);

// After an edit went wrong: the entries from page `firstPage` on leave the list, the thumbnails
// of pages firstPage..lastPage are deleted, and entries for the pages the file now has in that
// range are built again. Its own errors are logged, so the edit's error is the one that goes on.
QCoro::Task<> restoreFromFile(NoteRepository& repository, QString notePath, QString thumbnailDir,
                              std::shared_ptr<PageList> list, int firstPage, int lastPage);

// "[<entry>, <entry>]" for the log.
QString entriesText(const QList<SharedPageInfo>& entries);

// The folder of an entry's thumbnail with a final "/", or "" when its path has none.
QString thumbnailDirOf(const PageInfo& entry);

}  // namespace iw::note::page_edits
