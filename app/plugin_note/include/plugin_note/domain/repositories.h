#pragma once
// The note repository as the use cases see it. Its operations come with the use cases that
// need them; each is either failure-or-value (errors become a CommonFailure, see
// failureOrValue) or a pass-through of the data source's result, errors included.

#include <plugin_note/domain/caches/note_page_cache.h>
#include <plugin_note/domain/entities/base_note_info.h>
#include <plugin_note/domain/entities/catalog_entities.h>
#include <plugin_note/domain/entities/link_entity.h>
#include <plugin_note/domain/entities/cover_result_entity.h>
#include <plugin_note/domain/entities/layer_data.h>
#include <plugin_note/domain/entities/page_orien_entity.h>
#include <plugin_note/domain/entities/page_style_info.h>
#include <plugin_note/domain/failure.h>

#include <core/iw_error.h>

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>

namespace iw::note {

class NoteRepository {
public:
    virtual ~NoteRepository() = default;

    virtual QCoro::Task<bool> verifyFileUseful(QString notePath) = 0;
    virtual QCoro::Task<int> updateCheckNote(QString notePath) = 0;
    virtual QCoro::Task<QList<PageOrienEntity>> getPagesOrienInfo(QString notePath, QList<int> pages) = 0;
    virtual QCoro::Task<bool> generateThumbnails(QString notePath, int page, QString pngPath, int width,
                                                 int height) = 0;
    // Asks the library to stop the note upgrade running in this window; returns at once.
    virtual void cancelUpdateFile() = 0;
    // The library's file id, else the file name without folder and extension, else "_".
    virtual QCoro::Task<QString> fetchNoteFileId(QString notePath) = 0;

    virtual QCoro::Task<QString> getNoteVersion(QString notePath) = 0;
    virtual QCoro::Task<Result<BaseNoteInfo>> getBaseNoteInfo(QString notePath) = 0;
    virtual QCoro::Task<int> getNoteTotalPageNum(QString notePath) = 0;
    // The page's id ("" when the page is not there).
    virtual QCoro::Task<QString> fetchPageId(QString notePath, int page) = 0;
    // Handwriting recognition of the text export: see NoteDataSource.
    virtual QCoro::Task<QString> recognizeNoteTrails(QString notePath, int page, QString confDir, QString tmpDir,
                                                     QString lang) = 0;
    virtual void cancelRecognizeNoteTrails() = 0;
    virtual QCoro::Task<QString> fetchNoteRecognLanguage(QString notePath) = 0;
    virtual QCoro::Task<int> fetchPageRecognStatus(QString notePath, QString pageId, int page) = 0;
    virtual QCoro::Task<QString> fetchPageRecognText(QString notePath, QString pageId, int page) = 0;
    virtual QCoro::Task<QString> convertRecognizeResultWithText(QString jiix, QString notePath, int page) = 0;
    // The page's layers, nameless ones named by their id; none without layer information.
    virtual QCoro::Task<std::optional<QList<LayerData>>> getNotePageLayers(QString notePath, int page) = 0;
    // New records of the page's layer images; none when the library renders none.
    virtual QCoro::Task<std::optional<QList<SharedLayerImage>>> getLayerImageList(QString notePath, int page,
                                                                                  double ratio) = 0;
    // A new background record of the page's style; null when the library renders none.
    virtual QCoro::Task<SharedLayerImage> getStyleImage(QString notePath, int page, std::int64_t styleType,
                                                        double ratio) = 0;
    virtual QCoro::Task<PageStyleInfo> getPageStyleInfo(QString notePath, int page) = 0;
    virtual QCoro::Task<bool> compareStyle(QString notePath, int firstPage, int secondPage) = 0;
    virtual QCoro::Task<CoverResultEntity> fetchFileCover(QString notePath, int page, QString coverFolder,
                                                          int height) = 0;

    // Page edits, as the data source has them.
    virtual QCoro::Task<bool> syncFile(QString notePath, QString backupPath) = 0;
    virtual QCoro::Task<> resetFileDirtyPages(QString notePath) = 0;
    virtual QCoro::Task<bool> removePage(QString notePath, int page) = 0;
    virtual QCoro::Task<bool> moveNotePage(QString notePath, QString backupPath, int sourcePage, int destinationPage) = 0;
    virtual QCoro::Task<bool> copyNotePage(QString sourcePath, int sourcePage, QString destinationPath,
                                           int destinationPage) = 0;
    virtual QCoro::Task<bool> backupNote(QString notePath, QString backupPath) = 0;
    virtual QCoro::Task<bool> operateNotePagesCrossFile(QString destinationPath, int destinationPage, QString sourcePath,
                                                        int operation, QList<int> sourcePages) = 0;

    // The catalog and the page links, as the data source reads them; links come with their
    // tablet paths mapped onto the notes root.
    virtual QCoro::Task<QList<TitleEntity>> getTitleList(QString notePath, QString pngDir) = 0;
    virtual QCoro::Task<QList<KeyWordEntity>> getKeyWordList(QString notePath) = 0;
    virtual QCoro::Task<QList<PageOrienEntity>> getFiveStarList(QString notePath) = 0;
    virtual QCoro::Task<int> getPageLinkNum(QString notePath, int page) = 0;
    virtual QCoro::Task<LinkEntity> getLinkInfo(QString notePath, int page, int number) = 0;
    virtual QCoro::Task<QList<LinkEntity>> getDigestLink(QString notePath, int page) = 0;
    virtual QCoro::Task<QList<LinkEntity>> getExternalLinkInfo(QString notePath, int page) = 0;
    // The links of the listed pages for the PDF export, `index` the page's position in the list.
    virtual QCoro::Task<QList<LinkEntity>> getNoteLinkForExport(QString notePath, QList<int> pages) = 0;
    virtual QCoro::Task<QList<ExternalLinkEntity>> getExternalLinkForExport(QString notePath, QList<int> pages) = 0;
    // The page of the note carrying the page id; below 1 when none does.
    virtual QCoro::Task<int> fetchPageNumByPageId(QString notePath, QString pageId, int page) = 0;
};

// Awaits a data-source step and answers its value, or a CommonFailure with the text of any
// error it raised.
template <class T>
QCoro::Task<Result<T>> failureOrValue(QCoro::Task<T> step) {
    std::exception_ptr error;
    try {
        co_return Result<T>::value(co_await std::move(step));
    } catch (...) {
        error = std::current_exception();
    }
    co_return Result<T>::failure(CommonFailure(iw::errorText(error)));
}

}  // namespace iw::note
