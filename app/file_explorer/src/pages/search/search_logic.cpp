/*
 * Runs a search over all root folders and keeps its results, counts and order for the page.
 * searchFile() lists the roots and either matches names at once or starts a detached searchOne()
 * for each candidate file, which adds its hits as it finishes. Whichever comes last, the end of
 * the listing or the last file, calls endSearch(), which sorts and signals the end. generation_
 * ties it together: each new search, type change or close raises it, and work begun under an older
 * number drops its results.
 */
#include "file_explorer/search/search_logic.h"

#include "file_explorer/file_browser.h"
#include "file_explorer/file_kinds.h"
#include "file_explorer/file_names.h"
#include "file_explorer/file_texts.h"

#include "common/keyed_sort.h"

#include "lib_base/alog.h"
#include "lib_base/console.h"
#include "lib_base/guarded_context.h"
#include "lib_base/translation.h"
#include "lib_base/ui/toast_util.h"

#include <note_ffi/note_ffi.h>

#include <QFileInfo>

#include <algorithm>

namespace iw::file_explorer {
namespace {

// Upper case, to match what kindOf() returns.
const QStringList kContentKinds{"NOTE", "PDF", "XPS", "CBZ", "FB2", "EPUB"};

// The extension upper-cased, as QFileInfo::suffix reads it from a name that does not start with a
// dot (those are hidden, never searched).
QString kindOf(const QString& name) {
    // Only the last dot counts: "a.tar.gz" gives "GZ", and a name without a dot or ending in one
    // gives an empty kind.
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.sliced(dot + 1).toUpper();
}

// The kinds a chosen kind stands for in a name search.
QStringList kindFamily(const QString& kind) {
    // Choosing DOC therefore also finds "report.docx", whose kind is "DOCX".
    if (kind == QStringLiteral("DOC")) return {"DOC", "DOCX", "DOTX", "DOT", "DOTM", "DOCM"};
    if (kind == QStringLiteral("JPG")) return {"JPG", "JPEG"};
    return {kind};
}

// What a search keeps of a listing, and when it is over.
struct Run {
    int generation = 0;
    // Files whose search has started and not yet reported.
    int pending = 0;
    // Set once all roots are listed. Until then pending can drop to 0 between two roots without
    // the search being over.
    bool listed = false;
};

}  // namespace

NoteCalls defaultNoteCalls() {
    return NoteCalls{
        .getNoteVersion = note_ffi::getNoteVersion,
        .updageCheck = note_ffi::updageCheck,
        .verifyFileUseful = note_ffi::verifyFileUseful,
        .getKeywordList = note_ffi::getKeywordList,
        .getFiveStars = note_ffi::getFiveStars,
        .fetchTotalPageNumOfNote = note_ffi::fetchTotalPageNumOfNote,
        .fetchFileRecognType = note_ffi::fetchFileRecognType,
        .fetchPageId = note_ffi::fetchPageId,
        .fetchPageRecognStatus = note_ffi::fetchPageRecognStatus,
        .fetchPageRecognText = note_ffi::fetchPageRecognText,
        .getFilePageTextboxInfo = note_ffi::getFilePageTextboxInfo,
    };
}

// Tells whether a note file can be read. A blank or too old version, a check result of -1, a
// failed verification and an exception all give false, so callers have a single case to handle.
bool checkNoteFile(const NoteCalls& calls, const QString& path) {
    try {
        const QString version = calls.getNoteVersion(path);
        if (version.trimmed().isEmpty() || version <= kOldestUnreadVersion) return false;
        // The verification runs only if the first check passed, and its failure is folded into the
        // same -1.
        int check = calls.updageCheck(path);
        if (check != -1 && !calls.verifyFileUseful(path)) check = -1;
        return check != -1;
    } catch (const std::exception&) {
        return false;
    }
}

// Star hits on one page of a file share an id, such as the path followed by "_3", while keyword
// hits differ by serial even on the same page. Other hits are known by their file alone.
QString SearchResult::getGroupId() const {
    if (kind == Kind::star) return file.path() + u'_' + QString::number(page);
    if (kind == Kind::keyword) return file.path() + u'_' + QString::number(serial);
    return file.path();
}

SearchLogic::SearchLogic(NoteCalls calls) : calls_(std::move(calls)), noteLib_(std::make_unique<NoteLib>()) {}

// Queued worker calls are abandoned here, so the wait in NoteLib's destructor covers only the
// bodies already running.
SearchLogic::~SearchLogic() { noteLib_->dispose(); }

void SearchLogic::setSelectedExt(std::optional<QString> ext) {
    selectedExt_ = std::move(ext);
    emit changed();
}

void SearchLogic::setInputText(const QString& text) {
    inputText_ = text;
    emit changed();
}

void SearchLogic::search(const QString& query) {
    // A second request is ignored while one runs; changeSearchType() is the way to abandon it.
    if (isSearching_) return;
    searchedFiles_ = 0;
    searchResults_ = std::vector<SearchResult>{};
    // Must come before the first prepare(), so keys of a former interface language are not mixed
    // with new ones.
    nameKeys_.keepToLocale();
    isSearching_ = true;
    emit changed();
    startDetached(searchFile(query, ++generation_));
}

void SearchLogic::changeSearchType(int type) {
    // Choosing the current type again keeps its results and lets a running search go on.
    if (type == searchType_) return;
    searchType_ = type;
    selectedExt_.reset();
    searchResults_.reset();
    isSearching_ = false;
    // The running search's results, counts and end are dropped from here on.
    ++generation_;
    // Only raises the worker generation, so the same NoteLib serves the next search.
    noteLib_->dispose();
    emit changed();
}

void SearchLogic::toggleSort() {
    isAsc_ = !isAsc_;
    sortList();
}

void SearchLogic::toggleOrderType(SortBy sort) {
    printToStdout(QStringLiteral("toggleOrderType"));
    sortBy_ = sort;
    sortList();
}

void SearchLogic::toggleGroup(const QString& group) {
    groupBy_ = group;
    sortList();
}

void SearchLogic::onReady() {
    sortBy_ = SortBy::name;
    emit changed();
}

void SearchLogic::onClose() {
    ++generation_;
    noteLib_->dispose();
}

QCoro::Task<> SearchLogic::searchFile(QString query, int generation) {
    QPointer<SearchLogic> self(this);
    const QString q = normalize(query).toLower();
    // Type and kind are fixed for the whole run. A change of kind does not raise generation_, so
    // reading selectedExt_ later could filter the roots differently.
    const int type = searchType_;
    const std::optional<QString> selected = selectedExt_;
    const std::optional<QStringList> kinds = selected ? std::optional(kindFamily(*selected)) : std::nullopt;
    // Shared with the detached file searches, which may go on after this coroutine has returned.
    auto run = std::make_shared<Run>(Run{generation});
    const auto current = [self, run] { return self && self->generation_ == run->generation; };
    try {
        QCoro::Task<std::vector<FileEntity>> rooting = initRootList();
        const std::vector<FileEntity> roots = co_await std::move(rooting);
        // Every root's listing is queued at once, so the disk thread lists the next root while
        // this one's entries are taken, in the roots' order.
        std::vector<QCoro::Task<std::vector<FileEntity>>> listings;
        listings.reserve(roots.size());
        for (const FileEntity& root : roots) listings.push_back(root.list(true));
        for (QCoro::Task<std::vector<FileEntity>>& listing : listings) {
            const std::vector<FileEntity> entries = co_await std::move(listing);
            if (!current()) co_return;
            for (const FileEntity& entry : entries) {
                ALog(LogMessage::joined(QStringLiteral("search file "), entry.path()));
                if (!entry.isFile() || fileHidden(entry.path())) continue;
                const QString fileName = entry.name();
                const QString name = fileName.toLower();
                if (type == byName) {
                    // Counted before the filters, so the total is of files looked at, not of
                    // matches.
                    ++searchedFiles_;
                    if (!name.contains(q) || (kinds && !kinds->contains(kindOf(fileName)))) continue;
                    searchResults_->push_back(SearchResult{.kind = SearchResult::Kind::name, .file = entry});
                    // Prepared from the lower-cased name because sortList() looks keys up by that
                    // text; another spelling would miss the cache.
                    nameKeys_.prepare(name);
                    continue;
                }
                if (type == byKeyword || type == byStar) {
                    const QString kind = kindOf(fileName);
                    // A chosen kind must match exactly here, without the family used for names.
                    if (selected ? kind != *selected : !kContentKinds.contains(kind)) continue;
                    ++searchedFiles_;
                    // The query is optional for stars and narrows by file name, not by content.
                    // The file has already been counted.
                    if (type == byStar && !q.isEmpty() && !name.contains(q)) continue;
                } else if (!isNote(entry)) {
                    continue;
                }
                // Raised before the start, because a file search can finish within the call, as
                // for a document without a mark file.
                ++run->pending;
                startDetached([](QPointer<SearchLogic> self, std::shared_ptr<Run> run, FileEntity file, QString q, int type) -> QCoro::Task<> {
                    std::optional<std::vector<SearchResult>> found;
                    try {
                        QCoro::Task<std::optional<std::vector<SearchResult>>> searching = self->searchOne(file, q, type);
                        found = co_await std::move(searching);
                    } catch (const NoteLibDisposed&) {
                    } catch (const std::exception& error) {
                        // A file whose search failed has no hits; the others go on.
                        ALog(QStringLiteral("search error ") + file.path() + u' ' + QString::fromUtf8(error.what()), ALogMode::warning);
                    }
                    // Nothing of an outdated run may touch the new one's results; its own pending
                    // count no longer matters.
                    if (!self || self->generation_ != run->generation) co_return;
                    // Keyword and star searches counted the file before starting, so only the text
                    // types are counted here, and only if the file could be searched.
                    if (found && (type == byText || type == byTextBox)) ++self->searchedFiles_;
                    if (found) self->searchResults_->insert(self->searchResults_->end(), found->begin(), found->end());
                    --run->pending;
                    if (run->listed && run->pending == 0) self->endSearch(run->generation);
                }(self, run, entry, q, type));
            }
        }
    } catch (const std::exception& error) {
        // Only failures of the roots or the listings get here; those of single files are caught in
        // their own task.
        if (!current()) co_return;
        ALog(QStringLiteral("search error ") + QString::fromUtf8(error.what()));
        isSearching_ = false;
        ui::toast_util::showError(iw::trArgs(QStringLiteral("assistant_operate_failed_hint"), {iw::tr(QStringLiteral("file_explorer_search_title"))}));
        emit changed();
        co_return;
    }
    if (!current()) co_return;
    run->listed = true;
    if (run->pending == 0) endSearch(generation);
}

void SearchLogic::endSearch(int generation) {
    if (generation != generation_) return;
    // Sorted while isSearching_ is still set, so the page keeps the list hidden on this first
    // signal and draws it on the one below.
    sortList();
    printToStdout(QStringLiteral("_streamSubscription.onDone"));
    isSearching_ = false;
    emit changed();
}

void SearchLogic::sortList() {
    printToStdout(QStringLiteral("sortlist =============== ") + QString::number(sortBy_ ? int(*sortBy_) : -1) + QStringLiteral("   ") + groupBy_);
    // The results are moved out for the sort and put back at the end, so an early return in
    // between would lose them.
    std::vector<SearchResult> list = searchResults_ ? std::move(*searchResults_) : std::vector<SearchResult>{};
    const auto ordered = [this](auto less) {
        // Descending order swaps the arguments. Negating less would put equal items before each
        // other both ways, which is no valid order.
        return [this, less](const auto& a, const auto& b) { return isAsc_ ? less(a, b) : less(b, a); };
    };
    // Each key is read once per result, not once per comparison: a status is a system call and
    // a lower-cased name a new text.
    const auto byStatus = [&](auto read) {
        std::vector<decltype(read(QFileInfo()))> keys;
        keys.reserve(list.size());
        for (const SearchResult& r : list) keys.push_back(read(QFileInfo(r.file.path())));
        sortByKey(list, keys, ordered(std::less<>{}));
    };
    // Time means last access, not last change.
    if (sortBy_ == SortBy::time) {
        byStatus([](const QFileInfo& info) { return info.lastRead(); });
    } else if (sortBy_ == SortBy::size) {
        byStatus([](const QFileInfo& info) { return info.size(); });
    } else {
        // With no order chosen, or with SortBy::type, the list is sorted by name as well.
        struct Name {
            QString text;
            NameKey key{};
        };
        std::vector<Name> keys;
        keys.reserve(list.size());
        for (const SearchResult& r : list) keys.push_back({r.file.name().toLower()});
        try {
            // A comparator that fails midway leaves the arrival order for the fallback.
            FileNameComparator comparator(isAsc_);
            // Each name's key is made once (NameKeys), most of them while the search ran; the
            // comparisons compare keys.
            nameKeys_.keepToLocale();
            for (Name& name : keys) name.key = nameKeys_.key(name.text);
            // The comparator was given the direction, so ordered() must not wrap it or descending
            // order would be turned round twice.
            sortByRepeatedKey(
                list, keys, [&](const Name& a, const Name& b) { return comparator.compare(a.key, b.key) < 0; },
                [](const Name& name) { return name.text; });
        } catch (const std::exception&) {
            // Plain text order, used for the whole list as soon as one key or comparison throws.
            sortByKey(list, keys, ordered([](const Name& a, const Name& b) { return a.text < b.text; }));
        }
    }
    searchResults_ = std::move(list);
    emit changed();
}

}  // namespace iw::file_explorer
