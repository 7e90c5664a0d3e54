#pragma once
// The page edits of a note window: delete, move and copy pages inside the note, and take pages
// over from another note. Each changes the note file through the library, then brings the
// window's page list and the thumbnail files ("<n>.png" in the thumbnail folder) into line with
// the new page order, so the list need not be loaded again.
//
// An edit that writes the note back to its backup makes the backup first when there is none.
// When an edit fails or throws after the file may have changed, the thumbnails from the first
// touched page on are deleted and the list is rebuilt from the file for the pages it held, so
// file, list and thumbnails agree again; the failure or error still reaches the caller.
// UI thread, one edit at a time (the controller sees to it).

#include <plugin_note/domain/entities/page_list.h>
#include <plugin_note/domain/usecases/base/usecase.h>

#include <QList>
#include <QString>

#include <memory>

namespace iw::note {

using SharedPageList = std::shared_ptr<PageList>;

struct DeletePagesParams {
    QString notePath;
    QList<int> pageNumList;
    QString backupNotePath;
};

struct DeletePageThumbnailsParams {
    QString notePath;
    QList<SharedPageInfo> deletePageList;
    SharedPageList pageList;
    QString backupNotePath;
};

struct MovePagesParams {
    QString notePath;
    QString backupNotePath;
    QString thumbnailDir;  // ends with "/"
    QList<SharedPageInfo> srcPageList;
    int destIndex = 0;  // into pageList
    SharedPageList pageList;
    bool insertBefore = true;
};

struct CopyNotePageParams {
    QString notePath;
    QString thumbnailDir;
    QList<int> pageNumList;
    QString destNotePath;
    int destPageNum = 0;
    int totalPageNum = 0;
    bool insertBefore = true;
    SharedPageList pageList;
};

struct ReceivePagesParams {
    QString srcNotePath;
    QString notePath;  // the receiving note
    QString backupNotePath;
    QString thumbnailDir;
    QList<int> srcPageNumList;
    int destIndex = 0;
    SharedPageList pageList;
    int operation = 1;  // 1 the pages move here, 0 they are copied
};

// Removes the listed pages (each once, ascending), then writes the note back to its backup.
// False at the first page the library cannot remove, or when the write-back fails.
class DeletePagesUsecase : public NoteBaseUseCase<bool, DeletePagesParams> {
public:
    using NoteBaseUseCase::NoteBaseUseCase;
    QCoro::Task<bool> call(DeletePagesParams params) override;
};

class DeletePageThumbnailsUseCase : public NoteBaseUseCase<Result<bool>, DeletePageThumbnailsParams> {
public:
    using NoteBaseUseCase::NoteBaseUseCase;
    QCoro::Task<Result<bool>> call(DeletePageThumbnailsParams params) override;
    // Renames the entry's thumbnail to "<n>.png" (or makes it there when it is missing) and
    // gives the entry that number.
    QCoro::Task<Result<bool>> updatePage(int pageNum, SharedPageInfo entry, QString notePath);
};

class MovePagesUseCase : public NoteBaseUseCase<bool, MovePagesParams> {
public:
    using NoteBaseUseCase::NoteBaseUseCase;
    QCoro::Task<bool> call(MovePagesParams params) override;
    static void deleteSortPage(int minPage, int maxPage, const QString& thumbnailDir);
};

// Inside one note only: a copy into another note is made by ReceivePagesUseCase.
class CopyNotePageUseCase : public NoteBaseUseCase<Result<bool>, CopyNotePageParams> {
public:
    using NoteBaseUseCase::NoteBaseUseCase;
    QCoro::Task<Result<bool>> call(CopyNotePageParams params) override;

private:
    QCoro::Task<Result<bool>> copyLocalNotePage(CopyNotePageParams params);
    static void fixPageList(const CopyNotePageParams& params, const PageInfo& source, int index);
};

class ReceivePagesUseCase : public NoteBaseUseCase<bool, ReceivePagesParams> {
public:
    using NoteBaseUseCase::NoteBaseUseCase;
    QCoro::Task<bool> call(ReceivePagesParams params) override;
};

}  // namespace iw::note
