#pragma once
// The rectangle texts of one page's title records and outgoing or incoming link records, in the
// order the footer holds them: position p of a list (from 1) is the record the removers of
// IwFileOperation/annotation_removal.h count as p. A record that cannot be read keeps its place
// as an empty text, which names no rectangle, so later positions stay aligned.

#include <cstdint>
#include <string>
#include <vector>

namespace notecore {

// TITLERECT of each TITLE_ record of the page; empty when the file or its footer cannot be read.
std::vector<std::string> fetchPageTitleRects(std::string path, std::int32_t page);
// LINKRECT of each LINKO_ (incoming 0) or LINKI_ (incoming 1) record of the page.
std::vector<std::string> fetchPageLinkRects(std::string path, std::int32_t page, std::int32_t incoming);

}  // namespace notecore
