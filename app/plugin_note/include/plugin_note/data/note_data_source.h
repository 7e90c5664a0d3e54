#pragma once
// The note data source: the one place the note data layer calls the note library. Calls that
// need the window's library context, and every other call made "in place", run on the library
// thread (IsolateInstance); the validity check, the update check and the orientation scan run
// on noteThread and fall back to the library thread when the worker fails; recognition runs on
// exportThread and answers "" when it fails or is cancelled.

#include <plugin_note/common/note_operation.h>
#include <plugin_note/common/thread/isolate_thread.h>
#include <plugin_note/data/models/base_note_model.h>
#include <plugin_note/data/models/layer_image_model.h>
#include <plugin_note/data/models/layer_model.h>
#include <plugin_note/data/models/link_model.h>
#include <plugin_note/data/models/page_style_model.h>
#include <plugin_note/domain/entities/catalog_entities.h>
#include <plugin_note/domain/entities/page_orien_entity.h>

#include <note_ffi/bean/page_records.h>

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace iw::note {

namespace detail {
class TaskCompletion;
}

class NoteDataSource {
public:
    virtual ~NoteDataSource() = default;

    virtual QCoro::Task<bool> verifyFileUseful(QString notePath) = 0;
    virtual QCoro::Task<int> updateCheckNote(QString notePath) = 0;
    // One entry per asked page the library knows, in the library's order.
    virtual QCoro::Task<QList<PageOrienEntity>> getPagesOrienInfo(QString notePath, QList<int> pages) = 0;
    // True when the library wrote a PNG of that size.
    virtual QCoro::Task<bool> generateThumbnails(QString notePath, int page, QString pngPath, int width,
                                                 int height) = 0;
    // Asks the library to stop this window's note upgrade; returns at once.
    virtual void cancelUpdateFile() = 0;
    // The recognised text of the page; "" on any failure, time-out or cancel.
    virtual QCoro::Task<QString> recognizeNoteTrails(QString notePath, int page, QString confDir, QString tmpDir,
                                                     QString lang) = 0;
    // Abandons the recognition in flight, which then answers "" at once.
    virtual void cancelRecognizeNoteTrails() = 0;
    // The note's recognition language ("" or "none" for none).
    virtual QCoro::Task<QString> fetchNoteRecognLanguage(QString notePath) = 0;
    // The page's recognition status (1: a stored result), -1 on failure.
    virtual QCoro::Task<int> fetchPageRecognStatus(QString notePath, QString pageId, int page) = 0;
    // The page's stored recognition result (JIIX), "" when none.
    virtual QCoro::Task<QString> fetchPageRecognText(QString notePath, QString pageId, int page) = 0;
    // A recognition result laid out as the page's text.
    virtual QCoro::Task<QString> convertRecognizeResultWithText(QString jiix, QString notePath, int page) = 0;
    // The library's file id; else the file name without folder and extension; else "_".
    virtual QCoro::Task<QString> fetchNoteFileId(QString notePath) = 0;

    virtual QCoro::Task<QString> getNoteVersion(QString notePath) = 0;
    // Throws IwError "Note File(<path>) is not Exist!" without a non-empty file.
    virtual QCoro::Task<BaseNoteModel> getBaseNoteModel(QString notePath) = 0;
    virtual QCoro::Task<int> getNoteTotalPageNum(QString notePath) = 0;
    // The page's id ("" when the page is not there).
    virtual QCoro::Task<QString> fetchPageId(QString notePath, int page) = 0;
    // None when the page has no layer information; throws LayerInfoError on a malformed one.
    virtual QCoro::Task<std::optional<QList<LayerModel>>> getPageLayers(QString notePath, int page) = 0;
    // The page's layer images numbered 1..n in the library's order; none when it gives none.
    virtual QCoro::Task<std::optional<QList<LayerImageModel>>> getLayerImageList(QString notePath, int page,
                                                                                 double ratio) = 0;
    // The page's background record (layer id -1); none when the library renders none.
    virtual QCoro::Task<std::optional<LayerImageModel>> getStyleImage(QString notePath, int page, std::int64_t styleType,
                                                                      double ratio) = 0;
    virtual QCoro::Task<PageStyleModel> getPageStyleInfo(QString notePath, int page) = 0;
    virtual QCoro::Task<bool> compareStyle(QString notePath, int firstPage, int secondPage) = 0;
    // A cover of width 240 and the height, written by the library into the folder.
    virtual QCoro::Task<GetCoverResult> fetchFileCover(QString notePath, int page, QString coverFolder, int height) = 0;

    // Page edits, one library call each on the library thread. moveNotePage writes the moved
    // note back to its backup only when the move succeeded; backupNote deletes the old backup
    // first. Pages count from 1; operation 1 moves pages into the note, 0 copies them.
    virtual QCoro::Task<bool> syncFile(QString notePath, QString backupPath) = 0;
    virtual QCoro::Task<> resetFileDirtyPages(QString notePath) = 0;
    virtual QCoro::Task<bool> removePage(QString notePath, int page) = 0;
    virtual QCoro::Task<bool> moveNotePage(QString notePath, QString backupPath, int sourcePage, int destinationPage) = 0;
    virtual QCoro::Task<bool> copyNotePage(QString sourcePath, int sourcePage, QString destinationPath,
                                           int destinationPage) = 0;
    virtual QCoro::Task<bool> backupNote(QString notePath, QString backupPath) = 0;
    virtual QCoro::Task<bool> operateNotePagesCrossFile(QString destinationPath, int destinationPage, QString sourcePath,
                                                        int operation, QList<int> sourcePages) = 0;

    // The catalog. Title pictures go to pngDir ("/"-ended), written by the library when
    // missing; a title whose picture cannot be written is left out.
    virtual QCoro::Task<QList<TitleModel>> getTitleList(QString notePath, QString pngDir) = 0;
    virtual QCoro::Task<QList<KeyWordModel>> getKeyWordList(QString notePath) = 0;
    virtual QCoro::Task<QList<PageOrienInfo>> getFiveStarList(QString notePath) = 0;
    // A page's links: how many note links it has, one of them (from 1), its digest text boxes
    // (kind 3 or 4 with a JSON digest) and its external links.
    virtual QCoro::Task<int> getPageLinkNum(QString notePath, int page) = 0;
    virtual QCoro::Task<LinkModel> getLinkInfo(QString notePath, int page, int number) = 0;
    virtual QCoro::Task<QList<LinkModel>> getDigestLink(QString notePath, int page) = 0;
    virtual QCoro::Task<QList<LinkModel>> getExternalLinkInfo(QString notePath, int page) = 0;
    // The links of the listed pages as the PDF export places them: each carries the index of
    // its page among the listed ones.
    virtual QCoro::Task<QList<LinkModel>> getNoteLinkForExport(QString notePath, QList<int> pages) = 0;
    virtual QCoro::Task<QList<ExternalLinkModel>> getExternalLinkForExport(QString notePath, QList<int> pages) = 0;
    // The page carrying the page id, else the library's answer below 1.
    virtual QCoro::Task<int> fetchPageNumByPageId(QString notePath, QString pageId, int page) = 0;
};

class LibraryNoteDataSource : public NoteDataSource {
public:
    struct Options {
        IsolateThread::Seams workerSeams{};
        // The recognition of a page, sent to exportThread with (path, page, reduce, confDir,
        // tmpDir, packagePath, lang); none: the binding's note_ffi::recognizeNoteTrails.
        std::optional<NoteOperation> recognition{};
        // A test seam, run on the UI thread with each operation's name before it goes to the
        // library thread; what it throws fails that call.
        std::function<void(const QString& operation)> beforeLibraryCall{};
    };

    // Starts the data source without waiting: the library's host table, the three workers,
    // the log folder, then this window's library context.
    static std::shared_ptr<LibraryNoteDataSource> create(Options options);
    static std::shared_ptr<LibraryNoteDataSource> create();

    QCoro::Task<bool> verifyFileUseful(QString notePath) override;
    QCoro::Task<int> updateCheckNote(QString notePath) override;
    QCoro::Task<QList<PageOrienEntity>> getPagesOrienInfo(QString notePath, QList<int> pages) override;
    QCoro::Task<bool> generateThumbnails(QString notePath, int page, QString pngPath, int width, int height) override;
    void cancelUpdateFile() override;
    QCoro::Task<QString> recognizeNoteTrails(QString notePath, int page, QString confDir, QString tmpDir,
                                             QString lang) override;
    void cancelRecognizeNoteTrails() override;
    QCoro::Task<QString> fetchNoteRecognLanguage(QString notePath) override;
    QCoro::Task<int> fetchPageRecognStatus(QString notePath, QString pageId, int page) override;
    QCoro::Task<QString> fetchPageRecognText(QString notePath, QString pageId, int page) override;
    QCoro::Task<QString> convertRecognizeResultWithText(QString jiix, QString notePath, int page) override;
    QCoro::Task<QString> fetchNoteFileId(QString notePath) override;
    QCoro::Task<QString> getNoteVersion(QString notePath) override;
    QCoro::Task<BaseNoteModel> getBaseNoteModel(QString notePath) override;
    QCoro::Task<int> getNoteTotalPageNum(QString notePath) override;
    QCoro::Task<QString> fetchPageId(QString notePath, int page) override;
    QCoro::Task<std::optional<QList<LayerModel>>> getPageLayers(QString notePath, int page) override;
    QCoro::Task<std::optional<QList<LayerImageModel>>> getLayerImageList(QString notePath, int page,
                                                                         double ratio) override;
    QCoro::Task<std::optional<LayerImageModel>> getStyleImage(QString notePath, int page, std::int64_t styleType,
                                                              double ratio) override;
    QCoro::Task<PageStyleModel> getPageStyleInfo(QString notePath, int page) override;
    QCoro::Task<bool> compareStyle(QString notePath, int firstPage, int secondPage) override;
    QCoro::Task<GetCoverResult> fetchFileCover(QString notePath, int page, QString coverFolder, int height) override;
    QCoro::Task<bool> syncFile(QString notePath, QString backupPath) override;
    QCoro::Task<> resetFileDirtyPages(QString notePath) override;
    QCoro::Task<bool> removePage(QString notePath, int page) override;
    QCoro::Task<bool> moveNotePage(QString notePath, QString backupPath, int sourcePage, int destinationPage) override;
    QCoro::Task<bool> copyNotePage(QString sourcePath, int sourcePage, QString destinationPath,
                                   int destinationPage) override;
    QCoro::Task<bool> backupNote(QString notePath, QString backupPath) override;
    QCoro::Task<bool> operateNotePagesCrossFile(QString destinationPath, int destinationPage, QString sourcePath,
                                                int operation, QList<int> sourcePages) override;
    QCoro::Task<QList<TitleModel>> getTitleList(QString notePath, QString pngDir) override;
    QCoro::Task<QList<KeyWordModel>> getKeyWordList(QString notePath) override;
    QCoro::Task<QList<PageOrienInfo>> getFiveStarList(QString notePath) override;
    QCoro::Task<int> getPageLinkNum(QString notePath, int page) override;
    QCoro::Task<LinkModel> getLinkInfo(QString notePath, int page, int number) override;
    QCoro::Task<QList<LinkModel>> getDigestLink(QString notePath, int page) override;
    QCoro::Task<QList<LinkModel>> getExternalLinkInfo(QString notePath, int page) override;
    QCoro::Task<QList<LinkModel>> getNoteLinkForExport(QString notePath, QList<int> pages) override;
    QCoro::Task<QList<ExternalLinkModel>> getExternalLinkForExport(QString notePath, QList<int> pages) override;
    QCoro::Task<int> fetchPageNumByPageId(QString notePath, QString pageId, int page) override;

    // Completes when the start-up has run (its error, if any, is rethrown); for tests.
    QCoro::Task<> started();

    IsolateThread noteThread;
    IsolateThread exportThread;
    IsolateThread spareThread;

private:
    explicit LibraryNoteDataSource(Options options);
    QCoro::Task<> start();
    // The operation on the library thread, after the test seam.
    QCoro::Task<QVariant> onLibraryThread(NoteOperation operation, QVariantList args);
    // On the worker; on any failure there, on the library thread instead.
    QCoro::Task<QVariant> onWorkerOrLibraryThread(IsolateThread& worker, NoteOperation operation, QVariantList args);
    QCoro::Task<QString> styleMd5(QString notePath, int page);  // "" when the call fails

    Options options_;
    std::shared_ptr<detail::TaskCompletion> startOutcome_;
};

}  // namespace iw::note
