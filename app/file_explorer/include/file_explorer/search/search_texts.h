#pragma once
// What the search page shows of its state and results, as plain functions: whether a search may
// start, the highlighted spans of a line, the text at a row's end, the page a hit opens at, and
// the grouping of keyword and five-star hits.

#include "file_explorer/search/search_logic.h"

#include <QList>
#include <QString>

#include <optional>
#include <vector>

namespace iw::file_explorer {

// The kind buttons, in their order.
const QStringList& searchKinds();
// The kinds a keyword or five-star search can take.
const QStringList& contentKinds();

bool canSearch(int type, const QString& inputText, const std::optional<QString>& selectedExt);

struct TextSpan {
    QString text;
    bool bold = false;
    bool operator==(const TextSpan&) const = default;
};
// Every occurrence of the query in the text, ignoring case on the original text (so offsets
// stay valid where lower-casing changes a length), bold; an empty query: one plain span.
QList<TextSpan> highLightText(const QString& text, const QString& query);
// The recognised line of the hit with its matched spans bold.
QList<TextSpan> highLightKey(const SearchResult& result);

// The text at the right end of a row; dataList: the members of its group.
QString otherData(const SearchResult& result, const std::vector<SearchResult>* dataList = nullptr, bool groupByFile = false);

// The page the hit opens at: a document's pages count from 0, a note's from 1; none for a name hit.
std::optional<int> openPage(const SearchResult& result);

// Groups in the order of their first members; members keep their order.
std::vector<std::vector<SearchResult>> groupResults(const std::vector<SearchResult>& results, const QString& groupBy);

}  // namespace iw::file_explorer
