/*
 * Holds the rules and texts behind the search page: which kinds can be searched, when a query may
 * run, how hits are marked, captioned and grouped, and which page a hit opens. The functions keep
 * no state between calls; they work on the SearchResult values passed in. groupResults builds the
 * member lists, the same shape otherData takes as dataList to caption a file's group.
 */
#include "file_explorer/search/search_texts.h"

#include "file_explorer/file_kinds.h"

#include "lib_base/translation.h"

#include <QHash>

namespace iw::file_explorer {

const QStringList& searchKinds() {
    static const QStringList kinds{"NOTE", "DOC", "PDF", "XPS", "CBZ", "FB2", "TXT", "EPUB", "WEBP", "BMP", "PNG", "JPG", "VSK"};
    return kinds;
}

const QStringList& contentKinds() {
    static const QStringList kinds{"NOTE", "PDF", "XPS", "CBZ", "FB2", "EPUB"};
    return kinds;
}

// A name search can run on a chosen extension alone, while the text searches need typed input. An
// unknown type cannot search.
bool canSearch(int type, const QString& inputText, const std::optional<QString>& selectedExt) {
    switch (type) {
    case byName: return selectedExt.has_value() || !inputText.isEmpty();
    case byKeyword:
    case byStar: return true;
    case byText:
    case byTextBox: return !inputText.isEmpty();
    default: return false;
    }
}

QList<TextSpan> highLightText(const QString& text, const QString& query) {
    // An empty query would match at every position without moving at forward, so the loop below
    // would never end.
    if (query.isEmpty()) return {{text, false}};
    QList<TextSpan> spans;
    qsizetype at = 0;
    // Matches do not overlap, because each search resumes behind the last hit. For "abAB" and "ab"
    // the spans are "ab" and "AB" marked, then an empty plain tail.
    for (qsizetype found = text.indexOf(query, 0, Qt::CaseInsensitive); found >= 0;
         found = text.indexOf(query, at, Qt::CaseInsensitive)) {
        if (found > at) spans.push_back({text.mid(at, found - at), false});
        spans.push_back({text.mid(found, query.size()), true});
        at = found + query.size();
    }
    spans.push_back({text.mid(at), false});
    return spans;
}

// Cuts the page text at ready-made index ranges, which must be ascending and must not overlap; end
// is exclusive. "hello world" with the range 6 to 11 gives "hello ", marked "world" and an empty
// tail.
QList<TextSpan> highLightKey(const SearchResult& result) {
    if (!result.pageResult) return {};
    const PageResult& page = *result.pageResult;
    QList<TextSpan> spans;
    int at = 0;
    for (const SpanTextIndex& span : page.spanIndexList) {
        spans.push_back({page.text.mid(at, span.start - at), false});
        spans.push_back({page.text.mid(span.start, span.end - span.start), true});
        at = span.end;
    }
    spans.push_back({page.text.mid(at), false});
    return spans;
}

QString otherData(const SearchResult& result, const std::vector<SearchResult>* dataList, bool groupByFile) {
    const QString pageNo = iw::trArgs(QStringLiteral("file_explorer_search_page_no"), {QString::number(result.page)});
    switch (result.kind) {
    case SearchResult::Kind::textBox:
    case SearchResult::Kind::recognition: return pageNo;
    case SearchResult::Kind::star:
        if (!groupByFile) return pageNo + QStringLiteral("  ");
        if (!dataList || dataList->empty()) return {};
        return iw::trArgs(QStringLiteral("file_explorer_search_star_data_count"), {QString::number(dataList->size())});
    case SearchResult::Kind::keyword: {
        if (!groupByFile)
            return pageNo + QStringLiteral("   ") + iw::trArgs(QStringLiteral("file_explorer_search_keyword_result"), {result.keyword});
        // Grouped captions describe the whole group, so without members there is nothing to show.
        if (!dataList || dataList->empty()) return {};
        QStringList keywords;
        for (const SearchResult& member : *dataList) keywords << member.keyword;
        // A joiner between all characters lets the text break anywhere.
        const QString joined = keywords.join(u',');
        QString spread;
        for (qsizetype i = 0; i < joined.size(); ++i) {
            if (i > 0) spread += QChar(0x200D);
            spread += joined[i];
        }
        return spread;
    }
    case SearchResult::Kind::name: return {};
    }
    return {};
}

std::optional<int> openPage(const SearchResult& result) {
    if (result.kind == SearchResult::Kind::name) return std::nullopt;
    // Files that isMupdfSupport accepts are opened by a zero-based index: page 5 becomes 4. Other
    // files get the number unchanged.
    return isMupdfSupport(result.file) ? result.page - 1 : result.page;
}

std::vector<std::vector<SearchResult>> groupResults(const std::vector<SearchResult>& results, const QString& groupBy) {
    std::vector<std::vector<SearchResult>> groups;
    // Maps a key to a position in groups, not to a reference, since push_back may move the groups.
    // Groups keep the order of first appearance: hits in files A, B, A give {A, A}, {B}.
    QHash<QString, std::size_t> index;
    for (const SearchResult& result : results) {
        const bool byPage = groupBy == QStringLiteral("page") &&
                            (result.kind == SearchResult::Kind::keyword || result.kind == SearchResult::Kind::star);
        const QString key = byPage ? result.getGroupId() : result.file.path();
        const auto found = index.constFind(key);
        if (found == index.constEnd()) {
            index.insert(key, groups.size());
            groups.push_back({result});
        } else {
            groups[*found].push_back(result);
        }
    }
    return groups;
}

}  // namespace iw::file_explorer
