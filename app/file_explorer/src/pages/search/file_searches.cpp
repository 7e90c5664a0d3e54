// The content searches of one file: the note-file library calls and the work around them run
// on a NoteLib worker over copies; the keyword filter and the mark file's presence are checked
// here on the UI thread.

#include "file_explorer/search/search_logic.h"

#include "file_explorer/file_kinds.h"
#include "file_explorer/file_texts.h"

#include "lib_base/alog.h"

#include <QFileInfo>

namespace iw::file_explorer {
namespace {

using Hits = std::optional<std::vector<SearchResult>>;

// What a content search reads: the file itself, or a document's mark file (none when missing).
std::optional<QString> contentTarget(const FileEntity& file) {
    if (!isMupdfSupport(file)) return file.path();
    const QString mark = getDocumentFile(file.path());
    // Without a mark file, searchOne() returns no value before it starts a worker.
    return QFileInfo::exists(mark) ? std::optional(mark) : std::nullopt;
}

// Gives at most one hit a page. No value means the file could not be searched, an empty list that
// it was searched without a match; searchFile() counts only the latter, and files with hits, as
// searched.
Hits recognitionHits(const NoteCalls& calls, const FileEntity& file, const QString& path, const QString& q) {
    if (calls.fetchFileRecognType(path) != 1 || !checkNoteFile(calls, path)) return std::nullopt;
    std::vector<SearchResult> hits;
    const int pages = calls.fetchTotalPageNumOfNote(path);
    // Pages are numbered from 1, so the last one is included.
    for (int page = 1; page <= pages; ++page) {
        const QString id = calls.fetchPageId(path, page);
        if (calls.fetchPageRecognStatus(path, id, page) != 1) continue;
        const QString text = calls.fetchPageRecognText(path, id, page);
        // Skipped before the parse, because an exception there would end this file's search and
        // lose the hits of its earlier pages.
        if (text.isEmpty()) continue;
        const RawContentEntity entity = RawContentEntity::fromJson(Json::parse(text.toStdString()));
        const std::optional<PageResult> result = RecognitionTextHelper(q, entity).getPageResult();
        if (!result) continue;
        hits.push_back(SearchResult{.kind = SearchResult::Kind::recognition, .file = file, .page = page, .pageResult = result});
        ALog(QStringLiteral("recognitionData => ") + result->toString() + QStringLiteral(" \n ") + text);
    }
    return hits;
}

// Gives one hit for each matching box, so a page with two of them is listed twice. Only the box
// text is lower-cased here, so q must be already; an empty q matches every box.
Hits textBoxHits(const NoteCalls& calls, const FileEntity& file, const QString& path, const QString& q) {
    if (!checkNoteFile(calls, path)) return std::nullopt;
    std::vector<SearchResult> hits;
    const int pages = calls.fetchTotalPageNumOfNote(path);
    for (int page = 1; page <= pages; ++page)
        for (const TextBox& box : calls.getFilePageTextboxInfo(path, page))
            if (box.text.toLower().contains(q))
                hits.push_back(SearchResult{.kind = SearchResult::Kind::textBox, .file = file, .page = page, .text = box.text});
    return hits;
}

}  // namespace

QCoro::Task<Hits> SearchLogic::searchOne(FileEntity file, QString q, int type) {
    // The workers get copies of the call table and the arguments, so they do not read this object
    // from another thread.
    const NoteCalls calls = calls_;
    if (type == byText || type == byTextBox) {
        const QString path = file.path();
        QCoro::Task<Hits> searching = noteLib_->isolateRun<Hits>([calls, file, path, q, type] {
            return type == byText ? recognitionHits(calls, file, path, q) : textBoxHits(calls, file, path, q);
        });
        co_return co_await std::move(searching);
    }
    const std::optional<QString> target = contentTarget(file);
    if (!target) co_return std::nullopt;
    const QString path = *target;
    if (type == byStar) {
        QCoro::Task<Hits> searching = noteLib_->isolateRun<Hits>([calls, file, path]() -> Hits {
            if (!checkNoteFile(calls, path)) return std::nullopt;
            std::vector<SearchResult> hits;
            // The star call gets the path with forward slashes; the check above uses it as it
            // came.
            for (const PageOrienInfo& star : calls.getFiveStars(QString(path).replace(u'\\', u'/')))
                hits.push_back(SearchResult{.kind = SearchResult::Kind::star, .file = file, .page = star.page});
            return hits;
        });
        co_return co_await std::move(searching);
    }
    QCoro::Task<std::optional<QList<KeywordInfo>>> reading =
        noteLib_->isolateRun<std::optional<QList<KeywordInfo>>>([calls, path]() -> std::optional<QList<KeywordInfo>> {
            if (!checkNoteFile(calls, path)) return std::nullopt;
            return calls.getKeywordList(path);
        });
    // The matching waits for the return from the worker, because it advances serial_, which the
    // searches of all files share.
    const std::optional<QList<KeywordInfo>> keywords = co_await std::move(reading);
    if (!keywords) co_return std::nullopt;
    std::vector<SearchResult> hits;
    // The keyword is normalized and lower-cased as searchFile() did with q, while the hit keeps
    // the original spelling. Each hit takes a new serial, so the same word found twice on one page
    // still gets two group ids.
    for (const KeywordInfo& keyword : *keywords)
        if (normalize(keyword.keyword).toLower().contains(q))
            hits.push_back(SearchResult{.kind = SearchResult::Kind::keyword, .file = file, .page = keyword.page, .keyword = keyword.keyword,
                                        .serial = ++serial_});
    co_return hits;
}

}  // namespace iw::file_explorer
