#pragma once
// A note data source that forwards to another one (the real library's, mostly), counts every
// call by name, and lets a test replace single answers.

#include <plugin_note/data/note_data_source.h>

#include <core/iw_error.h>

#include <QMap>
#include <QSize>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace iw::note::fakes {

class WrappedNoteDataSource : public NoteDataSource {
public:
    explicit WrappedNoteDataSource(std::shared_ptr<NoteDataSource> inner) : inner_(std::move(inner)) {}

    std::function<QCoro::Task<QString>(QString)> noteVersion;
    std::function<QCoro::Task<int>(QString)> updateCheck;
    std::function<QCoro::Task<bool>(QString)> useful;
    std::function<QCoro::Task<BaseNoteModel>(QString)> baseNoteModel;
    std::function<QCoro::Task<std::optional<QList<LayerModel>>>(QString, int)> pageLayers;
    std::function<QCoro::Task<std::optional<LayerImageModel>>(QString, int, std::int64_t)> styleImage;
    std::function<QCoro::Task<PageStyleModel>(QString, int)> pageStyleInfo;

    std::function<QCoro::Task<QList<PageOrienEntity>>(QString, QList<int>)> pagesOrien;
    // Answers generateThumbnails for a page itself (none: the inner source renders).
    std::function<std::optional<bool>(int page)> thumbnailAnswer;

    QMap<QString, int> calls;
    QMap<QString, int> fileIdReads;  // by path
    QStringList thumbnailSources;  // the notes generateThumbnails rendered from
    QList<QSize> thumbnailSizes;   // the sizes it was asked for

    QCoro::Task<bool> verifyFileUseful(QString path) override {
        ++calls["verifyFileUseful"];
        return useful ? useful(path) : inner_->verifyFileUseful(path);
    }
    QCoro::Task<int> updateCheckNote(QString path) override {
        ++calls["updateCheckNote"];
        return updateCheck ? updateCheck(path) : inner_->updateCheckNote(path);
    }
    QCoro::Task<QList<PageOrienEntity>> getPagesOrienInfo(QString path, QList<int> pages) override {
        return pagesOrien ? pagesOrien(path, pages) : inner_->getPagesOrienInfo(path, pages);
    }
    QCoro::Task<bool> generateThumbnails(QString path, int page, QString png, int width, int height) override {
        ++calls["generateThumbnails"];
        thumbnailSources.append(path);
        thumbnailSizes.append(QSize(width, height));
        if (thumbnailAnswer) {
            if (const std::optional<bool> answer = thumbnailAnswer(page)) return answered(*answer);
        }
        return inner_->generateThumbnails(path, page, png, width, height);
    }
    void cancelUpdateFile() override { inner_->cancelUpdateFile(); }
    QCoro::Task<QString> recognizeNoteTrails(QString path, int page, QString conf, QString tmp, QString lang) override {
        return inner_->recognizeNoteTrails(path, page, conf, tmp, lang);
    }
    void cancelRecognizeNoteTrails() override { inner_->cancelRecognizeNoteTrails(); }
    QCoro::Task<QString> fetchNoteRecognLanguage(QString path) override { return inner_->fetchNoteRecognLanguage(path); }
    QCoro::Task<int> fetchPageRecognStatus(QString path, QString pageId, int page) override {
        return inner_->fetchPageRecognStatus(path, pageId, page);
    }
    QCoro::Task<QString> fetchPageRecognText(QString path, QString pageId, int page) override {
        return inner_->fetchPageRecognText(path, pageId, page);
    }
    QCoro::Task<QString> convertRecognizeResultWithText(QString jiix, QString path, int page) override {
        return inner_->convertRecognizeResultWithText(jiix, path, page);
    }
    QCoro::Task<QString> fetchNoteFileId(QString path) override {
        ++fileIdReads[path];
        return inner_->fetchNoteFileId(path);
    }
    QCoro::Task<QString> getNoteVersion(QString path) override {
        ++calls["getNoteVersion"];
        return noteVersion ? noteVersion(path) : inner_->getNoteVersion(path);
    }
    QCoro::Task<BaseNoteModel> getBaseNoteModel(QString path) override {
        ++calls["getBaseNoteModel"];
        return baseNoteModel ? baseNoteModel(path) : inner_->getBaseNoteModel(path);
    }
    QCoro::Task<int> getNoteTotalPageNum(QString path) override {
        ++calls["getNoteTotalPageNum"];
        return inner_->getNoteTotalPageNum(path);
    }
    QCoro::Task<QString> fetchPageId(QString path, int page) override { return inner_->fetchPageId(path, page); }
    QCoro::Task<std::optional<QList<LayerModel>>> getPageLayers(QString path, int page) override {
        ++calls["getPageLayers"];
        return pageLayers ? pageLayers(path, page) : inner_->getPageLayers(path, page);
    }
    QCoro::Task<std::optional<QList<LayerImageModel>>> getLayerImageList(QString path, int page, double ratio) override {
        ++calls["getLayerImageList"];
        return inner_->getLayerImageList(path, page, ratio);
    }
    QCoro::Task<std::optional<LayerImageModel>> getStyleImage(QString path, int page, std::int64_t type,
                                                              double ratio) override {
        ++calls["getStyleImage"];
        return styleImage ? styleImage(path, page, type) : inner_->getStyleImage(path, page, type, ratio);
    }
    QCoro::Task<PageStyleModel> getPageStyleInfo(QString path, int page) override {
        ++calls["getPageStyleInfo"];
        return pageStyleInfo ? pageStyleInfo(path, page) : inner_->getPageStyleInfo(path, page);
    }
    QCoro::Task<bool> compareStyle(QString path, int first, int second) override {
        ++calls["compareStyle"];
        return inner_->compareStyle(path, first, second);
    }
    QCoro::Task<GetCoverResult> fetchFileCover(QString path, int page, QString folder, int height) override {
        ++calls["fetchFileCover"];
        return inner_->fetchFileCover(path, page, folder, height);
    }

    // Page edits: each call is listed as "name(arguments)" in libraryCalls; a test may answer
    // removePage itself (the k-th call, from 1) to fail or stop an edit half-way.
    QStringList libraryCalls;
    std::function<std::optional<bool>(int call)> removeAnswer;

    QCoro::Task<bool> syncFile(QString path, QString backup) override {
        libraryCalls.append(QStringLiteral("syncFile"));
        return inner_->syncFile(path, backup);
    }
    QCoro::Task<> resetFileDirtyPages(QString path) override {
        libraryCalls.append(QStringLiteral("resetFileDirtyPages"));
        return inner_->resetFileDirtyPages(path);
    }
    QCoro::Task<bool> removePage(QString path, int page) override {
        libraryCalls.append(QStringLiteral("removePage(%1)").arg(page));
        const int call = int(libraryCalls.filter(QStringLiteral("removePage(")).size());
        if (removeAnswer) {
            if (const std::optional<bool> answer = removeAnswer(call)) return answered(*answer);
        }
        return inner_->removePage(path, page);
    }
    QCoro::Task<bool> moveNotePage(QString path, QString backup, int from, int to) override {
        libraryCalls.append(QStringLiteral("movePage(%1, %2)").arg(from).arg(to));
        return inner_->moveNotePage(path, backup, from, to);
    }
    QCoro::Task<bool> copyNotePage(QString source, int page, QString destination, int destinationPage) override {
        libraryCalls.append(QStringLiteral("copyNotePage(%1, %2)").arg(page).arg(destinationPage));
        return inner_->copyNotePage(source, page, destination, destinationPage);
    }
    QCoro::Task<bool> backupNote(QString path, QString backup) override {
        libraryCalls.append(QStringLiteral("backupNote"));
        return inner_->backupNote(path, backup);
    }
    QCoro::Task<bool> operateNotePagesCrossFile(QString destination, int page, QString source, int operation,
                                                QList<int> pages) override {
        libraryCalls.append(QStringLiteral("operateNotePagesCrossFile(%1, %2)").arg(page).arg(operation));
        return inner_->operateNotePagesCrossFile(destination, page, source, operation, pages);
    }

    // Catalog and links: counted by name; a test may make the external links fail.
    bool failExternalLinks = false;

    QCoro::Task<QList<TitleModel>> getTitleList(QString path, QString pngDir) override {
        ++calls["getTitleList"];
        return inner_->getTitleList(path, pngDir);
    }
    QCoro::Task<QList<KeyWordModel>> getKeyWordList(QString path) override {
        ++calls["getKeyWordList"];
        return inner_->getKeyWordList(path);
    }
    QCoro::Task<QList<PageOrienInfo>> getFiveStarList(QString path) override {
        ++calls["getFiveStarList"];
        return inner_->getFiveStarList(path);
    }
    QCoro::Task<int> getPageLinkNum(QString path, int page) override { return inner_->getPageLinkNum(path, page); }
    QCoro::Task<LinkModel> getLinkInfo(QString path, int page, int number) override {
        return inner_->getLinkInfo(path, page, number);
    }
    QCoro::Task<QList<LinkModel>> getDigestLink(QString path, int page) override { return inner_->getDigestLink(path, page); }
    QCoro::Task<QList<LinkModel>> getExternalLinkInfo(QString path, int page) override {
        if (failExternalLinks) return failedLinks();
        return inner_->getExternalLinkInfo(path, page);
    }
    QCoro::Task<QList<LinkModel>> getNoteLinkForExport(QString path, QList<int> pages) override {
        return inner_->getNoteLinkForExport(path, pages);
    }
    QCoro::Task<QList<ExternalLinkModel>> getExternalLinkForExport(QString path, QList<int> pages) override {
        return inner_->getExternalLinkForExport(path, pages);
    }
    QCoro::Task<int> fetchPageNumByPageId(QString path, QString pageId, int page) override {
        ++calls["fetchPageNumByPageId"];
        return inner_->fetchPageNumByPageId(path, pageId, page);
    }

private:
    static QCoro::Task<bool> answered(bool answer) { co_return answer; }
    static QCoro::Task<QList<LinkModel>> failedLinks() {
        throw IwError(QStringLiteral("external links unreadable"));
        co_return {};
    }

    std::shared_ptr<NoteDataSource> inner_;
};

}  // namespace iw::note::fakes
