/*
 * Puts one shared data source behind the NoteRepository interface, so callers depend on the
 * interface alone. The methods with a body here are not coroutines: each calls its namesake on the
 * data source and, where there is a task, returns that same task, with no suspension point, check
 * or retry added. The class has no state besides the shared pointer, so it imposes no order on
 * overlapping calls; that is left to the data source and the callers.
 */
#pragma once
// The note repository over the note data source. getBaseNoteInfo answers a failure or a
// value; the other operations pass the data source's result through, errors included,
// converting its models to entities.

#include <plugin_note/data/note_data_source.h>
#include <plugin_note/domain/repositories.h>

#include <memory>

namespace iw::note {

class NoteRepositoryImpl : public NoteRepository {
public:
    // The pointer is moved in without a null check and every forwarding method dereferences it, so
    // it must not be null.
    explicit NoteRepositoryImpl(std::shared_ptr<NoteDataSource> dataSource) : dataSource_(std::move(dataSource)) {}

    // Texts and lists are taken by value because a coroutine keeps by-value parameters in its own
    // frame, while a reference could dangle once the caller's temporary is gone. The std::move on
    // the way down spares a second copy.
    QCoro::Task<bool> verifyFileUseful(QString notePath) override {
        return dataSource_->verifyFileUseful(std::move(notePath));
    }
    QCoro::Task<int> updateCheckNote(QString notePath) override {
        return dataSource_->updateCheckNote(std::move(notePath));
    }
    // The data source's task is returned as it is, so its list must already hold PageOrienEntity;
    // another element type would need a co_await and a conversion here.
    QCoro::Task<QList<PageOrienEntity>> getPagesOrienInfo(QString notePath, QList<int> pages) override {
        return dataSource_->getPagesOrienInfo(std::move(notePath), std::move(pages));
    }
    QCoro::Task<bool> generateThumbnails(QString notePath, int page, QString pngPath, int width, int height) override {
        return dataSource_->generateThumbnails(std::move(notePath), page, std::move(pngPath), width, height);
    }
    // Returns no task and takes no path: a caller can neither name the note whose update should
    // stop nor await the end of it.
    void cancelUpdateFile() override { dataSource_->cancelUpdateFile(); }
    QCoro::Task<QString> fetchNoteFileId(QString notePath) override {
        return dataSource_->fetchNoteFileId(std::move(notePath));
    }
    QCoro::Task<QString> getNoteVersion(QString notePath) override {
        return dataSource_->getNoteVersion(std::move(notePath));
    }
    QCoro::Task<int> getNoteTotalPageNum(QString notePath) override {
        return dataSource_->getNoteTotalPageNum(std::move(notePath));
    }
    QCoro::Task<QString> fetchPageId(QString notePath, int page) override {
        return dataSource_->fetchPageId(std::move(notePath), page);
    }
    QCoro::Task<QString> recognizeNoteTrails(QString notePath, int page, QString confDir, QString tmpDir,
                                             QString lang) override {
        return dataSource_->recognizeNoteTrails(std::move(notePath), page, std::move(confDir), std::move(tmpDir), std::move(lang));
    }
    void cancelRecognizeNoteTrails() override { dataSource_->cancelRecognizeNoteTrails(); }
    QCoro::Task<QString> fetchNoteRecognLanguage(QString notePath) override {
        return dataSource_->fetchNoteRecognLanguage(std::move(notePath));
    }
    QCoro::Task<int> fetchPageRecognStatus(QString notePath, QString pageId, int page) override {
        return dataSource_->fetchPageRecognStatus(std::move(notePath), std::move(pageId), page);
    }
    QCoro::Task<QString> fetchPageRecognText(QString notePath, QString pageId, int page) override {
        return dataSource_->fetchPageRecognText(std::move(notePath), std::move(pageId), page);
    }
    // Here the recognition result comes before the note path. Both are QString, so swapped
    // arguments would still compile.
    QCoro::Task<QString> convertRecognizeResultWithText(QString jiix, QString notePath, int page) override {
        return dataSource_->convertRecognizeResultWithText(std::move(jiix), std::move(notePath), page);
    }
    QCoro::Task<bool> compareStyle(QString notePath, int firstPage, int secondPage) override {
        return dataSource_->compareStyle(std::move(notePath), firstPage, secondPage);
    }
    // Has the same parameter types and result as backupNote, note path first and backup path
    // second in both, so the compiler catches neither a swapped pair nor a call to the wrong one
    // of the two.
    QCoro::Task<bool> syncFile(QString notePath, QString backupPath) override {
        return dataSource_->syncFile(std::move(notePath), std::move(backupPath));
    }
    // The task carries no value: completion is the only sign of success, and a failure can reach
    // the awaiting caller only as an exception.
    QCoro::Task<> resetFileDirtyPages(QString notePath) override {
        return dataSource_->resetFileDirtyPages(std::move(notePath));
    }
    QCoro::Task<bool> removePage(QString notePath, int page) override {
        return dataSource_->removePage(std::move(notePath), page);
    }
    QCoro::Task<bool> moveNotePage(QString notePath, QString backupPath, int sourcePage, int destinationPage) override {
        return dataSource_->moveNotePage(std::move(notePath), std::move(backupPath), sourcePage, destinationPage);
    }
    // Source first, then destination, each path followed by its page. operateNotePagesCrossFile
    // begins with the destination instead, so arguments cannot be carried over from one call to
    // the other in the same order.
    QCoro::Task<bool> copyNotePage(QString sourcePath, int sourcePage, QString destinationPath,
                                   int destinationPage) override {
        return dataSource_->copyNotePage(std::move(sourcePath), sourcePage, std::move(destinationPath), destinationPage);
    }
    QCoro::Task<bool> backupNote(QString notePath, QString backupPath) override {
        return dataSource_->backupNote(std::move(notePath), std::move(backupPath));
    }
    // `operation` goes down as a plain int, with no range check at this level.
    QCoro::Task<bool> operateNotePagesCrossFile(QString destinationPath, int destinationPage, QString sourcePath,
                                                int operation, QList<int> sourcePages) override {
        return dataSource_->operateNotePagesCrossFile(std::move(destinationPath), destinationPage, std::move(sourcePath),
                                                      operation, std::move(sourcePages));
    }

    QCoro::Task<Result<BaseNoteInfo>> getBaseNoteInfo(QString notePath) override;
    // The optional keeps "no answer" apart from a page with an empty list, so callers must test it
    // before reading the layers.
    QCoro::Task<std::optional<QList<LayerData>>> getNotePageLayers(QString notePath, int page) override;
    // The records are shared pointers, the same type NotePageCache stores, so a caller and the
    // cache can hold one bitmap together without copying it.
    QCoro::Task<std::optional<QList<SharedLayerImage>>> getLayerImageList(QString notePath, int page,
                                                                          double ratio) override;
    QCoro::Task<SharedLayerImage> getStyleImage(QString notePath, int page, std::int64_t styleType,
                                                double ratio) override;
    QCoro::Task<PageStyleInfo> getPageStyleInfo(QString notePath, int page) override;
    QCoro::Task<CoverResultEntity> fetchFileCover(QString notePath, int page, QString coverFolder,
                                                  int height) override;
    // Plain forwarding is enough because TitleModel is an alias of TitleEntity; if the two became
    // separate structs, the list would have to be converted here. The same goes for KeyWordModel
    // in getKeyWordList.
    QCoro::Task<QList<TitleEntity>> getTitleList(QString notePath, QString pngDir) override {
        return dataSource_->getTitleList(std::move(notePath), std::move(pngDir));
    }
    QCoro::Task<QList<KeyWordEntity>> getKeyWordList(QString notePath) override {
        return dataSource_->getKeyWordList(std::move(notePath));
    }
    // Answers the element type of getPagesOrienInfo, not the catalog's FiveStarEntity, which a
    // caller has to build itself.
    QCoro::Task<QList<PageOrienEntity>> getFiveStarList(QString notePath) override;
    QCoro::Task<int> getPageLinkNum(QString notePath, int page) override {
        return dataSource_->getPageLinkNum(std::move(notePath), page);
    }
    QCoro::Task<LinkEntity> getLinkInfo(QString notePath, int page, int number) override;
    QCoro::Task<QList<LinkEntity>> getDigestLink(QString notePath, int page) override;
    QCoro::Task<QList<LinkEntity>> getExternalLinkInfo(QString notePath, int page) override;
    QCoro::Task<QList<LinkEntity>> getNoteLinkForExport(QString notePath, QList<int> pages) override;
    QCoro::Task<QList<ExternalLinkEntity>> getExternalLinkForExport(QString notePath, QList<int> pages) override;
    QCoro::Task<int> fetchPageNumByPageId(QString notePath, QString pageId, int page) override {
        return dataSource_->fetchPageNumByPageId(std::move(notePath), std::move(pageId), page);
    }

private:
    // Shared ownership keeps the data source alive at least as long as this repository.
    std::shared_ptr<NoteDataSource> dataSource_;
};

}  // namespace iw::note
