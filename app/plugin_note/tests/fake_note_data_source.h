/*
 * Answers each NoteDataSource call with a constant, whatever the arguments, so that code built on
 * the interface runs in a test with no note file. The coroutines await nothing, and QCoro tasks
 * start eagerly, so a task is already complete when the caller gets it. The only state is the
 * cancel counter, which a test reads straight from the object, so it has to keep a pointer of this
 * concrete type.
 */
#pragma once
// A note data source without a library: neutral answers, and a count of upgrade cancels.

#include <plugin_note/data/note_data_source.h>

namespace iw::note::fakes {

class FakeNoteDataSource : public NoteDataSource {
public:
    // The one bool answer that is true: a caller that checks the file first gets past this check,
    // while the other bool operations answer false, as not done.
    QCoro::Task<bool> verifyFileUseful(QString) override { co_return true; }
    QCoro::Task<int> updateCheckNote(QString) override { co_return 0; }
    QCoro::Task<QList<PageOrienEntity>> getPagesOrienInfo(QString, QList<int>) override { co_return {}; }
    QCoro::Task<bool> generateThumbnails(QString, int, QString, int, int) override { co_return false; }
    // Counts calls even when no update is running. The counter is a plain int, so cancels from
    // several threads at once would race.
    void cancelUpdateFile() override { ++cancels; }
    QCoro::Task<QString> recognizeNoteTrails(QString, int, QString, QString, QString) override { co_return QString(); }
    // Leaves the counter alone, so that cancels speaks for cancelUpdateFile only.
    void cancelRecognizeNoteTrails() override {}
    QCoro::Task<QString> fetchNoteRecognLanguage(QString) override { co_return QString(); }
    // The other int answers here are 0; this one is -1, so a caller can tell it from a status of
    // 0.
    QCoro::Task<int> fetchPageRecognStatus(QString, QString, int) override { co_return -1; }
    QCoro::Task<QString> fetchPageRecognText(QString, QString, int) override { co_return QString(); }
    QCoro::Task<QString> convertRecognizeResultWithText(QString, QString, int) override { co_return QString(); }
    // Not empty, unlike the other text answers, so a caller that tests for an empty id goes on.
    // Two notes get the same id, so a test can't tell them apart by it.
    QCoro::Task<QString> fetchNoteFileId(QString) override { co_return QStringLiteral("_"); }
    QCoro::Task<QString> getNoteVersion(QString) override { co_return QString(); }
    QCoro::Task<BaseNoteModel> getBaseNoteModel(QString) override { co_return BaseNoteModel(); }
    QCoro::Task<int> getNoteTotalPageNum(QString) override { co_return 0; }
    QCoro::Task<QString> fetchPageId(QString, int) override { co_return QString(); }
    // No value at all, which differs from a present but empty list: a caller has to handle the
    // missing answer before it reads layers.
    QCoro::Task<std::optional<QList<LayerModel>>> getPageLayers(QString, int) override { co_return std::nullopt; }
    QCoro::Task<std::optional<QList<LayerImageModel>>> getLayerImageList(QString, int, double) override {
        co_return std::nullopt;
    }
    QCoro::Task<std::optional<LayerImageModel>> getStyleImage(QString, int, std::int64_t, double) override {
        co_return std::nullopt;
    }
    QCoro::Task<PageStyleModel> getPageStyleInfo(QString, int) override { co_return PageStyleModel(); }
    QCoro::Task<bool> compareStyle(QString, int, int) override { co_return false; }
    QCoro::Task<GetCoverResult> fetchFileCover(QString, int, QString, int) override { co_return GetCoverResult(); }
    QCoro::Task<bool> syncFile(QString, QString) override { co_return false; }
    // The co_return makes this body a coroutine; with an empty body the function would return no
    // task.
    QCoro::Task<> resetFileDirtyPages(QString) override { co_return; }
    QCoro::Task<bool> removePage(QString, int) override { co_return false; }
    QCoro::Task<bool> moveNotePage(QString, QString, int, int) override { co_return false; }
    QCoro::Task<bool> copyNotePage(QString, int, QString, int) override { co_return false; }
    QCoro::Task<bool> backupNote(QString, QString) override { co_return false; }
    QCoro::Task<bool> operateNotePagesCrossFile(QString, int, QString, int, QList<int>) override { co_return false; }
    QCoro::Task<QList<TitleModel>> getTitleList(QString, QString) override { co_return {}; }
    QCoro::Task<QList<KeyWordModel>> getKeyWordList(QString) override { co_return {}; }
    QCoro::Task<QList<PageOrienInfo>> getFiveStarList(QString) override { co_return {}; }
    QCoro::Task<int> getPageLinkNum(QString, int) override { co_return 0; }
    QCoro::Task<LinkModel> getLinkInfo(QString, int, int) override { co_return LinkModel(); }
    QCoro::Task<QList<LinkModel>> getDigestLink(QString, int) override { co_return {}; }
    QCoro::Task<QList<LinkModel>> getExternalLinkInfo(QString, int) override { co_return {}; }
    QCoro::Task<QList<LinkModel>> getNoteLinkForExport(QString, QList<int>) override { co_return {}; }
    QCoro::Task<QList<ExternalLinkModel>> getExternalLinkForExport(QString, QList<int>) override { co_return {}; }
    QCoro::Task<int> fetchPageNumByPageId(QString, QString, int) override { co_return 0; }

    // Starts at 0 for each instance and is not reset, so a test that reuses one fake should
    // compare with the count it saw before.
    int cancels = 0;
};

}  // namespace iw::note::fakes
